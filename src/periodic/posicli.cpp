/*
 * Asks for a customer, an order and two date ranges, then shows that customer's receivables in a
 * second window with totals of what is received and what is open. The combo box and `customers_`
 * are filled together, and the chosen index is used in both. A press of the screen button reaches
 * opcao_impressao, which checks the input, queries the accounts gateway and, when lines come back,
 * builds a Telposic and hands it to openResultScreen. Telposic works from the customer and lines
 * it is given and runs no query of its own.
 */
#include "periodic/posicli.h"

#include "data/database.h"
#include "data/table.h"
#include "printing/masks.h"
#include "ui/format.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fat::periodic {

using data::PositionSelection;
using ui::Session;

namespace {

// A null date becomes an empty text, so its box or cell stays blank.
QString dateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
QString cnpj(const QString &cgc) { return printing::formatTextMask(cgc, printing::CnpjMask); }

} // namespace

// The false asks for no print button, so relatorio() is nullptr here and the base window calls
// opcao_impressao with true.
Posicli::Posicli(QWidget *parent)
    : SelectionWindow(QStringLiteral("posicli"), QStringLiteral("Posição de clientes"), false, parent)
{
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    cliente_ = pickList("Tcliente", {});
    // Every customer in name order; the code and the CNPJ tell two of one name apart.
    if (data::Database *db = Session::instance().database(); db && db->dictionary().contains(QStringLiteral("geral.clientes"))) {
        data::Filter f;
        f.orderBy({QStringLiteral("nome")});
        for (const data::Row &r : db->table(QStringLiteral("geral.clientes")).rows(f)) {
            PositionCustomer c{int(r.decimal(QStringLiteral("clie")).toInteger()), r.text(QStringLiteral("nome")),
                               r.text(QStringLiteral("cgc")), r.date(QStringLiteral("dinc")), r.decimal(QStringLiteral("credito"))};
            // Each row adds one item here and one customer below, so item i stands for
            // customers_[i]. Sorting the combo box or skipping a row in just one of the two would
            // show the wrong customer's titles.
            cliente_->addItem(QStringLiteral("%1 (%2) (%3)").arg(c.nome.trimmed()).arg(c.clie).arg(cnpj(c.cgc)));
            customers_.append(c);
        }
    }
    // The order of these texts is tied to the values of PositionSelection::Order: opcao_impressao
    // casts the index plus one, and Telposic::headings subtracts the one again. Change them
    // together.
    ordenar_ = pickList("Tordenar", {QStringLiteral("Número de nota fiscal"), QStringLiteral("Número de duplicata"),
                                     QStringLiteral("Data de emissão"), QStringLiteral("Data de vencimento")});
    const QDate today = QDate::currentDate();
    const auto dateBox = [&](const char *name, const QDate &d) {
        auto *b = new DateBox(page());
        b->setObjectName(QString::fromLatin1(name));
        b->setDate(d);
        return b;
    };
    // Both ranges open on the last thirty days: on 31 March they start at 1 March.
    dataini_ = dateBox("Tdataini", today.addDays(-30));
    datafim_ = dateBox("Tdatafim", today);
    emitini_ = dateBox("Temitini", today.addDays(-30));
    emitfim_ = dateBox("Temitfim", today);
    QGridLayout *g = form();
    g->addWidget(new QLabel(QStringLiteral("Cliente"), page()), 0, 0);
    g->addWidget(cliente_, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Ordenar por:"), page()), 1, 0);
    g->addWidget(ordenar_, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Vencimento de"), page()), 2, 0);
    g->addWidget(dataini_, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), page()), 2, 2);
    g->addWidget(datafim_, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Emissão de"), page()), 3, 0);
    g->addWidget(emitini_, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), page()), 3, 2);
    g->addWidget(emitfim_, 3, 3);
    g->setRowStretch(4, 1);
    // atuacampos, once: the first customer in name order and the first order.
    cliente_->setCurrentIndex(0);
    ordenar_->setCurrentIndex(0);
    resize(800, sizeHint().height());
    cliente_->setFocus();
}

// The preview flag is ignored. A press without a database ends silently; a bad date has been
// reported by readDates.
void Posicli::opcao_impressao(bool)
{
    data::Database *db = Session::instance().database();
    QList<QDate> d;
    if (!db || !readDates(this, {dataini_, datafim_, emitini_, emitfim_}, d))
        return;
    const int index = cliente_->currentIndex();
    PositionSelection s;
    s.empresa = Session::instance().companyNumero();
    // value() gives a default customer for an index of -1 where at() would be out of range. The
    // selection is not used in that case, because the index is tested before the query.
    s.clie = customers_.value(index).clie;
    // The positions in `d` follow the list given to readDates: the two due dates, then the two
    // issue dates. Reordering that list would swap the filters.
    s.vctoFrom = d.at(0);
    s.vctoTo = d.at(1);
    s.emisFrom = d.at(2);
    s.emisTo = d.at(3);
    // Index 2, "Data de emissão", becomes order 3. The bound turns an index of -1 into order 1,
    // which keeps the later heading move in range.
    s.order = PositionSelection::Order(qBound(1, ordenar_->currentIndex() + 1, 4));
    QList<data::PositionLine> lines;
    QString error;
    data::AccountsGateway accounts(*db);
    // Two cases share this branch and the index picks the message. With no customer chosen, the
    // gateway is not even asked whether it is present.
    if (index < 0 || !accounts.isPresent()) {
        // Without the receivables database there is nothing to show.
        if (index >= 0)
            ui::messages().message(this, QStringLiteral("Atenção!!!"), data::AccountsGateway::absentMessage());
        else
            ui::messages().message(this, QStringLiteral("Atenção!!!"), QStringLiteral("Não foi selecionado nenhum registro."),
                                   ui::Messages::Icon::Information);
        return;
    }
    if (!accounts.customerPosition(s, lines, &error)) {
        ui::messages().message(this, QStringLiteral("Atenção!!!"), QStringLiteral("Os títulos não puderam ser lidos.\n") + error);
        return;
    }
    if (lines.isEmpty()) {
        ui::messages().message(this, QStringLiteral("Atenção!!!"), QStringLiteral("Não foi selecionado nenhum registro."),
                               ui::Messages::Icon::Information);
        return;
    }
    // Nothing here deletes the screen: openResultScreen sets it to delete itself on closing.
    last_ = new Telposic(customers_.value(index), lines, s.order);
    openResultScreen(this, last_);
}

// ---- telposic ------------------------------------------------------------------------------

QStringList Telposic::headings(PositionSelection::Order order)
{
    // The sort column comes first and the other three keep their order. For order 4, `first` is 3
    // and the row reads Vencimento, Nota fiscal, Duplicata, Emissão, Valor, Pagamento. Order 1
    // moves nothing. An order outside 1 to 4 would make the move go out of range.
    QStringList h{QStringLiteral("Nota fiscal"), QStringLiteral("Duplicata"), QStringLiteral("Emissão"),
                  QStringLiteral("Vencimento")};
    const int first = int(order) - 1;
    h.move(first, 0);
    h << QStringLiteral("Valor") << QStringLiteral("Pagamento");
    return h;
}

Telposic::Telposic(const PositionCustomer &customer, const QList<data::PositionLine> &lines, PositionSelection::Order order,
                   QWidget *parent)
    : ui::WorkWindow(QStringLiteral("telposic"), parent)
{
    ui::useBrazilianMarks(this);
    // Each line goes into exactly one of the two totals. The loop must run before `values` is
    // built below, since that list formats both totals at once.
    for (const data::PositionLine &l : lines)
        (l.received() ? recebido_ : receber_) += l.valo;
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    auto *header = new QGridLayout;
    // Each label is also the object name of its box and its key in boxes_, so a changed label
    // changes the lookup too. The labels hold accents, hence fromUtf8.
    const QList<QPair<const char *, QString>> values{
        {"Código", QString::number(customer.clie).rightJustified(6, u'0')},
        {"Razão.Social", customer.nome},
        {"CNPJ", cnpj(customer.cgc)},
        {"Cliente desde", dateText(customer.dinc)},
        {"Limite de Crédito", customer.credito.toBrazilian(2)},
        {"Recebido", recebido_.toBrazilian(2)},
        {"A Receber", receber_.toBrazilian(2)}};
    int k = 0;
    for (const auto &[label, value] : values) {
        auto *b = new QLineEdit(value, page);
        b->setReadOnly(true);
        b->setObjectName(QString::fromUtf8(label));
        boxes_.insert(QString::fromUtf8(label), b);
        // Two pairs of label and box per row: k = 3 goes to row 1, columns 2 and 3; k = 6, the
        // last, to row 3, columns 0 and 1.
        header->addWidget(new QLabel(QString::fromUtf8(label), page), k / 2, (k % 2) * 2);
        header->addWidget(b, k / 2, (k % 2) * 2 + 1);
        ++k;
    }
    const QStringList h = headings(order);
    grid_ = new QTableWidget(int(lines.size()), 6, page);
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setHorizontalHeaderLabels(h);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    for (int r = 0; r < lines.size(); ++r) {
        const data::PositionLine &l = lines.at(r);
        // Keyed by heading, so the cells follow whatever column order headings() gave. The keys
        // must match its texts exactly: a heading without a key shows an empty cell.
        const QHash<QString, QString> cells{{QStringLiteral("Nota fiscal"), l.nota},
                                            {QStringLiteral("Duplicata"), l.dp},
                                            {QStringLiteral("Emissão"), dateText(l.emissao)},
                                            {QStringLiteral("Vencimento"), dateText(l.nvcto)},
                                            {QStringLiteral("Valor"), l.valo.toBrazilian(2)},
                                            {QStringLiteral("Pagamento"), dateText(l.data)}};
        // Blue for a received title, red for an open one, by the same test that splits the totals.
        const QColor colour = l.received() ? QColor(0, 0, 255) : QColor(255, 0, 0);
        for (int c = 0; c < 6; ++c) {
            auto *item = new QTableWidgetItem(cells.value(h.at(c)));
            item->setForeground(colour);
            // Found by name and not by column number, so the alignment stays with the amounts if
            // the columns change.
            if (h.at(c) == u"Valor")
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(r, c, item);
        }
    }
    auto *pl = new QVBoxLayout(page);
    pl->addLayout(header);
    pl->addWidget(grid_, 1);
    tabs->addTab(page, QStringLiteral("Posição de clientes"));
    auto *fin = new QPushButton(QStringLiteral("Fecha"), this);
    fin->setObjectName(QStringLiteral("final"));
    fin->setToolTip(QStringLiteral("Fecha esta janela"));
    connect(fin, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(fin);
    auto *box = new QVBoxLayout(this);
    box->addWidget(tabs);
    box->addLayout(buttons);
    resize(800, 420);
    // Starts the keyboard on the first line; the test covers an empty list, which has no cell to
    // select.
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 0);
    grid_->setFocus();
}

} // namespace fat::periodic
