#pragma once

#include "ui/lookupwindow.h"

class QLineEdit;

namespace fat::masters {

class CodeCombo;

// Commissioned agents: code, contacts, address, commission percentage, type, documents, the
// agent's company and his login with a password kept only as a salted hash. An agent with
// commission rows in any company is never deleted. Leaves the main toolbar alone.
class Pcomissi : public ui::LookupWindow
{
    Q_OBJECT
public:
    explicit Pcomissi(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();

    QLineEdit *search() const { return search_; }
    QLineEdit *box(const QString &field) const { return boxes_.value(field); }
    QLineEdit *senha() const { return senha_; }
    CodeCombo *tipo() const { return tipo_; }
    CodeCombo *empresa() const { return empresa_; }

protected:
    bool checkBox(const ui::FieldBinding &binding) override;
    bool checksAtSave() override;
    bool deleteAllowed(const data::Row &row) override;
    void atualiza_campos() override;
    void changeEvent(QEvent *event) override;

private:
    QLineEdit *add(const QString &field, const QString &label, const QString &mask = {}, bool upper = false);

    QHash<QString, QLineEdit *> boxes_;
    QLineEdit *search_ = nullptr;
    QLineEdit *senha_ = nullptr;
    CodeCombo *tipo_ = nullptr;
    CodeCombo *empresa_ = nullptr;
};

} // namespace fat::masters
