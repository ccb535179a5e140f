/*
 * Runs the entry window for incoming invoices that are neither printed nor cancelled, from
 * browsing through inclusion and editing to the hand-off to stock and payables. shown_ is the
 * invoice on screen, items_ the lines being worked on, and hold_ the stored version that writes
 * are made against. Typed values are collected into shown_ before totals are computed, and the
 * boxes are then filled from it again. incluindo_, alteramat_ and provisional_ decide which lines
 * count, what can be typed and whether the number is the user's or a temporary one.
 */
#include "invoices_in/pnotaent.h"
#include "docwindow/moves.h"

#include "core/dates.h"
#include "data/database.h"
#include "data/error.h"
#include "data/lockmanager.h"
#include "data/refreshtimer.h"
#include "documents/handoff.h"
#include "documents/invoicesave.h"
#include "documents/taxsource.h"
#include "invoices_in/notaentrada.h"
#include "invoices_in/pesqnote.h"
#include "invoices_in/printentrada.h"
#include "printing/invoiceissue.h"
#include "ui/codetexts.h"
#include "ui/documentchecks.h"
#include "ui/format.h"
#include "ui/itemgridshape.h"
#include "ui/gridmodel.h"
#include "ui/layoutfit.h"
#include "ui/icons.h"
#include "ui/messages.h"
#include "ui/pagedcombo.h"
#include "ui/session.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>

namespace fat::invoices_in {

using data::Filter;
using data::Row;
using data::WriteResult;
using documents::Compnota;
using documents::Invoice;
using documents::InvoiceKey;
using documents::Nota;
using ui::PagedCombo;
using ui::messages;
using ui::Messages;
using ui::Session;

namespace {


// The columns of both item grids, in the order shown.
const QStringList ItemFields = {QStringLiteral("item"), QStringLiteral("nomeitem"), QStringLiteral("unid"),
                                QStringLiteral("qtde"), QStringLiteral("peso"),     QStringLiteral("punit"),
                                QStringLiteral("ipi"),  QStringLiteral("ptotal")};

QString nameOf(const Row &r) { return r.text(QStringLiteral("nome")); }

} // namespace

Pnotaent::Pnotaent(QWidget *parent)
    : InvoiceWindow(Origem, parent)
{
    setObjectName(Origem);
    // Must come before the number step below, because it sets one of its own that knows nothing of
    // provisional_.
    installIncomingSteps(store_);
    // The inclusion knows whether it holds a provisional number (a typed "NF..." is no such).
    store_.setNumberStep([this](data::Database &db, Nota &nota) {
        // provisional_ is read when the step runs, not when it is installed, so it reflects the
        // inclusion being saved.
        return takeIncomingNumber(db, nota, provisional_);
    });
    buildWidgets();
    montagrid();
}

Pnotaent::~Pnotaent() = default;

void Pnotaent::buildWidgets()
{
    namespace ih = docwindow::invoicehdr;
    namespace hf = docwindow::hf;
    QVBoxLayout *outer = nullptr;
    QVBoxLayout *layout = startPage(outer);
    fields_ = {ih::company(), ih::number(), hf::dots(QStringLiteral("Busca_Func")).unfocused().onClick([this] { openSearch(); }),
               ih::serie(), ih::issue().row(), ih::exit(), ih::exitHour(true), hf::gap(2),
               hf::list(QStringLiteral("Tfornece"), QStringLiteral("Fornecedor"), QStringLiteral("geral.forneced"),
                        QStringLiteral("forn"), QStringLiteral("nome"), [](const Row &f) { return supplierText(f); })
                   .stretched(4)
                   .row(),
               hf::dots(QStringLiteral("Tpesqforn")).unfocused().onClick([this] {
                   // From a browsed invoice the edit has to start first; if it does not, the
                   // search stays closed, as a chosen supplier would have nowhere to go.
                   if (browsing() && !editFromBox())
                       return;
                   ui::openPartnerSearch(ui::PartnerKind::Supplier, *this, this);
               })};
    fields_ += ih::natures();
    fields_ += ih::carrier().row();
    fields_ += ih::freight(QStringLiteral("Emitente1"), QStringLiteral("Emitente2"));
    fields_ += ih::charges();
    fields_ += ih::volumes(false);
    fields_ += {ih::mark().row(), ih::grossWeight(), ih::netWeight(), ih::costCentre().row(), ih::notice()};
    addFields(layout, fields_);
    // These controls are looked up by object name, so the lookups have to follow addFields, which
    // builds them from the declarations.
    foreign_ = qobject_cast<QLabel *>(control(QStringLiteral("Lorigem")));
    emitente_ = qobject_cast<QRadioButton *>(control(QStringLiteral("Emitente1")));
    destinatario_ = qobject_cast<QRadioButton *>(control(QStringLiteral("Emitente2")));

    LinesDecl lines;
    lines.options = [](bool stored) { return documents::TaxOptions::incoming(stored); };
    lines.bySupplier = true;
    lines.keepsHidden = false;
    lines.subsNames = true;
    lines.discountBox = false;
    // Adds the unit price to the columns a line must have filled.
    lines.rules.required << QStringLiteral("punit");
    declareLines(lines);
    addItemGrid(layout);

    // Totals: only the ICMS base, the ICMS and the net weight can be typed, by mouse, outside
    // the tab order; what is typed stands until the next recompute.
    addFields(layout, ih::totals());
    keepTypedTotals();

    QHBoxLayout *r = nullptr;
    // The command rows stand below the scrolling page.
    docwindow::CommandDecl decl = docwindow::CommandDecl::invoice();
    decl.alignUnder(layout);
    decl.buttons = {
        {QStringLiteral("Busca_Func"), [this] { return browsing(); }},
        {QStringLiteral("Impressora"), [this] { return ownOn(); }},
        {QStringLiteral("Tpesqforn"), [this] { return editing() && ui::hasPartnerSearch(ui::PartnerKind::Supplier); }}};
    const docwindow::CommandRows rows = buildCommands(outer, decl);
    declareState({QStringLiteral("Tserie"), QStringLiteral("Tnota"), docwindow::invoicehdr::ForeignText});
    r = rows.items;
    addDialogButtons(r);
    // The incoming forms, by the invoice's key and without the row lock.
    auto incoming = [](data::Database &db, QWidget *parent, bool continuo, qint64, const InvoiceKey &key) {
        IncomingPrinter printer(db, parent);
        return printing::printIssued(printer, continuo, key);
    };
    addPrintBlock(rows.print, incoming, false);

    // Header rules of the lists.
    using B = docwindow::bind::For<Nota>;
    bound_ = ih::bindings(QStringLiteral("Emitente1"), QStringLiteral("Emitente2"));
    bound_ += {B::code(QStringLiteral("Tfornece"), &Nota::forn).withLists(),
               B::textCode(QStringLiteral("Tncusto"), &Nota::custo, QString(11, u' '), true).withLists().noCollect()};
    ih::find(bound_, QStringLiteral("Tncusto"))->onLeave = 1;
    // The cost centre's pick is left to the connection below, which has to start the edit of a
    // browsed invoice before it stores the code.
    ih::find(bound_, QStringLiteral("Tncusto"))->pick = nullptr;
    // The header is given out only outside browsing and with an invoice shown, so bound boxes have
    // nothing to write to while an invoice is merely looked at.
    bindHeader([this] { return !browsing() && shown_ ? &shown_->nota : nullptr; }, [this] { atuacampos(); });
    connect(combo(QStringLiteral("Tncusto")), &PagedCombo::codePicked, this, [this](const QVariant &c) {
        // A pick in a browsed invoice starts its edit; if the edit cannot start, the code is not
        // stored.
        if (browsing() && shown_ && !editFromBox())
            return;
        if (shown_)
            shown_->nota.custo = c.toString();
    });
    // Both buttons are connected and the signal's own value is ignored: rfret becomes 2 when
    // destinatario_ is checked and 1 otherwise, whichever button reported the change.
    for (QRadioButton *b : {emitente_, destinatario_})
        connect(b, &QRadioButton::toggled, this, [this](bool) {
            if (!browsing() && shown_ && !showing_)
                shown_->nota.rfret = destinatario_->isChecked() ? 2 : 1;
        });
}

void Pnotaent::montagrid()
{
    // Decimals of the unit price by parametr.ndecimal: 3 to 6 as set, anything else 2.
    ui::GridShape shape;
    shape.priceDecimals = ui::montagrid(Session::instance().parametr()).priceDecimals;
    buildInvoiceGrid(shape);
}

// ---- Opening, showing ----------------------------------------------------------------------

void Pnotaent::open()
{
    InvoiceWindow::open();
    box(QStringLiteral("Tnota"))->setReadOnly(true);
    // The rate given to lines whose item is entered, until a supplier's state rate takes its place
    // in supplierLeft.
    perc_icms_ = openingIcmsRate();
    showWork(false);
    primeiro();
    troca_figura();
    // Under automatic numbering there is no number to type, so the focus goes to the series box
    // instead.
    if (Session::instance().parametr().logical(QStringLiteral("autonota")))
        box(QStringLiteral("Tserie"))->setFocus();
    else
        box(QStringLiteral("Tnota"))->setFocus();
}

void Pnotaent::reactivated()
{
    // The lists are filled again before the fields are shown, because the fields pick their
    // entries from them.
    refillLists();
    atuacampos();
}

Filter Pnotaent::listFilter() const { return entryListFilter(Session::instance().companyNumero()); }

void Pnotaent::showShown()
{
    showHeader();
    showLines();
}

// An id of 0 is an invoice not stored yet, which cannot be foreign. A stored one is foreign when
// its origem names something other than this window.
bool Pnotaent::foreignInvoice() const { return shown_ && shown_->id != 0 && shown_->nota.origem != Origem; }

void Pnotaent::showHeader()
{
    // Set while the boxes are being filled, so that the freight buttons' toggles are not taken for
    // the user's input and written back into shown_.
    showing_ = true;
    // An inclusion numbered at its first save shows its number masked.
    box(QStringLiteral("Tnota"))->setText(incluindo_ && provisional_ ? QString(10, u'*') : shown_ ? shown_->nota.nota : QString());
    showBound(false);
    showTotals();
    atuacampos();
    foreign_->setVisible(foreignInvoice());
    showing_ = false;
}

void Pnotaent::atuacampos() { showBound(true); }

void Pnotaent::collectHeader()
{
    if (!shown_)
        return;
    // Only a typed number is read back. A provisional one is shown as asterisks, and reading the
    // box would put that mask into the invoice in place of its placeholder.
    if (incluindo_ && !provisional_)
        shown_->nota.nota = documents::alignedNumber(box(QStringLiteral("Tnota"))->text());
    collectBound();
}

bool Pnotaent::typedValuesFit()
{
    return docwindow::typedFieldsFit(*this, fields_, QStringLiteral("Atenção !!!"),
                                     {QStringLiteral("Tpesobrut"), QStringLiteral("Tfrete"), QStringLiteral("Tseguro"),
                                      QStringLiteral("Tdespesas")});
}

void Pnotaent::setHeaderEditable(bool editable)
{
    // The number is part of the invoice's key, so its box opens only for an inclusion without a
    // provisional number and stays closed when a stored invoice is edited.
    setBoxesEditable(editable, [this](const QString &name) { return name == u"Tnota" && (!incluindo_ || provisional_); });
    // Totals can be typed during a header edit and during a line edit alike. What was typed is
    // forgotten only when neither is going on, so closing the header for a line edit does not lose
    // it.
    setTotalsTypable(editable || alteramat_);
    if (!editable && !alteramat_)
        typedTotals_.clear();
}

// ---- States --------------------------------------------------------------------------------

void Pnotaent::afterAction()
{
    atuacampos();
    update();
}

std::optional<Row> Pnotaent::nextListed() { return list().nextOrLast(row_); }


// ---- Include, edit, save, undo, delete -----------------------------------------------------

QWidget *Pnotaent::include()
{
    Invoice inv;
    inv.nota = documents::newNota(Session::instance().companyNumero(), documents::Entrada, Origem);
    // Numbered at the first save; until then a number of its own that no other inclusion holds.
    const bool autonota = Session::instance().parametr().logical(QStringLiteral("autonota"));
    // The flag goes up only once a placeholder has really been obtained. After a database error it
    // stays false, and the number box is then treated as one the user types in.
    provisional_ = false;
    if (autonota) {
        try {
            inv.nota.nota = incomingPlaceholder(db(), inv.nota.empr);
            provisional_ = true;
        } catch (const data::DataError &) {
        }
    }
    // The new invoice has to be in shown_, and the previous lines gone from items_, before the
    // calls below display them.
    shown_ = inv;
    items_.clear();
    loadWork();
    showHeader();
    showLines();
    showWork(true);
    return box(autonota ? QStringLiteral("Tserie") : QStringLiteral("Tnota"));
}

bool Pnotaent::presalva()
{
    // Collected first, so that the number checked is the one now in the box. An empty message
    // means there is no objection, which is also the outcome when no invoice is shown.
    collectHeader();
    return passes(shown_ ? presalvaMessage(store_, shown_->nota) : QString());
}

void Pnotaent::refusal(const WriteResult &result)
{
    QString text = refusalText(result, QStringLiteral("Nota Fiscal nº"), QStringLiteral("Este registro não pode ser excluido."));
    // A reversal the hand-off refused says why (the stock database gone, say).
    if (result.kind == WriteResult::Kind::DeleteRefused && !result.detail.isEmpty())
        text += u'\n' + result.detail;
    messages().message(this, QStringLiteral("Atenção !!!"), text, Messages::Icon::Critical);
}

std::optional<Invoice> Pnotaent::toSave()
{
    if (!typedValuesFit())
        return std::nullopt;
    // An inclusion saves its number, header and work lines together, so all three are checked
    // here. An edit of the header keeps the lines already in shown_ and needs no number check, as
    // the number cannot be changed.
    if (incluindo_) {
        if (!presalva()) {
            box(QStringLiteral("Tnota"))->setFocus();
            return std::nullopt;
        }
        collectWork();
        // Figures that do not fit stop the save before the totals are computed from them.
        if (!ui::figuresFit(this, shown_->nota, items_.filled(), documents::TaxOptions::incoming()))
            return std::nullopt;
        recompute(Trigger::Save);
        shown_->lines = items_.filled();
        // Has to follow the copy of the lines, since the header's rate is derived from them.
        shown_->nota.icms = lastLineRate(shown_->lines, shown_->nota.icms);
    } else {
        collectHeader();
        tudo_ok_ = true;
        if (!ui::figuresFit(this, shown_->nota, shown_->lines, documents::TaxOptions::incoming(true), false))
            return std::nullopt;
        recompute(Trigger::Save);
    }
    return *shown_;
}

void Pnotaent::handOff()
{
    data::StockDocument doc = stockDocument();
    doc.forn = shown_->nota.forn;
    QString partner;
    // A failed read costs only the partner's name. The hand-off goes ahead with it empty, the
    // supplier's code being in the document already.
    try {
        if (const std::optional<Row> s = supplier(db(), doc.forn))
            partner = nameOf(*s);
    } catch (const data::DataError &) {
    }
    // The payables hand-off is told "nota": it splits the invoice's whole total.
    handOffInvoice(Origem, doc, partner, QStringLiteral("nota"));
}

void Pnotaent::editEnded()
{
    // The cached tax data and the provisional mark belong to a single edit; the next one starts
    // without them.
    taxCache_.clear();
    provisional_ = false;
}

// ---- Lines ---------------------------------------------------------------------------------

void Pnotaent::loadItems()
{
    items_.load(shown_->lines);
    loadWork();
}

void Pnotaent::itemsOpened()
{
    grid2_->setFocus();
    grid2_->setCurrentIndex(work_->index(0, 0));
}

std::optional<Invoice> Pnotaent::itemsToSave()
{
    // The lines and the header with the totals over them, together.
    collectWork();
    // Checked against the work lines and not shown_->lines, because the work lines are what is
    // about to be saved.
    if (!ui::figuresFit(this, shown_->nota, items_.filled(), documents::TaxOptions::incoming()))
        return std::nullopt;
    recompute(Trigger::Save);
    collectHeader();
    // The edited lines go into a copy, as at this point the save has not happened and may still be
    // refused.
    Invoice saving = *shown_;
    saving.lines = items_.filled();
    saving.nota.icms = lastLineRate(saving.lines, saving.nota.icms);
    return saving;
}

docwindow::Acted Pnotaent::undoItems()
{
    // Without a held version there is nothing to go back to, and the undo counts as done.
    if (!shown_ || !hold_.held())
        return docwindow::Acted::done();
    // The header typed meanwhile stays, its totals back from the stored lines; only the
    // header's changed fields are committed, while the invoice is still as it was shown.
    const Nota typed = shown_->nota;
    // The whole held invoice comes back and the typed header is laid over it. If a line went from
    // 100.00 to 150.00 and the carrier was changed too, the line returns to 100.00, the totals are
    // computed from it, and the new carrier stays.
    shown_ = hold_.held();
    shown_->nota = typed;
    computeTotals(false);
    const Nota wanted = shown_->nota;
    return settle(docwindow::actOn(hold_, this, db(), [&](const Invoice &stored) {
        return docwindow::writeHeader(db(), stored, wanted);
    }));
}

void Pnotaent::itemsClosed(bool)
{
    // The invoice is shown anew by its id however the line edit ended; the flag passed in makes no
    // difference.
    if (shown_)
        showInvoice(shown_->id);
}

int Pnotaent::pickedLine()
{
    // With no current cell the row is -1, which becomes the first line. An empty grid gives 0 as
    // well, so the caller has to know that there is a line to pick.
    const int at = std::max(grid1_->currentIndex().row(), 0);
    grid1_->setFocus();
    grid1_->selectRow(at);
    return at;
}

// The invoice less the line, its totals recomputed from the lines left, in one transaction.
docwindow::Acted Pnotaent::removeLine(int at)
{
    // The line leaves shown_ before the save because the totals are computed from shown_; this
    // copy puts it back when the save does not go through.
    const Invoice before = *shown_;
    shown_->lines.removeAt(at);
    computeTotals(false);
    Invoice saving = *shown_;
    const docwindow::InvoiceOutcome o =
        docwindow::saveInvoice(hold_, this, store_, saving, documents::InvoiceStore::Lines::Replace);
    shown_ = o.done() ? saving : before;
    // The version just saved becomes the held one, so that the next write is compared with it and
    // not with the invoice that still had the line.
    if (o.done())
        hold_.hold(saving);
    return settle(o);
}

void Pnotaent::lineRemoved(int at, bool)
{
    showHeader();
    showLines();
    // The selection stays at the same position or falls back to the new last line: removing row 2
    // of three leaves rows 0 and 1, and row 1 is selected.
    if (!shown_->lines.isEmpty())
        grid1_->selectRow(std::min(at, int(shown_->lines.size()) - 1));
}

bool Pnotaent::itemCheck(int row, const QString &field, QVariant &value)
{
    // Outside an inclusion or a line edit the check fails, so no cell value is accepted while the
    // lines are only on view.
    return shown_ && (incluindo_ || alteramat_) && itemGrid_->checkCell(row, field, value, incluindo_);
}

void Pnotaent::itemEdited(int row, const QString &field, const QVariant &before)
{
    // The item's name and unit do not enter the totals, so a change to them needs nothing more.
    if (!shown_ || field == u"nomeitem" || field == u"unid")
        return;
    if (field == u"item") {
        if (itemGrid_->itemChanged(row, before))
            itemGrid_->fillMaterial(row);
        // The line takes the rate now in force, whether or not material data was filled in above.
        if (row < items_.size())
            items_[row].icms = perc_icms_;
        return;
    }
    recompute(Trigger::Items);
}

// ---- Totals --------------------------------------------------------------------------------

void Pnotaent::recompute(Trigger trigger)
{
    // A browsed invoice keeps its stored totals. Of the triggers, only Save changes what is
    // computed below; the others just name the occasion.
    if (!shown_ || browsing())
        return;
    // Charges still sitting in the boxes have to reach shown_ before the totals are computed from
    // it.
    collectHeader();
    // While including or editing the lines the work list is what the invoice holds.
    recomputeTotals(incluindo_ || alteramat_, trigger == Trigger::Save);
}

void Pnotaent::supplierLeft()
{
    if (browsing() || !shown_)
        return;
    Nota &n = shown_->nota;
    // The list's current entry decides the supplier; with none chosen, the index is -1 and the
    // code already in the header stays.
    if (auto *c = combo(QStringLiteral("Tfornece")); c->currentIndex() >= 0)
        n.forn = int(c->codeAt(c->currentIndex()).value<Decimal>().toInteger());
    // With calc_icms at E the supplier's state sets the rate for the header and for items entered
    // later; when no state rate is found or the read fails, both stay as they were. Under any
    // other setting the header's rate is cleared and perc_icms_ is kept.
    if (Session::instance().parametr().text(QStringLiteral("calc_icms")) == u"E") {
        try {
            if (const std::optional<Decimal> rate = supplierStateRate(db(), n.forn)) {
                perc_icms_ = *rate;
                n.icms = *rate;
            }
        } catch (const data::DataError &) {
        }
    } else {
        n.icms = Decimal();
    }
    // Runs after the rate is settled, so the totals use the new one, and before the fields are
    // shown again.
    recompute(Trigger::Supplier);
    atuacampos();
}

void Pnotaent::partnerChosen(const ui::PartnerChoice &choice)
{
    if (browsing() || !shown_ || choice.kind != ui::PartnerKind::Supplier)
        return;
    // Saves what has been typed so far, which the refresh below would otherwise overwrite with the
    // older values in shown_.
    collectHeader();
    shown_->nota.forn = choice.code;
    // The list must show the new code before supplierLeft runs, because that takes the supplier
    // from the list's current entry and would put the old one back.
    atuacampos();
    supplierLeft();
}

void Pnotaent::leaveBox(QWidget *w)
{
    if (browsing() || !shown_)
        return;
    const QString name = w->objectName();
    if (name == u"Tnota" && incluindo_ && !provisional_) {
        auto *b = qobject_cast<QLineEdit *>(w);
        // The aligned number is written back to the box, so the user sees the form that will be
        // checked for duplicates and stored.
        shown_->nota.nota = documents::alignedNumber(b->text());
        b->setText(shown_->nota.nota);
    } else if (name == u"Tfornece") {
        supplierLeft();
    } else if (name == u"Tnatura") {
        // The nature and the freight need no separate store here, as recompute collects the header
        // before it does anything else.
        recompute(Trigger::Nature);
    } else if (name == u"Tfrete") {
        recompute(Trigger::Freight);
    } else {
        leaveBound(w);
    }
}

// Entering these lists of a browsed invoice starts its edit.
bool Pnotaent::focusStarts(QWidget *w, Qt::FocusReason) const
{
    static const QStringList focusLists = {QStringLiteral("Tfornece"), QStringLiteral("Tnatura"), QStringLiteral("Tnato2"),
                                           QStringLiteral("Ttransporta"), QStringLiteral("Tufplaca")};
    // Without an invoice shown there is nothing to edit, so the focus starts nothing.
    return focusLists.contains(w->objectName()) && shown_;
}

bool Pnotaent::eventFilter(QObject *watched, QEvent *event)
{
    // End in these cells goes on to the freight box.
    if (endToFreight(watched, event, grid1_, grid2_, ItemFields,
                     {QStringLiteral("item"), QStringLiteral("qtde"), QStringLiteral("punit")}))
        return true;
    return DocumentWindow::eventFilter(watched, event);
}

// ---- Dialogs -------------------------------------------------------------------------------

QWidget *Pnotaent::buildSearch()
{
    // This window is passed twice, as the client whose invoice the search moves and as the Qt
    // parent, which destroys the search along with the window.
    auto *search = new Pesqnote(db(), *this, this);
    search->show();
    return search;
}

} // namespace fat::invoices_in
