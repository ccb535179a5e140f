/*
 * Reads unblocked orders and copies the quantities still open on the ticked ones into an invoice's
 * item rows. A caller gets a list from openOrders or unblockedOrders and hands it to the dialog,
 * which keeps its own copy and records the ticks there. Confirming passes that copy to
 * copyOrderLines, which writes straight into the caller's item list. The caller then asks the
 * dialog whether the copy took place and how many lines found no row.
 */
#include "invoices_out/confpedi.h"

#include "core/dates.h"
#include "data/database.h"
#include "data/error.h"
#include "ui/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fat::invoices_out {

using data::Filter;
using data::Row;
using ui::messages;
using ui::Messages;

namespace {
// These names serve the dictionary and table lookups. The joined SELECT in unblockedOrders spells
// its table names out itself, so a renamed table has to be changed there too.
const QString PedidosTable = QStringLiteral("fatura.pedidos");
const QString CompediTable = QStringLiteral("fatura.compedi");
const QString ClientesTable = QStringLiteral("geral.clientes");
const QString Title = QStringLiteral("Atenção !!!");
} // namespace

QList<OpenOrder> openOrders(data::Database &db, const QString &empr, int clie)
{
    QList<OpenOrder> out;
    if (clie == 0 || !db.dictionary().contains(PedidosTable))
        return out;
    // All the orders belong to one customer, so the trade name is read once. Without the customers
    // table or the customer's row it stays empty and the orders are still listed.
    QString fanta;
    if (db.dictionary().contains(ClientesTable))
        if (const std::optional<Row> c = db.table(ClientesTable).first(Filter().equal(QStringLiteral("clie"), clie).limit(1)))
            fanta = c->text(QStringLiteral("fanta"));
    const QList<Row> rows = db.table(PedidosTable)
                                .rows(Filter()
                                          .equal(QStringLiteral("empr"), empr)
                                          .equal(QStringLiteral("clie"), clie)
                                          .equal(QStringLiteral("bloq"), false)
                                          .orderBy({QStringLiteral("empr"), QStringLiteral("nped")}));
    for (const Row &p : rows)
        out.append({p.text(QStringLiteral("nped")), p.date(QStringLiteral("emissao")), fanta, false});
    return out;
}

QList<OpenOrder> unblockedOrders(data::Database &db, const QString &empr)
{
    QList<OpenOrder> out;
    const data::Dictionary &dict = db.dictionary();
    // Leaves before require() is asked for a table that the dictionary lacks.
    if (empr.isEmpty() || !dict.contains(PedidosTable))
        return out;
    const data::TableDef &def = dict.require(PedidosTable);
    // One read with the trade names joined: the box lists every customer's orders.
    const bool customers = dict.contains(ClientesTable);
    // The left join keeps orders whose customer has no row. Without the customers table the text
    // becomes "SELECT p.nped, p.emissao, NULL FROM fatura.pedidos p WHERE ...", so the result
    // still has three columns and r.at(2) below stays valid.
    const QString sql =
        QStringLiteral("SELECT p.nped, p.emissao, %1 FROM fatura.pedidos p%2 WHERE p.empr = ? AND p.bloq = ? "
                       "ORDER BY p.nped, p.id")
            .arg(customers ? QStringLiteral("c.fanta") : QStringLiteral("NULL"),
                 customers ? QStringLiteral(" LEFT JOIN geral.clientes c ON c.clie = p.clie") : QString());
    // The values stand in the order of the two question marks, company first and then the blocked
    // flag, each converted by its field's definition.
    const QVariantList values{db.toSql(*def.field(QStringLiteral("empr")), empr),
                              db.toSql(*def.field(QStringLiteral("bloq")), false)};
    const data::FieldDef &emissao = *def.field(QStringLiteral("emissao"));
    QStringList columns;
    QString error;
    const bool ok = db.selectRows(
        sql, values, &columns,
        [&](const QVariantList &r) {
            out.append({r.at(0).toString(), db.fromSql(emissao, r.at(1)).toDate(), r.at(2).toString(), false});
        },
        &error);
    // Rows may already have been appended when the read fails; throwing keeps a partial list from
    // passing for a complete one.
    if (!ok)
        throw data::DataError(error);
    return out;
}

QList<Row> orderLines(data::Database &db, const QString &empr, const QString &nped)
{
    return db.table(CompediTable)
        .rows(Filter()
                  .equal(QStringLiteral("empr"), empr)
                  .equal(QStringLiteral("nped"), nped)
                  .orderBy({QStringLiteral("item"), QStringLiteral("nomeitem")}));
}

// Sets neither nped nor substrib. copyOrderLines deals with both around the call, and any other
// caller that needs them must do so too.
void copyOpenLine(const Row &line, const Decimal &open, const Decimal &perc_icms, documents::Compnota &c)
{
    c.item = line.text(QStringLiteral("item"));
    c.qtde = open;
    c.punit = line.decimal(QStringLiteral("punit"));
    c.ptotal = line.decimal(QStringLiteral("ptotal"));
    c.icms = perc_icms;
    c.nomeitem = line.text(QStringLiteral("nomeitem"));
    c.unid = line.text(QStringLiteral("unid"));
    c.peso = line.decimal(QStringLiteral("peso"));
    c.ipi = line.decimal(QStringLiteral("ipi"));
    c.percdesc = line.decimal(QStringLiteral("percdesc"));
    c.valodesc = line.decimal(QStringLiteral("valodesc"));
}

int copyOrderLines(data::Database &db, const QString &empr, const QList<OpenOrder> &orders,
                   documents::ItemList &items, int from, const Decimal &perc_icms)
{
    // A negative start counts as row 0.
    int row = std::max(from, 0);
    int leftOut = 0;
    if (!db.dictionary().contains(CompediTable))
        return 0;
    for (const OpenOrder &o : orders) {
        if (!o.incluir)
            continue;
        for (const Row &l : orderLines(db, empr, o.nped)) {
            // With qtde 10 and qtda 4 the open quantity is 6; with qtda 10 it is 0 and the line is
            // skipped. The test is for zero only, so a negative remainder counts as open as well.
            const Decimal open = l.decimal(QStringLiteral("qtde")) - l.decimal(QStringLiteral("qtda"));
            if (open.isZero())
                continue;
            // The list never grows. With 5 rows, a start at 3 and four open lines, rows 3 and 4
            // are filled and 2 is returned. The loop goes on after the last row so that the count
            // covers all the ticked orders.
            if (row >= items.size()) {
                ++leftOut;
                continue;
            }
            // The row advances only for a line that is written, so skipped lines leave no gaps.
            documents::Compnota &c = items[row++];
            // The substitution rate of the row stays as it was.
            const Decimal substrib = c.substrib;
            // Clears what the row held before, including fields that copyOpenLine does not set. As
            // c refers to the row itself, substrib has to be taken out first.
            c = documents::Compnota();
            c.substrib = substrib;
            copyOpenLine(l, open, perc_icms, c);
            c.nped = l.text(QStringLiteral("nped"));
        }
    }
    return leftOut;
}

// ---- Confpedi ------------------------------------------------------------------------------

Confpedi::Confpedi(data::Database &db, const QString &empr, const QList<OpenOrder> &orders, documents::ItemList &items,
                   int from, const Decimal &perc_icms, QWidget *parent)
    : QDialog(parent), db_(db), empr_(empr), orders_(orders), items_(items), from_(from), perc_icms_(perc_icms)
{
    // The database and the item list are held by reference and must outlive the dialog.
    setObjectName(QStringLiteral("Confpedi"));
    setWindowTitle(QStringLiteral("Inclusão de pedidos"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    // Grid row r stands for orders_[r]. The tick handler relies on this, so the grid must not be
    // sorted or have rows moved.
    grid_ = new QTableWidget(int(orders_.size()), 4, this);
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("Pedido"), QStringLiteral("Emissão"), QStringLiteral("Cliente"), QStringLiteral("Incluir")});
    grid_->verticalHeader()->hide();
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Stops text editing only; the tick box still answers because its item is user-checkable.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the buttons; Enter on it confirms (eventFilter).
    grid_->setTabKeyNavigation(false);
    grid_->installEventFilter(this);
    for (int r = 0; r < orders_.size(); ++r) {
        const OpenOrder &o = orders_.at(r);
        // The number is trimmed for display only. orders_ keeps the stored form, which orderLines
        // searches with.
        const QStringList texts = {o.nped.trimmed(), formatDate(o.emissao), o.nomeclie};
        for (int c = 0; c < 3; ++c) {
            auto *it = new QTableWidgetItem(texts.at(c));
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grid_->setItem(r, c, it);
        }
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        tick->setCheckState(Qt::Unchecked);
        grid_->setItem(r, 3, tick);
    }
    grid_->resizeColumnsToContents();
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Starts in the tick column, because the space bar acts on the current cell.
    if (!orders_.isEmpty())
        grid_->setCurrentCell(0, 3);
    // The space bar ticks the current row, as a click in the box does.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) {
        // Connected after the rows are filled, so building the grid does not run this. The other
        // columns carry no tick and are ignored.
        if (it->column() == 3 && it->row() < orders_.size())
            orders_[it->row()].incluir = it->checkState() == Qt::Checked;
    });
    layout->addWidget(grid_);

    auto *buttons = new QHBoxLayout;
    confirma_ = new QPushButton(QStringLiteral("Confirma"), this);
    confirma_->setObjectName(QStringLiteral("Confirma"));
    confirma_->setToolTip(QStringLiteral("Confirma integração de dados"));
    fecha_ = new QPushButton(QStringLiteral("Fecha"), this);
    fecha_->setObjectName(QStringLiteral("Fecha"));
    fecha_->setToolTip(QStringLiteral("Fecha esta janela"));
    // QDialog hands Enter to an auto-default button. With both switched off, Enter in the dialog
    // does not press Confirma or Fecha by itself.
    confirma_->setAutoDefault(false);
    fecha_->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(confirma_);
    buttons->addWidget(fecha_);
    layout->addLayout(buttons);
    connect(confirma_, &QPushButton::clicked, this, &Confpedi::confirma);
    connect(fecha_, &QPushButton::clicked, this, &Confpedi::fecha);
    resize(560, 320);
}

void Confpedi::confirma()
{
    if (messages().question(this, Title, QStringLiteral("Confirma o lançamento dos pedidos selecionados?"),
                            Messages::Buttons::YesNo, Messages::Answer::No)
        != Messages::Answer::Yes)
        return;
    try {
        leftOut_ = copyOrderLines(db_, empr_, orders_, items_, from_, perc_icms_);
    } catch (const data::DataError &e) {
        // After a failed read the dialog stays open and copied_ stays false, so the user can try
        // again or leave.
        messages().message(this, Title, e.message(), Messages::Icon::Critical);
        return;
    }
    // Set once the copy has returned and before accept(), so whoever reacts to the closing already
    // sees it. It is also true when no order was ticked.
    copied_ = true;
    accept();
}

void Confpedi::fecha()
{
    if (messages().question(this, Title, QStringLiteral("Desiste do lançamento automático das notas fiscais?"),
                            Messages::Buttons::YesNo, Messages::Answer::No)
        != Messages::Answer::Yes)
        return;
    // The base version is named on purpose: this class's reject() calls fecha(), so an unqualified
    // call would ask the question again without end.
    QDialog::reject();
}

// Escape and the window frame's close button both arrive here through QDialog, so neither skips
// the question. Answering No leaves the dialog open.
void Confpedi::reject() { fecha(); }

bool Confpedi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            confirma();
            // Consumes the key, so that neither the grid nor the dialog handles it a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace fat::invoices_out
