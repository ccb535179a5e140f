/*
 * Shows incoming invoices of the session's company one at a time, read-only, and either cancels
 * the one shown or, as the viewer, only displays it. The move buttons, the search and the change
 * of company all end in showRow, which loads the invoice, and showInvoice, which fills every box
 * from it. row_ is the place in the list, shown_ the loaded invoice and hold_ the copy a
 * cancellation is checked against; the three have to change together. A cancellation checks that
 * copy, asks, locks the row, checks again while acting and then moves on in the list.
 */
#include "invoices_in/cancentr.h"
#include "docwindow/moves.h"

#include "core/dates.h"
#include "data/database.h"
#include "data/error.h"
#include "invoices_in/notaentrada.h"
#include "invoices_in/pesqnote.h"
#include "ui/codetexts.h"
#include "ui/format.h"
#include "ui/gridmodel.h"
#include "ui/layoutfit.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace fat::invoices_in {

using data::Filter;
using data::Row;
using data::WriteResult;
using documents::Nota;
using ui::messages;
using ui::Messages;
using ui::Session;

namespace {

const QString NotaTable = QStringLiteral("fatura.nota");

// An empty caption means the box gets no label but still takes its own place in the grid.
struct Shown
{
    const char *name;
    const char *caption;
};

// The header boxes in the order shown, all display-only.
const Shown HeaderBoxes[] = {
    {"Tempresa", "Empresa"},          {"Tnota", "Nota Fiscal nº"},
    {"Tserie", "Série"},              {"Temissao", "Emissão"},
    {"Tdsaida", "Data saída"},        {"Thsaida", "Hora"},
    {"Tfornece", "Fornecedor"},       {"Tnatura", "Natureza da operação"},
    {"Tnato2", ""},                   {"Ttransporta", "Transportadora"},
    {"Tplaca", "Placa do veículo / UF"}, {"Tufplaca", ""},
    {"Tqtde", "Quantidade"},          {"Tespecie", "Espécie"},
    {"Tnumero", "Volume"},            {"Tmarca", "Marca"},
    {"Tpesobrut", "Peso Bruto"},      {"Tpesoliq", "Peso Líquido"},
    {"Tbaseicms", "Base ICMS"},       {"Ttoticms", "ICMS"},
    {"Tbasesubs", "Base ICMS substituição"}, {"Ticmssubs", "ICMS substituição"},
    {"Ttotprod", "Total de produtos"}, {"Tfrete", "Frete"},
    {"Tseguro", "Seguro"},            {"Tdespesas", "Despesas acessórias"},
    {"Tbaseipi", "Base IPI"},         {"Ttotalipi", "Total IPI"},
    {"Ttotnota", "Total da nota"},
};

// Quantity and weight are shown with three decimals, prices, percentage and total with two.
// eventFilter refers to these columns by position, so a column added or moved here must be
// followed there.
QList<ui::GridColumn> lineColumns()
{
    auto amount = [](int d) {
        return [d](const QVariant &v) { return ui::formatAmount(v.value<Decimal>(), d); };
    };
    return {{QStringLiteral("item"), QStringLiteral("Material"), {}},
            {QStringLiteral("nomeitem"), QStringLiteral("Nome"), {}},
            {QStringLiteral("unid"), QStringLiteral("UN"), {}},
            {QStringLiteral("qtde"), QStringLiteral("Qtde"), amount(3)},
            {QStringLiteral("peso"), QStringLiteral("Peso"), amount(3)},
            {QStringLiteral("punit"), QStringLiteral("Pr.Unitário"), amount(2)},
            {QStringLiteral("ipi"), QStringLiteral("% IPI"), amount(2)},
            {QStringLiteral("ptotal"), QStringLiteral("Total"), amount(2)}};
}

// 42 is shown as 00042 and 0 as an empty box; a code of more than five digits is shown whole.
QString code5(int code) { return code == 0 ? QString() : QString::number(code).rightJustified(5, u'0'); }

} // namespace

Cancentr::Cancentr(QWidget *parent) : Cancentr(parent, false) {}

// The viewer flag is fixed here for the life of the window: it picks the window's name, adds the
// cost centre box and leaves out the buttons Cancela and Command2. Code that reaches for those
// widgets must therefore look at viewer_ first.
Cancentr::Cancentr(QWidget *parent, bool viewer)
    : RecordWindowBase(viewer ? QStringLiteral("emitdent") : QStringLiteral("cancentr"), NotaTable, u'R', parent),
      viewer_(viewer)
{
    setObjectName(viewer ? QStringLiteral("emitdent") : QStringLiteral("cancentr"));
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    setReleasesMainButton(true);
    ui::useBrazilianMarks(this);

    auto *outer = new QVBoxLayout(this);
    auto *body = new QWidget;
    page_ = new ui::ScrollPage(body, this);
    outer->addWidget(page_);
    auto *layout = new QVBoxLayout(body);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    int at = 0;
    // Copied into a list because the viewer has one more box than the fixed array.
    QList<Shown> shownBoxes(std::begin(HeaderBoxes), std::end(HeaderBoxes));
    if (viewer)
        shownBoxes.append(Shown{"Tncusto", "Centro de Custos"});
    for (const Shown &s : std::as_const(shownBoxes)) {
        auto *b = new QLineEdit(body);
        b->setObjectName(QString::fromLatin1(s.name));
        b->setReadOnly(true);
        boxes_.insert(b->objectName(), b);
        const QString caption = QString::fromUtf8(s.caption);
        // Two boxes to a row, each with a label column and a box column: the sixth (at 5, Thsaida)
        // goes to row 2, its label in column 2 and its box in column 3.
        const int r = at / 2, c = (at % 2) * 2;
        if (!caption.isEmpty()) {
            auto *l = new QLabel(caption, body);
            l->setBuddy(b);
            grid->addWidget(l, r, c);
        }
        grid->addWidget(b, r, c + 1);
        ++at;
    }
    // Disabled as well as read-only, so the company box cannot take the focus as the other boxes
    // can.
    box(QStringLiteral("Tempresa"))->setEnabled(false);
    auto *frete = new QGroupBox(QStringLiteral("Frete por conta"), body);
    frete->setObjectName(QStringLiteral("Emitente"));
    auto *fl = new QHBoxLayout(frete);
    emitente_ = new QRadioButton(QStringLiteral("Emitente"), frete);
    destinatario_ = new QRadioButton(QStringLiteral("Destinatário"), frete);
    fl->addWidget(emitente_);
    fl->addWidget(destinatario_);
    frete->setEnabled(false); // shown, never typed
    layout->addWidget(frete);

    stored_ = new ui::RowListModel(lineColumns(), this);
    grid1_ = ui::readOnlyGrid(QStringLiteral("Grid1"), stored_);
    // Needed for the End key: the grid would otherwise handle it itself and this window would not
    // see it.
    grid1_->installEventFilter(this);
    layout->addWidget(grid1_, 1);

    // A child of the window, not of the scrolled body, so the buttons stay in view. For the same
    // reason setContentsEnabled has to switch it separately from the page.
    commands_ = new QWidget(this);
    auto *r = new QHBoxLayout(commands_);
    outer->addWidget(commands_);
    auto *moves = new QHBoxLayout;
    makeGroup(QStringLiteral("Botoes2"),
              {QStringLiteral("Anterior"), QStringLiteral("Posterior"), QStringLiteral("Primeiro"), QStringLiteral("Ultimo")},
              moves);
    r->addLayout(moves);
    connect(button(QStringLiteral("Anterior")), &QPushButton::clicked, this, &Cancentr::anterior);
    connect(button(QStringLiteral("Posterior")), &QPushButton::clicked, this, &Cancentr::posterior);
    connect(button(QStringLiteral("Primeiro")), &QPushButton::clicked, this, &Cancentr::primeiro);
    connect(button(QStringLiteral("Ultimo")), &QPushButton::clicked, this, &Cancentr::ultimo);
    if (!viewer) {
        QPushButton *cancel = makeButton(QStringLiteral("Cancela"));
        setButton(cancel, true, QStringLiteral("cancelam.bmp"), QStringLiteral("Cancela nota fiscal"));
        connect(cancel, &QPushButton::clicked, this, &Cancentr::cancela);
        r->addWidget(cancel);
    }
    QPushButton *busca = makeButton(QStringLiteral("Busca_Func"));
    setPicture(busca, QStringLiteral("explorer.bmp"));
    connect(busca, &QPushButton::clicked, this, &Cancentr::openSearch);
    r->addWidget(busca);
    if (!viewer) {
        QPushButton *consult = makeButton(QStringLiteral("Command2"));
        setPicture(consult, QStringLiteral("explorer.bmp"));
        connect(consult, &QPushButton::clicked, this, &Cancentr::consulta);
        r->addWidget(consult);
    }
    QPushButton *fin = makeButton(QStringLiteral("Final"));
    setButton(fin, true, QStringLiteral("wzclose.bmp"), QStringLiteral("Fecha esta janela"));
    connect(fin, &QPushButton::clicked, this, &Cancentr::final);
    r->addWidget(fin);
    r->addStretch();
}

Cancentr::~Cancentr()
{
    if (opened_)
        Session::instance().setTemnota(false);
}

// A window can be shown more than once; opened_ lets only the first time load an invoice, so
// hiding and showing again keeps the place in the list.
void Cancentr::showEvent(QShowEvent *event)
{
    RecordWindowBase::showEvent(event);
    if (opened_)
        return;
    opened_ = true;
    // The viewer does not count as an open invoice window for the company bar.
    if (!viewer_)
        Session::instance().setTemnota(true);
    // An empty list is not reported here: shown_ stays empty, and activated() tells the user and
    // closes the window.
    primeiro();
    box(QStringLiteral("Tnota"))->setFocus();
}

void Cancentr::changeEvent(QEvent *event)
{
    RecordWindowBase::changeEvent(event);
    // Qt sends this event both when the window gains and when it loses activation, so
    // isActiveWindow() picks out the gain. Before the first show there is nothing loaded to judge,
    // hence opened_.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_)
        activated();
}

// Runs each time the user comes back to the window: it refreshes the texts when an invoice is
// shown and closes the window when there is none.
void Cancentr::activated()
{
    if (closingDown_)
        return;
    if (shown_) {
        showInvoice(); // the supplier and carrier texts as they are now
        return;
    }
    // Set before the message, since closing the message box activates this window again; without
    // it the same message would come up a second time.
    closingDown_ = true;
    messages().message(this, QStringLiteral("Atenção ..."),
                       viewer_ ? QStringLiteral("Não existem notas fiscais emitidas.")
                               : QStringLiteral("Não existem notas fiscais cadastradas."),
                       Messages::Icon::Critical);
    // Closed once the activation that asked has returned.
    QTimer::singleShot(0, this, [this] { closeWindow(); });
}

// Loads the invoice behind a list row and makes it the current one. Without a row it returns false
// and touches nothing, which is what keeps the present invoice on screen at either end of the
// list. When the load fails, the error is shown and the window is left blank.
bool Cancentr::showRow(const std::optional<Row> &row)
{
    if (!row)
        return false;
    try {
        shown_ = documents::InvoiceStore(db()).load(row->id());
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
        shown_.reset();
    }
    // The place in the list is kept only together with a loaded invoice, so a valid row_ implies a
    // filled shown_.
    row_ = shown_ ? row : std::nullopt;
    hold_.hold(shown_);
    showInvoice();
    return shown_.has_value();
}

// Clears the invoice, the held copy and the place in the list together, so that the moves and the
// cancellation find nothing to act on.
void Cancentr::showEmpty()
{
    shown_.reset();
    hold_.release();
    row_.reset();
    showInvoice();
}

// Used when the invoice turns out to differ from the one on screen. The old row_ is passed along
// as the place to go on from, with id 0 when the invoice no longer exists; if no row can be shown,
// the window goes blank.
void Cancentr::showAsStored(const std::optional<documents::Invoice> &now)
{
    releaseLocks();
    if (!showRow(docwindow::storedOrNext(table(), printedListFilter(Session::instance().companyNumero()), now ? now->id : 0, row_)))
        showEmpty();
}

// Fills the window from shown_ without reading the invoice again; only the supplier, carrier and
// cost centre names are looked up each time. That is why activated() can call it to refresh those
// names.
void Cancentr::showInvoice()
{
    const std::optional<Row> company = Session::instance().company();
    box(QStringLiteral("Tempresa"))->setText(company ? company->text(QStringLiteral("razao")) : QString());
    // With no invoice a default Nota stands in, so the code below can read its fields without
    // testing each time.
    const bool any = shown_.has_value();
    const Nota n = any ? shown_->nota : Nota();
    // Writes an empty text when there is no invoice, whatever value is passed, so that zeros and
    // the supplier's brackets do not appear in a blank window.
    auto set = [&](const char *name, const QString &text) { box(QString::fromLatin1(name))->setText(any ? text : QString()); };
    auto amount = [&](const char *name, const Decimal &v, int d = 2) { set(name, ui::formatAmount(v, d)); };
    set("Tnota", n.nota);
    set("Tserie", n.serie);
    set("Temissao", formatDate(n.emissao));
    set("Tdsaida", formatDate(n.dsaida));
    set("Thsaida", n.hsaida);
    // A name that cannot be found or read does not stop the display: the box then shows the number
    // alone, as " (12)" for supplier 12.
    QString supplierName, carrierName;
    try {
        if (const std::optional<Row> s = supplier(db(), n.forn))
            supplierName = s->text(QStringLiteral("nome")).trimmed();
        const QString transpor = QStringLiteral("fatura.transpor");
        // Carrier 0 means none and is not looked up; the dictionary test skips the lookup where
        // the table is not known.
        if (n.transp != 0 && db().dictionary().contains(transpor))
            if (const std::optional<Row> t = db().table(transpor).first(
                    Filter().equal(QStringLiteral("transp"), QVariant::fromValue(Decimal(n.transp))).limit(1)))
                carrierName = t->text(QStringLiteral("nome"));
    } catch (const data::DataError &) {
    }
    set("Tfornece", supplierName + QStringLiteral(" (") + QString::number(n.forn) + u')');
    set("Tnatura", code5(n.nato));
    set("Tnato2", code5(n.nato2));
    set("Ttransporta", ui::codeText(n.transp, 3, carrierName));
    // The cost centre box is created only for the viewer, so it must not be filled in the other
    // form.
    if (viewer_) {
        QString centreName;
        try {
            const QString custos = QStringLiteral("geral.custos");
            if (!n.custo.trimmed().isEmpty() && db().dictionary().contains(custos))
                if (const std::optional<Row> c =
                        db().table(custos).first(Filter().equal(QStringLiteral("custo"), n.custo.toUpper()).limit(1)))
                    centreName = c->text(QStringLiteral("nome"));
        } catch (const data::DataError &) {
        }
        set("Tncusto", ui::costCentreText(n.custo, centreName));
    }
    set("Tplaca", n.placa);
    set("Tufplaca", n.ufplaca);
    set("Tqtde", QString::number(n.qtdevolume));
    set("Tespecie", n.especie);
    set("Tnumero", n.volume);
    set("Tmarca", n.marca);
    amount("Tpesobrut", n.pesobrut, 3);
    amount("Tpesoliq", n.pesoliq, 3);
    amount("Tbaseicms", n.baseicms);
    amount("Ttoticms", n.toticms);
    amount("Tbasesubs", n.basesub);
    amount("Ticmssubs", n.icmssub);
    amount("Ttotprod", n.totprod);
    amount("Tfrete", n.frete);
    amount("Tseguro", n.seguro);
    amount("Tdespesas", n.despaces);
    amount("Tbaseipi", n.baseipi);
    amount("Ttotalipi", n.totipi);
    amount("Ttotnota", n.totnota);
    // Qt does not let code uncheck the checked button of an auto-exclusive set. Taking one button
    // out of the set for a moment allows both to be cleared, as a blank window needs.
    emitente_->setAutoExclusive(false);
    // Only rfret 2 marks Destinatário; any other value is shown as Emitente.
    emitente_->setChecked(any && n.rfret != 2);
    destinatario_->setChecked(any && n.rfret == 2);
    emitente_->setAutoExclusive(true);
    QList<Row> rows;
    if (any)
        for (const documents::Compnota &l : shown_->lines)
            rows.append(documents::InvoiceStore::toRow(l, documents::InvoiceKey::of(n)));
    // Set even when there are no rows, which clears the lines of the invoice shown before.
    stored_->setRows(rows);
    if (!rows.isEmpty())
        grid1_->selectRow(0);
    // Comes last in every refresh, so the move buttons follow whether an invoice is now shown.
    troca_figura();
}

void Cancentr::troca_figura()
{
    if (viewer_) {
        // The viewer's moves are always there, without tooltips.
        for (const char *b : {"Anterior", "Posterior", "Primeiro", "Ultimo"})
            setButton(button(QString::fromLatin1(b)), true, {}, {});
        setPicture(button(QStringLiteral("Anterior")), QStringLiteral("wzback.bmp"));
        setPicture(button(QStringLiteral("Posterior")), QStringLiteral("wznext.bmp"));
        setPicture(button(QStringLiteral("Primeiro")), QStringLiteral("wztop.bmp"));
        setPicture(button(QStringLiteral("Ultimo")), QStringLiteral("wzend.bmp"));
        return;
    }
    // In the cancelling form the moves are available only while an invoice is shown, as they start
    // from its place in the list.
    const bool any = shown_.has_value();
    setButton(button(QStringLiteral("Anterior")), any, QStringLiteral("wzback.bmp"), QStringLiteral("Nota fiscal anterior"));
    setButton(button(QStringLiteral("Posterior")), any, QStringLiteral("wznext.bmp"), QStringLiteral("Nota fiscal posterior"));
    setButton(button(QStringLiteral("Primeiro")), any, QStringLiteral("wztop.bmp"), QStringLiteral("Primeira Nota fiscal"));
    setButton(button(QStringLiteral("Ultimo")), any, QStringLiteral("wzend.bmp"), QStringLiteral("Última Nota fiscal"));
}

// Takes the first row of the list, and leaves the window blank both when the list is empty and
// when reading it fails.
void Cancentr::primeiro()
{
    try {
        if (!showRow(table().first(printedListFilter(Session::instance().companyNumero()).limit(1))))
            showEmpty();
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
        showEmpty();
    }
}

void Cancentr::ultimo()
{
    try {
        // The same list read backwards: descending with a limit of one gives the last row without
        // fetching the others.
        if (!showRow(table().first(printedListFilter(Session::instance().companyNumero()).descending().limit(1))))
            showEmpty();
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
        showEmpty();
    }
}

// Steps back from row_, the place of the invoice on screen, and does nothing in a blank window.
void Cancentr::anterior()
{
    if (!row_)
        return;
    try {
        Filter f = printedListFilter(Session::instance().companyNumero());
        // Descending is what makes this the nearest earlier row: standing on the third of three
        // invoices, the rows before it are the first and second, and reading backwards takes the
        // second. No row there means the start of the list, and the invoice stays on screen.
        if (!showRow(table().first(f.before(*row_).descending().limit(1))))
            messages().notice(this, QStringLiteral("Início - Nota fiscal"), 2);
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
    }
}

// The counterpart of anterior(): the rows after the present one are already in list order, so the
// first of them is the next invoice.
void Cancentr::posterior()
{
    if (!row_)
        return;
    try {
        Filter f = printedListFilter(Session::instance().companyNumero());
        if (!showRow(table().first(f.after(*row_).limit(1))))
            messages().notice(this, QStringLiteral("Fim - Nota fiscal"), 2);
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
    }
}

// The list belongs to one company, so the old place means nothing in the new one and the display
// starts again from the first invoice.
void Cancentr::companyChosen() { primeiro(); }

// The reason is added only for a refused delete that carries one; for other kinds the text from
// refusalText stands as it is.
void Cancentr::refusal(const WriteResult &result)
{
    QString text = refusalText(result, QStringLiteral("Nota Fiscal nº"), QStringLiteral("Esta nota fiscal não pode ser cancelada."));
    // A reversal the hand-off refused says why (the stock database gone, say).
    if (result.kind == WriteResult::Kind::DeleteRefused && !result.detail.isEmpty())
        text += u'\n' + result.detail;
    messages().message(this, QStringLiteral("Atenção !!!"), text, Messages::Icon::Critical);
}

bool Cancentr::eventFilter(QObject *watched, QEvent *event)
{
    // End in these columns of the lines goes on to the freight box (not in the viewer).
    if (!viewer_ && watched == grid1_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_End) {
        static const QList<int> toFreight = {0, 1, 3, 5, 7}; // Material, Nome, Qtde, Pr.Unitário, Total
        // End in the remaining columns (UN, Peso, % IPI) keeps its usual effect in the grid.
        if (toFreight.contains(grid1_->currentIndex().column())) {
            box(QStringLiteral("Tfrete"))->setFocus(Qt::OtherFocusReason);
            // Marks the key as handled, so the grid does not also move its current cell.
            return true;
        }
    }
    return RecordWindowBase::eventFilter(watched, event);
}

// Cancels the invoice on screen. It is compared with the stored one twice, before the question and
// again when acting, because another station may change it while the question is open.
void Cancentr::cancela()
{
    if (viewer_ || !shown_ || !row_)
        return;
    // Only the invoice as shown: one cancelled, deleted or changed elsewhere is told so.
    if (std::optional<documents::Invoice> now; !hold_.check(this, db(), &now)) {
        showAsStored(now);
        return;
    }
    // No is the default answer, so a stray Enter does not cancel an invoice.
    const Messages::Answer a = messages().question(this, QStringLiteral("Atenção !!!"),
                                                   QStringLiteral("Deseja cancelar esta nota fiscal?"),
                                                   Messages::Buttons::YesNo, Messages::Answer::No);
    if (a != Messages::Answer::Yes)
        return;
    // Locked only after the Yes, so the row is not kept from other stations while the user is
    // still deciding.
    if (!lockRow(shown_->id))
        return;
    // The answer acts on the invoice as stored now, only while it is the one asked about.
    const docwindow::InvoiceOutcome o = docwindow::actOn(hold_, this, db(), [&](const documents::Invoice &stored) {
        return cancelIncoming(db(), documents::InvoiceKey::of(stored.nota));
    });
    // Released before the outcome is looked at, so each path below, with its messages and its move
    // to another invoice, runs without the lock.
    releaseLocks();
    // The invoice changed after the question was asked: nothing is reported as cancelled and the
    // window goes to what is stored now.
    if (o.stale) {
        showAsStored(o.stored);
        return;
    }
    // A WriteResult counts as true when the write succeeded, so despite the member's name this
    // branch is the failed one. The invoice stays on screen.
    if (!o.refused) {
        refusal(o.refused);
        return;
    }
    // The next invoice of the list, else the new last one.
    if (!showRow(docwindow::nextOrLast(table(), printedListFilter(Session::instance().companyNumero()), row_)))
        showEmpty();
}

// The window itself is passed twice, as the one the consultation is opened for and as the parent.
QWidget *Cancentr::consulta()
{
    return documents::handoff().openAccountConsult(*this, this);
}

void Cancentr::final() { closeWindow(); }

// Both parts are needed, since the buttons lie outside the scrolled page.
void Cancentr::setContentsEnabled(bool on)
{
    page_->setEnabled(on);
    commands_->setEnabled(on);
}

// Page and buttons are disabled before the search appears, so the user cannot move to another
// invoice or cancel one behind it. The search gets this window by reference and is also its child.
QWidget *Cancentr::openSearch()
{
    auto *search = new Pesqnote(db(), *this, this);
    setContentsEnabled(false);
    search->show();
    return search;
}

// Limits the search to incoming invoices of the present company that are printed and not
// cancelled.
ui::InvoiceSearchScope Cancentr::invoiceSearchScope() const
{
    ui::InvoiceSearchScope scope;
    scope.empr = Session::instance().companyNumero();
    scope.entsaida = documents::Entrada;
    scope.filter.equal(QStringLiteral("cancela"), false).equal(QStringLiteral("impressa"), true);
    return scope;
}

// Goes to the invoice with the given key. If the key is not found or the reading fails, the
// present invoice stays and no message is given.
void Cancentr::invoiceMoved(const documents::InvoiceKey &key)
{
    try {
        // Filled in by header() when it finds the key; the id is then used to read the list row
        // that showRow needs.
        qint64 id = 0;
        if (documents::InvoiceStore(db()).header(key, &id))
            showRow(table().byId(id));
    } catch (const data::DataError &) {
    }
}

void Cancentr::closing()
{
    Session::instance().setTemnota(false);
    RecordWindowBase::closing();
}

} // namespace fat::invoices_in
