// The outgoing invoice window acts only on the invoice as stored: another station's issue,
// cancellation, delete or change made after the invoice was shown (or while a question about
// it was open) refuses the action, writes nothing and shows the invoice as stored. On SQLite
// and on PostgreSQL, the other station on a connection of its own.
#include "docwindow/storeddocument.h"
#include "pnota_fixture.h"
#include "data/refreshtimer.h"
#include "ui/gridmodel.h"

#include <QtTest>

using namespace fat;
using fat::invoices_out::Pnota;
using fat::ui::Messages;

namespace {

QString shownNumber(Pnota *w) { return w->shown() ? w->shown()->nota.nota.trimmed() : QString(); }

// What another station does to invoice "10".
void actElsewhere(data::Database &other, qint64 id, const QString &change)
{
    data::Table nota = other.table("fatura.nota");
    data::Row r;
    r.setId(id);
    if (change == u"issue")
        r.set("impressa", true);
    else if (change == u"cancel")
        r.set("cancela", true);
    else if (change == u"change")
        r.set("marca", "OUTRA");
    if (change == u"delete")
        QVERIFY(documents::InvoiceStore(other).remove({"  1", "S", documents::alignedNumber("10")}).ok());
    else
        QVERIFY(nota.update(r).ok());
}

} // namespace

class TestPnotaStale : public QObject
{
    Q_OBJECT

private slots:
    void staleActionIsRefused_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("duringQuestion");
        for (const char *backend : {"sqlite", "postgresql"}) {
            for (const char *action : {"delete", "header save", "edit start", "items start", "items save",
                                       "items undo", "line delete"})
                for (const char *change : {"issue", "cancel", "delete", "change"})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 after %3").arg(backend, action, change)))
                        << QString::fromLatin1(backend) << QString::fromLatin1(action) << QString::fromLatin1(change)
                        << false;
            // The stale question: the other station acts while the window asks.
            for (const char *action : {"delete", "line delete"})
                for (const char *change : {"issue", "cancel", "change"})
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
        pnotat::Env env(backend);
        pnotat::InvoiceSpec s;
        s.nota = "10";
        s.lines = 2;
        const qint64 id = env.addInvoice(s);
        s.nota = "20";
        env.addInvoice(s);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        data::Database other(env.db().installation());

        // Steps before the action's last click.
        if (action == u"header save") {
            pnotat::click(w.get(), "AlterarDesistir");
            QVERIFY(w->alterando());
            pnotat::typeInto(w->box("Tmarca"), "MINHA");
        } else if (action == u"items save" || action == u"items undo") {
            pnotat::click(w.get(), "Altera_Item");
            QVERIFY(w->alteramat());
        }
        std::optional<documents::Invoice> before;
        qint64 lines = 0;
        auto elsewhere = [&] {
            actElsewhere(other, id, change);
            before = documents::InvoiceStore(env.db()).load(id);
            lines = env.count("fatura.compnota");
        };
        if (duringQuestion)
            env->messages().whileAsking = elsewhere;
        else
            elsewhere();
        env->messages().clear();
        env->messages().answers = {Messages::Answer::Yes};

        if (action == u"delete")
            pnotat::click(w.get(), "Excluir");
        else if (action == u"header save")
            pnotat::click(w.get(), "IncluirSalvar");
        else if (action == u"edit start")
            pnotat::click(w.get(), "AlterarDesistir");
        else if (action == u"items start" || action == u"items save")
            pnotat::click(w.get(), "Altera_Item");
        else if (action == u"items undo" || action == u"line delete")
            pnotat::click(w.get(), "Deleta_item");

        // A start of an edit takes an invoice changed but left open as it now stands.
        if ((action == u"edit start" || action == u"items start") && change == u"change") {
            QVERIFY(env->messages().shown.isEmpty());
            QVERIFY(action == u"edit start" ? w->alterando() : w->alteramat());
            QCOMPARE(w->box("Tmarca")->text(), QStringLiteral("OUTRA"));
            QVERIFY(docwindow::sameInvoice(*documents::InvoiceStore(env.db()).load(id), *before));
            return;
        }
        // Refused in the user's words, nothing written.
        QVERIFY2(env->messages().lastText().contains(docwindow::InvoiceStaleText), qPrintable(env->messages().lastText()));
        QVERIFY(!env->messages().lastText().contains("fatura."));
        const std::optional<documents::Invoice> after = documents::InvoiceStore(env.db()).load(id);
        QCOMPARE(after.has_value(), before.has_value());
        if (after)
            QVERIFY(docwindow::sameInvoice(*after, *before));
        QCOMPARE(env.count("fatura.compnota"), lines);
        // Back to browsing, on the invoice as stored, or the next one when it left the list.
        QVERIFY(w->browsing());
        if (change == u"change") {
            QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
            QCOMPARE(w->box("Tmarca")->text(), QStringLiteral("OUTRA"));
        } else {
            QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
        }
    }

    // A header save writes what the window edits, never what another step owns; the item
    // list's undo commits the header figures alone (no purchase statistics, no commission).
    void savesWriteOnlyTheirFields_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void savesWriteOnlyTheirFields()
    {
        QFETCH(QString, backend);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("FATURAMENTO_TEST_PG not set");
        pnotat::Env env(backend);
        env.addAgent(7, "Agente", "5");
        env.addCustomer(1, "Alfa", 7);
        env.addMaterial("MAT9", "Material 9", "UN");
        pnotat::InvoiceSpec s;
        s.nota = "10";
        s.lines = 2;
        s.clie = 1;
        const qint64 id = env.addInvoice(s);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        data::Database other(env.db().installation());

        // The customer's statistics as another station left them.
        data::Table clientes = other.table("geral.clientes");
        data::Row c = *clientes.first(data::Filter().equal("clie", 1));
        c.set("vuco", QVariant::fromValue(Decimal(999)));
        QVERIFY(clientes.update(c).ok());
        pnotat::click(w.get(), "Altera_Item");
        QVERIFY(w->alteramat());
        QVERIFY(w->workList()->setData(w->workList()->index(0, 0), QStringLiteral("MAT9")));
        const qint64 commissions = env.count("fatura.comissao");
        pnotat::click(w.get(), "Deleta_item");
        QVERIFY(w->browsing());
        QCOMPARE(env.db().table("geral.clientes").first(data::Filter().equal("clie", 1))->decimal("vuco"), Decimal(999));
        QCOMPARE(env.count("fatura.comissao"), commissions);
        QCOMPARE(documents::InvoiceStore(env.db()).load(id)->lines.first().item, QStringLiteral("MAT1"));

        // A header save keeps the stock document and the flags as stored.
        data::Row r;
        r.setId(id);
        r.set("nsaida", 55);
        QVERIFY(other.table("fatura.nota").update(r).ok());
        emit data::RefreshTimer::instance().refresh();
        pnotat::click(w.get(), "AlterarDesistir");
        QVERIFY(w->alterando());
        pnotat::typeInto(w->box("Tmarca"), "MINHA");
        pnotat::click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        const documents::Nota n = documents::InvoiceStore(env.db()).load(id)->nota;
        QCOMPARE(n.marca, QStringLiteral("MINHA"));
        QCOMPARE(n.nsaida, 55);
        QVERIFY(!n.impressa);
    }
};

FAT_WINDOW_TEST_MAIN(TestPnotaStale)
#include "tst_pnotastale.moc"
