/*
 * Adds a list of child rows to a record window, shown in one of two grids: a read-only one over
 * the stored rows and a work grid of a fixed number of slots where the list is typed. The work
 * list is written either with a new main row, through writeRelated, or by itself through
 * botoesItem while the window browses. Both ways end in gravacao, which replaces the stored list
 * as a whole. Child rows are found by childFilter from the main row's key, so a changed key must
 * be carried over to them and a deleted main row takes them along.
 */
#include "ui/recorditems.h"

#include "data/database.h"
#include "data/error.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace fat::ui {

using data::Filter;
using data::Row;
using data::WriteResult;

ItemListRecordWindow::ItemListRecordWindow(RecordDeclaration declared, ItemListDeclaration items, QWidget *parent)
    : TelaCadastro(std::move(declared), parent), items_(std::move(items))
{
    const data::TableDef &child = db().dictionary().require(items_.table);
    QList<data::FieldDef> fields;
    QList<GridColumn> storedCols;
    // A column the child table lacks stays in both grids but gets no field definition; gravacao
    // leaves it out as well. The stored grid receives copies of the columns with editing switched
    // off.
    for (const GridColumn &c : items_.columns) {
        if (const data::FieldDef *f = child.field(c.field))
            fields.append(*f);
        GridColumn s = c;
        s.editable = false;
        storedCols.append(s);
    }
    work_ = new WorkListModel(items_.columns, fields, items_.rows, this);
    work_->setOnEdited([this](int row) {
        Row r = work_->row(row);
        lookupDisplay(r);
        work_->setRow(row, r);
    });
    stored_ = new RowListModel(storedCols, this);

    storedGrid_ = readOnlyGrid(QStringLiteral("GridItens"), stored_);
    workGrid_ = new QTableView;
    workGrid_->setObjectName(QStringLiteral("GridTrabalho"));
    workGrid_->setModel(work_);
    workGrid_->horizontalHeader()->setStretchLastSection(true);
    fitColumns(storedGrid_, columnShares(child, storedCols));
    fitColumns(workGrid_, columnShares(child, items_.columns));
    workGrid_->hide();

    auto *buttons = new QHBoxLayout;
    QButtonGroup *group = makeGroup(QStringLiteral("Botoes_Item"),
                                    {QStringLiteral("Altera_Item"), QStringLiteral("Deleta_item")}, buttons);
    buttons->addStretch();
    connect(group, &QButtonGroup::idClicked, this, &ItemListRecordWindow::botoesItem);

    // Leaves ten layout rows free for controls placed later: with a rowCount of 4 the grids go to
    // rows 14 and 15 and the buttons to 16. Each grid has its own row, and showWork shows one at a
    // time.
    const int row = editLayout()->rowCount() + 10;
    editLayout()->addWidget(storedGrid_, row, 0, 1, 2);
    editLayout()->addWidget(workGrid_, row + 1, 0, 1, 2);
    editLayout()->addLayout(buttons, row + 2, 0, 1, 2);
    setItemButtons();
}

// Link and main fields pair by position, so both lists must have the same order and length. At
// least one link field is required: with no condition the filter would take in the whole table,
// and gravacao and deleteRelated remove what it finds.
Filter ItemListRecordWindow::childFilter(const Row &main) const
{
    Filter f;
    for (int i = 0; i < items_.linkFields.size(); ++i)
        f.equal(items_.linkFields[i], main.value(items_.mainFields.value(i)));
    return f.orderBy({QStringLiteral("id")});
}

void ItemListRecordWindow::readStored()
{
    const auto row = currentRow();
    QList<Row> rows;
    if (row)
        rows = db().table(items_.table).rows(childFilter(*row));
    for (Row &r : rows)
        lookupDisplay(r);
    stored_->setRows(rows);
}

void ItemListRecordWindow::rowShown()
{
    if (stored_)
        readStored();
}

void ItemListRecordWindow::showWork(bool work)
{
    workGrid_->setVisible(work);
    storedGrid_->setVisible(!work);
}

void ItemListRecordWindow::setItemButtons()
{
    QAbstractButton *alt = button(QStringLiteral("Altera_Item"));
    QAbstractButton *del = button(QStringLiteral("Deleta_item"));
    // The state can change before the constructor has made the buttons; there is nothing to set
    // then.
    if (!alt)
        return;
    if (editingList_) {
        setButton(alt, true, QStringLiteral("wzsave.bmp"), QStringLiteral("Grava a alteração"));
        setButton(del, true, QStringLiteral("wzundo.bmp"), QStringLiteral("Desiste da Alteração"));
    } else if (browsing() && currentRow()) {
        setButton(alt, true, QStringLiteral("newview.bmp"), QStringLiteral("Altera ") + items_.tipNoun);
        setButton(del, true, QStringLiteral("remover.bmp"), QStringLiteral("Exclui ") + items_.tipNoun);
    } else {
        setButton(alt, false, QStringLiteral("Dnewview.bmp"), {});
        setButton(del, false, QStringLiteral("Dremover.bmp"), {});
    }
}

void ItemListRecordWindow::stateChanged()
{
    setItemButtons();
}

void ItemListRecordWindow::inclusionStarted()
{
    inclusao();
}

void ItemListRecordWindow::inclusao()
{
    // The protocol has appended the blank main row; the list typed now is saved with it.
    work_->blank();
    showWork(true);
}

void ItemListRecordWindow::actionEnded()
{
    showWork(false);
    readStored();
}

// Blanking first clears what an earlier edit left in the slots. Three stored rows in ten slots
// leave seven blank, which gravacao skips.
void ItemListRecordWindow::alteracao()
{
    work_->blank();
    const QList<Row> rows = stored_->rows();
    for (int i = 0; i < rows.size() && i < work_->size(); ++i) {
        Row r = rows[i];
        lookupDisplay(r);
        work_->setRow(i, r);
    }
    showWork(true);
}

bool ItemListRecordWindow::presalva_item()
{
    return true;
}

// Blank codes and decimal zeros are unused slots and never count as duplicates. Codes are compared
// by their displayed text: 5, blank, 7, 5 returns 5, and a list without repeats returns an empty
// string.
QString ItemListRecordWindow::firstDuplicateCode() const
{
    QList<QVariant> seen;
    for (int i = 0; i < work_->size(); ++i) {
        const QVariant code = work_->row(i).value(items_.codeField);
        if (displayValue(code).trimmed().isEmpty() || (code.canConvert<Decimal>() && code.metaType() == QMetaType::fromType<Decimal>() && code.value<Decimal>().isZero()))
            continue;
        for (const QVariant &s : seen)
            if (displayValue(s) == displayValue(code))
                return displayValue(code).trimmed();
        seen.append(code);
    }
    return {};
}

// Removes the stored list and inserts the typed one, so the child rows get new records even where
// nothing changed. It must run inside a transaction, as botoesItem provides: a refusal halfway
// returns at once, with rows already removed that only a rollback brings back.
WriteResult ItemListRecordWindow::gravacao(const Row &main)
{
    data::Table child = db().table(items_.table);
    for (const Row &r : child.rows(childFilter(main)))
        if (WriteResult w = child.remove(r.id()); !w)
            return w;
    const data::TableDef &def = child.def();
    for (int i = 0; i < work_->size(); ++i) {
        const Row &w = work_->row(i);
        const QVariant code = w.value(items_.codeField);
        // A decimal code is blank at zero, any other when only spaces remain: codes 5, 0, 7 store
        // two rows.
        const bool blank = code.metaType() == QMetaType::fromType<Decimal>() ? code.value<Decimal>().isZero()
                                                                               : code.toString().trimmed().isEmpty();
        if (blank)
            continue;
        Row r;
        for (int k = 0; k < items_.linkFields.size(); ++k)
            r.set(items_.linkFields[k], main.value(items_.mainFields.value(k)));
        // Columns that are only displayed, such as those lookupDisplay fills in, are not written.
        for (const GridColumn &c : items_.columns)
            if (c.editable && def.field(c.field))
                r.set(c.field, w.value(c.field));
        if (WriteResult res = child.insert(r); !res)
            return res;
    }
    return {};
}

// On an edit the list itself is not rewritten here; only a changed key matters. If it goes from 12
// to 15, the rows are looked up with the old row, under 12, and their link fields set to 15.
// Looking them up with the saved row would miss them.
WriteResult ItemListRecordWindow::writeRelated(const Row &saved, const Row *old, SaveKind kind)
{
    if (kind == SaveKind::Insert)
        return gravacao(saved);
    // A main key changed by an edit takes its child rows along, so none is left behind.
    if (old) {
        bool changed = false;
        for (const QString &f : items_.mainFields)
            changed = changed || old->value(f) != saved.value(f);
        if (changed) {
            data::Table child = db().table(items_.table);
            for (Row r : child.rows(childFilter(*old))) {
                for (int k = 0; k < items_.linkFields.size(); ++k)
                    r.set(items_.linkFields[k], saved.value(items_.mainFields.value(k)));
                if (WriteResult w = child.update(r); !w)
                    return w;
            }
        }
    }
    return {};
}

// Stops at the first refusal and returns it, so the caller can give up the delete of the main row.
WriteResult ItemListRecordWindow::deleteRelated(const Row &row)
{
    data::Table child = db().table(items_.table);
    for (const Row &r : child.rows(childFilter(row)))
        if (WriteResult w = child.remove(r.id()); !w)
            return w;
    return {};
}

void ItemListRecordWindow::habilita()
{
    troca_figura();
}

// Button 1 opens the list edit and then saves it; button 2 undoes it, or deletes a stored item
// when no list edit is open. Neither does anything while the main record is being edited or when
// there is none. A save that presalva_item or the storage refuses leaves editingList_ set, so the
// work grid stays open.
void ItemListRecordWindow::botoesItem(int number)
{
    tudoOkItem_ = true;
    const auto main = currentRow();
    if (!browsing() || !main)
        return;
    if (number == 1 && !editingList_) {
        editingList_ = true;
        alteracao();
        troca_figura();
        workGrid_->setFocus(Qt::OtherFocusReason);
        workGrid_->setCurrentIndex(work_->index(0, 0));
    } else if (number == 1) {
        if (!presalva_item()) {
            tudoOkItem_ = false;
            button(QStringLiteral("Altera_Item"))->setFocus(Qt::OtherFocusReason);
            return;
        }
        const WriteResult r = inTransaction([&] { return gravacao(*main); });
        if (!r) {
            // The typed list stays in edit, so nothing typed is lost.
            erro_update(r);
            return;
        }
        editingList_ = false;
        showWork(false);
        readStored();
        habilita();
    } else if (number == 2 && editingList_) {
        // Undoing the list writes nothing.
        editingList_ = false;
        showWork(false);
        readStored();
        habilita();
    } else if (number == 2) {
        exclusao();
        habilita();
    }
    update();
}

void ItemListRecordWindow::exclusao()
{
    storedGrid_->setFocus(Qt::OtherFocusReason);
    // With no cell selected the first row is taken; the question names the item before anything is
    // removed.
    const int at = storedGrid_->currentIndex().isValid() ? storedGrid_->currentIndex().row() : 0;
    if (at < 0 || at >= stored_->rows().size())
        return;
    const Row row = stored_->rows().at(at);
    const QString q = QStringLiteral("Confirma exclusão - %1: %2 - %3")
                          .arg(items_.questionNoun, displayValue(row.value(items_.codeField)).trimmed(),
                               displayValue(row.value(items_.nameField)).trimmed());
    if (messages().question(this, QStringLiteral("Atenção !!!"), q, Messages::Buttons::YesNo, Messages::Answer::No)
        != Messages::Answer::Yes)
        return;
    WriteResult r;
    // A storage failure becomes a refused result, so it goes through the same handling as a
    // refusal by a rule.
    try {
        r = db().table(items_.table).remove(row.id());
    } catch (const data::DataError &e) {
        r = WriteResult::refused(WriteResult::Kind::Other, e.message());
    }
    if (!r) {
        bool gone = false;
        // Tells a row that has already gone from a real refusal. If this read fails too, `gone`
        // stays false and the original refusal is the one reported.
        try {
            gone = !db().table(items_.table).byId(row.id());
        } catch (const data::DataError &) {
        }
        if (!gone) {
            erro_update(r);
            return;
        }
        // Another station deleted it first: said in the list's words, and the list re-read.
        messages().message(this, QStringLiteral("ATENÇÃO !!!"),
                           deletedElsewhereText(items_.questionNoun, Gender::Masculine,
                                                displayValue(row.value(items_.codeField))),
                           Messages::Icon::Critical);
    }
    readStored();
    const int n = int(stored_->rows().size());
    // Keeps the selection near the deleted row: deleting index 1 of four selects the row that
    // followed it, while deleting index 3 leaves n = 3 and selects min(3, 2) = 2, the new last
    // row.
    if (n > 0)
        storedGrid_->setCurrentIndex(stored_->index(std::min(at, n - 1), 0));
}

} // namespace fat::ui
