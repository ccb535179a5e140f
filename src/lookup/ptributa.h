/*
 * Declares the tax-situation window, which joins the treatment lists and reduction limit of
 * Tributacao to bound controls.
 */
#pragma once

#include "lookup/lookupwindow.h"

class QCheckBox;
class QComboBox;

namespace fat::lookup {

// Tax-situation codes: IPI and ICMS treatments, ICMS base reduction and options.
class Ptributa : public LookupWindow
{
    Q_OBJECT
public:
    explicit Ptributa(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();

    QComboBox *tipi() const { return tipi_; }
    QComboBox *ticms() const { return ticms_; }
    QLineEdit *redicms() const { return redicms_; }
    QCheckBox *baseIcms() const { return baseicms_; }
    QCheckBox *destacar() const { return destaca_; }

    // Checks both treatments and the reduction, reporting each failure.
    bool presalva() override;

protected:
    // Tests only the reduction, and only outside an inclusion.
    bool checkBox(const ui::FieldBinding &binding) override;

private:
    QComboBox *addTreatment(const QString &field, const QString &name, const QString &label,
                            const QStringList &entries);
    QCheckBox *addOption(const QString &field, const QString &name, const QString &label);

    // The controls are created once in the constructor as children of the edit page, which deletes
    // them; callers of the accessors must not.
    QComboBox *tipi_ = nullptr;
    QComboBox *ticms_ = nullptr;
    QLineEdit *redicms_ = nullptr;
    QCheckBox *baseicms_ = nullptr;
    QCheckBox *destaca_ = nullptr;
};

} // namespace fat::lookup
