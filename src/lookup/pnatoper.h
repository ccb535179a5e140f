#pragma once

#include "lookup/lookupwindow.h"

class QComboBox;

namespace fat::lookup {

// Natures of operation: a code of up to five digits, its name and its tax-situation code.
// Leaves the main toolbar enabled.
class Pnatoper : public LookupWindow
{
    Q_OBJECT
public:
    explicit Pnatoper(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();

    QComboBox *codtrib() const { return codtrib_; }
    // Shows the current nature's tax-situation code in the combo.
    void atuacampos();

protected:
    void atualiza_campos() override;
    // After every save the focus goes to the code box.
    void saveEnded() override { posiciona_cursor(); }
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillCombo();
    void picked(int index);

    QComboBox *codtrib_ = nullptr;
    QString shownCode_; // codtrib of the row being shown or changed
};

} // namespace fat::lookup
