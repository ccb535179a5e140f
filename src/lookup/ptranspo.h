#pragma once

#include "lookup/lookupwindow.h"

class QComboBox;

namespace fat::lookup {

// Carriers: code, name, address, state, CNPJ and state registration; a quick search by
// name on the list page. Leaves the main toolbar enabled.
class Ptranspo : public LookupWindow
{
    Q_OBJECT
public:
    explicit Ptranspo(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();

    QLineEdit *search() const { return search_; }
    QLineEdit *cgcBox() const { return cgc_; }
    QComboBox *estados() const { return esta_; }

protected:
    bool checksAtSave() override;
    bool checkBox(const ui::FieldBinding &binding) override;
    void saveEnded() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool cgcRefused(const ui::FieldBinding &binding);

    QLineEdit *search_ = nullptr;
    QLineEdit *cgc_ = nullptr;
    QComboBox *esta_ = nullptr;
};

} // namespace fat::lookup
