// What a complementary invoice's save does in storage, on each backend: the number from the
// atomic counter or as typed, the counters, the unique number per company and direction, and
// a refusal anywhere in the save leaving every table and counter as before.
#include "comp_fixture.h"

#include "complementary/complementary.h"
#include "data/database.h"

#include <QTest>

using namespace fat;
using complementary::Direction;

namespace {

const Direction &dir(const QString &entsaida)
{
    return entsaida == u"S" ? complementary::outgoingDirection() : complementary::incomingDirection();
}

Decimal counter(compt::Env &env, const char *field) { return env.param(QString::fromLatin1(field)).value<Decimal>(); }

} // namespace

class TestCompStore : public QObject
{
    Q_OBJECT
private:
    void backends()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("entsaida");
        for (const char *b : {"sqlite", "postgresql"})
            for (const char *d : {"S", "E"})
                QTest::newRow(QByteArray(b) + ' ' + d) << QString::fromLatin1(b) << QString::fromLatin1(d);
    }
    static bool skip(const QString &backend)
    {
        return backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG");
    }

private slots:
    void numbering_data() { backends(); }
    void numbering()
    {
        QFETCH(QString, backend);
        QFETCH(QString, entsaida);
        if (skip(backend))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        compt::Env env(backend);
        env.setParam("autonota", true);
        env.setParam("numerosai", compt::dec(57));
        env.setParam("numeroent", compt::dec(300));
        env.setParam("numeseq", true);
        // 57 is held already in this direction: the kept proposal skips it.
        compt::InvoiceSpec s;
        s.nota = "57";
        s.entsaida = entsaida;
        s.origem = "pnota";
        env.addInvoice(s);
        QString proposal = complementary::proposedNumber(env.db());
        QCOMPARE(proposal, QStringLiteral("        57"));
        documents::InvoiceStore store(env.db());
        complementary::installNumbering(store, &proposal);
        documents::Invoice inv;
        inv.nota = complementary::newComplementary("  1", dir(entsaida));
        inv.nota.nota = proposal;
        QVERIFY(store.save(inv).ok());
        QCOMPARE(inv.nota.nota, QStringLiteral("        58"));
        QCOMPARE(counter(env, "numerosai"), Decimal(59));
        QCOMPARE(counter(env, "numeroent"), Decimal(301));
        // A number typed by hand is kept; the counters advance all the same.
        documents::Invoice typed;
        typed.nota = complementary::newComplementary("  1", dir(entsaida));
        typed.nota.nota = documents::alignedNumber("900");
        QVERIFY(store.save(typed).ok());
        QCOMPARE(typed.nota.nota, QStringLiteral("       900"));
        QCOMPARE(counter(env, "numerosai"), Decimal(60));
        QCOMPARE(counter(env, "numeroent"), Decimal(302));
        // An edit takes no number.
        typed.nota.marca = QStringLiteral("M");
        QVERIFY(store.save(typed, documents::InvoiceStore::Lines::Keep).ok());
        QCOMPARE(counter(env, "numerosai"), Decimal(60));
    }

    // The table refuses a second invoice of a number in the company and direction, whatever
    // window checked it; the other direction takes it.
    void uniqueNumber_data() { backends(); }
    void uniqueNumber()
    {
        QFETCH(QString, backend);
        QFETCH(QString, entsaida);
        if (skip(backend))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        compt::Env env(backend);
        compt::InvoiceSpec s;
        s.nota = "10";
        s.entsaida = entsaida;
        s.impressa = true;
        env.addInvoice(s);
        documents::InvoiceStore store(env.db());
        QString none;
        complementary::installNumbering(store, &none);
        documents::Invoice again;
        again.nota = complementary::newComplementary("  1", dir(entsaida));
        again.nota.nota = documents::alignedNumber("10");
        QCOMPARE(complementary::presalvaMessage(store, again.nota), QStringLiteral("Nota fiscal 10 já cadastrada."));
        const data::WriteResult w = store.save(again);
        QVERIFY(!w.ok());
        QCOMPARE(w.kind, data::WriteResult::Kind::DuplicateKey);
        QCOMPARE(env.count("fatura.nota"), 1);
        documents::Invoice otherWay;
        otherWay.nota = complementary::newComplementary("  1", dir(entsaida == u"S" ? "E" : "S"));
        otherWay.nota.nota = documents::alignedNumber("10");
        QVERIFY(complementary::presalvaMessage(store, otherWay.nota).isEmpty());
        QVERIFY(store.save(otherWay).ok());
        QCOMPARE(env.count("fatura.nota"), 2);
    }

    // A refusal at the last step of the save rolls the header and the counters back.
    void refusalRollsAllBack_data() { backends(); }
    void refusalRollsAllBack()
    {
        QFETCH(QString, backend);
        QFETCH(QString, entsaida);
        if (skip(backend))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        compt::Env env(backend);
        env.setParam("autonota", true);
        env.setParam("numerosai", compt::dec(57));
        env.setParam("numeroent", compt::dec(300));
        env.setParam("numeseq", true);
        QString proposal = complementary::proposedNumber(env.db());
        documents::InvoiceStore store(env.db());
        complementary::installNumbering(store, &proposal);
        store.addSaveStep([](data::Database &, const documents::Invoice &, const std::optional<documents::Nota> &) {
            return data::WriteResult::refused(data::WriteResult::Kind::Other, QStringLiteral("recusado"));
        });
        documents::Invoice inv;
        inv.nota = complementary::newComplementary("  1", dir(entsaida));
        inv.nota.nota = proposal;
        QVERIFY(!store.save(inv).ok());
        QCOMPARE(inv.id, 0);
        QCOMPARE(env.count("fatura.nota"), 0);
        QCOMPARE(counter(env, "numerosai"), Decimal(57));
        QCOMPARE(counter(env, "numeroent"), Decimal(300));
    }
};

FAT_WINDOW_TEST_MAIN(TestCompStore)
#include "tst_compstore.moc"
