// The order window acts only on the order as stored: billed, changed or deleted by another
// station after it was shown (or while a question about it was open), an action is refused,
// writes nothing and shows the order as stored. On SQLite and on PostgreSQL, the other
// station on a connection of its own.
#include "orders/order.h"
#include "orders_fixture.h"

#include <QTableView>
#include <QtTest>

using namespace fat;
using fat::orders::Pedidos;

namespace {

const QString StaleText = QStringLiteral("Este pedido foi alterado, faturado ou excluído em outra estação.");

void click(Pedidos *w, const char *name) { QTest::mouseClick(w->button(QString::fromLatin1(name)), Qt::LeftButton); }

void actElsewhere(data::Database &other, qint64 id, const QString &change)
{
    if (change == u"delete") {
        QVERIFY(orders::OrderStore(other).remove(id).ok());
        return;
    }
    // An invoice elsewhere billed 4 of the first line.
    data::Table compedi = other.table("fatura.compedi");
    std::optional<data::Row> line = compedi.first(data::Filter().equal("item", "MAT1").orderBy({"id"}));
    QVERIFY(line.has_value());
    line->set("qtda", QVariant::fromValue(Decimal(4)));
    QVERIFY(compedi.update(*line).ok());
}

} // namespace

class TestPedidosStale : public QObject
{
    Q_OBJECT

private slots:
    void staleActionIsRefused_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("duringQuestion");
        for (const char *backend : {"sqlite", "postgresql"})
            for (const char *change : {"bill", "delete"}) {
                for (const char *action : {"header save", "line edit save"})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 after %3").arg(backend, action, change)))
                        << QString::fromLatin1(backend) << QString::fromLatin1(action) << QString::fromLatin1(change)
                        << false;
                for (const char *action : {"delete", "line delete"})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 asked, then %3").arg(backend, action, change)))
                        << QString::fromLatin1(backend) << QString::fromLatin1(action) << QString::fromLatin1(change)
                        << true;
            }
    }
    void staleActionIsRefused()
    {
        QFETCH(QString, backend);
        QFETCH(QString, action);
        QFETCH(QString, change);
        QFETCH(bool, duringQuestion);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("FATURAMENTO_TEST_PG not set");
        orderst::Env env(backend);
        env.addBalance("MAT1", "50");
        const qint64 id = env.addOrder("10", {{"MAT1", "10"}, {"MAT1", "2"}});
        std::unique_ptr<Pedidos> w(orderst::openPedidos());
        QCOMPARE(w->shown()->id, id);
        data::Database other(env.db().installation());
        if (action == u"header save") {
            click(w.get(), "AlterarDesistir");
            QVERIFY(w->alterando());
        } else if (action == u"line edit save") {
            click(w.get(), "Altera_Item");
            QVERIFY(w->alteramat());
        }
        QStringList before;
        auto elsewhere = [&] {
            actElsewhere(other, id, change);
            before = env.snapshot();
        };
        if (duringQuestion)
            env->messages().whileAsking = elsewhere;
        else
            elsewhere();
        env->messages().clear();
        env->messages().answers = {ui::Messages::Answer::Yes};
        w->grid1()->selectRow(0);
        if (action == u"delete")
            click(w.get(), "Excluir");
        else if (action == u"line delete")
            click(w.get(), "Deleta_item");
        else if (action == u"header save")
            click(w.get(), "IncluirSalvar");
        else
            click(w.get(), "Altera_Item");
        QCOMPARE(env->messages().lastText(), StaleText);
        QCOMPARE(env.snapshot(), before);
        QVERIFY(w->browsing());
        if (change == u"bill") {
            // Shown as stored: the other station's billing stands.
            QCOMPARE(w->shown()->lines.first().qtda, Decimal(4));
        } else {
            QVERIFY(!w->shown());
        }
    }
};

FAT_WINDOW_TEST_MAIN(TestPedidosStale)
#include "tst_pedidosstale.moc"
