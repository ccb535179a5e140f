// The order model without its window: totals, planned installments, reservations in the stock
// balances, numbering from two processes at once, refusals that leave every table as it was.
#include "orders_fixture.h"

#include "data/error.h"
#include "data/stockgateway.h"
#include "data/transaction.h"
#include "ui/session.h"

#include <QProcess>
#include <cstdio>

using namespace fat;
using namespace fat::orders;
using orderst::dec;

namespace {

const char *const HelperVariable = "FAT_ORDER_NUMBER_HELPER";

#define ORDER_BACKEND(var)                                                                      \
    QFETCH_GLOBAL(QString, backend);                                                            \
    if (backend == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG")) \
        QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");                        \
    orderst::Env var(backend)

OrderLine line(const char *item, const char *qtde, const char *punit, const char *peso = "0",
               const char *percdesc = "0", const char *ipi = "0", const char *unid = "UN")
{
    OrderLine l;
    l.item = QString::fromLatin1(item);
    l.nomeitem = l.item;
    l.unid = QString::fromLatin1(unid);
    l.qtde = dec(qtde);
    l.punit = dec(punit);
    l.peso = dec(peso);
    l.percdesc = dec(percdesc);
    l.ipi = dec(ipi);
    return l;
}

// Another station's invoice billing `qtde` of the order's line of `item` (a negative amount
// gives it back), as the balance rule does: qtda up, the reservation of the material and its
// parts down.
void billElsewhere(orderst::Env &env, const QString &nped, const char *item, const Decimal &qtde)
{
    data::Database other(env.db().installation());
    data::Transaction tx(other);
    QVERIFY(other.table(QStringLiteral("fatura.compedi"))
                .add({{QStringLiteral("qtda"), qtde}},
                     data::Filter().equal("empr", "  1").equal("nped", nped).equal("item", QString::fromLatin1(item)))
                .ok());
    QVERIFY(data::StockGateway(other).moveReservations("  1", {{QString::fromLatin1(item), Decimal() - qtde}}).ok());
    QVERIFY(tx.commit());
}

// The helper: takes `n` order numbers through inclusions in the installation at `root`.
int runHelper(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(HelperVariable))
        return -1;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        data::Database db(data::Installation::atRoot(args.value(0)));
        OrderStore store(db);
        for (int i = 0; i < args.value(1).toInt(); ++i) {
            Order o;
            o.pedido = newPedido(QStringLiteral("  1"), QDateTime::currentDateTime());
            o.pedido.nped = newPlaceholder(db, o.pedido.empr);
            o.pedido.clie = 1;
            o.lines.append(line("MAT1", "1", "1"));
            const data::WriteResult w = store.save(o, OrderStore::Lines::Replace, true);
            if (!w) {
                std::fprintf(stderr, "%s\n", qPrintable(w.detail));
                return 3;
            }
            std::printf("%s\n", qPrintable(o.pedido.nped.trimmed()));
        }
        std::fflush(stdout);
        return 0;
    } catch (const data::DataError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 4;
    }
}

} // namespace

class TestOrderModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }

    // 5 units on a balance of 20 reserve 25; a line edit to 8 gives 28; deleting gives 20.
    // A composed material moves its part by the quantity times the part's quantity; a
    // material without a balance row reserves nothing, its parts still move.
    void reservations()
    {
        ORDER_BACKEND(env);
        env.addBalance("MAT1", "20");
        env.addBalance("KIT", "0");
        env.addBalance("PECA", "1");
        env.addBalance("PECA2", "0");
        env.addPart("KIT", "PECA", "2");
        env.addPart("SEMSALDO", "PECA2", "3");
        OrderStore store(env.db());
        Order o;
        o.pedido = newPedido("  1", QDateTime::currentDateTime());
        o.pedido.nped = orderNumber("10");
        o.pedido.clie = 1;
        o.lines = {line("MAT1", "5", "1"), line("KIT", "4", "1"), line("SEMSALDO", "2", "1")};
        QVERIFY(store.save(o, OrderStore::Lines::Replace).ok());
        QCOMPARE(env.sreq("MAT1"), Decimal(25));
        QCOMPARE(env.sreq("KIT"), Decimal(4));
        QCOMPARE(env.sreq("PECA"), Decimal(9));
        QCOMPARE(env.sreq("PECA2"), Decimal(6));
        QCOMPARE(env.sreq("SEMSALDO"), Decimal(-999999)); // no row is made
        // Line edit: the invoiced quantity rides along, the reservation follows the open part.
        // What is invoiced is the invoices' (another station here), never the edit's copy.
        billElsewhere(env, o.pedido.nped, "KIT", Decimal(1));
        o.lines[0].qtde = Decimal(8);
        QVERIFY(store.save(o, OrderStore::Lines::Replace).ok());
        QCOMPARE(env.sreq("MAT1"), Decimal(28));
        QCOMPARE(env.sreq("KIT"), Decimal(3));
        QCOMPARE(env.sreq("PECA"), Decimal(7));
        // Lines are read in key order (material, name): KIT, MAT1, SEMSALDO.
        QCOMPARE(store.lines(o.pedido.empr, o.pedido.nped).at(0).item, QStringLiteral("KIT"));
        QCOMPARE(store.lines(o.pedido.empr, o.pedido.nped).at(0).qtda, Decimal(1));
        // A header edit changes no reservation.
        QVERIFY(store.save(o, OrderStore::Lines::Keep).ok());
        QCOMPARE(env.sreq("MAT1"), Decimal(28));
        // Another station's reservation in between is kept: the changes are increments.
        env->insert("estoque.estoque", {{"empr", "  2"}, {"item", "MAT1"}});
        data::Table balances = env.db().table("estoque.estoque");
        auto other = balances.first(data::Filter().equal("empr", "  1").equal("item", "MAT1"));
        other->set("sreq", QVariant::fromValue(Decimal(128)));
        QVERIFY(balances.update(*other).ok());
        // Billed, the order stays; its invoice given back, it goes.
        QCOMPARE(store.remove(o.id).detail, billedOrderText());
        billElsewhere(env, o.pedido.nped, "KIT", Decimal(-1));
        QVERIFY(store.remove(o.id).ok());
        QCOMPARE(env.sreq("MAT1"), Decimal(120));
        QCOMPARE(env.sreq("KIT"), Decimal(0));
        QCOMPARE(env.sreq("PECA"), Decimal(1));
        QCOMPARE(env.sreq("PECA2"), Decimal(0));
        QCOMPARE(env.sreq("MAT1", "  2"), Decimal(0));
        QCOMPARE(env.count("fatura.compedi"), 0);
        QCOMPARE(env.count("fatura.pedidos"), 0);
    }

    void lineDeleteGivesItsReservationBack()
    {
        ORDER_BACKEND(env);
        env.addBalance("MAT1", "0");
        env.addBalance("PECA", "0");
        env.addPart("MAT1", "PECA", "2");
        const qint64 id = env.addOrder("10", {{"MAT1", "5", "1", "2"}, {"MAT2", "1", "3"}});
        QCOMPARE(env.sreq("MAT1"), Decimal(3));
        QCOMPARE(env.sreq("PECA"), Decimal(6));
        OrderStore store(env.db());
        const QList<data::Row> rows = store.lineRows("  1", orderNumber("10"));
        QCOMPARE(rows.size(), 2);
        OrderTotals t;
        t.totpedi = t.totgeral = Decimal(3);
        QVERIFY(store.removeLine(id, rows.at(0).id(), t).ok());
        QCOMPARE(env.sreq("MAT1"), Decimal(0));
        QCOMPARE(env.sreq("PECA"), Decimal(0));
        QCOMPARE(store.load(id)->pedido.totgeral, Decimal(3));
        QCOMPARE(store.lines("  1", orderNumber("10")).size(), 1);
        // A line of another order is refused.
        const qint64 other = env.addOrder("20", {{"MAT1", "1"}});
        const QList<data::Row> otherRows = store.lineRows("  1", orderNumber("20"));
        QVERIFY(!store.removeLine(id, otherRows.at(0).id(), t).ok());
        QVERIFY(other != 0);
    }

    // A refusal at the last write of a save, of a delete and of a line delete: every table as before.
    void refusalsWriteNothing()
    {
        ORDER_BACKEND(env);
        env.addBalance("MAT1", "20");
        env.setParam("numeroped", dec(150));
        const qint64 id = env.addOrder("10", {{"MAT1", "5"}});
        OrderStore store(env.db());
        QVERIFY(store.rebuildInstallments("  1", orderNumber("10"), {{QDate(2024, 6, 1), Decimal(5)}}).ok());
        const QStringList before = env.snapshot();

        // A new numbered order whose last line is refused.
        Order o;
        o.pedido = newPedido("  1", QDateTime::currentDateTime());
        o.pedido.nped = newPlaceholder(env.db(), "  1");
        QVERIFY(store.rebuildInstallments("  1", o.pedido.nped, {{QDate(2024, 6, 1), Decimal(5)}}).ok());
        const QStringList withPlan = env.snapshot();
        o.lines = {line("MAT1", "1", "1"), line("RECUSA", "1", "1")};
        env.db().setInsertRule("fatura.compedi", [](data::Database &, const data::Row &r, const data::Row *) {
            return r.text("item") == u"RECUSA" ? QStringLiteral("recusado no teste") : QString();
        });
        const Order typed = o;
        data::WriteResult w = store.save(o, OrderStore::Lines::Replace, true);
        QVERIFY(!w.ok());
        QVERIFY(w.detail.contains("recusado no teste"));
        QCOMPARE(o.pedido.nped, typed.pedido.nped);
        QCOMPARE(o.id, 0);
        QCOMPARE(env.snapshot(), withPlan);
        QVERIFY(store.removeInstallments("  1", o.pedido.nped).ok());
        QCOMPARE(env.snapshot(), before);

        // The header of a delete refused after the lines went.
        env.db().setDeleteCheck("fatura.pedidos", [](data::Database &, const data::Row &) {
            return QStringLiteral("preso no teste");
        });
        w = store.remove(id);
        QVERIFY(!w.ok());
        QCOMPARE(env.snapshot(), before);

        // The header update of a line delete refused.
        env.db().setUpdateRule("fatura.pedidos", [](data::Database &, const data::Row &, const data::Row *) {
            return QStringLiteral("recusado no teste");
        });
        const QList<data::Row> rows = store.lineRows("  1", orderNumber("10"));
        QVERIFY(!store.removeLine(id, rows.at(0).id(), OrderTotals()).ok());
        QCOMPARE(env.snapshot(), before);
    }

    // Another station billed 4 of a line of 10 since this one read the order: cutting the line
    // to 3 is refused and writes nothing; to 5 it is saved with the 4 billed, whatever the
    // edit's copy says, and the reservation follows the open part.
    void lineCutBelowBilledIsRefused()
    {
        ORDER_BACKEND(env);
        env.addBalance("MAT1", "0");
        const qint64 id = env.addOrder("10", {{"MAT1", "10"}});
        OrderStore store(env.db());
        Order o = *store.load(id);
        billElsewhere(env, o.pedido.nped, "MAT1", Decimal(4));
        const QStringList before = env.snapshot();
        o.lines[0].qtde = Decimal(3);
        data::WriteResult w = store.save(o, OrderStore::Lines::Replace);
        QVERIFY(!w.ok());
        QVERIFY(w.forUser);
        QCOMPARE(w.detail, QStringLiteral("Quantidade menor que a já faturada (4,000)."));
        QCOMPARE(env.snapshot(), before);
        o.lines[0].qtde = Decimal(5);
        QVERIFY(store.save(o, OrderStore::Lines::Replace).ok());
        QCOMPARE(store.lines("  1", o.pedido.nped).at(0).qtda, Decimal(4));
        QCOMPARE(env.sreq("MAT1"), Decimal(1));
    }

    // An order of which anything is billed is not deleted (its number typed again must not
    // meet the old invoices); nothing changes.
    void billedOrderIsNotDeleted()
    {
        ORDER_BACKEND(env);
        env.addBalance("MAT1", "0");
        const qint64 id = env.addOrder("10", {{"MAT1", "10"}, {"MAT2", "1"}});
        billElsewhere(env, orderNumber("10"), "MAT2", Decimal(1));
        const QStringList before = env.snapshot();
        const data::WriteResult w = OrderStore(env.db()).remove(id);
        QVERIFY(!w.ok());
        QCOMPARE(w.kind, data::WriteResult::Kind::DeleteRefused);
        QCOMPARE(w.detail, QStringLiteral("Este pedido possui itens faturados e não pode ser excluído."));
        QCOMPARE(env.snapshot(), before);
    }

    void closedOrderIsNotDeleted()
    {
        ORDER_BACKEND(env);
        env.addBalance("MAT1", "20");
        const qint64 id = env.addOrder("10", {{"MAT1", "5"}}, 1, true);
        const QStringList before = env.snapshot();
        const data::WriteResult w = OrderStore(env.db()).remove(id);
        QVERIFY(!w.ok());
        QCOMPARE(w.detail, QStringLiteral("Este pedido está bloqueado."));
        QCOMPARE(env.snapshot(), before);
    }

    // Numbering: the counter's number right-aligned, the counter advanced, the planned
    // installments moved from the placeholder; a number held already is passed over.
    void numbering()
    {
        ORDER_BACKEND(env);
        env.setParam("numeroped", dec(150));
        env.addOrder("151");
        OrderStore store(env.db());
        for (const char *want : {"150", "152"}) {
            Order o;
            o.pedido = newPedido("  1", QDateTime::currentDateTime());
            o.pedido.nped = newPlaceholder(env.db(), "  1");
            QVERIFY(isPlaceholder(o.pedido.nped));
            QVERIFY(store.rebuildInstallments("  1", o.pedido.nped, {{QDate(2024, 6, 1), Decimal(5)}}).ok());
            QVERIFY(store.save(o, OrderStore::Lines::Replace, true).ok());
            QCOMPARE(o.pedido.nped, orderNumber(QString::fromLatin1(want)));
            QCOMPARE(store.installments("  1", o.pedido.nped).size(), 1);
        }
        QCOMPARE(env.db().table("fatura.parametr").first()->decimal("numeroped"), Decimal(153));
        QCOMPARE(env.db().table("fatura.condicao").count(data::Filter().beginsWith("nped", "PE")), 0);
    }

    // Two processes including orders at once never take the same number.
    void twoStationsTakeDistinctNumbers()
    {
        ORDER_BACKEND(env);
        env.setParam("numeroped", dec(1));
        QList<QProcess *> helpers;
        for (int k = 0; k < 2; ++k) {
            auto *p = new QProcess(this);
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QString::fromLatin1(HelperVariable), QStringLiteral("1"));
            p->setProcessEnvironment(e);
            p->setProgram(QCoreApplication::applicationFilePath());
            p->setArguments({env->root(), QStringLiteral("25")});
            helpers.append(p);
        }
        for (QProcess *p : helpers)
            p->start();
        QStringList numbers;
        for (QProcess *p : helpers) {
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            numbers += QString::fromLatin1(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        }
        QCOMPARE(numbers.size(), 50);
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), 50);
        QCOMPARE(env.count("fatura.pedidos"), 50);
        QCOMPARE(env.db().table("fatura.parametr").first()->decimal("numeroped"), Decimal(51));
    }
};

int main(int argc, char **argv)
{
    const int helper = runHelper(argc, argv);
    if (helper >= 0)
        return helper;
    QApplication app(argc, argv);
    TestOrderModel tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_ordermodel.moc"
