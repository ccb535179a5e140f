#pragma once

#include "ui/recordwindow.h"

class QTableView;

namespace fat::ui {

// The child list of an item-list window: the child table, how its rows point at the main
// row, the columns of the work list and its fixed number of rows.
struct ItemListDeclaration
{
    QString table;               // "fatura.fornmate"
    QStringList linkFields;      // child fields that hold the main row's key ("item")
    QStringList mainFields;      // the main row's fields they take ("item")
    QList<GridColumn> columns;   // work columns; those not editable are display columns
    QString codeField;           // a work row with this blank is empty and never written
    QString nameField;           // the column named in the delete question after the code
    int rows = 15;               // the work list never grows beyond this
    QString tipNoun;             // lower case in the tooltips: "fornecedor"
    QString questionNoun;        // the delete question: "Fornecedor"
};

// The item-list variant: the main row follows the protocol, and a list of child rows is
// edited in a work list owned by the window and written back as a whole with Botoes_Item
// (Altera_Item, Deleta_item). The main row and its list are always written in one
// transaction. A member declares its ItemListDeclaration, and overrides presalva_item when the list
// needs a test and lookupDisplay when it shows looked-up columns.
class ItemListRecordWindow : public TelaCadastro
{
    Q_OBJECT
public:
    ItemListRecordWindow(RecordDeclaration declared, ItemListDeclaration items, QWidget *parent = nullptr);

    const ItemListDeclaration &itemSpec() const { return items_; }
    // The list flag: the list is being edited.
    bool editingList() const { return editingList_; }
    WorkListModel *workList() const { return work_; }
    RowListModel *storedList() const { return stored_; }
    QTableView *workGrid() const { return workGrid_; }
    QTableView *storedGrid() const { return storedGrid_; }

    // The variant's methods.
    void inclusao();
    void alteracao();
    virtual bool presalva_item();
    data::WriteResult gravacao(const data::Row &main);
    void exclusao();
    void habilita();
    // Botoes_Item by number (1 Altera_Item, 2 Deleta_item).
    void botoesItem(int number);

protected:
    // Member: fills the display columns of a work row from its editable ones.
    virtual void lookupDisplay(data::Row &) {}
    // The first code held by two work rows, empty when none (for presalva_item).
    QString firstDuplicateCode() const;

    void stateChanged() override;
    void rowShown() override;
    data::WriteResult writeRelated(const data::Row &saved, const data::Row *old, SaveKind kind) override;
    data::WriteResult deleteRelated(const data::Row &row) override;
    void inclusionStarted() override;
    void actionEnded() override;
    bool heldByVariant() const override { return editingList_; }

private:
    data::Filter childFilter(const data::Row &main) const;
    void readStored();
    void showWork(bool work);
    void setItemButtons();

    ItemListDeclaration items_;
    WorkListModel *work_ = nullptr;
    RowListModel *stored_ = nullptr;
    QTableView *workGrid_ = nullptr;
    QTableView *storedGrid_ = nullptr;
    bool editingList_ = false;
    bool tudoOkItem_ = true;
};

} // namespace fat::ui
