#pragma once

// Orders on a fresh installation per test: a user with the pedidos right, companies "  1"
// and "  2", the first selected; materials, units, tax rows, customers and stock balances made
// as each test needs them.
#include "orders/order.h"
#include "orders/pedidos.h"
#include "support/windowtest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace orderst {

inline QVariant dec(qint64 v) { return QVariant::fromValue(fat::Decimal(v)); }
fat::Decimal dec(const char *text);

struct LineSpec
{
    const char *item;
    const char *qtde;
    const char *punit = "1";
    const char *qtda = "0";
};

struct Env
{
    explicit Env(const QString &backend = QStringLiteral("sqlite"));
    ~Env();
    std::unique_ptr<fattest::WindowTestEnv> env;
    fattest::WindowTestEnv *operator->() { return env.get(); }
    fat::data::Database &db() { return env->db(); }
    qint64 count(const QString &table) { return db().table(table).count(); }

    void setParam(const QString &field, const QVariant &value);
    void addUnit(const QString &unid, int multip);
    void addTax(const QString &trib, const QString &tipi);
    void addNature(int nato, const QString &codtrib);
    void addMaterial(const QString &item, const QString &nome, const QString &unid = QStringLiteral("UN"),
                     const char *ipi = "0", const QString &trib = QString());
    void addCustomer(int clie, const QString &nome, int vend = 0);
    void setCustomerTerms(int clie, int nparc, int ndias, int modopag, bool avista, int nato, int transp);
    void addUsual(int clie, const QString &item);
    void addAgent(int vend, const QString &nome, const char *perc);
    // A stock balance of company "  1" holding `sreq` reserved.
    void addBalance(const QString &item, const char *sreq, const QString &empr = QStringLiteral("  1"));
    void addPart(const QString &item, const QString &part, const char *qtde);
    fat::Decimal sreq(const QString &item, const QString &empr = QStringLiteral("  1"));

    // Stores an order through the order model (reservations included); returns its id.
    qint64 addOrder(const QString &nped, const QList<LineSpec> &lines = {}, int clie = 1, bool bloq = false,
                    const QString &empr = QStringLiteral("  1"));
    // Every row of the order tables and the balances as text, to compare before and after.
    QStringList snapshot();
};

fat::orders::Pedidos *openPedidos();

inline void click(fat::orders::Pedidos *w, const char *name)
{
    QPushButton *b = w->button(QString::fromLatin1(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

inline void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

inline void leave(QWidget *box) { QTest::keyClick(box, Qt::Key_Tab); }

} // namespace orderst
