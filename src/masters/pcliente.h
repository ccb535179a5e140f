#pragma once

#include "ui/recorditems.h"

#include <QComboBox>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace fat::masters {

class CodeCombo;

// A drop-down list of a table with a numeric code, each row shown as the code right-aligned
// in its width, " - " and the name; it shows the code it holds even when no row has it.
// Delete clears it to 0 when allowed.
class NumberCombo : public QComboBox
{
    Q_OBJECT
public:
    NumberCombo(const QString &objectName, const QString &table, const QString &codeField, const QString &nameField,
                int width, QWidget *parent = nullptr);
    void fill();
    void setCode(qint64 code);
    qint64 code() const { return code_; }
    ui::FieldBinding &bindTo(ui::RecordForm &form, const QString &field);

    bool clearsOnDelete = false;

signals:
    void codePicked(qint64 code);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showCode();
    QString table_, codeField_, nameField_;
    int width_ = 0;
    qint64 code_ = 0;
};

// Customers: list with the heading orders, quick searches by name and code and the status
// filter; the record page with the three address pages; the billing page with the billing
// defaults and the usual materials (at most 30, each once), which can be copied from another
// customer. A customer with documents keeps its code.
class Pcliente : public ui::ItemListRecordWindow
{
    Q_OBJECT
public:
    explicit Pcliente(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();
    static ui::ItemListDeclaration materialList();
    // Rows that keep a customer's code from changing (documents and titles).
    static QStringList documentTables();

    QLineEdit *searchName() const { return searchName_; }
    QLineEdit *searchCode() const { return searchCode_; }
    QComboBox *filterBox() const { return filter_; }
    QTabWidget *addressPages() const { return addresses_; }
    QWidget *billingPage() const { return billing_; }
    QLineEdit *box(const QString &field) const { return boxes_.value(field); }
    QLineEdit *cpfBox(int page) const { return cpf_.value(page); }
    CodeCombo *ramo() const { return ramo_; }
    CodeCombo *tipo() const { return tipo_; }
    NumberCombo *vend() const { return vend_; }
    NumberCombo *nato() const { return nato_; }
    NumberCombo *transp() const { return transp_; }
    QSpinBox *nparc() const { return nparc_; }
    QSpinBox *ndias() const { return ndias_; }
    QRadioButton *modo(int value) const { return modos_.value(value - 1); }
    QCheckBox *avista() const { return avista_; }
    QLineEdit *copyFrom() const { return copyFrom_; }
    QPushButton *copyButton() const { return copyButton_; }

    bool presalva() override;
    bool presalva_item() override;
    // Fills the work lines with the usual materials of customer `clie` (the list must be open
    // for typing); false with a message when that customer has none or does not exist.
    bool copyList(qint64 clie);
    // The status filter by entry: 0 active, 1 inactive, 2 all.
    void applyFilter(int entry);

protected:
    void novoRegistro(data::Row &row) override;
    void lookupDisplay(data::Row &row) override;
    bool checkBox(const ui::FieldBinding &binding) override;
    bool checkKey() override;
    bool duplicateAtSave(const QString &) override { return false; }
    void atualiza_campos() override;
    void actionEnded() override;
    void stateChanged() override;
    data::WriteResult writeRelated(const data::Row &saved, const data::Row *old, SaveKind kind) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *addBox(QWidget *page, QGridLayout *grid, int row, const QString &field, const QString &label,
                      const QString &mask = {}, bool upper = false, int maxLength = 0);
    void watch(QWidget *control);
    void revertIfBrowsing();
    void addPhone(const QString &field, const QString &label);
    void goToFound(std::optional<qint64> id, QLineEdit *box);
    void workEdited(int line);
    bool hasDocuments(const QVariant &clie) const;
    QString alinhamat() const;

    QHash<QString, QLineEdit *> boxes_;
    QList<QLineEdit *> cpf_;
    QTabWidget *addresses_ = nullptr;
    QWidget *billing_ = nullptr;
    QLineEdit *searchName_ = nullptr;
    QLineEdit *searchCode_ = nullptr;
    QComboBox *filter_ = nullptr;
    CodeCombo *ramo_ = nullptr;
    CodeCombo *tipo_ = nullptr;
    NumberCombo *vend_ = nullptr;
    NumberCombo *nato_ = nullptr;
    NumberCombo *transp_ = nullptr;
    QSpinBox *nparc_ = nullptr;
    QSpinBox *ndias_ = nullptr;
    QList<QRadioButton *> modos_;
    QCheckBox *avista_ = nullptr;
    QLineEdit *copyFrom_ = nullptr;
    QPushButton *copyButton_ = nullptr;
    QLineEdit *statistics_[4] = {};
    bool checkingWork_ = false;
};

} // namespace fat::masters
