/*
 * Runs the outgoing invoice window: it builds the fields and grids, keeps the invoice in shown_
 * and its work rows in items_, and prepares the copies that are saved. Typed values go from the
 * boxes into shown_->nota through collectHeader(), recompute() renews totals and titles from them,
 * and showHeader() writes the result back. A handler that changes the header therefore collects
 * first and shows last, or uncollected typing is lost. incluindo_ marks an inclusion and
 * alteramat_ an edit of the item list; together they decide whether the work rows or the stored
 * lines count.
 */
#include "invoices_out/pnota.h"
#include "docwindow/moves.h"

#include "core/dates.h"
#include "data/database.h"
#include "data/error.h"
#include "data/lockmanager.h"
#include "data/refreshtimer.h"
#include "documents/taxsource.h"
#include "documents/handoff.h"
#include "documents/invoicesave.h"
#include "documents/titles.h"
#include "invoices_out/printinvoice.h"
#include "ui/documentchecks.h"
#include "ui/format.h"
#include "ui/gridmodel.h"
#include "ui/layoutfit.h"
#include "ui/icons.h"
#include "ui/messages.h"
#include "ui/pagedmodel.h"
#include "ui/session.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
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
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <tuple>

namespace fat::invoices_out {

using data::Filter;
using data::Row;
using data::WriteResult;
using documents::Compnota;
using documents::Invoice;
using documents::InvoiceKey;
using documents::Nota;
using ui::messages;
using ui::Messages;
using ui::Session;

namespace {


} // namespace

// ---- Pnota ---------------------------------------------------------------------------------

Pnota::Pnota(QWidget *parent)
    : InstallmentWindow(QStringLiteral("pnota"), parent)
{
    setObjectName(QStringLiteral("pnota"));
    // Number, statistics and commission go with the save; commission, titles written by the
    // installment dialogs and the stock exit with the delete.
    // The inclusion knows whether it holds a placeholder (a typed "NF..." is no such).
    installOutgoingSteps([this](const Nota &) { return provisional_; });
    // The widgets come first, because montagrid() shapes the item grid that buildWidgets() adds.
    buildWidgets();
    montagrid();
}

Pnota::~Pnota() = default;

// Null when no control has that name, and also when the control is of another kind, since the cast
// passes null through.
PagedCombo *Pnota::combo(const QString &name) const { return qobject_cast<PagedCombo *>(controls_.value(name)); }

// The order inside is fixed: the fields are created, then looked up by name, then joined by grids,
// totals and commands, and only at the end bound to the header, when the controls the connections
// need exist.
void Pnota::buildWidgets()
{
    namespace ih = docwindow::invoicehdr;
    namespace hf = docwindow::hf;
    QVBoxLayout *outer = nullptr;
    QVBoxLayout *layout = startPage(outer);
    // Company, number, series; natures and order; customer and issue; agent and carrier;
    // freight payer and plate; volumes and weights; charges and discounts; cost centre, exit.
    fields_ = {ih::company(), ih::number(), hf::dots(QStringLiteral("Busca_Func")).off().onClick([this] { openSearch(); }),
               ih::serie()};
    fields_ += ih::natures();
    fields_ += hf::custom(QStringLiteral("Tpedido"), QStringLiteral("Pedido nº"), [this](QWidget *parent) {
                   return orderBox_ = new OrderCombo(parent);
               }).stretched(2).unwatched();
    fields_ += {ih::customer(), hf::dots(QStringLiteral("Tpesqclie")).unfocused().onClick([this] {
                    if (ui::openPartnerSearch(ui::PartnerKind::Customer, *this, this))
                        showHeader();
                }),
                ih::issue()};
    fields_ += ih::agent();
    fields_ += ih::carrier();
    fields_ += ih::freight(QStringLiteral("Emitente1"), QStringLiteral("Emitente2"));
    fields_ += ih::volumes(false);
    fields_ += {ih::mark().row(), ih::grossWeight(), ih::netWeight()};
    fields_ += ih::charges();
    fields_ += {ih::valueDiscount().row(), ih::percentDiscount(), ih::costCentre().row(), ih::exit(), ih::exitHour(true),
                ih::notice()};
    addFields(layout, fields_);
    foreign_ = qobject_cast<QLabel *>(control(QStringLiteral("Lorigem")));
    emitente_ = qobject_cast<QRadioButton *>(control(QStringLiteral("Emitente1")));
    destinatario_ = qobject_cast<QRadioButton *>(control(QStringLiteral("Emitente2")));
    // eventFilter() follows the focus of this box: entering it notes the order held so far,
    // leaving it takes the typed one.
    orderBox_->installEventFilter(this);
    // A refused order is asked about again only once it is changed.
    connect(orderBox_, &QComboBox::editTextChanged, this, [this] { refusedOrder_.clear(); });

    // The two grids: the stored lines, and the work list while it is edited.
    LinesDecl lines;
    lines.options = [](bool stored) { return documents::TaxOptions::outgoing(stored); };
    declareLines(lines);
    addItemGrid(layout);

    addFields(layout, ih::totals("Tbasesub", "Ticmssub", "Ttotipi"));
    // What is typed into the ICMS base, the ICMS or the net weight stands until the next recompute.
    keepTypedTotals();

    QHBoxLayout *r = nullptr;
    // The command rows stand below the scrolling page, always in sight.
    docwindow::CommandDecl decl = docwindow::CommandDecl::invoice();
    decl.alignUnder(layout);
    // The conditions are lambdas so that they read the window's state when asked, not as it is
    // now. The customer search needs an inclusion, matching partnerChosen(), which ignores a
    // choice at any other time.
    decl.buttons = {
        {QStringLiteral("Impressora"), [this] { return ownOn(); }},
        {QStringLiteral("Tpesqclie"), [this] { return incluindo_ && ui::hasPartnerSearch(ui::PartnerKind::Customer); }},
        {QStringLiteral("Busca_Func"), [this] { return movesOn() && ui::hasInvoiceSearch(); }},
        {QStringLiteral("Tfichas"), [] { return documents::hasInstallmentDialog(documents::InstallmentDialog::Pfichas); }},
        {QStringLiteral("Tduplicat"), [] { return documents::hasInstallmentDialog(documents::InstallmentDialog::Pduplica); }}};
    const docwindow::CommandRows rows = buildCommands(outer, decl);
    declareState({QStringLiteral("Tserie"), QStringLiteral("Tnota"), docwindow::invoicehdr::ForeignText});
    r = rows.items;
    addDialogButtons(r, documents::InstallmentDialog::Pduplica);
    addPrintBlock(rows.print, printChosen);

    // Header rules.
    using B = docwindow::bind::For<Nota>;
    bound_ = ih::bindings(QStringLiteral("Emitente1"), QStringLiteral("Emitente2"));
    // The discount shape is asked for at each call because montagrid() runs only after this method
    // has returned.
    bound_ += ih::outgoingBindings([this] { return shape_.header == GridShape::HeaderDiscount::Value; },
                                   [this] { return shape_.header == GridShape::HeaderDiscount::Percent; });
    bound_ += {B::textCode(QStringLiteral("Tncusto"), &Nota::custo, QString(11, u' ')).withLists().noCollect()};
    bound_ += B::shownAmounts({{"Tpesoliq", &Nota::pesoliq}, {"Tbaseicms", &Nota::baseicms},
                                        {"Ttoticms", &Nota::toticms}, {"Tbasesub", &Nota::basesub},
                                        {"Ticmssub", &Nota::icmssub}, {"Tbaseipi", &Nota::baseipi},
                                        {"Ttotipi", &Nota::totipi}, {"Ttotprod", &Nota::totprod},
                                        {"Ttotnota", &Nota::totnota}});
    ih::find(bound_, QStringLiteral("Ttransporta"))->refreshing(1);
    ih::find(bound_, QStringLiteral("Tncusto"))->refreshing(1).onLeave = 1;
    // Null while browsing or with no invoice shown, so the bound boxes then have no header to
    // write into.
    bindHeader([this] { return !browsing() && shown_ ? &shown_->nota : nullptr; }, [this] { atuacampos(); });
    connect(combo(QStringLiteral("Tcliente")), &PagedCombo::codePicked, this, &Pnota::customerPicked);
    auto *comissio = combo(QStringLiteral("Tcomissio"));
    connect(comissio, &PagedCombo::codePicked, this, &Pnota::agentPicked);
    connect(comissio, &PagedCombo::cleared, this, [this] {
        if (browsing() || !shown_)
            return;
        // The other boxes are collected before the agent goes, since showHeader() rewrites them.
        // The percentage is cleared with the agent, so that no commission rate remains without
        // one.
        collectHeader();
        shown_->nota.vend = 0;
        shown_->nota.pcomi = Decimal();
        showHeader();
    });
    // textEdited comes only from the user's typing, not from setText(), so showing an invoice does
    // not write the exit hour back.
    connect(box(QStringLiteral("Thsaida")), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!browsing() && shown_)
            shown_->nota.hsaida = exitTime(text);
    });
    // One click can toggle both buttons and arrive twice. The value is read from destinatario_
    // alone (checked gives 2, otherwise 1), so both calls agree once the buttons have settled.
    // showing_ keeps out the changes made while an invoice is being shown.
    for (QRadioButton *b : {emitente_, destinatario_})
        connect(b, &QRadioButton::toggled, this, [this](bool) {
            if (!browsing() && shown_ && !showing_)
                shown_->nota.rfret = destinatario_->isChecked() ? 2 : 1;
        });

}

void Pnota::montagrid() { buildInvoiceGrid(invoices_out::montagrid(Session::instance().parametr())); }

// ---- Opening, showing ----------------------------------------------------------------------

void Pnota::open()
{
    InvoiceWindow::open();
    // Other stations' changes show within a second (the run keeps that interval).
    data::RefreshTimer::instance().setIntervalMs(1000);
    fillOrders();
    box(QStringLiteral("Tnota"))->setReadOnly(true);
    // This rate goes into each line whose material is filled in, until customerLeft() replaces it
    // with the rate of the customer's state.
    perc_icms_ = openingIcmsRate();
    showWork(false);
    primeiro();
    troca_figura();
    // With automatic numbering there is no number to type, so entry begins at the order.
    if (Session::instance().parametr().logical(QStringLiteral("autonota")))
        orderBox_->setFocus();
    else
        box(QStringLiteral("Tnota"))->setFocus();
}

void Pnota::reactivated()
{
    // The lists are refilled, but showHeader() is not called: it would rewrite the number and
    // order boxes from shown_ and lose what is being typed there.
    refillLists();
    fillOrders();
    atuacampos();
}

Filter Pnota::listFilter() const { return invoices_out::listFilter(Session::instance().companyNumero()); }

void Pnota::showShown()
{
    showHeader();
    showLines();
}


// An id of 0 means not stored, and such an invoice is never foreign. A stored one is foreign as
// soon as its origem differs from "pnota".
bool Pnota::foreignInvoice() const { return shown_ && shown_->id != 0 && shown_->nota.origem != Origem; }

void Pnota::showHeader()
{
    showing_ = true;
    // With no invoice shown a default Nota is used, so the boxes do not keep the figures of the
    // previous one.
    const Nota n = shown_ ? shown_->nota : Nota();
    box(QStringLiteral("Tnota"))->setText(maskedNumber(n.nota, numberIsPlaceholder()));
    {
        // Without the blocker, setting the text would emit editTextChanged and clear
        // refusedOrder_, and an order already refused would be asked about again.
        const QSignalBlocker block(orderBox_);
        orderBox_->setEditText(n.nped);
    }
    showBound(false);
    atuacampos();
    foreign_->setVisible(foreignInvoice());
    showing_ = false;
}

void Pnota::atuacampos() { showBound(true); }

// Only an inclusion takes the number from its box; a stored invoice keeps the one it has. The
// order is not collected here, because it has to pass leaveOrder() first.
void Pnota::collectHeader()
{
    if (!shown_)
        return;
    if (incluindo_)
        shown_->nota.nota = typedNumber(box(QStringLiteral("Tnota"))->text(), shown_->nota.nota, provisional_);
    collectBound();
}

bool Pnota::typedValuesFit() { return docwindow::typedFieldsFit(*this, fields_, QStringLiteral("Atenção !!!")); }

void Pnota::setHeaderEditable(bool editable)
{
    // The number can be typed only in an inclusion that holds no placeholder.
    setBoxesEditable(editable, [this](const QString &name) {
        return name == u"Tnota" && (!incluindo_ || numberIsPlaceholder());
    });
    // The totals can also be typed while only the item list is edited, when the header itself is
    // closed. Once neither is open the typed totals are forgotten, so they cannot carry over to
    // another invoice.
    setTotalsTypable(editable || alteramat_);
    if (!editable && !alteramat_)
        typedTotals_.clear();
}

void Pnota::loadWork()
{
    InvoiceWindow::loadWork();
    // sdis_ runs parallel to items_, one stock figure a row, and must be reset whenever the rows
    // are loaded again. A row left at zero is not adjusted by itemEdited().
    sdis_ = QList<Decimal>(items_.size());
}

// ---- States --------------------------------------------------------------------------------

void Pnota::stateShown()
{
    // The order is linked only while the invoice is being included.
    orderBox_->setReadOnly(!incluindo_);
    setHeaderEditable(editing());
}

void Pnota::afterAction()
{
    atuacampos();
    update();
}

// ---- Moves ---------------------------------------------------------------------------------

void Pnota::companyChosen()
{
    // During an edit the order list is left alone; include() fills it itself for the new invoice.
    if (browsing())
        fillOrders();
    InvoiceWindow::companyChosen();
}

// ---- Include, edit, save, undo, delete -----------------------------------------------------

QWidget *Pnota::include()
{
    // Whatever an earlier inclusion left behind is cleared first, so that its titles, refused
    // order or placeholder mark do not reach the new invoice.
    provisional_ = false;
    titleDraft().clear();
    fromSearch_ = false;
    npediant_.clear();
    refusedOrder_.clear();
    orderWeight_ = Decimal();
    Invoice inv;
    inv.nota = documents::newNota(Session::instance().companyNumero(), documents::Saida, Origem);
    // Numbered at the first save; until then a placeholder no other inclusion holds.
    if (Session::instance().parametr().logical(QStringLiteral("autonota"))) {
        try {
            inv.nota.nota = documents::newPlaceholder(db(), inv.nota.empr);
            // Set only once the placeholder has been obtained. After a DataError it stays false
            // and the inclusion goes on without one.
            provisional_ = true;
        } catch (const data::DataError &) {
        }
    }
    shown_ = inv;
    items_.clear();
    loadWork();
    showHeader();
    showLines();
    showWork(true);
    fillOrders();
    if (Session::instance().parametr().logical(QStringLiteral("autonota")))
        return orderBox_;
    return box(QStringLiteral("Tnota"));
}

bool Pnota::presalva()
{
    // Collecting first makes the check see the number as it stands in the box now, even if the box
    // was never left.
    collectHeader();
    return passes(shown_ ? presalvaMessage(store_, shown_->nota) : QString());
}

void Pnota::refusal(const WriteResult &result)
{
    // A refused delete says why when it knows (the stock reversal it needs, a line gone).
    const QString text = result.kind == WriteResult::Kind::DeleteRefused && !result.detail.isEmpty()
                             ? QStringLiteral("Este registro não pode ser excluido.\n") + result.detail
                             : refusalText(result, QStringLiteral("Nota Fiscal nº"),
                                           QStringLiteral("Este registro não pode ser excluido."));
    messages().message(this, QStringLiteral("Atenção !!!"), text, Messages::Icon::Critical);
}

// Builds the copy that is to be stored, or returns none when the user has something to correct. An
// inclusion settles order, number, figures and totals in that sequence and takes its lines from
// the work list. A stored invoice only has its header collected and keeps its own lines.
std::optional<Invoice> Pnota::toSave()
{
    if (!typedValuesFit())
        return std::nullopt;
    if (incluindo_) {
        // An order typed but not yet taken (the box not left) is checked and taken first.
        if (const QString typed = orderTyped(); typed != shown_->nota.nped) {
            // This order was refused and has not been changed since, so the focus returns to it
            // without the same question again.
            if (!refusedOrder_.isEmpty() && typed == refusedOrder_) {
                orderBox_->setFocus();
                return std::nullopt;
            }
            if (!leaveOrder())
                return std::nullopt;
        }
        if (!presalva()) {
            box(QStringLiteral("Tnota"))->setFocus();
            return std::nullopt;
        }
        collectWork();
        if (!ui::figuresFit(this, shown_->nota, items_.filled(), documents::TaxOptions::outgoing()))
            return std::nullopt;
        recompute(Trigger::Save);
        // Copied only after recompute(), so that the lines go together with the totals just
        // computed.
        shown_->lines = items_.filled();
    } else {
        collectHeader();
        tudo_ok_ = true;
        if (!ui::figuresFit(this, shown_->nota, shown_->lines, documents::TaxOptions::outgoing(true), false))
            return std::nullopt;
        recompute(Trigger::Save);
    }
    // The titles are added to a copy, which leaves shown_ and the draft as they are if the save is
    // refused.
    Invoice saving = *shown_;
    saving.titles = titleDraft(); // written by the save under the number it gives
    return saving;
}

void Pnota::handOff() { handOffOutgoing(Origem); }

void Pnota::editEnded()
{
    titleDraft().clear(); // saved with the invoice, or undone with it
    taxCache_.clear();
    provisional_ = false;
    fromSearch_ = false;
}

void Pnota::inclusionUndone() { collectHeader(); }

// ---- Item list -----------------------------------------------------------------------------

void Pnota::loadItems()
{
    // items_ has to be loaded before loadWork(), which also sizes sdis_ by it.
    items_.load(shown_->lines);
    loadWork();
}

std::optional<Invoice> Pnota::itemsToSave()
{
    collectWork();
    if (!ui::figuresFit(this, shown_->nota, items_.filled(), documents::TaxOptions::outgoing()))
        return std::nullopt;
    recompute(Trigger::Save);
    // The edited lines go into the copy only; shown_->lines is not assigned here, and
    // itemsClosed() reads the invoice again afterwards.
    Invoice saving = *shown_;
    saving.lines = items_.filled();
    return saving;
}

void Pnota::titlesFollow() { atualiza_parcelas(); }

docwindow::Acted Pnota::undoItems()
{
    // With no invoice held there is no earlier state to return to, and the undo counts as done.
    if (!hold_.held())
        return docwindow::Acted::done();
    // The totals come back from the stored lines and only the header's changed figures are
    // committed, while the invoice is still as it was shown.
    shown_ = hold_.held();
    // The argument false takes the totals from shown_->lines and not from the abandoned work list.
    // If they cannot be computed, nothing is written.
    if (!computeTotals(false))
        return docwindow::Acted::done();
    const Nota totals = shown_->nota;
    return settle(docwindow::actOn(hold_, this, db(), [&](const Invoice &stored) {
        return docwindow::writeHeader(db(), stored, totals);
    }));
}

void Pnota::itemsClosed(bool undone)
{
    // The invoice is read again by its id. The read can leave shown_ empty, which is why it is
    // tested a second time below.
    if (shown_)
        showInvoice(shown_->id);
    if (undone && shown_) {
        showHeader();
        atualiza_parcelas();
    }
}

int Pnota::pickedLine()
{
    // The row is -1 when no cell is current; the first line is then taken.
    const int at = std::max(grid1_->currentIndex().row(), 0);
    grid1_->setFocus();
    grid1_->selectRow(at);
    return at;
}

// Takes the line out of shown_ just long enough to compute the new totals, then deletes it in the
// database with those totals. The position must be a valid index into shown_->lines, because at()
// and removeAt() do not check it in a way that can be recovered from.
docwindow::Acted Pnota::removeLine(int at)
{
    const Compnota line = shown_->lines.at(at);
    const Invoice before = *shown_;
    const InvoiceKey key = InvoiceKey::of(before.nota);
    // The invoice as it stands without the line, its totals computed afresh from the lines left.
    shown_->lines.removeAt(at);
    const bool computed = computeTotals(false);
    const Nota recomputed = shown_->nota;
    // Put back whether or not the totals could be computed: until the delete has gone through, the
    // window has to hold the invoice as stored. The new figures travel in `recomputed` alone.
    shown_ = before;
    if (!computed) {
        showHeader();
        showLines();
        return docwindow::Acted::notTried();
    }
    // The titles follow inside the delete.
    return settle(docwindow::actOn(hold_, this, db(), [&](const Invoice &stored) {
        return documents::removeLine(db(), key, stored.lines.at(at).id, recomputed);
    }, [&](const std::optional<Invoice> &stored) {
        // Another station may have changed the lines meanwhile, so the position must still exist
        // and hold the same item. With at = 2 and only two lines left, the size test fails before
        // at() is reached.
        const bool kept = stored && at < stored->lines.size() && stored->lines.at(at).item == line.item;
        return kept ? QString() : QStringLiteral("O item não pertence mais a esta nota.");
    }));
}

void Pnota::lineRemoved(int at, bool refused)
{
    if (refused) {
        showHeader();
        showLines();
        return;
    }
    // The read can find the invoice gone, and then the window moves on with primeiro().
    showInvoice(shown_->id);
    if (!shown_) {
        primeiro();
        return;
    }
    // The selection stays at the same position or falls back to the new last line: after removing
    // row 4 of five lines, min(4, 3) selects row 3.
    if (!shown_->lines.isEmpty())
        grid1_->selectRow(std::min(at, int(shown_->lines.size()) - 1));
}

// ---- Item cells ----------------------------------------------------------------------------

bool Pnota::itemCheck(int row, const QString &field, QVariant &value)
{
    return shown_ && (incluindo_ || alteramat_) && itemGrid_->checkCell(row, field, value, incluindo_);
}

void Pnota::itemEdited(int row, const QString &field, const QVariant &before)
{
    if (!shown_)
        return;
    // A changed name touches neither stock nor amounts, so nothing is recomputed.
    if (field == u"nomeitem")
        return;
    if (field == u"item") {
        if (itemGrid_->itemChanged(row, before))
            materialChanged(row);
    } else if (field == u"qtde" && row < sdis_.size() && !sdis_.at(row).isZero()) {
        // The figure is what remains after this line, so the old quantity is given back before the
        // new one is taken: with 10 remaining, a change from 3 to 5 gives 10 + 3 - 5 = 8.
        sdis_[row] = sdis_.at(row) + before.value<Decimal>() - work_->row(row).decimal(QStringLiteral("qtde"));
    }
    recompute(Trigger::Items);
}

void Pnota::materialChanged(int row)
{
    const QString item = work_->row(row).text(QStringLiteral("item"));
    // items_ may itself end before this row, hence the size tests before each later access.
    if (row >= sdis_.size())
        sdis_.resize(items_.size());
    if (!itemGrid_->fillMaterial(row)) {
        // The material could not be filled in, so the stock figure of the previous one must not
        // stay with the row.
        if (row < sdis_.size())
            sdis_[row] = Decimal();
        return;
    }
    if (row < items_.size())
        items_[row].icms = perc_icms_;
    // The stock price only with the wholesale or retail price chosen; a typed price stays otherwise.
    const Row &par = Session::instance().parametr();
    const QString stock = QStringLiteral("estoque.estoque");
    Decimal available;
    // Stock is only a help while typing: a failed read is passed over and the material stays in
    // the row.
    try {
        if (par.logical(QStringLiteral("integramat")) && db().dictionary().contains(stock)) {
            const std::optional<Row> s = db().table(stock).first(
                Filter().equal(QStringLiteral("empr"), shown_->nota.empr).equal(QStringLiteral("item"), item).limit(1));
            if (s) {
                available = s->decimal(QStringLiteral("sdis"));
                // Case and surrounding blanks do not matter here: " a" counts as A and takes pata,
                // V takes pvar, and any other value leaves punit alone. The price is rounded to
                // the decimals the grid shows.
                const QString precomat = par.text(QStringLiteral("precomat")).trimmed().toUpper();
                if (precomat == u"A" || precomat == u"V")
                    work_->setValue(row, QStringLiteral("punit"),
                                    QVariant::fromValue(s->decimal(precomat == u"A" ? QStringLiteral("pata")
                                                                                     : QStringLiteral("pvar"))
                                                            .rounded(shape_.priceDecimals)));
            }
        }
    } catch (const data::DataError &) {
    }
    // What remains once this line is served: 12 in stock and a quantity of 4 give 8. itemEdited()
    // carries the figure on from there.
    if (row < sdis_.size())
        sdis_[row] = available - work_->row(row).decimal(QStringLiteral("qtde"));
}

// ---- Header rules --------------------------------------------------------------------------

void Pnota::recompute(Trigger trigger)
{
    // Browsing changes no figures, with the line delete as the one exception. That trigger also
    // skips collecting the boxes and uses the stored lines.
    if (!shown_ || (browsing() && trigger != Trigger::LineDelete))
        return;
    if (trigger != Trigger::LineDelete)
        collectHeader();
    // While including or editing the item list the work list is what the invoice holds.
    const bool work = (incluindo_ || alteramat_) && trigger != Trigger::LineDelete;
    // Outside a save, the titles follow when this reports a change; a new nature or order renews
    // them even when it does not.
    const bool moved = recomputeTotals(work, trigger == Trigger::Save);
    // The save refreshes the titles once the invoice is stored under its final number.
    if (trigger != Trigger::Save && (moved || trigger == Trigger::Nature || trigger == Trigger::Order))
        atualiza_parcelas();
}

void Pnota::atualiza_parcelas() { revalueTitles(titleDraft()); }

void Pnota::customerPicked(const QVariant &code)
{
    if (browsing() || !shown_)
        return;
    collectHeader(); // what is typed in the other boxes stays
    // Only the customer and its agent are written now. Billing defaults and usual materials wait
    // for customerLeft(), so trying several customers does not replace the lines each time.
    chooseCustomer(db(), shown_->nota, int(code.value<Decimal>().toInteger()));
    showHeader();
}

void Pnota::agentPicked(const QVariant &code)
{
    if (browsing() || !shown_)
        return;
    collectHeader();
    takeAgent(int(code.value<Decimal>().toInteger()), code);
    showHeader();
}

void Pnota::partnerChosen(const ui::PartnerChoice &choice)
{
    if (!incluindo_ || !shown_ || choice.kind != ui::PartnerKind::Customer)
        return;
    collectHeader();
    chooseCustomer(db(), shown_->nota, choice.code);
    // The focus set below makes boxEntered() store the customer just chosen in salvaclie_, and
    // customerLeft() would then compare it with itself and see no change. This flag makes it count
    // as a new customer all the same.
    fromSearch_ = true;
    showHeader();
    combo(QStringLiteral("Tcliente"))->setFocus();
}

void Pnota::customerLeft()
{
    if (browsing() || !shown_)
        return;
    Nota &n = shown_->nota;
    if (Session::instance().parametr().text(QStringLiteral("calc_icms")) == u"E") {
        try {
            if (const std::optional<Decimal> rate = customerStateRate(db(), n.clie)) {
                // The window's rate and the header's rate change together. When no rate is found
                // or the read fails, both keep their earlier values.
                perc_icms_ = *rate;
                n.icms = *rate;
            }
        } catch (const data::DataError &) {
        }
    }
    // A customer counts as new when it differs from the one at entry, when there was none at
    // entry, or when it came from the search. The flag is used up here, so the next leaving is
    // judged by the code alone.
    const bool changed = n.clie != salvaclie_ || salvaclie_ == 0 || fromSearch_;
    fromSearch_ = false;
    if (changed && n.clie != 0) {
        // `n` refers to shown_->nota, so the typed values land in it before the billing defaults
        // are laid over them.
        collectHeader();
        try {
            copyBillingDefaults(db(), n);
            // Only a new invoice takes the usual materials: a stored invoice keeps its lines.
            if (incluindo_) {
                collectWork();
                items_.clear();
                // The row count limits both the query and the loop, so usual materials beyond the
                // size of the work list are left out.
                const QList<Compnota> usual = usualMaterials(db(), n.clie, items_.size());
                for (int i = 0; i < usual.size() && i < items_.size(); ++i)
                    items_[i] = usual.at(i);
                loadWork();
                grid2_->scrollToTop();
            }
        } catch (const data::DataError &e) {
            messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
        }
        // This must come before the recompute below, which collects the boxes again: boxes still
        // showing the old values would overwrite the defaults just copied.
        showHeader();
    }
    // Remembered so that leaving the box again with the same customer copies nothing over later
    // changes.
    salvaclie_ = n.clie;
    recompute(Trigger::Customer);
    atuacampos();
}

void Pnota::leaveBox(QWidget *w)
{
    if (browsing() || !shown_)
        return;
    const QString name = w->objectName();
    if (name == u"Tnota" && incluindo_) {
        auto *b = qobject_cast<QLineEdit *>(w);
        // The number is shown again after it is taken, so the box displays the masked form of what
        // the header now holds.
        shown_->nota.nota = typedNumber(b->text(), shown_->nota.nota, provisional_);
        b->setText(maskedNumber(shown_->nota.nota, provisional_));
    } else if (name == u"Tcliente") {
        customerLeft();
    } else if (name == u"Tnatura") {
        // No collecting is needed before this call, since recompute() does it for this trigger.
        recompute(Trigger::Nature);
    } else if (name == u"Tpercdesc") {
        collectHeader();
        recompute(Trigger::PercentDiscount);
    } else if (name == u"Tfrete") {
        collectHeader();
        recompute(Trigger::Freight);
    } else if (name == u"Tdesconto") {
        collectHeader();
        recompute(Trigger::ValueDiscount);
    } else {
        leaveBound(w);
    }
}

bool Pnota::focusStarts(QWidget *w, Qt::FocusReason) const
{
    return w->objectName() == u"Tnato2" || w->objectName() == u"Tncusto";
}

bool Pnota::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == orderBox_) {
        if (event->type() == QEvent::FocusIn && shown_) {
            npediant_ = shown_->nota.nped;
        } else if (event->type() == QEvent::FocusOut) {
            // Its own list opening, or another window taking the focus, is no leaving.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                leaveOrder();
        }
        // Goes straight to RecordWindowBase, so DocumentWindow's own filter does not handle this
        // box as well.
        return RecordWindowBase::eventFilter(watched, event);
    }
    // End in these cells goes on to the freight box.
    if (endToFreight(watched, event, grid1_, grid2_, shape_.fields(),
                     {QStringLiteral("item"), QStringLiteral("qtde"), QStringLiteral("punit"), QStringLiteral("percdesc"),
                      QStringLiteral("valodesc")}))
        return true;
    return DocumentWindow::eventFilter(watched, event);
}

void Pnota::boxEntered(QWidget *w)
{
    // customerLeft() compares with this value, so merely passing through the box with a customer
    // already set keeps the billing values as edited.
    if (w->objectName() == u"Tcliente" && shown_)
        salvaclie_ = shown_->nota.clie;
}

// ---- Dialogs -------------------------------------------------------------------------------

QString Pnota::numberRefusal() const { return presalvaMessage(store_, shown_->nota); }

} // namespace fat::invoices_out
