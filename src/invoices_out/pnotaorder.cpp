#include "invoices_out/pnota.h"
#include "invoices_out/confpedi.h"

#include "core/dates.h"
#include "data/database.h"
#include "data/error.h"
#include "ui/format.h"
#include "ui/gridmodel.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>

// The outgoing invoice window's order box: the company's open orders listed, a typed or
// picked order checked as stored when the box is left, and its open lines and terms copied
// into the inclusion.
namespace fat::invoices_out {

using data::Row;
using ui::messages;
using ui::Messages;

namespace {
const QString PedidosTable = QStringLiteral("fatura.pedidos");
const QString Attention = QStringLiteral("Atenção ...");
} // namespace

// ---- OrderCombo ----------------------------------------------------------------------------

OrderCombo::OrderCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // A typed number is not completed into another order's row.
    setCompleter(nullptr);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(10);
    setMaxVisibleItems(12);
    setReadOnly(true);
}

void OrderCombo::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    lineEdit()->setReadOnly(readOnly);
}

void OrderCombo::showPopup()
{
    if (!readOnly_)
        QComboBox::showPopup();
}

void OrderCombo::keyPressEvent(QKeyEvent *event)
{
    if (readOnly_ && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void OrderCombo::wheelEvent(QWheelEvent *event)
{
    if (readOnly_) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

// ---- Order link ----------------------------------------------------------------------------

void Pnota::fillOrders()
{
    // An inclusion lists the orders of its own company, whatever the bar shows meanwhile.
    const QString empr = incluindo_ && shown_ ? shown_->nota.empr : ui::Session::instance().companyNumero();
    const QString typed = orderBox_->currentText();
    const QSignalBlocker block(orderBox_);
    orderBox_->clear();
    try {
        for (const OpenOrder &o : unblockedOrders(db(), empr))
            orderBox_->addItem(o.nped.trimmed() + QStringLiteral(" - ") + formatDate(o.emissao) + QStringLiteral(" - ")
                                   + o.nomeclie.trimmed(),
                               o.nped);
    } catch (const data::DataError &) {
        // No list: a typed number is still checked when the box is left.
    }
    orderBox_->setCurrentIndex(-1);
    orderBox_->setEditText(typed);
}

QStringList Pnota::listedOrders() const
{
    QStringList out;
    for (int i = 0; i < orderBox_->count(); ++i)
        out << orderBox_->itemData(i).toString();
    return out;
}

QString Pnota::orderTyped() const
{
    const QString text = orderBox_->currentText();
    const int row = orderBox_->findText(text, Qt::MatchExactly);
    if (row >= 0)
        return orderBox_->itemData(row).toString();
    return documents::alignedNumber(text);
}

void Pnota::refuseOrder(const QString &text)
{
    refusedOrder_ = orderTyped();
    messages().message(this, Attention, text, Messages::Icon::Critical);
    // The focus stays in the box (once the focus change that left it is over).
    QTimer::singleShot(0, orderBox_, [box = orderBox_] { box->setFocus(Qt::OtherFocusReason); });
}

bool Pnota::leaveOrder()
{
    if (!incluindo_ || !shown_ || orderChecking_)
        return true;
    const QScopedValueRollback guard(orderChecking_, true);
    const QString nped = orderTyped();
    if (!nped.isEmpty()) {
        std::optional<Row> order;
        try {
            // As stored now: another station may have blocked it since the list was read.
            if (db().dictionary().contains(PedidosTable))
                order = db().table(PedidosTable)
                            .first(data::Filter()
                                             .equal(QStringLiteral("empr"), shown_->nota.empr)
                                             .equal(QStringLiteral("nped"), nped)
                                             .limit(1));
        } catch (const data::DataError &e) {
            refuseOrder(e.message());
            return false;
        }
        if (!order) {
            refuseOrder(QStringLiteral("Pedido não cadastrado."));
            return false;
        }
        if (order->logical(QStringLiteral("bloq"))) {
            refuseOrder(QStringLiteral("Este pedido está bloqueado."));
            return false;
        }
        shown_->nota.nped = nped;
        {
            const QSignalBlocker block(orderBox_);
            orderBox_->setEditText(nped);
        }
        if (nped != npediant_) {
            try {
                copyOrder(*order);
            } catch (const data::DataError &e) {
                shown_->nota.nped = npediant_;
                refuseOrder(e.message());
                return false;
            }
        }
    }
    shown_->nota.nped = nped;
    npediant_ = nped;
    recompute(Trigger::Order);
    atuacampos();
    grid2_->viewport()->update();
    return true;
}

void Pnota::copyOrder(const Row &order)
{
    collectHeader(); // what is typed in the other boxes stays
    documents::Nota &n = shown_->nota;
    const QString nped = order.text(QStringLiteral("nped"));
    const QList<Row> lines = orderLines(db(), n.empr, nped);
    items_.clear();
    int next = 0;
    int left = 0;
    Decimal weight;
    for (const Row &l : lines) {
        const Decimal open = l.decimal(QStringLiteral("qtde")) - l.decimal(QStringLiteral("qtda"));
        if (open.isZero())
            continue;
        if (next >= items_.size()) {
            ++left;
            continue;
        }
        documents::Compnota &c = items_[next++];
        copyOpenLine(l, open, perc_icms_, c);
        weight += c.peso;
    }
    // The lines of an order chosen before are gone: so are the weights they added.
    n.pesobrut = n.pesobrut - orderWeight_ + weight;
    if (n.pesobrut.isNegative())
        n.pesobrut = Decimal();
    orderWeight_ = weight;
    auto code = [&](const char *field) { return int(order.decimal(QString::fromLatin1(field)).toInteger()); };
    n.vend = code("vend");
    n.pcomi = order.decimal(QStringLiteral("pcomi"));
    n.clie = code("clie");
    n.nato = code("nato");
    n.transp = code("transp");
    n.nparc = code("nparc");
    n.ndias = code("ndias");
    n.modopag = code("modopag");
    n.avista = order.logical(QStringLiteral("avista"));
    n.rfret = code("rfret") == 2 ? 2 : 1;
    // Leaving the customer box next keeps the order's terms and lines.
    salvaclie_ = n.clie;
    loadWork();
    grid2_->scrollToTop();
    showHeader();
    if (left > 0)
        messages().message(this, Attention,
                           QStringLiteral("O pedido tem mais itens em aberto do que cabem na nota: %1 item(ns) não "
                                          "copiado(s).")
                               .arg(left),
                           Messages::Icon::Information);
}

} // namespace fat::invoices_out
