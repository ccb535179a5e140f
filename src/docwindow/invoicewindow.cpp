/*
 * Shows one invoice of the list and runs its moves, saves, deletes, printing and totals. shown_
 * holds the loaded invoice, row_ its table row and hold_ what the stored one is held against while
 * it is acted on; the three are changed together. An action returns an outcome, which settle turns
 * into a result and, where needed, a fresh showing of what is stored. Lines are edited in the work
 * list items_, mirrored by work_, and computeTotals carries the tax engine's figures into the
 * header and the lines.
 */
#include "docwindow/invoicewindow.h"

#include "data/database.h"
#include "data/error.h"
#include "documents/handoff.h"
#include "documents/titles.h"
#include "ui/format.h"
#include "ui/icons.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace fat::docwindow {

using documents::Compnota;
using documents::InvoiceKey;
using documents::Nota;

InvoiceWindow::InvoiceWindow(const QString &windowName, QWidget *parent)
    : DocumentWindow(windowName, QStringLiteral("fatura.nota"), u'R', parent), store_(data::Database::current())
{
    // Open, the window holds the menu bar and the main toolbar; Brazilian marks on its own widgets only.
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    setReleasesMainButton(true);
    ui::useBrazilianMarks(this);
}

// ---- Header dialogs and print block: the texts, the form choice and the print of the invoice shown

QString InvoiceWindow::invoiceText(ui::InvoiceText which) const
{
    if (!shown_)
        return {};
    // Any text other than Mensagem falls to observa, here and in setInvoiceText.
    return which == ui::InvoiceText::Mensagem ? shown_->nota.mensagem : shown_->nota.observa;
}

void InvoiceWindow::setInvoiceText(ui::InvoiceText which, const QString &text)
{
    // Written into the unsaved header only: an invoice merely browsed is not changed.
    if (!shown_ || browsing())
        return;
    (which == ui::InvoiceText::Mensagem ? shown_->nota.mensagem : shown_->nota.observa) = text;
}

QWidget *InvoiceWindow::openObserva()
{
    // The dialog writes into the header: a browsed invoice enters its edit first.
    if (browsing() && shown_ && !foreignInvoice())
        editFromBox();
    auto *d = new ui::Pobserva(*this, name(), this);
    // Asked after the attempt above: if no edit started, the window still browses and the text can
    // only be read.
    d->text()->setReadOnly(browsing());
    d->open();
    return d;
}

QWidget *InvoiceWindow::openMensage()
{
    if (browsing() && shown_ && !foreignInvoice())
        editFromBox();
    auto *d = new ui::PMensage(*this, name(), this);
    d->text()->setReadOnly(browsing());
    // The message dialog also has a confirm button, which goes dead with the text.
    d->confirm()->setEnabled(!browsing());
    d->open();
    return d;
}

void InvoiceWindow::addDialogButtons(QBoxLayout *row)
{
    connect(addCommandButton(row, QStringLiteral("Tobserva"), QStringLiteral("Observações"), QStringLiteral("Observações")),
            &QPushButton::clicked, this, &InvoiceWindow::openObserva);
    connect(addCommandButton(row, QStringLiteral("Tmensage"), QStringLiteral("Mensagens no corpo da nota"),
                             QStringLiteral("Mensagens")),
            &QPushButton::clicked, this, &InvoiceWindow::openMensage);
}

void InvoiceWindow::addPrintBlock(QBoxLayout *row, PrintLayouts layouts, bool locks)
{
    // print() calls layouts_ and reads continuo_, so this must run before the print button can be
    // used.
    layouts_ = std::move(layouts);
    printLocks_ = locks;
    auto *form = new QGroupBox(QStringLiteral("Formulário"), body_);
    form->setObjectName(QStringLiteral("Opformulario"));
    auto *fo = new QHBoxLayout(form);
    continuo_ = new QRadioButton(QStringLiteral("Contínuo"), form);
    continuo_->setObjectName(QStringLiteral("Opformulario1"));
    auto *branco = new QRadioButton(QStringLiteral("Em branco"), form);
    branco->setObjectName(QStringLiteral("Opformulario2"));
    // The two buttons share a parent, so Qt lets only one be checked. That is why continuo_ alone
    // is kept: unchecked, it means the blank form.
    continuo_->setChecked(true);
    fo->addWidget(continuo_);
    fo->addWidget(branco);
    row->addWidget(form);
    QPushButton *impressora = makeButton(QStringLiteral("Impressora"));
    ui::setPrintButton(impressora);
    connect(impressora, &QPushButton::clicked, this, &InvoiceWindow::print);
    row->addWidget(impressora);
}

void InvoiceWindow::print()
{
    // An invoice being edited is not printed, since its header may differ from what is stored, and
    // neither is one from another window.
    if (!browsing() || !shown_ || foreignInvoice())
        return;
    // Key and id are copied before the layouts run, so the print does not depend on shown_ staying
    // as it is.
    const documents::InvoiceKey key = documents::InvoiceKey::of(shown_->nota);
    const qint64 id = shown_->id;
    if (printLocks_ && !lockRow(id)) // network mode: held while it prints, as an edit holds it
        return;
    const bool issued = layouts_(db(), this, continuo_->isChecked(), id, key);
    // Released before printed() moves to another invoice or refreshes this one.
    if (printLocks_)
        releaseLocks();
    printed(issued);
}

void InvoiceWindow::printed(bool issued)
{
    // An issued invoice leaves the list of unprinted ones, so the window moves on; otherwise the
    // same invoice is read again.
    if (issued)
        showNextOrLast();
    else
        refreshShown();
}

// header form

void InvoiceWindow::bindHeader(std::function<documents::Nota *()> edited, std::function<void()> refresh)
{
    // Copied before the move in the next call. In the other order edited_ could be left empty, and
    // onTypedTotals calls it at each keystroke.
    edited_ = edited;
    bind::connectLists(this, bound_, std::move(edited), std::move(refresh));
}

void InvoiceWindow::showBound(bool lists)
{
    // The window shows its bindings in two passes, boxes and lists; the company's name belongs to
    // the boxes and is set in that pass only.
    if (!lists) {
        const std::optional<data::Row> company = ui::Session::instance().company();
        box(QStringLiteral("Tempresa"))->setText(company ? company->text(QStringLiteral("razao")) : QString());
    }
    // A null nota tells the bindings that there is no invoice to show.
    bind::showFields(*this, bound_, shown_ ? &shown_->nota : nullptr, lists);
}

void InvoiceWindow::setTotalsTypable(bool typable)
{
    // These are the same three boxes that onTypedTotals listens to and typedTotal maps to the
    // header; change the three places together.
    for (const char *name : {"Tbaseicms", "Ttoticms", "Tpesoliq"})
        box(QString::fromLatin1(name))->setReadOnly(!typable);
}

void InvoiceWindow::onTypedTotals(std::function<void(QLineEdit *, const Decimal &)> typed)
{
    for (const char *name : {"Tbaseicms", "Ttoticms", "Tpesoliq"}) {
        QLineEdit *b = box(QString::fromLatin1(name));
        // textEdited fires only for the user's typing, so showTotals can set these boxes without
        // its figures being taken for corrections.
        connect(b, &QLineEdit::textEdited, this, [this, b, typed](const QString &text) {
            if (!edited_())
                return;
            // Text that does not parse leaves the last good figure standing. A parsed one is
            // rounded to the box's decimals: 1.239 in a box of two becomes 1.24.
            if (const std::optional<Decimal> v = ui::parseAmount(text))
                typed(b, v->rounded(bind::decimals(b)));
        });
    }
}

void InvoiceWindow::takeAgent(int vend, const QVariant &key)
{
    // The agent is written before his percentage is looked up. If the read fails or finds no row,
    // the agent stays chosen and the header keeps the percentage it had. An invoice must be shown.
    shown_->nota.vend = vend;
    try {
        if (const std::optional<data::Row> a = db().table(QStringLiteral("geral.comissio"))
                                                   .first(data::Filter().equal(QStringLiteral("vend"), key).limit(1)))
            shown_->nota.pcomi = a->decimal(QStringLiteral("perc"));
    } catch (const data::DataError &) {
    }
}

// ---- Moves and their notices, the timed re-read, the searches and the company bar

InvoiceWindow::~InvoiceWindow()
{
    // A window that was never opened did not set the flag, so it leaves it alone.
    if (opened())
        ui::Session::instance().setTemnota(false);
}

void InvoiceWindow::open()
{
    ui::Session::instance().setTemnota(true);
    DocumentWindow::open();
}

bool InvoiceWindow::showRow(const std::optional<data::Row> &row)
{
    // With no row the window keeps what it shows, and the caller learns from false that nothing
    // moved.
    if (!row)
        return false;
    // Set ahead of the load; showInvoice drops it again if the invoice cannot be loaded, so row_
    // never stands without shown_.
    row_ = row;
    showInvoice(row->id());
    return true;
}

void InvoiceWindow::showInvoice(qint64 id)
{
    try {
        shown_ = store_.load(id);
    } catch (const data::DataError &e) {
        ui::messages().message(this, readErrorTitle(), e.message(), ui::Messages::Icon::Critical);
        shown_.reset();
    }
    // Both a failed read and an id with no invoice end here: the row goes too, and hold_ is given
    // the empty value.
    if (!shown_)
        row_.reset();
    hold_.hold(shown_);
    showShown();
}

void InvoiceWindow::showEmpty()
{
    row_.reset();
    shown_.reset();
    hold_.release();
    showShown();
}

// An id of 0 stands for an invoice no longer stored.
void InvoiceWindow::showAsStored(const std::optional<documents::Invoice> &now) { showStoredOrNext(now ? now->id : 0); }

// Needs an invoice shown. Read errors are not caught here and pass to the caller.
void InvoiceWindow::rereadShown()
{
    // A foreign invoice is not in the list, so the list test below would always drop it. It is
    // looked for in the table instead, and only its deletion moves the window.
    if (keepsForeignShown() && foreignInvoice()) {
        if (!table().byId(shown_->id))
            primeiro(); // deleted elsewhere
        return;
    }
    if (!list().holds(shown_->id)) {
        // Deleted, printed or cancelled elsewhere: it leaves the list.
        primeiro();
        return;
    }
    const std::optional<documents::Invoice> now = store_.load(shown_->id);
    // An unchanged invoice is left alone, so a timed re-read does not redraw the window for
    // nothing.
    if (now && !sameInvoice(*now, *shown_)) {
        row_ = table().byId(now->id);
        shown_ = now;
        // The hold must follow the new reading, or the next action would be compared with the
        // older one.
        hold_.hold(now);
        showShown();
        troca_figura();
    }
}

Decimal InvoiceWindow::openingIcmsRate() const
{
    try {
        const QString estados = QStringLiteral("geral.estados");
        // The rate is read only when the parameter says E and the dictionary knows the table. The
        // first state by sigla is used: with AC, AL and SP stored, the rate is AC's. In other
        // cases, and on a read error, a default Decimal is returned.
        if (ui::Session::instance().parametr().text(QStringLiteral("calc_icms")) == u"E" && db().dictionary().contains(estados))
            if (const std::optional<data::Row> e =
                    db().table(estados).first(data::Filter().orderBy({QStringLiteral("sigla")}).limit(1)))
                return e->decimal(QStringLiteral("icms"));
    } catch (const data::DataError &) {
    }
    return {};
}

void InvoiceWindow::companyChosen()
{
    // During an edit the window stays on its invoice, whatever company is chosen.
    if (browsing())
        primeiro();
}

QWidget *InvoiceWindow::openSearch()
{
    // A search already open is returned as it is, so there is never a second one.
    if (search_)
        return search_;
    if (!browsing() || !searchOffered())
        return nullptr;
    // The host is disabled before the search is built, and enabled again if none comes. With a
    // search open, invoiceSearchClosed enables it.
    setHostEnabled(false);
    search_ = buildSearch();
    if (!search_)
        setHostEnabled(true);
    return search_;
}

ui::InvoiceSearchScope InvoiceWindow::invoiceSearchScope() const
{
    // Only the invoices of the list: a row outside it would be shown as if it could be edited.
    data::Filter f;
    f.equal(QStringLiteral("cancela"), false).equal(QStringLiteral("impressa"), false);
    return {ui::Session::instance().companyNumero(), listedDirection(), f};
}

void InvoiceWindow::showListed(const documents::InvoiceKey &key)
{
    if (!browsing())
        return;
    try {
        // A key of another company, or one no longer in the list, shows nothing new; the figures
        // and afterMove still run below.
        if (key.empr == ui::Session::instance().companyNumero())
            if (const std::optional<data::Row> r = list().with(QStringLiteral("nota"), key.nota))
                showRow(r);
    } catch (const data::DataError &e) {
        ui::messages().message(this, readErrorTitle(), e.message(), ui::Messages::Icon::Critical);
    }
    troca_figura();
    afterMove();
}

void InvoiceWindow::invoiceSearchClosed()
{
    // Cleared so that the next openSearch builds a new search instead of returning the closed one.
    search_ = nullptr;
    setHostEnabled(true);
    troca_figura();
}

// ---- State: the invoice windows' actions on the invoice shown, under its hold

Acted InvoiceWindow::settle(const InvoiceOutcome &o)
{
    // The callback shows what is stored now, or the next invoice when none is left.
    return settled(o, [this](const std::optional<documents::Invoice> &now) { showAsStored(now); });
}

bool InvoiceWindow::passes(const QString &refusal)
{
    // With no current invoice the answer is false even when there is no refusal, and then no
    // message appears. tudo_ok_ keeps the answer for later steps.
    tudo_ok_ = hasCurrent() && refusal.isEmpty();
    if (!refusal.isEmpty())
        ui::messages().message(this, QStringLiteral("Atenção ..."), refusal, ui::Messages::Icon::Critical);
    return tudo_ok_;
}

bool InvoiceWindow::startStored()
{
    const InvoiceOutcome o = startOnInvoice(hold_, this, db());
    // When the edit cannot start, the window shows the stored state that came with the outcome, so
    // the user sees why the old one no longer held.
    if (!o.done())
        showAsStored(o.stored);
    return o.done();
}

Acted InvoiceWindow::saveDocument()
{
    // The save works on a copy. An empty one means there is nothing to try, and shown_ is
    // untouched.
    std::optional<documents::Invoice> saving = toSave();
    if (!saving)
        return Acted::notTried();
    const InvoiceOutcome o = saveShown(hold_, this, store_, *saving, incluindo());
    // Only a finished save replaces shown_, and the hold moves with it, so that the next action
    // starts from what was just written.
    if (o.done()) {
        shown_ = *saving;
        hold_.hold(*saving);
    }
    return settle(o);
}

Acted InvoiceWindow::saveItems()
{
    std::optional<documents::Invoice> saving = itemsToSave();
    if (!saving)
        return Acted::notTried();
    // Lines::Replace has the store write the copy's lines in place of the stored ones.
    const InvoiceOutcome o = saveInvoice(hold_, this, store_, *saving, documents::InvoiceStore::Lines::Replace);
    if (o.done()) {
        shown_ = *saving;
        // Runs after shown_ has the new lines and before settle gives the result.
        itemsSaved();
    }
    return settle(o);
}

void InvoiceWindow::savedShown()
{
    // The row is read first, so that showShown and the titles after it work with the row as saved.
    rereadRow();
    showShown();
    titlesFollow();
}

bool InvoiceWindow::confirmRemove()
{
    // No is the preset answer, so a stray Enter deletes nothing. Needs an invoice shown, as its
    // number goes into the question.
    return ui::messages().question(this, QStringLiteral("Atenção !!!"),
                                   QStringLiteral("Confirma exclusão - Nota fiscal: ") + shown_->nota.nota.trimmed()
                                       + stateDecl_.removeAlso,
                                   ui::Messages::Buttons::YesNo, ui::Messages::Answer::No)
           == ui::Messages::Answer::Yes;
}

Acted InvoiceWindow::removeDocument() { return settle(removeInvoice(hold_, this, store_)); }

bool InvoiceWindow::confirmLineRemove(int at)
{
    // `at` counts in the stored lines, not in the work list, and must be in range: QList::at does
    // not check it in a release build.
    const documents::Compnota &line = shown_->lines.at(at);
    return ui::messages().question(this, QStringLiteral("Atenção !!!"),
                                   QStringLiteral("Confirma exclusão - Material: ") + line.item.trimmed()
                                       + QStringLiteral(" - ") + line.nomeitem,
                                   ui::Messages::Buttons::YesNo, ui::Messages::Answer::No)
           == ui::Messages::Answer::Yes;
}

void InvoiceWindow::rereadRow()
{
    try {
        row_ = table().byId(shown_->id);
    } catch (const data::DataError &) {
        // Without a fresh row none is kept, since the old one would show figures from before the
        // save. shown_ stays.
        row_.reset();
    }
}

// The part of the stock document that does not depend on the direction: key, dates, numbers and
// lines. handOffOutgoing adds the customer and the agent. Needs an invoice shown.
data::StockDocument InvoiceWindow::stockDocument() const
{
    const documents::Nota &n = shown_->nota;
    data::StockDocument doc;
    doc.notaId = shown_->id;
    doc.empr = n.empr;
    doc.emissao = n.emissao;
    doc.ndoc = n.nota;
    doc.nsaida = n.nsaida;
    for (const documents::Compnota &l : std::as_const(shown_->lines))
        doc.lines.append({l.item, l.qtde, l.punit});
    return doc;
}

void InvoiceWindow::handOffInvoice(const QString &origem, const data::StockDocument &doc, const QString &partner,
                                   const QString &kind)
{
    const qint64 nsaida = documents::handoff().afterInvoiceSaved(this, origem, doc, partner, kind);
    // Zero means no stock document number came back. With 120 in the invoice, an answer of 120
    // writes nothing, while 121 is recorded.
    if (nsaida == 0 || nsaida == shown_->nota.nsaida)
        return;
    // The stock document's number goes into the invoice as stored.
    if (const data::WriteResult w = recordStockDocument(hold_, db(), *shown_, nsaida); !w)
        refusal(w);
}

void InvoiceWindow::handOffOutgoing(const QString &origem)
{
    const documents::Nota &n = shown_->nota;
    data::StockDocument doc = stockDocument();
    doc.clie = n.clie;
    doc.vend = n.vend;
    doc.pcomi = n.pcomi;
    QString partner;
    QString kind;
    // The name and the kind only go along with the document, so a failed read does not stop the
    // hand-off. If the customer's read fails, the kind is not read either and both stay empty.
    try {
        if (const std::optional<data::Row> c = db().table(QStringLiteral("geral.clientes"))
                                                   .first(data::Filter().equal(QStringLiteral("clie"), n.clie).limit(1)))
            partner = c->text(QStringLiteral("nome"));
        kind = documents::receivablesKind(db(), n.empr, n.nota, n.nparc);
    } catch (const data::DataError &) {
    }
    handOffInvoice(origem, doc, partner, kind);
}

bool InvoiceWindow::endToFreight(QObject *watched, QEvent *event, const QTableView *stored, const QTableView *work,
                                 const QStringList &columns, const QStringList &toFreight)
{
    // Meant for an event filter: false lets the key go on to the grid, true ends it here. The
    // watched object is compared with the two grids before the cast below relies on it.
    if ((watched != stored && watched != work) || event->type() != QEvent::KeyPress
        || static_cast<QKeyEvent *>(event)->key() != Qt::Key_End)
        return false;
    // With no current cell the column is -1, for which value() gives an empty name instead of
    // failing.
    const QString field = columns.value(static_cast<const QTableView *>(watched)->currentIndex().column());
    // In the stored grid the name and total columns also lead to the freight, even when the window
    // did not list them; in the work grid they must be listed.
    const bool storedOnly = watched == stored && (field == u"nomeitem" || field == u"ptotal");
    if (!toFreight.contains(field) && !storedOnly)
        return false;
    box(QStringLiteral("Tfrete"))->setFocus(Qt::OtherFocusReason);
    return true;
}

void InvoiceWindow::closed() { ui::Session::instance().setTemnota(false); }

// ---- The lines and their totals ----

namespace {

struct TotalBox
{
    const char *name;
    // A pointer to member, so one table serves whatever Nota is shown.
    Decimal Nota::*field;
};

// The totals boxes showTotals fills, by the window's names.
QList<TotalBox> totalBoxes(bool subsNames)
{
    // Two families of names exist for the substitution and IPI boxes; subsNames picks the one this
    // window declared. The field behind each is the same either way.
    return {{"Tbaseicms", &Nota::baseicms},
            {"Ttoticms", &Nota::toticms},
            {subsNames ? "Tbasesubs" : "Tbasesub", &Nota::basesub},
            {subsNames ? "Ticmssubs" : "Ticmssub", &Nota::icmssub},
            {"Tbaseipi", &Nota::baseipi},
            {subsNames ? "Ttotalipi" : "Ttotipi", &Nota::totipi},
            {"Ttotprod", &Nota::totprod},
            {"Ttotnota", &Nota::totnota},
            {"Tpesoliq", &Nota::pesoliq}};
}

} // namespace

void InvoiceWindow::declareLines(LinesDecl decl)
{
    // Must run before buildInvoiceGrid, which takes the number of work rows from items_ and the
    // rules from lines_.
    lines_ = std::move(decl);
    items_ = documents::ItemList(documents::ItemList::rowsOf(db()));
}

Decimal &InvoiceWindow::typedTotal(const QString &box)
{
    Nota &n = shown_->nota;
    // Any name other than the first two gives the net weight, so pass only the three typable
    // boxes. The reference leads into shown_, which must be set, and ends when shown_ is replaced.
    return box == u"Tbaseicms" ? n.baseicms : box == u"Ttoticms" ? n.toticms : n.pesoliq;
}

void InvoiceWindow::keepTypedTotals()
{
    onTypedTotals([this](QLineEdit *b, const Decimal &x) {
        // Kept twice: in the header for now, and by box name so that recomputeTotals can put it
        // back after a recompute for saving.
        typedTotals_.insert(b->objectName(), x);
        typedTotal(b->objectName()) = x;
    });
}

// The captions of the item columns, in the order shown.
static QList<ui::GridColumn> itemColumns(const ui::GridShape &shape, bool editable)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("item"), QStringLiteral("Material")},  {QStringLiteral("nomeitem"), QStringLiteral("Nome")},
        {QStringLiteral("unid"), QStringLiteral("UN")},        {QStringLiteral("qtde"), QStringLiteral("Qtde")},
        {QStringLiteral("peso"), QStringLiteral("Peso")},      {QStringLiteral("percdesc"), QStringLiteral("%")},
        {QStringLiteral("valodesc"), QStringLiteral("Desconto")}, {QStringLiteral("punit"), QStringLiteral("Pr.Unitário")},
        {QStringLiteral("ipi"), QStringLiteral("% IPI")},      {QStringLiteral("substrib"), QStringLiteral("% S.T.")},
        {QStringLiteral("ptotal"), QStringLiteral("Total")},
    };
    static const QHash<QString, int> decimals = {
        {QStringLiteral("qtde"), 3}, {QStringLiteral("peso"), 3},  {QStringLiteral("percdesc"), 2},
        {QStringLiteral("valodesc"), 2}, {QStringLiteral("ipi"), 2}, {QStringLiteral("substrib"), 2},
        {QStringLiteral("ptotal"), 2},
    };
    QList<ui::GridColumn> out;
    for (const QString &f : shape.fields()) {
        ui::GridColumn c;
        c.field = f;
        c.header = captions.value(f);
        // The unit price takes its decimals from the shape. A field in neither place gets -1 and
        // so no format, as with the code, name and unit.
        const int d = f == u"punit" ? shape.priceDecimals : decimals.value(f, -1);
        if (d >= 0) {
            // The work list shows zero as blank; the stored lines only in the discount columns.
            const bool blankZero = editable || f == u"percdesc" || f == u"valodesc";
            // A zero total reads as a formatted zero in the stored lines and as blank in the work
            // list.
            c.format = [d, blankZero](const QVariant &v) {
                const Decimal x = v.value<Decimal>();
                return blankZero && x.isZero() ? QString() : ui::formatAmount(x, d);
            };
        }
        // The line total comes from computeTotals and is not typed.
        c.editable = editable && f != u"ptotal";
        out.append(c);
    }
    return out;
}

void InvoiceWindow::buildInvoiceGrid(const ui::GridShape &shape)
{
    shape_ = shape;
    buildItemGrid({QStringLiteral("fatura.compnota"), itemColumns(shape_, false), itemColumns(shape_, true),
                   shape_.priceDecimals, items_.size(), lines_.rules});
    QLineEdit *percdesc = box(QStringLiteral("Tpercdesc"));
    QLineEdit *desconto = box(QStringLiteral("Tdesconto"));
    // A window lacking either discount box has nothing to switch between and stops here.
    if (!percdesc || !desconto)
        return;
    percdesc->setVisible(shape_.header == ui::GridShape::HeaderDiscount::Percent);
    desconto->setVisible(shape_.header == ui::GridShape::HeaderDiscount::Value);
    // A caption follows its box through the buddy link. isVisibleTo is asked because isVisible
    // would be false for both boxes as long as the window itself is not on screen.
    for (QLabel *l : body_->findChildren<QLabel *>())
        if (l->buddy() == percdesc || l->buddy() == desconto)
            l->setVisible(l->buddy()->isVisibleTo(body_));
}

void InvoiceWindow::showLines()
{
    QList<data::Row> rows;
    // With no invoice the list stays empty, and the grid is cleared by showing it.
    if (shown_)
        for (const Compnota &l : shown_->lines)
            rows.append(documents::InvoiceStore::toRow(l, InvoiceKey::of(shown_->nota)));
    itemGrid_->showStored(rows, true);
}

void InvoiceWindow::loadWork()
{
    QList<data::Row> rows;
    for (int i = 0; i < items_.size(); ++i)
        rows.append(items_.at(i).isEmpty() ? data::Row() : documents::InvoiceStore::toRow(items_.at(i), {}));
    itemGrid_->load(items_.size(), rows);
}

void InvoiceWindow::collectWork()
{
    // Bounded by both lists, since the grid's work rows may be fewer than the items.
    for (int i = 0; i < items_.size() && i < work_->size(); ++i) {
        const Compnota line = documents::InvoiceStore::compnotaFrom(work_->row(i));
        // Figures the grid does not show (the line's ICMS rate, its order, columns removed) stay.
        Compnota &row = items_[i];
        // Copied first because the assignment below overwrites the whole row, hidden figures
        // included.
        const Compnota before = row;
        row = line;
        if (lines_.keepsOrder)
            row.nped = before.nped;
        row.icms = before.icms;
        if (lines_.keepsHidden) {
            // A column shown is taken as typed, a hidden one is put back. With only the percentage
            // column shown, percdesc comes from the grid and valodesc from the row before.
            if (!shape_.percentColumn)
                row.percdesc = before.percdesc;
            if (!shape_.valueColumn)
                row.valodesc = before.valodesc;
            if (!shape_.substitution)
                row.substrib = before.substrib;
        }
        // Last on purpose: a row emptied in the grid would otherwise keep the ICMS rate or order
        // put back above and not be wholly blank.
        if (line.isEmpty())
            row = Compnota();
    }
}

bool InvoiceWindow::computeTotals(bool work)
{
    using ui::messages;
    using ui::Messages;
    if (!shown_)
        return false;
    // The engine's figures go into this local copy, so a refusal leaves the header and stored
    // lines as they were. In the work list, what was typed has by then been collected into items_.
    QList<Compnota> lines;
    if (work) {
        collectWork();
        lines = items_.rows();
    } else {
        lines = shown_->lines;
    }
    const QList<documents::CompnotaFields> fields = documents::taxLines(lines);
    documents::TaxResult result;
    try {
        documents::TaxLookupCache once; // the edit's kept rows serve only the work list
        documents::TaxLookupCache &cache = work ? taxCache_ : once;
        const Nota &n = shown_->nota;
        // The partner decides the lookup: the supplier's table and code when the window is
        // declared by supplier, else the customer's code.
        const documents::TaxLookups lookups =
            lines_.bySupplier ? cache.load(db(), n.nato, n.forn, fields, QStringLiteral("geral.forneced"),
                                           QStringLiteral("forn"))
                              : cache.load(db(), n.nato, n.clie, fields);
        const documents::TaxEngine engine(documents::parametrFields(ui::Session::instance().parametr()),
                                          lines_.options(!work));
        // perc_icms_ goes in here and is replaced by the result further down, so each computation
        // starts from the rate the last successful one left.
        result = engine.compute(n, fields, lookups, perc_icms_);
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
        return false;
    }
    if (result.overflow) {
        // A figure its field cannot hold: said, as the cells say it; the invoice keeps the figures it had.
        messages().message(this, QStringLiteral("Atenção !!!"), result.refusal, Messages::Icon::Critical);
        return false;
    }
    // Reached only when nothing was refused, so the header never takes part of a result.
    documents::applyTaxResult(result, shown_->nota, lines);
    perc_icms_ = result.perc_icms;
    if (lines_.computed)
        lines_.computed(result);
    if (!work) {
        shown_->lines = lines;
        showLines();
        return true;
    }
    for (int i = 0; i < lines.size() && i < items_.size(); ++i) {
        Compnota &row = items_[i];
        if (row.isEmpty())
            continue;
        // Compared before the row is overwritten. Only rows whose total or discount moved are
        // written to the grid, which spares the rest a needless update.
        const bool changed = row.ptotal != lines[i].ptotal || row.valodesc != lines[i].valodesc;
        // Assigns the CompnotaFields part alone; whatever Compnota adds to it stays as collected.
        static_cast<documents::CompnotaFields &>(row) = lines[i];
        if (changed && i < work_->size()) {
            work_->setValue(i, QStringLiteral("ptotal"), QVariant::fromValue(row.ptotal));
            if (shape_.valueColumn)
                work_->setValue(i, QStringLiteral("valodesc"), QVariant::fromValue(row.valodesc));
        }
    }
    return true;
}

void InvoiceWindow::showTotals()
{
    // With no invoice a default nota fills the list, and each box is then emptied below instead of
    // showing zeros.
    const Nota n = shown_ ? shown_->nota : Nota();
    QList<std::pair<QString, Decimal>> shown;
    for (const TotalBox &t : totalBoxes(lines_.subsNames))
        shown.append({QString::fromLatin1(t.name), n.*t.field});
    if (lines_.discountBox)
        shown.append({QStringLiteral("Tdesconto"), n.valodesc});
    for (const auto &[name, value] : shown) {
        // Used without a null check, so the window must have every box named here, in the family
        // subsNames chose.
        QLineEdit *b = box(name);
        // Each box formats with its own decimals, so the net weight keeps three places where the
        // amounts have two.
        b->setText(shown_ ? ui::formatAmount(value, b->property("decimals").toInt()) : QString());
    }
}

// Recomputes, settles what becomes of figures typed into the totals, shows the result, and tells
// whether the invoice total changed. Needs an invoice shown.
bool InvoiceWindow::recomputeTotals(bool work, bool saving)
{
    const Decimal before = shown_->nota.totnota;
    computeTotals(work);
    if (saving) {
        // What was typed by mouse into the totals stands until a recompute an edit starts.
        for (auto it = typedTotals_.cbegin(); it != typedTotals_.cend(); ++it)
            typedTotal(it.key()) = it.value();
    } else {
        typedTotals_.clear();
    }
    showTotals();
    return shown_->nota.totnota != before;
}

void InvoiceWindow::revalueTitles(documents::TitleDraft &draft)
{
    // With no installments or no number there are no titles to follow the total, and the draft is
    // left as it is.
    if (!shown_ || shown_->nota.nparc == 0 || shown_->nota.nota.trimmed().isEmpty())
        return;
    draft.revalue(shown_->nota.totnota);
}

} // namespace fat::docwindow
