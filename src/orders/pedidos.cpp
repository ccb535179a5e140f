// The order window on the document-window framework. Longer than the invoice windows because
// nothing of it has a sibling to share: the order's own header (customer rules, terms, delivery),
// its line type and totals, the order hold and the terms and observation dialogs are the
// order's alone; what it shares with the invoice windows is in src/docwindow.
#include "orders/pedidos.h"
#include "docwindow/moves.h"

#include "core/dates.h"
#include "data/database.h"
#include "data/error.h"
#include "data/lockmanager.h"
#include "data/refreshtimer.h"
#include "documents/invoice.h"
#include "orders/condpag.h"
#include "reports/orderprint.h"
#include "shell/windowregistry.h"
#include "ui/format.h"
#include "ui/itemgridshape.h"
#include "ui/gridmodel.h"
#include "ui/layoutfit.h"
#include "ui/messages.h"
#include "ui/pagedcombo.h"
#include "ui/session.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>

namespace fat::orders {

using data::Filter;
using data::Row;
using data::WriteResult;
using ui::messages;
using ui::Messages;
using ui::PagedCombo;
using ui::Session;

namespace {

const QString PedidosTable = QStringLiteral("fatura.pedidos");
const QString CompediTable = QStringLiteral("fatura.compedi");
const QString Title = QStringLiteral("Pedido");
const QString Attention = QStringLiteral("Atenção ...");
const QString Attention3 = QStringLiteral("Atenção !!!");

QString f(const char *name) { return QString::fromLatin1(name); }
QString nameOf(const Row &r) { return r.text(f("nome")); }

// Code 7 with width 4 and name "Norte" gives "   7 - Norte", so codes line up in a list. A code
// longer than the width is not cut.
QString codeText(qint64 code, int width, const QString &name)
{
    return QString::number(code).rightJustified(width, u' ') + QStringLiteral(" - ") + name.trimmed();
}

// Padding to 14 characters keeps the separators in place for short numbers: "12345678000195"
// becomes "12 345 678/0001 95".
QString cnpjText(const QString &cgc)
{
    const QString c = cgc.leftJustified(14, u' ');
    return c.mid(0, 2) + u' ' + c.mid(2, 3) + u' ' + c.mid(5, 3) + u'/' + c.mid(8, 4) + u' ' + c.mid(12, 2);
}

QString customerText(const Row &c)
{
    return c.text(f("nome")).trimmed() + QStringLiteral(" (") + QString::number(c.decimal(f("clie")).toInteger())
           + QStringLiteral(") (") + cnpjText(c.text(f("cgc"))) + u')';
}

int code(const QVariant &v) { return int(v.value<Decimal>().toInteger()); }

// A table missing from the dictionary counts as no match, so a rule that depends on it is skipped
// instead of failing. The limit is put on a copy of the filter.
std::optional<Row> firstOf(data::Database &db, const QString &table, const Filter &filter)
{
    if (!db.dictionary().contains(table))
        return std::nullopt;
    return db.table(table).first(Filter(filter).limit(1));
}

// The columns of the line grids, in the order shown; zeros blank where marked.
QList<ui::GridColumn> lineColumns(bool work)
{
    // The formatter is called long after this function returns, so it keeps d and blankZero by
    // value. With amount(3, work) a zero is blank in the work grid but written out in the stored
    // one.
    auto amount = [](int d, bool blankZero) {
        return [d, blankZero](const QVariant &v) {
            const Decimal x = v.value<Decimal>();
            return blankZero && x.isZero() ? QString() : ui::formatAmount(x, d);
        };
    };
    // ptotal and qtda pass false in both grids: the first is written by recomputeWork, the second
    // is the billed quantity. eventFilter refers to these columns by position, so a change of
    // order here must be followed there.
    return {
        {f("item"), QStringLiteral("Material"), {}, work},
        {f("nomeitem"), QStringLiteral("Nome"), {}, work},
        {f("unid"), QStringLiteral("UN"), {}, work},
        {f("qtde"), QStringLiteral("Qtde"), amount(3, work), work},
        {f("peso"), QStringLiteral("Peso"), amount(3, work), work},
        {f("percdesc"), QStringLiteral("%"), amount(2, true), work},
        {f("punit"), QStringLiteral("Pr. unitário"), amount(2, work), work},
        {f("ipi"), QStringLiteral("% IPI"), amount(2, true), work},
        {f("ptotal"), QStringLiteral("Total"), amount(2, true), false},
        {f("qtda"), QStringLiteral("Atendida"), amount(3, true), false},
    };
}

// The order as the framework reads and compares it: gone, closed (billed) or changed by
// another station since shown is stale.
docwindow::DocumentKind<Order> orderKind()
{
    docwindow::DocumentKind<Order> k;
    k.table = PedidosTable;
    k.lockField = QStringLiteral("totpedi");
    k.load = [](data::Database &db, qint64 id) { return OrderStore(db).load(id); };
    // Closing is tested first, so that an order closed since it was shown gets its own message and
    // not the general one about changes. An order already closed when shown goes on to the
    // ordinary comparison.
    k.compare = [](const Order &stored, const Order &shown) {
        if (stored.pedido.bloq && !shown.pedido.bloq)
            return docwindow::Stale::Issued;
        // The sizes must match before the loop, which reads both lists with the same index. Lines
        // are compared by position, so the same lines in another order count as a change.
        if (stored.lines.size() != shown.lines.size()
            || !docwindow::sameRow(OrderStore::toRow(stored.pedido, true), OrderStore::toRow(shown.pedido, true)))
            return docwindow::Stale::Changed;
        for (int i = 0; i < stored.lines.size(); ++i)
            if (!docwindow::sameRow(OrderStore::toRow(stored.lines[i], stored.pedido.empr, stored.pedido.nped),
                                    OrderStore::toRow(shown.lines[i], shown.pedido.empr, shown.pedido.nped)))
                return docwindow::Stale::Changed;
        return docwindow::Stale::No;
    };
    // A closed order says so as the window always did.
    k.staleTitle = [](docwindow::Stale why) { return why == docwindow::Stale::Issued ? Attention : Attention3; };
    k.staleText = [](docwindow::Stale why) {
        return why == docwindow::Stale::Issued
                   ? QStringLiteral("Este pedido está bloqueado.")
                   : QStringLiteral("Este pedido foi alterado, faturado ou excluído em outra estação.");
    };
    return k;
}

} // namespace

Pedidos::Pedidos(QWidget *parent)
    : DocumentWindow(QStringLiteral("pedidos"), PedidosTable, u'R', parent), store_(data::Database::current()),
      hold_(orderKind())
{
    setObjectName(QStringLiteral("pedidos"));
    setWindowTitle(Title);
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    setReleasesMainButton(true);
    ui::useBrazilianMarks(this);
    // The material list must be read before buildWidgets, which hands rows_ to the item grid. If
    // it can't be read the window still opens, with rows_ as it was initialized.
    try {
        rows_ = documents::ItemList::rowsOf(db());
    } catch (const data::DataError &) {
    }
    buildWidgets();
}

Pedidos::~Pedidos()
{
    // A search still open would call back into this window as it goes.
    delete search_.data();
}

// The search can show an order of another company, so the company has to be tested and not
// assumed. False when nothing is shown.
bool Pedidos::ownCompany() const
{
    return shown_ && shown_->pedido.empr == Session::instance().companyNumero();
}

// States the same conditions as listFilter, and the two must change together: rereadShown uses
// this to decide whether an order missing from the list should leave the screen. ownCompany also
// guarantees that shown_ holds an order.
bool Pedidos::listed() const { return ownCompany() && !shown_->pedido.bloq; }


// The order of the steps matters. addFields creates the boxes that control(), box() and combo()
// later find by name, and the bindings must be complete before connectLists wires them.
void Pedidos::buildWidgets()
{
    namespace hf = docwindow::hf;
    QVBoxLayout *outer = nullptr;
    QVBoxLayout *layout = startPage(outer);
    // The order's boxes are as wide as their row gives them.
    auto coded = [](const char *field, int width) {
        // The lambda stores field as a bare pointer, so callers must pass a string literal or
        // something else that lives as long as the window.
        return [field, width](const Row &r) { return codeText(r.decimal(f(field)).toInteger(), width, nameOf(r)); };
    };
    fields_ = {hf::box(QStringLiteral("Tpedido"), QStringLiteral("Pedido nº"), 10).wide(),
               hf::dots(QStringLiteral("Busca_Func")).tipped(QStringLiteral("Pesquisa pedidos")).onClick([this] { busca(); }),
               hf::date(QStringLiteral("Temissao"), QStringLiteral("Emissão")).wide(),
               hf::hour(QStringLiteral("Thora"), QStringLiteral("Hora"), false).wide(),
               hf::list(f("Tcliente"), QStringLiteral("Cliente"), f("geral.clientes"), f("clie"), f("nome"), customerText).row(),
               hf::dots(QStringLiteral("Tpesqclie")).unfocused().onClick([this] {
                   ui::openPartnerSearch(ui::PartnerKind::Customer, *this, this);
               }),
               hf::list(f("Tcomissio"), QStringLiteral("Comissionado"), f("geral.comissio"), f("vend"), f("vend"), coded("vend", 4))
                   .stretched(3)
                   .row(),
               hf::box(QStringLiteral("Tpcomi"), QStringLiteral("% comissão"), 6).wide(),
               hf::date(QStringLiteral("Tentrega"), QStringLiteral("Prazo de entrega")).wide().row(),
               hf::box(QStringLiteral("Tresponsavel"), QStringLiteral("Responsável"), 10).wide(),
               hf::radios(QStringLiteral("Frete"), QStringLiteral("Frete por conta"),
                          {{QStringLiteral("Emitente"), QStringLiteral("Emitente")},
                           {QStringLiteral("Destinatario"), QStringLiteral("Destinatário")}})
                   .loose()
                   .row(),
               hf::list(f("Tnatura"), QStringLiteral("Natureza da operação"), f("geral.natopera"), f("nato"), f("nato"),
                        coded("nato", 5))
                   .row(),
               hf::list(f("Ttransporta"), QStringLiteral("Transportadora"), f("fatura.transpor"), f("transp"), f("transp"),
                        coded("transp", 3))};
    addFields(layout, fields_);
    emitente_ = qobject_cast<QRadioButton *>(control(QStringLiteral("Emitente")));
    destinatario_ = qobject_cast<QRadioButton *>(control(QStringLiteral("Destinatario")));
    for (QRadioButton *b : {emitente_, destinatario_})
        connect(b, &QRadioButton::toggled, this, [this](bool) {
            // showHeader also flips these buttons, and showing_ keeps that from writing back into
            // the order. Both buttons report a change, but each computes the same rfret from the
            // state of destinatario_.
            if (editing() && shown_ && !showing_)
                shown_->pedido.rfret = destinatario_->isChecked() ? 2 : 1;
        });

    addItemGrid(layout);
    buildItemGrid({CompediTable, lineColumns(false), lineColumns(true), 2, rows_,
                   {QStringLiteral("Código de material não encontrado no cadastro."), {f("qtde"), f("punit")}}});

    docwindow::HeaderFields totals;
    for (const auto &[name, caption] :
         {std::pair{"Ttotpedi", "Valor total do produto"}, {"Ttotipi", "Valor total IPI"},
          {"Ttotgeral", "Valor total do pedido"}, {"Ttotpeso", "Peso total"}}) {
        totals.append(hf::box(f(name), QString::fromUtf8(caption)).readOnly().alignRight());
        if (totals.size() == 1 || QByteArray(name) == "Ttotgeral")
            totals.last().row();
    }
    addFields(layout, totals);

    docwindow::CommandDecl decl;
    decl.include = QStringLiteral("Inclui ") + Title;
    decl.save = QStringLiteral("Grava ") + Title;
    decl.edit = QStringLiteral("Altera ") + Title;
    decl.remove = QStringLiteral("Exclui ") + Title;
    decl.back = Title + QStringLiteral(" anterior");
    decl.next = Title + QStringLiteral(" posterior");
    decl.first = QStringLiteral("Primeiro ") + Title;
    decl.last = QStringLiteral("Último ") + Title;
    decl.printRow = false;
    decl.buttons = {
        {QStringLiteral("Busca_Func"), [this] { return browsing() && ui::hasOrderSearch(); }, QStringLiteral("Pesquisa pedidos")},
        // The order as stored prints, in every state.
        {QStringLiteral("Timpressao"), [this] { return shown_.has_value() && shown_->id != 0; }},
        {QStringLiteral("Tobserva"), [this] { return shown_.has_value(); }},
        {QStringLiteral("Tpesqclie"), [this] { return editing() && ui::hasPartnerSearch(ui::PartnerKind::Customer); }},
        {QStringLiteral("Command1"), [this] { return shown_.has_value(); }},
        {QStringLiteral("Command2"), [this] {
             // openConsult tests the same parameter before it opens anything, so the two
             // conditions must be kept alike.
             return shown_.has_value() && Session::instance().parametr().logical(QStringLiteral("integrarec"));
         }}};
    const docwindow::CommandRows rows = buildCommands(outer, decl);
    declareState({QStringLiteral("Temissao"), QStringLiteral("Tpedido"), QString()});
    QHBoxLayout *r = rows.items;
    connect(addCommandButton(r, QStringLiteral("Tobserva"), QStringLiteral("Observações do pedido"), QStringLiteral("Observações")),
            &QPushButton::clicked, this, &Pedidos::openPedidobs);
    connect(addCommandButton(r, QStringLiteral("Command1"), QStringLiteral("Condições de pagamento"), QStringLiteral("Condições")),
            &QPushButton::clicked, this, &Pedidos::openCondpag);
    connect(addCommandButton(r, QStringLiteral("Command2"), QStringLiteral("Consulta conta do cliente"), QStringLiteral("Conta")),
            &QPushButton::clicked, this, &Pedidos::openConsult);
    connect(addCommandButton(r, QStringLiteral("Timpressao"), QStringLiteral("Imprime este pedido"), QStringLiteral("Imprime")),
            &QPushButton::clicked, this, &Pedidos::print);

    // Header lists.
    using B = docwindow::bind::For<Pedido>;
    // For boxes whose text is not simply the field's value. The two made this way, Tpedido and
    // Tpcomi, are read back by hand in collectHeader. The cast requires the named control to be a
    // QLineEdit.
    auto shownAs = [](const char *name, std::function<QString(const Pedido &, bool)> text) {
        return B::make(f(name), [text](QWidget *w, const Pedido &p, bool any) { static_cast<QLineEdit *>(w)->setText(text(p, any)); });
    };
    // While the order holds a placeholder the box shows ten asterisks, since the real number is
    // only given at the save.
    bound_ = {shownAs("Tpedido", [this](const Pedido &p, bool) { return holdsPlaceholder(p.nped) ? QString(10, u'*') : p.nped.trimmed(); }),
              B::date(f("Temissao"), &Pedido::emissao),
              B::text(f("Thora"), &Pedido::hora),
              shownAs("Tpcomi", [](const Pedido &p, bool any) { return any ? ui::formatAmount(p.pcomi, 2) : QString(); }),
              B::date(f("Tentrega"), &Pedido::entrega),
              B::text(f("Tresponsavel"), &Pedido::responsa),
              B::code(f("Tcliente"), &Pedido::clie).withLists(),
              B::code(f("Tcomissio"), &Pedido::vend).withLists(),
              B::code(f("Tnatura"), &Pedido::nato).withLists(),
              B::code(f("Ttransporta"), &Pedido::transp).withLists()};
    for (B::Binding &b : bound_) {
        // Customer and agent have their own handlers below, which apply further rules. Their
        // generic pick and clear are removed before connectLists so that a choice is not handled
        // twice.
        if (b.name == u"Tcliente" || b.name == u"Tcomissio")
            b.pick = nullptr, b.clear = nullptr;
        b.refreshUnedited = true;
    }
    // The target is asked for through a lambda because shown_ is replaced whenever another order
    // is shown. Outside editing it gives null, so a list then has no order to write to.
    docwindow::bind::connectLists<Pedido>(
        this, bound_, [this] { return editing() && shown_ ? &shown_->pedido : nullptr; }, [this] { atuacampos(); });
    PagedCombo *cliente = combo(f("Tcliente"));
    PagedCombo *comissio = combo(f("Tcomissio"));
    connect(cliente, &PagedCombo::codePicked, this, [this](const QVariant &c) { customerChosen(code(c)); });
    connect(cliente, &PagedCombo::cleared, this, [this] {
        if (!editing() || !shown_)
            return;
        // What was typed goes into the order before the redraw, which would otherwise put the old
        // values back in the boxes.
        collectHeader();
        shown_->pedido.clie = 0; // the terms copied from it stay
        atuacampos();
    });
    // An agent picked here fills in the percentage only when it is zero, whereas customerChosen
    // takes the agent's percentage whatever was there.
    connect(comissio, &PagedCombo::codePicked, this, [this](const QVariant &c) {
        if (!editing() || !shown_)
            return;
        collectHeader();
        Pedido &p = shown_->pedido;
        p.vend = code(c);
        // A percentage already set stays.
        if (p.pcomi.isZero())
            if (const std::optional<Row> a = firstOf(db(), f("geral.comissio"), Filter().equal(f("vend"), p.vend)))
                p.pcomi = a->decimal(f("perc"));
        showHeader();
    });
    connect(comissio, &PagedCombo::cleared, this, [this] {
        if (!editing() || !shown_)
            return;
        collectHeader();
        shown_->pedido.vend = 0;
        // Back to zero, so that the next agent picked brings its own percentage.
        shown_->pedido.pcomi = Decimal();
        showHeader();
    });
}

// ---- Opening, showing ------------------------------------------------------------------------

void Pedidos::open()
{
    DocumentWindow::open();
    box(QStringLiteral("Tpedido"))->setReadOnly(true);
    showWork(false);
    primeiro();
    troca_figura();
    box(QStringLiteral("Tpedido"))->setFocus();
}

namespace {
// Equal means the same ids in the same positions with the same fields and values; the same rows in
// another order count as different.
bool sameRows(const QList<Row> &a, const QList<Row> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].id() != b[i].id() || a[i].fieldNames().size() != b[i].fieldNames().size())
            return false;
        for (const QString &field : a[i].fieldNames())
            if (a[i].value(field) != b[i].value(field))
                return false;
    }
    return true;
}
} // namespace

// Needs an order on screen, as shown_ is read without a test. When nothing stored has changed the
// window is not redrawn, which leaves the user's place in the grid alone.
void Pedidos::rereadShown()
{
    const std::optional<Row> row = table().byId(shown_->id);
    // Deleted, or closed elsewhere: it leaves the list. An order the search showed from
    // outside the list stays shown while it is there.
    if (!row || (listed() && !list().holds(shown_->id))) {
        primeiro();
        return;
    }
    const QList<Row> lines = store_.lineRows(shown_->pedido.empr, shown_->pedido.nped);
    // The lines are compared as well as the header, because a line can change while the header row
    // stays the same. Without a row_ to compare with, the order is shown afresh.
    if (!row_ || !sameRows({*row}, {*row_}) || !sameRows(lines, lineRows_)) {
        // Read before showRow reloads the grid, and put back only if that position still exists
        // among the new lines.
        const int at = grid1_->currentIndex().row();
        showRow(row);
        if (at >= 0 && at < lineRows_.size())
            grid1_->selectRow(at);
        troca_figura();
    }
}

Filter Pedidos::listFilter() const
{
    return Filter().equal(f("empr"), Session::instance().companyNumero()).equal(f("bloq"), false);
}

QString Pedidos::listNoun() const { return Title; }

// A missing row changes nothing on screen and returns false, which leaves the fallback to the
// caller. row_ is set before showOrder because showOrder clears it again when the order can't be
// loaded.
bool Pedidos::showRow(const std::optional<Row> &row)
{
    if (!row)
        return false;
    row_ = row;
    showOrder(row->id());
    return shown_.has_value();
}

void Pedidos::showOrder(qint64 id)
{
    std::optional<Order> o;
    try {
        o = store_.load(id);
        if (o)
            lineRows_ = store_.lineRows(o->pedido.empr, o->pedido.nped);
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("ATENÇÃO !!!"), e.message(), Messages::Icon::Critical);
    }
    // An order that is no longer stored empties the window. Callers learn of it by testing shown_
    // afterwards, as itemsClosed and lineRemoved do.
    if (!o) {
        showEmpty();
        return;
    }
    shown_ = o;
    // The hold gets the order as read, before typing alters shown_, and later writes are checked
    // against the database through it.
    hold_.hold(o);
    showHeader();
    showLines();
}

// An id of 0 stands for an order that is gone.
void Pedidos::showAsStored(const std::optional<Order> &now) { showStoredOrNext(now ? now->id : 0); }

void Pedidos::showFound(qint64 id)
{
    // Another order brought up during an edit would replace shown_ and lose what was typed.
    if (!browsing())
        return;
    std::optional<Row> r;
    try {
        r = table().byId(id);
    } catch (const data::DataError &) {
    }
    if (!showRow(r))
        primeiro();
    troca_figura();
}

// All the state goes before the redraw, because showHeader and showLines draw from shown_ and
// lineRows_.
void Pedidos::showEmpty()
{
    shown_.reset();
    hold_.release();
    row_.reset();
    lineRows_.clear();
    showHeader();
    showLines();
}

void Pedidos::atuacampos()
{
    // Blocked until the end of the function, so that filling the customer list can't come back as
    // a pick and run customerChosen, which itself ends in a redraw.
    const QSignalBlocker b1(combo(QStringLiteral("Tcliente")));
    docwindow::bind::showFields<Pedido>(*this, bound_, shown_ ? &shown_->pedido : nullptr, true);
}

void Pedidos::showHeader()
{
    // While set, the freight buttons and leaveBox ignore what happens to the boxes, so that
    // drawing the order does not edit it.
    showing_ = true;
    const bool any = shown_.has_value();
    docwindow::bind::showFields<Pedido>(*this, bound_, any ? &shown_->pedido : nullptr, false);
    // Any rfret other than 2, zero included, shows as the issuer; collectHeader then stores it as
    // 1.
    emitente_->setChecked(any && shown_->pedido.rfret != 2);
    destinatario_->setChecked(any && shown_->pedido.rfret == 2);
    atuacampos();
    showTotals();
    showing_ = false;
}

void Pedidos::showTotals()
{
    // Without an order the boxes are emptied and do not show zeros.
    const Pedido p = shown_ ? shown_->pedido : Pedido();
    for (const auto &[name, value] : {std::pair{"Ttotpedi", p.totpedi}, {"Ttotipi", p.totipi},
                                      {"Ttotgeral", p.totgeral}, {"Ttotpeso", p.totpeso}})
        box(f(name))->setText(shown_ ? ui::formatAmount(value, 2) : QString());
}

void Pedidos::showLines() { itemGrid_->showStored(lineRows_, false); }

// Brings what was typed into shown_. Code that redraws the header, opens a dialog or saves calls
// it first, or the text still in the boxes would be lost. Outside editing it does nothing.
void Pedidos::collectHeader()
{
    if (!shown_ || !editing())
        return;
    Pedido &p = shown_->pedido;
    // The number is read only in an inclusion numbered by hand. With a placeholder the box holds
    // asterisks, and reading it would overwrite the placeholder.
    if (incluindo_ && !holdsPlaceholder(p.nped))
        p.nped = orderNumber(box(QStringLiteral("Tpedido"))->text());
    docwindow::bind::collectFields<Pedido>(*this, bound_, p);
    // Text that is no amount, or too large for the field once rounded to two decimals, leaves the
    // percentage as it was.
    if (const std::optional<Decimal> v = ui::parseAmount(box(QStringLiteral("Tpcomi"))->text()))
        if (v->rounded(2).fitsField(6, 2))
            p.pcomi = v->rounded(2);
    p.rfret = destinatario_->isChecked() ? 2 : 1;
}

void Pedidos::setHeaderEditable(bool editable)
{
    // The lambda picks out the box that must stay closed even in editing: the number can be typed
    // only in an inclusion that has no placeholder.
    setBoxesEditable(editable, [this](const QString &name) {
        return name == u"Tpedido" && !(incluindo_ && !holdsPlaceholder(shown_ ? shown_->pedido.nped : QString()));
    });
}

void Pedidos::loadWork(const QList<OrderLine> &lines)
{
    QList<Row> rows;
    for (const OrderLine &l : lines)
        rows.append(OrderStore::toRow(l, QString(), QString()));
    itemGrid_->load(rows_, rows);
}

// Entry i of the result is row i of the work list, and recomputeWork relies on that when it writes
// the computed values back.
QList<OrderLine> Pedidos::collectWork() const
{
    QList<OrderLine> out;
    for (int i = 0; i < work_->size(); ++i)
        out.append(OrderStore::lineFrom(work_->row(i)));
    return out;
}

// ---- States ---------------------------------------------------------------------------------

// ---- Include, edit, save, undo, delete ------------------------------------------------------

QWidget *Pedidos::include()
{
    Order o;
    o.pedido = newPedido(Session::instance().companyNumero(), QDateTime::currentDateTime());
    // Numbered at the save; until then a number of its own that no other inclusion holds.
    placeholder_.clear();
    // Only with automatic numbering. If no placeholder can be obtained, the inclusion goes on as
    // one numbered by hand.
    if (Session::instance().parametr().logical(QStringLiteral("autopedi"))) {
        try {
            placeholder_ = o.pedido.nped = newPlaceholder(db(), o.pedido.empr);
        } catch (const data::DataError &) {
        }
    }
    shown_ = o;
    lineRows_.clear();
    loadWork({});
    showHeader();
    showLines();
    showWork(true);
    return box(QStringLiteral("Tpedido"));
}

// Runs every check and reports each failure in turn, so the user learns of all of them at one
// save. The totals must be current by then, since a zero total is refused; saveDocument recomputes
// them first.
bool Pedidos::presalva()
{
    collectHeader();
    tudo_ok_ = false;
    if (!shown_)
        return false;
    const Pedido &p = shown_->pedido;
    QList<std::pair<QString, QString>> failing;
    if (p.nped.trimmed().isEmpty())
        failing.append({Attention3, QStringLiteral("Número do pedido não informado.")});
    else if (!holdsPlaceholder(p.nped)) {
        // A lookup that fails counts as not held, which leaves the save itself to succeed or be
        // refused. A placeholder is not looked up at all.
        bool held = false;
        try {
            held = store_.exists(p.empr, p.nped);
        } catch (const data::DataError &) {
        }
        if (held)
            failing.append({Attention3, QStringLiteral("Pedido já cadastrado.")});
    }
    if (p.totgeral.isZero())
        failing.append({Attention, QStringLiteral("Não foi informado nenhum valor para o pedido.")});
    if (p.clie == 0)
        failing.append({Attention, QStringLiteral("Não foi informado o cliente deste pedido.")});
    for (const auto &[title, text] : failing)
        messages().message(this, title, text, Messages::Icon::Critical);
    tudo_ok_ = failing.isEmpty();
    return tudo_ok_;
}

// Common end of the writes to a stored order and of the save of a new one. It hands settled() the
// way to bring up what the database now holds.
docwindow::Acted Pedidos::settle(const docwindow::Outcome<Order> &o)
{
    return docwindow::settled(o, [this](const std::optional<Order> &now) { showAsStored(now); });
}

// On false the window has already been redrawn from what is stored, and the caller has only to
// stop.
bool Pedidos::startStored()
{
    std::optional<Order> now;
    if (hold_.start(this, db(), &now))
        return true;
    showAsStored(now);
    return false;
}

void Pedidos::refusal(const WriteResult &result)
{
    const QString number = shown_ ? shown_->pedido.nped.trimmed() : QString();
    messages().message(this, QStringLiteral("ATENÇÃO !!!"),
                       refusalText(result, Title, QStringLiteral("O pedido %1 não pode ser excluído.").arg(number)),
                       Messages::Icon::Critical);
}

// An inclusion stores header and lines together. An edit stores the header alone, with
// Lines::Keep, because the lines of a stored order are saved by saveItems.
docwindow::Acted Pedidos::saveDocument()
{
    collectHeader();
    if (incluindo_) {
        // Before presalva, which tests the total computed here. As this is a save, a missing
        // weight also stops it.
        if (!recomputeWork(true))
            return docwindow::Acted::notTried();
        if (!presalva()) {
            box(QStringLiteral("Tpedido"))->setFocus();
            return docwindow::Acted::notTried();
        }
        shown_->lines = collectWork();
    } else {
        tudo_ok_ = true;
    }
    // The save works on a copy, so a refusal leaves shown_ as typed. On success the copy replaces
    // it, and savedShown then reads the order again by the id it carries.
    Order saving = *shown_;
    docwindow::Outcome<Order> o;
    if (incluindo_) {
        try {
            // The last argument tells the store that the number is a placeholder and the real one
            // has still to be given.
            o.refused = store_.save(saving, OrderStore::Lines::Replace, holdsPlaceholder(saving.pedido.nped));
        } catch (const data::DataError &e) {
            o.refused = WriteResult::refused(WriteResult::Kind::Other, e.message());
        }
    } else {
        o = docwindow::actOn(hold_, this, db(), [&](const Order &) { return store_.save(saving, OrderStore::Lines::Keep); });
    }
    if (o.done())
        shown_ = saving;
    return settle(o);
}

void Pedidos::savedShown()
{
    // If the row can't be read, row_ is left empty, and rereadShown takes that as a change and
    // shows the order again.
    try {
        row_ = table().byId(shown_->id);
    } catch (const data::DataError &) {
        row_.reset();
    }
    showOrder(shown_->id);
    troca_figura();
}

void Pedidos::handOff()
{
    if (!shown_)
        return;
    const Pedido &p = shown_->pedido;
    data::StockDocument doc;
    doc.empr = p.empr;
    doc.emissao = p.emissao;
    doc.ndoc = p.nped;
    doc.clie = p.clie;
    doc.vend = p.vend;
    doc.pcomi = p.pcomi;
    for (const OrderLine &l : std::as_const(shown_->lines))
        doc.lines.append({l.item, l.qtde, l.punit});
    // Only the name for the other side to show. If it can't be found it stays empty and the
    // hand-off goes ahead.
    QString partner;
    try {
        if (const std::optional<Row> c = firstOf(db(), f("geral.clientes"), Filter().equal(f("clie"), p.clie)))
            partner = nameOf(*c);
    } catch (const data::DataError &) {
    }
    documents::handoff().afterOrderIncluded(this, doc, partner);
}

void Pedidos::inclusionUndone()
{
    // cancela_parcelas: the planned installments filed under the inclusion's number go.
    const Pedido p = shown_->pedido;
    collectHeader();
    // Never those of a stored order whose number was typed again.
    const QString nped = shown_->pedido.nped;
    // Starts as true, so that when the lookup fails the installments are kept, as they might
    // belong to a stored order.
    bool stored = true;
    try {
        stored = store_.exists(p.empr, nped);
    } catch (const data::DataError &) {
    }
    if (!stored)
        if (const WriteResult w = store_.removeInstallments(p.empr, nped); !w)
            refusal(w);
}

bool Pedidos::confirmRemove()
{
    // As stored now: an invoice may have closed it since it was shown.
    if (!startStored())
        return false;
    showOrder(shown_->id);
    // The comparison in orderKind reports an order closed since it was shown, but one already
    // closed when shown passes it, so the flag is tested here as well.
    if (shown_->pedido.bloq) {
        messages().message(this, Attention, QStringLiteral("Este pedido está bloqueado."), Messages::Icon::Critical);
        return false;
    }
    // No is the default answer, so a stray Enter does not delete the order.
    return messages().question(this, Attention3,
                               QStringLiteral("Confirma exclusão - ") + Title + QStringLiteral(": ")
                                   + shown_->pedido.nped.trimmed() + QStringLiteral(" e todos os seus itens"),
                               Messages::Buttons::YesNo, Messages::Answer::No)
           == Messages::Answer::Yes;
}

docwindow::Acted Pedidos::removeDocument()
{
    return settle(docwindow::actOn(hold_, this, db(), [&](const Order &stored) { return store_.remove(stored.id); }));
}

// ---- Lines ----------------------------------------------------------------------------------

void Pedidos::loadItems() { loadWork(shown_->lines); }

void Pedidos::itemsOpened()
{
    grid2_->setFocus();
    grid2_->setCurrentIndex(work_->index(0, 0));
}

docwindow::Acted Pedidos::saveItems()
{
    // presalva_item checks nothing; the lines and the totals are stored together.
    if (!recomputeWork(true))
        return docwindow::Acted::notTried();
    // Copied after recomputeWork, which has just put the new totals into shown_, so header totals
    // and lines agree in the single save.
    Order saving = *shown_;
    saving.lines = collectWork();
    // The billed quantities are the stored lines', never the work list's.
    return settle(docwindow::actOn(hold_, this, db(), [&](const Order &stored) {
        // A line takes the stored qtda only if the stored line at the same position has the same
        // item. With A, B stored and A, C, D in the work list, A takes the stored quantity while C
        // and D keep the one in their work rows.
        for (int i = 0; i < saving.lines.size(); ++i)
            saving.lines[i].qtda = i < stored.lines.size() && stored.lines[i].item == saving.lines[i].item
                                       ? stored.lines[i].qtda
                                       : saving.lines[i].qtda;
        return store_.save(saving, OrderStore::Lines::Replace);
    }));
}

// Saved, or undone: the order as stored.
void Pedidos::itemsClosed(bool)
{
    showOrder(shown_->id);
    // showOrder leaves nothing shown if the order has gone in the meantime.
    if (!shown_)
        primeiro();
}

// With no current row the index is -1, and the first line is taken.
int Pedidos::pickedLine() { return std::max(grid1_->currentIndex().row(), 0); }

bool Pedidos::confirmLineRemove(int at)
{
    // Only while it is as shown: an invoice may have billed or closed it since.
    if (std::optional<Order> now; !hold_.check(this, db(), &now)) {
        showAsStored(now);
        return false;
    }
    // The line is selected so that the user can see which one the question is about.
    grid1_->setFocus();
    grid1_->selectRow(at);
    const Row line = lineRows_.at(at);
    QString nome;
    // The name only makes the question clearer; if it can't be read, the question is asked with
    // the code alone.
    try {
        if (const std::optional<Row> m = firstOf(db(), f("geral.material"), Filter().equal(f("item"), line.text(f("item")))))
            nome = nameOf(*m);
    } catch (const data::DataError &) {
    }
    return messages().question(
               this, Attention3,
               QStringLiteral("Confirma exclusão - Material: ") + line.text(f("item")).trimmed() + QStringLiteral(" - ") + nome,
               Messages::Buttons::YesNo, Messages::Answer::No)
           == Messages::Answer::Yes;
}

docwindow::Acted Pedidos::removeLine(int at)
{
    const Row line = lineRows_.at(at);
    QList<OrderLine> rest;
    for (int i = 0; i < lineRows_.size(); ++i)
        if (i != at)
            rest.append(OrderStore::lineFrom(lineRows_.at(i)));
    const OrderTotals totals = totalsOf(rest);
    return settle(docwindow::actOn(hold_, this, db(), [&](const Order &stored) {
        // The line is removed by its row id, not its position, and the new totals go in the same
        // call so that the header follows the lines.
        return store_.removeLine(stored.id, line.id(), totals);
    }));
}

void Pedidos::lineRemoved(int at, bool)
{
    showOrder(shown_->id);
    if (!shown_) {
        primeiro();
        return;
    }
    // The selection stays at the same position, now held by the line that moved up. After removing
    // the last of four lines, at is 3 and the new last one, 2, is selected.
    if (!lineRows_.isEmpty())
        grid1_->selectRow(std::min(at, int(lineRows_.size()) - 1));
}

// The list is taken by reference because computing the totals also fills in each line's own ptotal
// and valodesc. The header goes into the lookups, which is why a change of operation calls for a
// new computation.
OrderTotals Pedidos::totalsOf(QList<OrderLine> &lines) const
{
    const Pedido p = shown_ ? shown_->pedido : Pedido();
    return computeTotals(lines, TotalsLookups::load(db(), p, lines));
}

// Puts the totals into the order only if the computation succeeds; otherwise it says why and the
// earlier totals stay.
bool Pedidos::takeTotals(QList<OrderLine> &lines, bool saving)
{
    OrderTotals t;
    try {
        t = totalsOf(lines);
    } catch (const data::DataError &e) {
        messages().message(this, Attention3, e.message(), Messages::Icon::Critical);
        return false;
    }
    // A refusal from the computation stops in any case. A missing weight stops only a save, so
    // that lines can be typed in any order before that. missingWeight holds line positions, and
    // the first one is reported.
    const QString why = !t.refusal.isEmpty() ? t.refusal
                        : saving && !t.missingWeight.isEmpty()
                            ? documents::missingWeightText(t.missingWeight.first(), lines.at(t.missingWeight.first()).item)
                            : QString();
    if (!why.isEmpty()) {
        messages().message(this, Attention3, why, Messages::Icon::Critical);
        return false;
    }
    Pedido &p = shown_->pedido;
    p.totpedi = t.totpedi;
    p.totipi = t.totipi;
    p.totgeral = t.totgeral;
    p.totpeso = t.totpeso;
    showTotals();
    return true;
}

bool Pedidos::recomputeWork(bool saving)
{
    if (!shown_)
        return false;
    QList<OrderLine> lines = collectWork();
    if (!takeTotals(lines, saving))
        return false;
    // Only cells whose value differs are written, so a computation that changes nothing leaves the
    // work list untouched.
    for (int i = 0; i < lines.size() && i < work_->size(); ++i) {
        const Row r = work_->row(i);
        if (r.decimal(f("ptotal")) != lines[i].ptotal)
            work_->setValue(i, f("ptotal"), QVariant::fromValue(lines[i].ptotal));
        if (r.decimal(f("valodesc")) != lines[i].valodesc)
            work_->setValue(i, f("valodesc"), QVariant::fromValue(lines[i].valodesc));
    }
    return true;
}

void Pedidos::recomputeStored()
{
    if (!shown_)
        return;
    // The lines are a copy whose recomputed values are dropped. Only the order's totals change, in
    // keeping with a header save, which leaves the stored lines alone.
    QList<OrderLine> lines = shown_->lines;
    takeTotals(lines, false);
}

void Pedidos::atualiza_parcelas()
{
    // Without installments there is nothing to revalue, and the test also keeps the division below
    // from dividing by zero.
    if (!shown_ || shown_->pedido.nparc == 0)
        return;
    const Pedido &p = shown_->pedido;
    // Each installment gets an equal share to two decimals: a total of 1000.00 in 3 installments
    // gives 333.33.
    if (const WriteResult w = store_.revalueInstallments(p.empr, p.nped, p.totgeral.divided(Decimal(p.nparc), 2)); !w)
        refusal(w);
}

bool Pedidos::itemCheck(int row, const QString &field, QVariant &value)
{
    // Cells take values only during an inclusion or an edit of the lines; checkCell is not reached
    // otherwise.
    return shown_ && (incluindo_ || alteramat_) && itemGrid_->checkCell(row, field, value, incluindo_);
}

void Pedidos::itemEdited(int row, const QString &field, const QVariant &before)
{
    // The name has no part in the totals, so a change to it needs no computation.
    if (!shown_ || field == u"nomeitem")
        return;
    // The material's data goes in before the totals are computed, so that they take it into
    // account.
    if (field == u"item" && itemGrid_->itemChanged(row, before))
        itemGrid_->fillMaterial(row);
    recomputeWork();
}

// ---- Header rules ---------------------------------------------------------------------------

void Pedidos::partnerChosen(const ui::PartnerChoice &choice)
{
    // The search window may answer after the edit has ended, so the state is tested again here.
    // From there on the choice follows the same path as a pick from the list.
    if (choice.kind != ui::PartnerKind::Customer || !editing() || !shown_)
        return;
    customerChosen(choice.code);
    combo(QStringLiteral("Tcliente"))->setFocus();
}

void Pedidos::customerChosen(int clie)
{
    if (!editing() || !shown_)
        return;
    collectHeader();
    Pedido &p = shown_->pedido;
    // salvaclie_ is the customer the box had when it was entered, or the last one chosen. With 12
    // there, picking 12 again keeps terms the user has altered, while picking 15 copies those of
    // 15. From 0 a pick always copies.
    const bool changed = clie != salvaclie_ || salvaclie_ == 0;
    p.clie = clie;
    if (changed) {
        try {
            if (const std::optional<Row> c = firstOf(db(), f("geral.clientes"), Filter().equal(f("clie"), clie))) {
                const int vend = int(c->decimal(f("vend")).toInteger());
                // A customer with no agent of its own leaves the order's agent and percentage as
                // they are.
                if (vend != 0) {
                    p.vend = vend;
                    if (const std::optional<Row> a = firstOf(db(), f("geral.comissio"), Filter().equal(f("vend"), vend)))
                        p.pcomi = a->decimal(f("perc"));
                }
                // The terms, operation and carrier are copied even when they are zero, replacing
                // what the order had.
                p.nparc = int(c->decimal(f("nparc")).toInteger());
                p.avista = c->logical(f("avista"));
                p.modopag = int(c->decimal(f("modopag")).toInteger());
                p.ndias = int(c->decimal(f("ndias")).toInteger());
                p.nato = int(c->decimal(f("nato")).toInteger());
                p.transp = int(c->decimal(f("transp")).toInteger());
            }
            // A new order's lines start from the customer's usual materials; a stored order's
            // lines are never replaced by a header edit.
            if (incluindo_) {
                // Lines already typed in this inclusion are cleared, so that the previous
                // customer's materials do not stay behind.
                work_->blank();
                int at = 0;
                if (db().dictionary().contains(f("fatura.prodclie")))
                    for (const Row &u : db().table(f("fatura.prodclie")).rows(Filter().equal(f("clie"), clie))) {
                        // The work list has a fixed number of rows at this point; usual materials
                        // beyond it are left out.
                        if (at >= work_->size())
                            break;
                        const QString item = u.text(f("item"));
                        work_->setValue(at, f("item"), item);
                        if (const std::optional<Row> m = firstOf(db(), f("geral.material"), Filter().equal(f("item"), item)))
                            work_->setValue(at, f("nomeitem"), m->text(f("nome")));
                        ++at;
                    }
                recomputeWork();
            }
        } catch (const data::DataError &e) {
            messages().message(this, Attention3, e.message(), Messages::Icon::Critical);
        }
    }
    // Updated even if the lookup failed, so picking the same customer again does not copy its
    // terms.
    salvaclie_ = clie;
    showHeader();
    grid2_->setCurrentIndex(work_->index(0, 0));
}

void Pedidos::leaveBox(QWidget *w)
{
    if (!editing() || !shown_ || showing_)
        return;
    const QString name = w->objectName();
    // The operation affects the totals, so they are computed again: from the work list in an
    // inclusion, from the stored lines otherwise.
    if (name == u"Tnatura") {
        collectHeader();
        if (incluindo_)
            recomputeWork();
        else
            recomputeStored();
        // After the totals, since the installments are shares of totgeral.
        atualiza_parcelas();
        return;
    }
    if (auto *b = qobject_cast<QLineEdit *>(w)) {
        if (name == u"Tpcomi") {
            // collectHeader silently skips a bad percentage, so it is refused here with a message
            // and the box goes back to the order's present value.
            const QString why = ui::amountRefusal(b->text(), 6, 2, QStringLiteral("% comissão"), ui::AmountRule{});
            if (!why.isEmpty()) {
                messages().message(this, Attention3, why, Messages::Icon::Critical);
                b->setText(ui::formatAmount(shown_->pedido.pcomi, 2));
                return;
            }
        }
        collectHeader();
    }
}

bool Pedidos::focusStarts(QWidget *w, Qt::FocusReason) const
{
    return w->objectName() == u"Tcomissio" || w->objectName() == u"Ttransporta";
}

bool Pedidos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid2_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown) {
        // PgDn in these columns goes on to the button that saves the lines.
        static const QList<int> toSave = {0, 2, 3, 4, 5, 6};
        // The positions are those of lineColumns: item, unid, qtde, peso, percdesc and punit. In
        // other columns, or when the button is disabled, the key keeps its usual effect.
        if (toSave.contains(grid2_->currentIndex().column())) {
            QPushButton *b = button(alteramat_ ? QStringLiteral("Altera_Item") : QStringLiteral("IncluirSalvar"));
            if (b->isEnabled()) {
                b->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    }
    return DocumentWindow::eventFilter(watched, event);
}

void Pedidos::boxEntered(QWidget *w)
{
    // Sets the customer that customerChosen compares a new pick with.
    if (w->objectName() == u"Tcliente" && shown_)
        salvaclie_ = shown_->pedido.clie;
}

// ---- Dialogs --------------------------------------------------------------------------------

void Pedidos::setTerms(int nparc, int ndias, int modopag, bool avista)
{
    // The terms dialog can also be opened while browsing, and then it must not alter the order. In
    // an edit the terms are only kept here, to be stored with the header.
    if (!shown_ || !editing())
        return;
    Pedido &p = shown_->pedido;
    p.nparc = nparc;
    p.ndias = ndias;
    p.modopag = modopag;
    p.avista = avista;
}

bool Pedidos::installmentsWritable() const
{
    if (!shown_)
        return false;
    if (!incluindo_)
        return listed(); // not another company's or a closed order's, shown by the search
    // A number typed in an inclusion may be that of a stored order, and installments written under
    // it would mix with that order's own. When this can't be checked, the answer is no.
    try {
        return !store_.exists(shown_->pedido.empr, shown_->pedido.nped);
    } catch (const data::DataError &) {
        return false;
    }
}

void Pedidos::setObserva(const QString &text)
{
    if (shown_ && editing())
        shown_->pedido.observa = text;
}

void Pedidos::setHostEnabled(bool enabled)
{
    if (holdPage(enabled)) {
        showHeader();
        troca_figura();
    }
}

QWidget *Pedidos::openCondpag()
{
    if (!shown_)
        return nullptr;
    // The dialog works on this window's order, so what is still in the boxes has to be in it
    // first.
    collectHeader();
    auto *d = new Condpag(*this);
    d->show();
    return d;
}

QWidget *Pedidos::openPedidobs()
{
    if (!shown_)
        return nullptr;
    collectHeader();
    auto *d = new Pedidobs(*this);
    d->show();
    return d;
}

QWidget *Pedidos::openConsult()
{
    if (!shown_ || !Session::instance().parametr().logical(QStringLiteral("integrarec")))
        return nullptr;
    return documents::handoff().openAccountConsult(*this, this);
}

QWidget *Pedidos::busca()
{
    // One search at a time: search_ is set while one is open, and the destructor uses it to delete
    // a search that outlives the window's use.
    if (!browsing() || search_ || hostDisabled_ > 0)
        return nullptr;
    search_ = ui::openOrderSearch(*this, nullptr);
    return search_;
}

void Pedidos::orderSearchClosed()
{
    // The order the search left current, as stored now, its number in the number box.
    if (!browsing())
        return;
    // The order is read again by its id, which also falls back to the first one if it was deleted
    // during the search.
    if (shown_)
        showFound(shown_->id);
    else
        primeiro();
}

void Pedidos::print()
{
    // An inclusion not yet saved has id 0, and there is nothing stored to print.
    if (!shown_ || shown_->id == 0)
        return;
    // The order as stored prints; one deleted elsewhere is said so, not printed empty.
    std::optional<Row> stored;
    try {
        stored = table().byId(shown_->id);
    } catch (const data::DataError &e) {
        messages().message(this, Attention3, e.message(), Messages::Icon::Critical);
        return;
    }
    if (!stored) {
        messages().message(this, Attention3, QStringLiteral("O pedido não foi encontrado; outra estação pode tê-lo excluído."),
                           Messages::Icon::Critical);
        return;
    }
    // The company and number come from the row just read, not from shown_, which may hold changes
    // that are not saved.
    reports::printOrder(db(), stored->text(f("empr")), stored->text(f("nped")), this);
}

void registerOrderWindows(shell::WindowRegistry &registry)
{
    registry.add(QStringLiteral("pedidos"), [](QWidget *parent) -> ui::WorkWindow * { return new Pedidos(parent); });
}

} // namespace fat::orders
