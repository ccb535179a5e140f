/*
 * Shows one order at a time in read-only boxes and a grid of lines. Navigation, the search
 * callbacks and the refresh timer all end in setCurrent(), which stores the table row and the view
 * read from it, and display() then redraws the window from that view alone. The row is the
 * starting point for previous and next, the view is what is shown and printed, and both are set or
 * both are empty. While a search is open it disables this window, which also holds back the
 * timer's refresh.
 */
#include "orderviews/pedaten.h"

#include "data/database.h"
#include "data/refreshtimer.h"
#include "orderviews/orderprint.h"
#include "printing/masks.h"
#include "ui/format.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fat::orderviews {

using ui::Session;

namespace {

const QString Title = QStringLiteral("Pedido");
const QString PositionLost = QStringLiteral(
    "O registro posicionado anteriormente foi deletado por outro usuário. Você está sendo posicionado no "
    "começo da tabela");

// An invalid date gives an empty text, so its box stays blank.
QString dateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Formats by the mask and trims the blanks at both ends. With blankWhenZero a zero is meant to
// leave the cell empty, which the grid uses for columns where a zero would only be noise.
QString number(const Decimal &v, const char16_t *mask, bool blankWhenZero = false)
{
    printing::MaskOptions o;
    o.blankWhenZero = blankWhenZero;
    return printing::formatNumber(v, mask, o).trimmed();
}

} // namespace

Pedaten::Pedaten(data::Database &db, QWidget *parent) : ui::WorkWindow(QStringLiteral("pedaten"), parent), db_(db)
{
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    setReleasesMainButton(true);
    ui::useBrazilianMarks(this);
    resize(800, 560);

    auto *header = new QGridLayout;
    int row = 0, col = 0;
    // Fills a header of six columns from left to right; a label takes one column and its box
    // `span`. A pair that would pass column 6 starts a new row: after "Comissionado" (span 3) col
    // is 4, and "% comissão" needs 4 + 1 + 1 = 6, so it still fits; the next pair wraps.
    const auto place = [&](QWidget *label, QWidget *w, int span = 1) {
        if (col + 1 + span > 6) {
            col = 0;
            ++row;
        }
        header->addWidget(label, row, col);
        header->addWidget(w, row, col + 1, 1, span);
        col += 1 + span;
    };
    const std::pair<const char *, const char *> first[] = {{"Tpedido", "Pedido nº"}, {"Temissao", "Emissão"},
                                                           {"Thora", "Hora"}};
    for (const auto &[name, label] : first)
        place(new QLabel(QString::fromUtf8(label), this), addBox(name, label));
    // A full row is forced here, so the next pair starts a new one whatever came before.
    col = 6;
    place(new QLabel(QStringLiteral("Cliente"), this), addBox("Tcliente", "Cliente"), 5);
    place(new QLabel(QStringLiteral("Comissionado"), this), addBox("Tcomissio", "Comissionado"), 3);
    place(new QLabel(QStringLiteral("% comissão"), this), addBox("Tpcomi", "% comissão"));
    place(new QLabel(QStringLiteral("Transportadora"), this), addBox("Ttransporta", "Transportadora"), 5);
    place(new QLabel(QStringLiteral("Natureza da operação"), this), addBox("Tnatura", "Natureza da operação"), 5);
    auto *freightBox = new QGroupBox(this);
    freightBox->setObjectName(QStringLiteral("Emitente"));
    auto *fl = new QHBoxLayout(freightBox);
    freight_ = new QButtonGroup(this);
    // The button ids start at 1 because display() looks the option up directly by the order's
    // rfret value.
    int id = 1;
    for (const char *text : {"Emitente", "Destinatário"}) {
        auto *b = new QRadioButton(QString::fromUtf8(text), freightBox);
        freight_->addButton(b, id++);
        fl->addWidget(b);
    }
    freight_->setExclusive(false); // no option shown for an order without one
    freightBox->setEnabled(false);
    col = 6;
    place(new QLabel(QStringLiteral("Frete por conta"), this), freightBox, 1);
    place(new QLabel(QStringLiteral("Prazo de entrega"), this), addBox("Tentrega", "Prazo de entrega"));
    place(new QLabel(QStringLiteral("Responsável"), this), addBox("Tresponsavel", "Responsável"));

    grid_ = new QTableWidget(0, 10, this);
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Material"), QStringLiteral("Nome"), QStringLiteral("UN"),
                                      QStringLiteral("Qtde"), QStringLiteral("Peso"), QStringLiteral("%"),
                                      QStringLiteral("Pr. unitário"), QStringLiteral("% IPI"), QStringLiteral("Total"),
                                      QStringLiteral("Atendida")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The name takes what the other columns leave, so the ten fit the window's width.
    const int widths[] = {100, 0, 32, 80, 65, 45, 80, 45, 80, 65};
    // A width of 0 marks the name column, which is skipped here and stretched below.
    for (int c = 0; c < 10; ++c)
        if (widths[c] > 0)
            grid_->setColumnWidth(c, widths[c]);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto *totals = new QGridLayout;
    const std::pair<const char *, const char *> sums[] = {{"Ttotpedi", "Valor total do produto"},
                                                          {"Ttotipi", "Valor total IPI"},
                                                          {"Ttotgeral", "Valor total do pedido"},
                                                          {"Ttotpeso", "Peso total"}};
    // Two label and box pairs per row: k = 3 (the weight) gives row 1, with the label in column 2
    // and the box in column 3.
    int k = 0;
    for (const auto &[name, label] : sums) {
        QLineEdit *b = addBox(name, label);
        b->setAlignment(Qt::AlignRight);
        totals->addWidget(new QLabel(QString::fromUtf8(label), this), k / 2, (k % 2) * 2);
        totals->addWidget(b, k / 2, (k % 2) * 2 + 1);
        ++k;
    }

    auto *buttons = new QHBoxLayout;
    // Each button is kept under its object name, which is how button() finds it.
    const auto addButton = [&](const char *name, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        if (!tip.isEmpty())
            b->setToolTip(tip);
        buttons_.insert(b->objectName(), b);
        buttons->addWidget(b);
        return b;
    };
    const char *moves[] = {"Anterior", "Posterior", "Primeiro", "Ultimo"};
    const char *texts[] = {"<", ">", "|<", ">|"};
    const char *tips[] = {"Anterior", "Próximo", "Primeiro", "Último"};
    // The index runs from 0 and move() counts from 1, so "Anterior" sends 1 and "Ultimo" sends 4;
    // the arrays must keep that order.
    for (int m = 0; m < 4; ++m)
        connect(addButton(moves[m], QString::fromLatin1(texts[m]), QString::fromUtf8(tips[m])), &QPushButton::clicked, this,
                [this, m] { move(m + 1); });
    buttons->addStretch();
    connect(addButton("Busca_Func", QStringLiteral("Pesquisa"), QStringLiteral("Pesquisa")), &QPushButton::clicked, this,
            &Pedaten::busca);
    connect(addButton("Timpressao", QStringLiteral("Imprime"), QStringLiteral("Imprime este pedido")),
            &QPushButton::clicked, this, &Pedaten::imprime);
    connect(addButton("Final", QStringLiteral("Fecha"), QStringLiteral("Fecha esta janela")), &QPushButton::clicked, this,
            &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(grid_, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);

    // The refresh waits while the window is hidden, disabled by an open search, or covered by a
    // modal dialog, so the order does not change under the user's hands.
    connect(&data::RefreshTimer::instance(), &data::RefreshTimer::refresh, this, [this] {
        if (isVisible() && isEnabled() && !QApplication::activeModalWidget())
            refreshOrder();
    });
    // It starts on the company's first fulfilled order.
    move(3);
}

// search_ is a guarded pointer: it is null once the search has destroyed itself, and deleting null
// does nothing. The delete belongs in the destructor's body, because an unconfirmed search enables
// its caller again from its own destructor and needs this object still whole.
Pedaten::~Pedaten()
{
    // A search still open would call back into this window as it goes.
    delete search_.data();
}

// Makes a read-only box and files it under its control name. display() sets the boxes by that name
// without testing for null, so a name used there must have been added here. Focus comes only by
// click, which keeps the boxes out of the tab order while their text can still be selected.
QLineEdit *Pedaten::addBox(const char *name, const char *label)
{
    auto *b = new QLineEdit(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(QString::fromUtf8(label));
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::ClickFocus);
    boxes_.insert(b->objectName(), b);
    return b;
}

// Null for a value that has no button, that is, other than 1 or 2.
QRadioButton *Pedaten::freightOption(int rfret) const { return qobject_cast<QRadioButton *>(freight_->button(rfret)); }

// Finds the neighbouring order from the row shown. At either end a notice appears and the order
// stays; with no order shown, previous looks for the last and next for the first, and if that also
// fails the window is cleared after the notice. An unknown button number changes nothing.
void Pedaten::move(int button)
{
    const QString empr = Session::instance().companyNumero();
    // This points into row_, so it may be used only until setCurrent() replaces the row at the
    // end.
    const data::Row *from = row_ ? &*row_ : nullptr;
    std::optional<data::Row> to;
    switch (button) {
    case 1:
        to = closedOrder(db_, empr, from ? OrderMove::Previous : OrderMove::Last, from);
        if (!to) {
            ui::messages().notice(this, QStringLiteral("Início - ") + Title, 2);
            if (from)
                return;
        }
        break;
    case 2:
        to = closedOrder(db_, empr, from ? OrderMove::Next : OrderMove::First, from);
        if (!to) {
            ui::messages().notice(this, QStringLiteral("Fim - ") + Title, 2);
            if (from)
                return;
        }
        break;
    // First and last need no starting row and give no notice; an empty list simply clears the
    // window.
    case 3: to = closedOrder(db_, empr, OrderMove::First); break;
    case 4: to = closedOrder(db_, empr, OrderMove::Last); break;
    default: return;
    }
    setCurrent(to);
}

// Keeps row_ and view_ in step: if the order's view can't be read, the row is dropped too, so no
// later move or refresh starts from an order that isn't shown.
void Pedaten::setCurrent(const std::optional<data::Row> &row)
{
    row_ = row;
    view_ = row ? readOrderView(db_, row->id()) : std::nullopt;
    if (!view_)
        row_.reset();
    display();
}

// Reads by id and not through the list of fulfilled orders, so an order picked in the search is
// shown even if previous and next would not reach it.
void Pedaten::showOrder(qint64 id) { setCurrent(orderRow(db_, id)); }

// Clears everything before filling, so nothing of the previous order remains when the new one has
// fewer values or there is none.
void Pedaten::display()
{
    for (QLineEdit *b : std::as_const(boxes_))
        b->clear();
    // Unchecking works only because the group is not exclusive; an exclusive group refuses to
    // uncheck its checked button.
    for (QAbstractButton *b : freight_->buttons())
        b->setChecked(false);
    grid_->setRowCount(0);
    if (view_) {
        const OrderView &v = *view_;
        const auto set = [this](const char *name, const QString &text) {
            QLineEdit *b = boxes_.value(QString::fromLatin1(name));
            b->setText(text);
            // A long text shows its beginning, not its end.
            b->setCursorPosition(0);
        };
        set("Tpedido", v.nped);
        set("Temissao", dateText(v.emissao));
        set("Thora", v.hora);
        set("Tcliente", v.cliente);
        set("Tcomissio", v.comissionado);
        set("Tpcomi", number(v.pcomi, u"999.99"));
        set("Ttransporta", v.transportadora);
        set("Tnatura", v.natureza);
        set("Tentrega", dateText(v.entrega));
        set("Tresponsavel", v.responsa);
        set("Ttotpedi", number(v.totpedi, u"9,999,999,999.99"));
        set("Ttotipi", number(v.totipi, u"9,999,999,999.99"));
        set("Ttotgeral", number(v.totgeral, u"9,999,999,999.99"));
        set("Ttotpeso", number(v.totpeso, u"9,999,999,999.99"));
        // With an rfret that has no button both options stay unchecked.
        if (QAbstractButton *b = freight_->button(v.rfret))
            b->setChecked(true);
        grid_->setRowCount(int(v.lines.size()));
        for (int r = 0; r < v.lines.size(); ++r) {
            const OrderLine &l = v.lines.at(r);
            // The cells follow the order of the grid's ten headings. Quantity, weight and unit
            // price show a zero; the percentages, the line total and the fulfilled quantity leave
            // it blank.
            const QString cells[] = {l.item,
                                     l.nomeitem,
                                     l.unid.toUpper(),
                                     number(l.qtde, u"9,999,999,999.999"),
                                     number(l.peso, u"99,999.999"),
                                     number(l.percdesc, u"999.99", true),
                                     number(l.punit, u"9,999,999,999.99"),
                                     number(l.ipi, u"999.99", true),
                                     number(l.ptotal, u"9,999,999,999.99", true),
                                     number(l.qtda, u"999.99", true)};
            for (int c = 0; c < 10; ++c) {
                auto *item = new QTableWidgetItem(cells[c]);
                // The columns from "Qtde" on hold numbers and align right.
                if (c >= 3)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grid_->setItem(r, c, item);
            }
        }
        if (!v.lines.isEmpty())
            grid_->setCurrentCell(0, 0);
    }
    update();
}

// Only one search at a time: search_ goes back to null when that window is destroyed, and then a
// new one may open.
void Pedaten::busca()
{
    if (search_)
        return;
    search_ = ui::openOrderSearch(*this, nullptr);
}

// Reached at the end of the search's confirmation, after any chosen order has been shown, so it
// reads that order a second time. With no row it only redraws the empty window.
void Pedaten::orderSearchClosed()
{
    // The search put its order in place: show it again as stored now.
    if (row_)
        showOrder(row_->id());
    else
        display();
}

// The company comes from the order shown, not from the session, because the search does not filter
// by company and may have brought in an order of another one. With nothing shown, the session's
// company and an empty number are passed.
void Pedaten::imprime()
{
    const QString empr = view_ ? view_->empr : Session::instance().companyNumero();
    printOrder(db_, empr, view_ ? view_->nped : QString(), this);
}

// Three cases: with no order shown it tries the first one, so an empty window fills once an order
// appears; an order still stored is shown again from the row just read; a deleted one is replaced
// by the first.
void Pedaten::refreshOrder()
{
    // Guards against re-entry, as a message that runs its own event loop could let another refresh
    // in before this one ends.
    if (refreshing_)
        return;
    refreshing_ = true;
    if (!row_) {
        move(3);
    } else if (const auto now = orderRow(db_, row_->id())) {
        setCurrent(now);
    } else {
        // The move comes before the message, so the user already sees the order the text speaks
        // of.
        move(3);
        ui::messages().message(this, QStringLiteral("Atenção !!!"), PositionLost, ui::Messages::Icon::Information);
    }
    refreshing_ = false;
}

} // namespace fat::orderviews
