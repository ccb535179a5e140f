/*
 * Runs the outgoing invoice window whose lines are picked from customer orders. Typed boxes go
 * through collectHeader() into shown_->nota, and item rows sit in items_ until collectWork() and a
 * save take them. A change in the items or in a header rule passes through recompute() or one of
 * the adjust methods, which put the new totals on the note and then let the draft titles follow.
 * boxEntered() remembers the customer, freight or discount, and leaveBox() compares against it, so
 * a box has to be entered before its leaving rule means anything. A whole invoice is saved from
 * toSave(), an edited item list of a stored one from itemsToSave().
 */
#include "invoices_out/pnotaped.h"
#include "docwindow/moves.h"

#include "core/dates.h"
#include "data/database.h"
#include "data/error.h"
#include "data/lockmanager.h"
#include "data/refreshtimer.h"
#include "documents/handoff.h"
#include "documents/taxsource.h"
#include "documents/titles.h"
#include "invoices_out/confpedi.h"
#include "invoices_out/printinvoice.h"
#include "invoices_out/overopen.h"
#include "ui/documentchecks.h"
#include "ui/format.h"
#include "ui/gridmodel.h"
#include "ui/layoutfit.h"
#include "ui/icons.h"
#include "ui/messages.h"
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
#include <algorithm>
#include <tuple>

namespace fat::invoices_out {

using data::Filter;
using data::WriteResult;
using documents::Compnota;
using documents::Invoice;
using documents::InvoiceKey;
using documents::Nota;
using ui::messages;
using ui::Messages;
using ui::Session;

namespace {

const QString Attention = QStringLiteral("Atenção ...");
const QString Title = QStringLiteral("Atenção !!!");


} // namespace

Pnotaped::Pnotaped(QWidget *parent)
    : InstallmentWindow(QStringLiteral("pnotaped"), parent)
{
    setObjectName(QStringLiteral("Pnotaped"));
    // Number, order balances, statistics and commission go with the save; the order
    // give-back, commission, titles and stock exit with the delete.
    installOutgoingSteps([this](const Nota &nota) { return holdsPlaceholder(nota.nota); });
    buildWidgets();
    buildGrids();
}

Pnotaped::~Pnotaped() = default;

// Null for an unknown name or a control of another class. The connections in buildWidgets() use
// the result unchecked, so the names they ask for must stay among the declared fields.
PagedCombo *Pnotaped::combo(const QString &name) const { return qobject_cast<PagedCombo *>(controls_.value(name)); }

void Pnotaped::buildWidgets()
{
    namespace ih = docwindow::invoicehdr;
    namespace hf = docwindow::hf;
    QVBoxLayout *outer = nullptr;
    QVBoxLayout *layout = startPage(outer);
    fields_ = {ih::company(), ih::number(),
               hf::dots(QStringLiteral("Busca_Func")).unfocused().onClick([this] { openSearch(); }),
               hf::dots(QStringLiteral("Command2")).unfocused().tipped(QStringLiteral("Contas a receber do cliente")).onClick([this] {
                   openConsult();
               }),
               ih::serie()};
    fields_ += ih::natures();
    fields_ += {ih::customer(), ih::issue()};
    fields_ += ih::agent();
    fields_ += ih::carrier(QStringLiteral("geral.transpor"));
    fields_ += ih::freight(QStringLiteral("Emitente1"), QStringLiteral("Emitente2"));
    fields_ += ih::volumes(true);
    fields_ += {ih::grossWeight().row(), ih::netWeight(), ih::exit(), ih::exitHour(false)};
    fields_ += ih::charges();
    fields_ += {ih::valueDiscount(), ih::percentDiscount(), ih::notice()};
    addFields(layout, fields_);
    // These are found by the names used in the field declarations, so the lookups have to follow
    // addFields().
    foreign_ = qobject_cast<QLabel *>(control(QStringLiteral("Lorigem")));
    emitente_ = qobject_cast<QRadioButton *>(control(QStringLiteral("Emitente1")));
    destinatario_ = qobject_cast<QRadioButton *>(control(QStringLiteral("Emitente2")));

    LinesDecl lines;
    lines.options = [](bool) { return documents::TaxOptions::fromOrders(); };
    lines.keepsOrder = true;
    lines.subsNames = true;
    lines.rules.required << QStringLiteral("punit");
    // The adjustments test the tax row of the last line a recompute counted.
    lines.computed = [this](const documents::TaxResult &result) {
        // A result that counted no line leaves the earlier tax row in place, so emptying the items
        // does not take away what the freight and discount adjustments test.
        if (result.countedLines > 0)
            tributac_ = result.tributac;
    };
    declareLines(lines);
    addItemGrid(layout);

    addFields(layout, ih::totals());
    // A typed correction of the ICMS base, the ICMS or the net weight stands until the next recompute.
    onTypedTotals([this](QLineEdit *b, const Decimal &x) { typedTotal(b->objectName()) = x; });

    docwindow::CommandDecl decl = docwindow::CommandDecl::invoice();
    decl.printRow = false;
    decl.buttons = {
        {QStringLiteral("Impressora"), [this] { return ownOn(); }},
        {QStringLiteral("Tlancped"), [this] { return bool(incluindo_); }},
        {QStringLiteral("Busca_Func"), [this] { return movesOn() && ui::hasInvoiceSearch(); }},
        {QStringLiteral("Command2"), [] { return Session::instance().parametr().logical(QStringLiteral("integrarec")); }},
        {QStringLiteral("Tfichas"), [] { return documents::hasInstallmentDialog(documents::InstallmentDialog::Pfichas); }},
        {QStringLiteral("Tduplicat"), [] { return documents::hasInstallmentDialog(documents::InstallmentDialog::Duplica2); }}};
    const docwindow::CommandRows rows = buildCommands(outer, decl);
    declareState({QStringLiteral("Tserie"), QStringLiteral("Tnota"), docwindow::invoicehdr::ForeignText});
    QHBoxLayout *r = rows.items;
    QPushButton *lanc = makeButton(QStringLiteral("Tlancped"));
    lanc->setText(QStringLiteral("Pedidos"));
    lanc->setToolTip(QStringLiteral("Inclusão de pedidos"));
    r->addWidget(lanc);
    connect(lanc, &QPushButton::clicked, this, [this] { tlancped(); });
    addDialogButtons(r, documents::InstallmentDialog::Duplica2);
    addPrintBlock(rows.print, printChosen);

    using B = docwindow::bind::For<Nota>;
    bound_ = ih::bindings(QStringLiteral("Emitente1"), QStringLiteral("Emitente2"));
    // The grid shape is asked by function at each use, because buildGrids() runs after the widgets
    // and their bindings are made.
    bound_ += ih::outgoingBindings([this] { return shape_.header == GridShape::HeaderDiscount::Value; },
                                   [this] { return shape_.header == GridShape::HeaderDiscount::Percent; });
    ih::find(bound_, QStringLiteral("Tufplaca"))->noCollect();
    ih::find(bound_, QStringLiteral("Ttransporta"))->refreshing(1);
    // The note is fetched at each use instead of being kept as a pointer, since shown_ can be
    // empty or replaced. Null while browsing keeps the boxes from writing into an invoice that is
    // only viewed.
    bindHeader([this] { return !browsing() && shown_ ? &shown_->nota : nullptr; }, [this] { atuacampos(); });
    connect(combo(QStringLiteral("Tcliente")), &PagedCombo::codePicked, this, &Pnotaped::customerPicked);
    auto *comissio = combo(QStringLiteral("Tcomissio"));
    connect(comissio, &PagedCombo::codePicked, this, [this](const QVariant &code) {
        if (browsing() || !shown_)
            return;
        // showHeader() below rewrites the boxes from the note, so whatever is typed in the others
        // must be collected first or it would be lost.
        collectHeader();
        const int vend = int(code.value<Decimal>().toInteger());
        takeAgent(vend, vend);
        showHeader();
    });
    connect(comissio, &PagedCombo::cleared, this, [this] {
        if (browsing() || !shown_)
            return;
        collectHeader();
        // The commission percentage belongs to the agent and goes with it; left behind, it would
        // stand on an invoice without an agent.
        shown_->nota.vend = 0;
        shown_->nota.pcomi = Decimal();
        showHeader();
    });
    for (QRadioButton *b : {emitente_, destinatario_})
        connect(b, &QRadioButton::toggled, this, [this](bool) {
            // A switch fires for both buttons, but each run reads the same button, so the outcome
            // does not depend on their order. showing_ shuts out the toggles that showHeader()
            // itself causes, which are not choices of the user.
            if (!browsing() && shown_ && !showing_)
                shown_->nota.rfret = destinatario_->isChecked() ? 2 : 1;
        });
}

void Pnotaped::buildGrids() { buildInvoiceGrid(invoices_out::montagrid(Session::instance().parametr())); }

// ---- Opening, showing ----------------------------------------------------------------------

void Pnotaped::open()
{
    InvoiceWindow::open();
    box(QStringLiteral("Tnota"))->setReadOnly(true);
    // The starting rate for item rows. customerLeft() replaces it with the rate of the customer's
    // state when calc_icms is E.
    perc_icms_ = openingIcmsRate();
    showWork(false);
    primeiro();
    box(QStringLiteral("Tnota"))->setFocus();
}

// An empty window or an invoice with id 0 does not count as foreign; for the others the origin on
// the note decides.
bool Pnotaped::foreignInvoice() const { return shown_ && shown_->id != 0 && shown_->nota.origem != OrigemPedidos; }

Filter Pnotaped::listFilter() const { return invoices_out::listFilter(Session::instance().companyNumero()); }

void Pnotaped::showShown()
{
    showHeader();
    showLines();
}

void Pnotaped::showHeader()
{
    // Held up while the boxes are filled, so that the freight radio buttons do not write back into
    // the note. It is a plain flag that the last line lowers: an early return added in between
    // would leave the radio buttons dead.
    showing_ = true;
    const QString nota = shown_ ? shown_->nota.nota : QString();
    box(QStringLiteral("Tnota"))->setText(maskedNumber(nota, holdsPlaceholder(nota)));
    showBound(false);
    showTotals();
    atuacampos();
    foreign_->setVisible(foreignInvoice());
    showing_ = false;
}

void Pnotaped::atuacampos() { showBound(true); }

// Moves the typed header into the note, and does nothing while browsing, so callers need not test
// the state first. The number is read from its box in an inclusion only; a stored invoice keeps
// the number it has.
void Pnotaped::collectHeader()
{
    if (!shown_ || browsing())
        return;
    Nota &n = shown_->nota;
    if (incluindo_)
        n.nota = typedNumber(box(QStringLiteral("Tnota"))->text(), n.nota, holdsPlaceholder(n.nota));
    collectBound();
}

bool Pnotaped::typedValuesFit() { return docwindow::typedFieldsFit(*this, fields_, Title); }

void Pnotaped::setHeaderEditable(bool editable)
{
    // The number box is the exception to the general switch: it is not for typing outside an
    // inclusion, nor while a placeholder stands in for the number.
    setBoxesEditable(editable, [this](const QString &name) {
        return name == u"Tnota" && (!incluindo_ || numberIsPlaceholder());
    });
    // The totals also open during an item edit of a stored invoice, when the rest of the header
    // may be closed.
    setTotalsTypable(editable || alteramat_);
}

// ---- States --------------------------------------------------------------------------------

void Pnotaped::afterAction()
{
    atuacampos();
    update();
}

// ---- Include, edit, save, undo, delete -----------------------------------------------------

QWidget *Pnotaped::include()
{
    titleDraft().clear();
    // With 0 remembered, whichever customer is chosen first counts as a change in customerLeft().
    salvaclie_ = 0;
    Invoice inv;
    inv.nota = documents::newNota(Session::instance().companyNumero(), documents::Saida, OrigemPedidos);
    // Numbered at the first save; until then a placeholder no other inclusion holds.
    placeholder_.clear();
    if (Session::instance().parametr().logical(QStringLiteral("autonota"))) {
        // When no placeholder can be had, the inclusion still opens with the number newNota() gave
        // it, and placeholder_ stays empty.
        try {
            placeholder_ = inv.nota.nota = documents::newPlaceholder(db(), inv.nota.empr);
        } catch (const data::DataError &) {
        }
    }
    shown_ = inv;
    // The rows of the previous work must go before loadWork() fills the grid from items_, or the
    // new invoice would open with them.
    items_.clear();
    loadWork();
    showHeader();
    showLines();
    showWork(true);
    grid2_->setCurrentIndex(work_->index(0, 0));
    return box(QStringLiteral("Tnota"));
}

bool Pnotaped::presalva()
{
    // Collected first, so that the check judges the number and header as typed and not as last
    // stored in the note.
    collectHeader();
    return passes(shown_ ? presalvaMessage(store_, shown_->nota) : QString());
}

void Pnotaped::refusal(const WriteResult &result)
{
    messages().message(this, Title,
                       refusalText(result, QStringLiteral("Nota Fiscal nº"), QStringLiteral("Este registro não pode ser excluido.")),
                       Messages::Icon::Critical);
}

// Prepares the invoice for a save, or returns nothing when a check fails or the user declines. The
// typed values are tested before they are collected. An inclusion takes its lines from the work
// rows; a header edit leaves the lines of shown_ as they are.
std::optional<Invoice> Pnotaped::toSave()
{
    if (!typedValuesFit())
        return std::nullopt;
    if (incluindo_) {
        if (!presalva()) {
            box(QStringLiteral("Tnota"))->setFocus();
            return std::nullopt;
        }
        // The totals stand as the edits left them (the header adjustments and typed
        // corrections included): the save recomputes nothing.
        collectWork();
        shown_->lines = items_.filled();
    } else {
        collectHeader();
        // presalva() does not run for a stored invoice, so the flag is set directly here.
        tudo_ok_ = true;
    }
    if (!ui::figuresFit(this, shown_->nota, shown_->lines, documents::TaxOptions::fromOrders(), incluindo_))
        return std::nullopt;
    Invoice saving = *shown_;
    // Asked for inclusions alone, since a header edit brings no new quantities. nullptr says there
    // is no earlier version of the invoice to compare with, whereas itemsToSave() passes the one
    // shown.
    if (incluindo_ && !confirmOverOpen(this, db(), nullptr, saving))
        return std::nullopt;
    saving.titles = titleDraft(); // written by the save under the number it gives
    return saving;
}

void Pnotaped::handOff() { handOffOutgoing(OrigemPedidos); }

void Pnotaped::goNextOrLast() { showNextOrLast(); }

void Pnotaped::editEnded()
{
    titleDraft().clear(); // saved with the invoice, or undone with it
    // Emptied so that the next edit does not compute with tax data gathered during this one.
    taxCache_.clear();
}

void Pnotaped::inclusionUndone() { collectHeader(); }

// ---- Item list -----------------------------------------------------------------------------

void Pnotaped::loadItems()
{
    items_.load(shown_->lines);
    loadWork();
}

std::optional<Invoice> Pnotaped::itemsToSave()
{
    collectWork();
    // The edited rows go into a copy. If a check below refuses, shown_ still has its former lines,
    // which confirmOverOpen() also needs as the other side of its comparison, and the edits remain
    // in items_.
    Invoice saving = *shown_;
    saving.lines = items_.filled();
    if (!ui::figuresFit(this, saving.nota, saving.lines, documents::TaxOptions::fromOrders()))
        return std::nullopt;
    // The question is answered before the hold re-reads the invoice as stored.
    if (!confirmOverOpen(this, db(), &*shown_, saving))
        return std::nullopt;
    return saving;
}

void Pnotaped::titlesFollow() { atualiza_parcelas(); }

void Pnotaped::itemsClosed(bool)
{
    // Saved or undone makes no difference here: the invoice is shown again by its id.
    if (shown_)
        showInvoice(shown_->id);
}

int Pnotaped::pickedLine()
{
    grid1_->setFocus();
    // Without a current row the index is -1, which becomes 0. An empty grid therefore also gives
    // 0, so the result is not proof that a line exists.
    return std::max(grid1_->currentIndex().row(), 0);
}

// Deletes one stored line together with the totals that follow from the rest. The index must be a
// valid one in shown_->lines. shown_ serves as scratch space for the new totals and is put back
// before the delete is tried, so a refused delete leaves the window with the invoice as it was.
docwindow::Acted Pnotaped::removeLine(int at)
{
    const Compnota line = shown_->lines.at(at);
    const Invoice before = *shown_;
    const InvoiceKey key = InvoiceKey::of(before.nota);
    // The invoice without the line, its totals afresh from the lines left; the order
    // give-back, the stock reversal and the titles follow inside the delete.
    shown_->lines.removeAt(at);
    // A line with id 0 has no stored row to delete, so the totals are not even computed for it.
    const bool computed = line.id != 0 && computeTotals(false);
    const documents::Nota recomputed = shown_->nota;
    shown_ = before;
    // Nothing was deleted, but the header and lines are drawn again from the restored invoice, as
    // the trial computation may have changed what is shown.
    if (!computed) {
        showHeader();
        showLines();
        return docwindow::Acted::notTried();
    }
    return settle(docwindow::actOn(hold_, this, db(), [&](const Invoice &) {
        return documents::removeLine(db(), key, line.id, recomputed);
    }, [&](const std::optional<Invoice> &stored) {
        // An empty text means the line is still on the stored invoice. If another station removed
        // the line, or the whole invoice is gone, the message is returned instead.
        const bool kept = stored && std::any_of(stored->lines.cbegin(), stored->lines.cend(),
                                                [&](const Compnota &l) { return l.id == line.id; });
        return kept ? QString() : QStringLiteral("O item não pertence mais a esta nota.");
    }));
}

// A refused delete that carries a detail shows it, because it tells why this line must stay; every
// other outcome goes to the general refusal().
void Pnotaped::lineRefusal(const WriteResult &w)
{
    if (w.kind == WriteResult::Kind::DeleteRefused && !w.detail.isEmpty())
        messages().message(this, Title, QStringLiteral("Este registro não pode ser excluido.\n") + w.detail,
                           Messages::Icon::Critical);
    else
        refusal(w);
}

void Pnotaped::lineRemoved(int at, bool)
{
    showInvoice(shown_->id);
    // Showing the invoice again can find it gone, and then the window falls back to the first one
    // of the list.
    if (!shown_) {
        primeiro();
        return;
    }
    // Keeps the selection near the removed line. With three lines and row 2 removed, two are left
    // and min(2, 1) selects row 1; after a refusal all three remain and row 2 is selected again.
    if (!shown_->lines.isEmpty())
        grid1_->selectRow(std::min(at, int(shown_->lines.size()) - 1));
}

bool Pnotaped::itemCheck(int row, const QString &field, QVariant &value)
{
    return shown_ && (incluindo_ || alteramat_) && itemGrid_->checkCell(row, field, value, incluindo_);
}

void Pnotaped::itemEdited(int row, const QString &field, const QVariant &before)
{
    // The item's name enters no total, so changing it needs no recompute.
    if (!shown_ || field == u"nomeitem")
        return;
    if (field == u"item" && itemGrid_->itemChanged(row, before)) {
        itemGrid_->fillMaterial(row);
        // Set after fillMaterial(), so that the invoice's current rate is the one that stands on
        // the row, whatever the material brought.
        if (row < items_.size())
            items_[row].icms = perc_icms_;
    }
    recompute();
}

// ---- Totals --------------------------------------------------------------------------------

void Pnotaped::recompute()
{
    if (!shown_ || browsing())
        return;
    collectHeader();
    // The titles are revalued only when recomputeTotals() returns true; otherwise they keep their
    // amounts.
    if (recomputeTotals(incluindo_ || alteramat_, false))
        atualiza_parcelas();
}

void Pnotaped::atualiza_parcelas() { revalueTitles(titleDraft()); }

// ---- Order picker --------------------------------------------------------------------------

Confpedi *Pnotaped::tlancped()
{
    // The picker works on the rows of an inclusion, and a second one beside it would fill the same
    // rows, so an open picker blocks another. The caller gets null in these cases and when the
    // orders cannot be read.
    if (!incluindo_ || !shown_ || picker_)
        return nullptr;
    // The order list depends on the customer in the note, and the picker is handed items_, so both
    // the typed header and the typed rows have to be in place before it opens.
    collectHeader();
    collectWork();
    QList<OpenOrder> orders;
    try {
        orders = openOrders(db(), shown_->nota.empr, shown_->nota.clie);
    } catch (const data::DataError &e) {
        messages().message(this, Title, e.message(), Messages::Icon::Critical);
        return nullptr;
    }
    const int from = std::max(grid2_->currentIndex().row(), 0);
    picker_ = new Confpedi(db(), shown_->nota.empr, orders, items_, from, perc_icms_, this);
    picker_->setAttribute(Qt::WA_DeleteOnClose);
    // leftOut() is read while the dialog still exists: closing it schedules its deletion for
    // later. open() returns at once, so what follows the picking belongs in pickerClosed() and not
    // after the call.
    connect(picker_, &QDialog::finished, this, [this, p = picker_.data()] { pickerClosed(p->leftOut()); });
    picker_->open();
    return picker_;
}

void Pnotaped::pickerClosed(int leftOut)
{
    // The picker does not block the program, so the inclusion may have ended by now. This runs for
    // a cancelled picker too, in which case the rows are merely shown and added up again.
    if (!incluindo_ || !shown_)
        return;
    // The copied rows into the grid, then every row added up again.
    loadWork();
    recompute();
    // Back to the work grid, on its first row, for the picked lines to be checked.
    activateWindow();
    grid2_->setCurrentIndex(work_->index(0, 0));
    grid2_->setFocus();
    // Lines that did not fit stay open on their orders; the user is told, not left to guess.
    if (leftOut > 0)
        messages().message(this, Title,
                           QStringLiteral("%1 item(ns) dos pedidos não couberam na nota fiscal e não foram incluídos.")
                               .arg(leftOut),
                           Messages::Icon::Warning);
}

// ---- Account consult -----------------------------------------------------------------------

QWidget *Pnotaped::openConsult()
{
    // An open consult is handed back instead of opening a second one.
    if (consult_)
        return consult_;
    if (!Session::instance().parametr().logical(QStringLiteral("integrarec")))
        return nullptr;
    consult_ = documents::handoff().openAccountConsult(*this, this);
    return consult_;
}

void Pnotaped::setConsultCallerEnabled(bool on)
{
    setHostEnabled(on);
    if (on)
        afterAction();
}

// ---- Header adjustments --------------------------------------------------------------------

void Pnotaped::natureRow()
{
    if (!shown_ || Session::instance().parametr().text(QStringLiteral("codtrib")) != u"N")
        return;
    try {
        const documents::TaxLookups l = documents::loadTaxLookups(db(), shown_->nota.nato, shown_->nota.clie, {});
        if (l.natopera)
            if (const documents::TributacRow *t = l.tributac(l.natopera->codtrib))
                tributac_ = *t;
    } catch (const data::DataError &) {
    }
}

namespace {
// Exact until the field that receives it rounds it once.
WideDecimal percentOf(const Decimal &v, const Decimal &rate) { return WideDecimal(v).percent(rate); }
} // namespace

// Exchanges the old freight for the new one in the totals without recomputing the lines, so typed
// corrections survive. With freight going from 10 to 25 and a rate of 18, a total of 110 becomes
// 100, then 125; if freteicms is on, a base of 110 also becomes 125 and an ICMS of 19.80 goes to
// 18.00, then 22.50.
void Pnotaped::adjustFreight()
{
    if (!shown_ || browsing())
        return;
    collectHeader();
    Nota &n = shown_->nota;
    const Decimal before = freteant_;
    const Decimal now = n.frete;
    // Moved on before the conditions are tested, so a later change is measured from this value
    // even when this one did not touch the totals.
    freteant_ = now;
    const documents::ParametrFields par = documents::parametrFields(Session::instance().parametr());
    if (before == now || !par.somafret || !tributac_ || tributac_->ticms != u'1' || n.rfret != 1)
        return;
    // Each step stored to the cent, as the field holds it.
    n.totnota = (n.totnota - before).rounded(2);
    n.totnota = (n.totnota + now).rounded(2);
    if (par.freteicms) {
        n.baseicms = (n.baseicms - before).rounded(2);
        n.baseicms = (n.baseicms + now).rounded(2);
        n.toticms = (n.toticms - percentOf(before, perc_icms_)).rounded(2);
        n.toticms = (n.toticms + percentOf(now, perc_icms_)).rounded(2);
    }
    showTotals();
    atualiza_parcelas();
}

// Applies the difference between the old and new discount. With the discount going from 5 to 8, a
// total of 95 becomes 95 + 5 - 8 = 92. The ICMS base follows when ticms is 1, and the ICMS itself
// is worked out again from that base when calc_icms is E.
void Pnotaped::adjustValueDiscount()
{
    if (!shown_ || browsing() || shape_.header != GridShape::HeaderDiscount::Value)
        return;
    collectHeader();
    Nota &n = shown_->nota;
    const Decimal before = descoanterior_;
    const Decimal now = n.valodesc;
    descoanterior_ = now;
    if (before == now)
        return;
    n.totnota = (n.totnota + before - now).rounded(2);
    n.totprod = (n.totprod + before - now).rounded(2);
    if (tributac_ && tributac_->ticms == u'1') {
        n.baseicms = (n.baseicms + before - now).rounded(2);
        if (Session::instance().parametr().text(QStringLiteral("calc_icms")) == u"E")
            n.toticms = percentOf(n.baseicms, n.icms).rounded(2);
    }
    showTotals();
    atualiza_parcelas();
}

// Takes the old percentage out by division, then applies the new one. With 10 before and 20 now, a
// total of 90 becomes 90 * 100 / 90 = 100 and then 80. Rounding to the cent at both steps means
// the restored figure can differ slightly from the sum of the lines.
void Pnotaped::adjustPercentDiscount()
{
    if (!shown_ || browsing() || shape_.header != GridShape::HeaderDiscount::Percent)
        return;
    collectHeader();
    Nota &n = shown_->nota;
    const Decimal before = descoanterior_;
    const Decimal now = n.percdesc;
    descoanterior_ = now;
    if (before == now)
        return;
    if (before >= Decimal(100)) {
        // A whole discount cannot be divided out again: the totals come back from the lines.
        computeTotals(incluindo_ || alteramat_);
    }
    // Tested after the possible computeTotals() above, since that can replace tributac_.
    const bool taxed = tributac_ && tributac_->ticms == u'1';
    // The null entry stands for an ICMS base that is not taxed and must stay untouched.
    for (Decimal *x : {&n.totnota, &n.totprod, taxed ? &n.baseicms : nullptr}) {
        if (!x)
            continue;
        if (before < Decimal(100))
            *x = (*x * Decimal(100)).divided(Decimal(100) - before, 2);
        *x = (*x - percentOf(*x, now)).rounded(2);
    }
    if (taxed && Session::instance().parametr().text(QStringLiteral("calc_icms")) == u"E")
        n.toticms = percentOf(n.baseicms, n.icms).rounded(2);
    showTotals();
    atualiza_parcelas();
}

// ---- Header rules --------------------------------------------------------------------------

void Pnotaped::customerPicked(const QVariant &code)
{
    // Picking only puts the customer into the header; the rate, the recompute and the usual
    // materials wait for customerLeft().
    if (browsing() || !shown_)
        return;
    collectHeader();
    chooseCustomer(db(), shown_->nota, int(code.value<Decimal>().toInteger()));
    showHeader();
}

// Sets the rate, recomputes, then brings in what belongs to a new customer. The first two happen
// on each leaving; the defaults and materials only when the customer is not 0 and differs from
// salvaclie_, as otherwise just passing through the box would wipe the picked lines.
void Pnotaped::customerLeft()
{
    if (browsing() || !shown_)
        return;
    Nota &n = shown_->nota;
    if (Session::instance().parametr().text(QStringLiteral("calc_icms")) == u"E") {
        // Stays zero when the rate cannot be read or the state has none, and that zero then goes
        // to the note and to later item rows.
        Decimal rate;
        try {
            rate = customerStateRate(db(), n.clie).value_or(Decimal());
        } catch (const data::DataError &) {
        }
        perc_icms_ = rate;
        n.icms = rate;
    } else {
        n.icms = Decimal();
    }
    recompute();
    if (n.clie != 0 && n.clie != salvaclie_) {
        collectHeader();
        try {
            copyBillingDefaults(db(), n);
            // Only a new invoice takes the usual materials (its picked lines go too); a
            // stored invoice keeps its lines, whose orders were billed at its first save.
            if (incluindo_) {
                items_.clear();
                // items_ keeps its number of rows when cleared, so its size is the limit for how
                // many usual materials are asked for and copied.
                const QList<Compnota> usual = usualMaterials(db(), n.clie, items_.size());
                for (int i = 0; i < usual.size() && i < items_.size(); ++i)
                    items_[i] = usual.at(i);
                loadWork();
                grid2_->setCurrentIndex(work_->index(0, 0));
            }
        } catch (const data::DataError &e) {
            messages().message(this, Title, e.message(), Messages::Icon::Critical);
        }
        showHeader();
    }
    // Remembered even when nothing was copied, so leaving the box again with the same customer
    // does not replace the items.
    salvaclie_ = n.clie;
    atuacampos();
}

// Sends each box to its own rule when the focus leaves it; those without a special rule go to
// leaveBound().
void Pnotaped::leaveBox(QWidget *w)
{
    if (browsing() || !shown_)
        return;
    const QString name = w->objectName();
    if (name == u"Tnota" && incluindo_) {
        auto *b = qobject_cast<QLineEdit *>(w);
        shown_->nota.nota = typedNumber(b->text(), shown_->nota.nota, holdsPlaceholder(shown_->nota.nota));
        b->setText(maskedNumber(shown_->nota.nota, holdsPlaceholder(shown_->nota.nota)));
    } else if (name == u"Tcliente") {
        customerLeft();
    } else if (name == u"Tnatura") {
        recompute();
        // Must follow recompute(), which can set tributac_ from the lines and would otherwise
        // overwrite the row of the nature.
        natureRow();
    } else if (name == u"Tfrete") {
        adjustFreight();
    } else if (name == u"Tdesconto") {
        adjustValueDiscount();
    } else if (name == u"Tpercdesc") {
        adjustPercentDiscount();
    } else {
        leaveBound(w);
    }
}

void Pnotaped::boxEntered(QWidget *w)
{
    const QString name = w->objectName();
    if (name == u"Tcliente" && shown_)
        salvaclie_ = shown_->nota.clie;
    if (shown_ && name == u"Tfrete")
        freteant_ = shown_->nota.frete;
    // One field serves both discount boxes. That works because shape_ lets only one of the two
    // adjustments act.
    if (shown_ && (name == u"Tdesconto" || name == u"Tpercdesc"))
        descoanterior_ = name == u"Tdesconto" ? shown_->nota.valodesc : shown_->nota.percdesc;
}

// ---- Dialogs -------------------------------------------------------------------------------

bool Pnotaped::refusesInstallments(documents::InstallmentDialog which)
{
    // An invoice of this window has duplicatas or bank slips, never both (as it stands now,
    // the titles made since the edit began included).
    try {
        const bool fichas = which == documents::InstallmentDialog::Pfichas;
        // The test is crosswise: asking for fichas looks for existing duplicatas, and the other
        // way round, so more titles of the same kind can still be made.
        if (!titlesOf(fichas ? documents::TitleKind::Duplicata : documents::TitleKind::Ficha).isEmpty()) {
            messages().message(this, Attention,
                               fichas ? QStringLiteral("Já existem duplicatas para esta nota fiscal.")
                                      : QStringLiteral("Já existem fichas de compensação para esta nota fiscal."),
                               Messages::Icon::Critical);
            return true;
        }
    } catch (const data::DataError &e) {
        messages().message(this, Title, e.message(), Messages::Icon::Critical);
        // If the existing titles cannot be read, the dialog is refused as well, since the two
        // kinds might otherwise end up on one invoice.
        return true;
    }
    return false;
}

// The same check as presalva(), but on the note as it stands: nothing is collected from the boxes,
// and shown_ must hold an invoice.
QString Pnotaped::numberRefusal() const { return presalvaMessage(store_, shown_->nota); }

} // namespace fat::invoices_out
