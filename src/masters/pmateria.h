#pragma once

#include "ui/recorditems.h"

class QLineEdit;
class QRadioButton;

namespace fat::masters {

class CodeCombo;

// Materials with their suppliers' references: the code aligned as parcomum says, its own
// duplicate test, the five lookup lists (Delete clears), the supplier list of at most 15
// suppliers, each once, and quick searches by name and by code. Amounts with the
// Brazilian marks while open.
class Pmateria : public ui::ItemListRecordWindow
{
    Q_OBJECT
public:
    explicit Pmateria(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();
    static ui::ItemListDeclaration supplierList();

    QLineEdit *searchName() const { return searchName_; }
    QLineEdit *searchCode() const { return searchCode_; }
    CodeCombo *lookupList(const QString &field) const;
    QRadioButton *ativo() const { return ativo_; }
    QRadioButton *inativo() const { return inativo_; }
    // The alignment in force (parcomum.alinhamat).
    QString alinhamat() const;

    bool presalva() override;
    bool presalva_item() override;

protected:
    void novoRegistro(data::Row &row) override;
    void lookupDisplay(data::Row &row) override;
    void changeEvent(QEvent *event) override;

private:
    bool duplicateSupplierMessage();
    void workEdited(const QModelIndex &from, const QModelIndex &to);
    void goToFound(std::optional<qint64> id, QLineEdit *box);

    QList<CodeCombo *> lists_;
    QLineEdit *searchName_ = nullptr;
    QLineEdit *searchCode_ = nullptr;
    QRadioButton *ativo_ = nullptr;
    QRadioButton *inativo_ = nullptr;
    bool checkingWork_ = false;
};

} // namespace fat::masters
