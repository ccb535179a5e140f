/*
 * Drives TitlesService against a newly made installation and compares the titles it leaves in the
 * database, for the kinds Duplicata and Ficha. A typical test builds a Regeneration with terms(),
 * hands it to atualiza_parcela, which replaces the invoice's titles of that kind, and reads them
 * back through titles(), often as the text lines of dump(). The INSTALL macro sets up the
 * installation and the service at the start of each test, once per backend row. A second
 * connection to the same installation stands for another workstation, so some tests can check what
 * has really reached the database.
 */
#include "data/database.h"
#include "data/installation.h"
#include "data/table.h"
#include "data/transaction.h"
#include "documents/titles.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace fat;
using namespace fat::documents;
using fat::data::Row;
using fat::data::WriteResult;

namespace {

Decimal dec(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }
QDate d(const char *ddmmyyyy) { return QDate::fromString(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd/MM/yyyy")); }
QString ds(const QDate &date) { return date.isNull() ? QStringLiteral("-") : date.toString(QStringLiteral("dd/MM/yyyy")); }

// A fresh installation with every declared table: SQLite, or a PostgreSQL database made for
// this test alone on the server FATURAMENTO_TEST_PG names.
class Installation
{
public:
    explicit Installation(bool postgres)
    {
        // The connection settings file is written before create() runs, so that the installation
        // made in the folder finds the new database; a SQLite run writes none.
        if (postgres) {
            const auto env = data::ConnectionSettings::fromConnectionString(qEnvironmentVariable("FATURAMENTO_TEST_PG"));
            // Process id and random number keep runs that share a server from colliding on the
            // name. A non-empty pgName_ also tells the destructor that there is a database to
            // drop.
            pgName_ = QStringLiteral("fat_ti_%1_%2")
                          .arg(QCoreApplication::applicationPid())
                          .arg(QRandomGenerator::global()->generate64(), 0, 16);
            admin(env, QStringLiteral("CREATE DATABASE \"%1\"").arg(pgName_));
            auto mine = env;
            // Only the copy gets the new database name. env_ keeps the original settings for the
            // later DROP, because PostgreSQL refuses to drop the database a session is connected
            // to.
            mine.values.insert(QStringLiteral("dbname"), pgName_);
            env_ = env;
            const auto at = data::Installation::atRoot(dir_.path());
            QDir().mkpath(at.programFolder());
            mine.write(at.connectionSettingsFile());
        }
        inst_ = data::Installation::create(dir_.path());
        db = std::make_unique<data::Database>(inst_);
    }
    ~Installation()
    {
        // Both connections close here, ahead of the members: dir_ is declared after db and second
        // and so is destroyed before them, which would remove the folder under open databases.
        db.reset();
        second.reset();
        if (!pgName_.isEmpty())
            admin(env_, QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(pgName_));
    }
    // Another workstation's connection to the same installation.
    data::Database &other()
    {
        if (!second)
            second = std::make_unique<data::Database>(inst_);
        return *second;
    }

    std::unique_ptr<data::Database> db;
    std::unique_ptr<data::Database> second;

private:
    // Runs one statement on its own short-lived connection to the database named in the settings.
    // A failure ends the whole program through qFatal, since without the database no test could go
    // on.
    static void admin(const data::ConnectionSettings &s, const QString &sql)
    {
        const QString name = QStringLiteral("titles-admin");
        {
            // The inner block ends the lives of the QSqlDatabase and QSqlQuery objects before
            // removeDatabase(); Qt warns and leaves queries unusable if a connection is removed
            // while still referenced.
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            c.setHostName(s.values.value(QStringLiteral("host")));
            if (s.values.contains(QStringLiteral("port")))
                c.setPort(s.values.value(QStringLiteral("port")).toInt());
            c.setDatabaseName(s.values.value(QStringLiteral("dbname")));
            c.setUserName(s.values.value(QStringLiteral("user")));
            if (!c.open())
                qFatal("PostgreSQL test server unreachable: %s", qPrintable(c.lastError().text()));
            QSqlQuery q(c);
            if (!q.exec(sql))
                qFatal("%s failed: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            c.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QTemporaryDir dir_;
    QString pgName_;
    data::ConnectionSettings env_;
    data::Installation inst_;
};

// Company and number are padded on the left, to three and ten characters. A title's number is the
// invoice's ten characters plus one letter, eleven in all.
const TitlesKey Invoice{QStringLiteral("  1"), QStringLiteral("      1234")};

// Default terms: 100.00 issued on 08/05/2024, the first title due after ndias unless avista is
// set. The blanks around praca let the tests see that duplicatas come back with it trimmed and
// slips with none.
Regeneration terms(TitleKind kind, int nparc, int ndias = 30, int modopag = 1, bool avista = false)
{
    Regeneration r;
    r.kind = kind;
    r.invoice = Invoice;
    r.nparc = nparc;
    r.ndias = ndias;
    r.modopag = modopag;
    r.avista = avista;
    r.totnota = dec("100.00");
    r.emissao = d("08/05/2024");
    r.clie = 42;
    r.banc = 3;
    r.praca = QStringLiteral("  São Paulo  ");
    r.feriado = true;
    return r;
}

// number vcto valor ndias, then for duplicatas desconto dlim cesp praca.
QStringList dump(TitlesService &s, TitleKind kind, const TitlesKey &invoice = Invoice)
{
    QStringList out;
    for (const Title &t : s.titles(kind, invoice)) {
        QString line = QStringLiteral("%1 %2 %3 %4").arg(t.numero, ds(t.vcto), t.valor.toString(2)).arg(t.ndias);
        if (kind == TitleKind::Duplicata)
            line += QStringLiteral(" %1 %2 [%3] [%4]").arg(t.desconto.toString(2), ds(t.dlim), t.cesp, t.praca);
        out << line;
    }
    return out;
}

} // namespace

// A macro because QFETCH_GLOBAL and QSKIP must act in the test function itself: QSKIP returns from
// it. It leaves two variables in scope, the named installation and service, declared in that order
// so that service is destroyed before the database it was built on.
#define INSTALL(var)                                                                           \
    QFETCH_GLOBAL(bool, postgres);                                                             \
    if (postgres && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))                        \
        QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");                       \
    Installation var(postgres);                                                                \
    TitlesService service(*var.db)

class TstTitles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data()
    {
        // Global data: Qt Test runs every test function once per row, so each one is repeated for
        // SQLite and PostgreSQL.
        QTest::addColumn<bool>("postgres");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgresql") << true;
    }

    void regenerationWritesEveryField();
    void fewerDuplicatasKeepTheFirstsConditions();
    void moreDuplicatasAddBlankOnes();
    void slipsKeepNothing();
    void countZeroRemovesOnlyThatKind();
    void intervalRuleLeavesDaysZero();
    void refusedInsertKeepsTheOldTitles();
    void refusalInsideTheInvoiceSaveUndoesOnlyItself();
    void countBeyondTheLettersIsRefused();
    void twoStationsOneAfterTheOther();
    void revalueSplitsOverEachKind();
    void renumberRelettersInKeyOrder();
    void removeAllTakesBothKinds();
    void verfaturaPutsDuplicatasOverSlips();
    void rowEdits();
    void bankOfTheCompanyOrNone();
};

void TstTitles::regenerationWritesEveryField()
{
    INSTALL(inst);
    // With avista the first title falls due on the issue date: 0, 30 and 60 days from 08/05.
    // 100.00 / 3 gives 33.33 and the last title takes the remaining cent, 33.34.
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Duplicata, 3, 30, 1, true)).ok());
    QCOMPARE(dump(service, TitleKind::Duplicata),
             QStringList({"      1234A 08/05/2024 33.33 0 0.00 - [] [São Paulo]",
                          "      1234B 07/06/2024 33.33 30 0.00 - [] [São Paulo]",
                          "      1234C 07/07/2024 33.34 60 0.00 - [] [São Paulo]"}));
    for (const Title &t : service.titles(TitleKind::Duplicata, Invoice)) {
        QCOMPARE(t.empr, Invoice.empr);
        QCOMPARE(t.nota, Invoice.nota);
        QCOMPARE(t.emissao, d("08/05/2024"));
        QCOMPARE(t.clie, 42);
        QCOMPARE(t.banc, 3);
        QVERIFY(!t.emitida);
    }
    QVERIFY(!service.hasTitles(TitleKind::Ficha, Invoice));
}

void TstTitles::fewerDuplicatasKeepTheFirstsConditions()
{
    INSTALL(inst);
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Duplicata, 3)).ok());
    const QList<Title> before = service.titles(TitleKind::Duplicata, Invoice);
    const QList<const char *> conditions = {"primeira", "segunda", "terceira"};
    // Title k gets a discount of k + 1, a limit k days after 01/06 and its own text, so it shows
    // which old title each new one takes its conditions from.
    for (int k = 0; k < 3; ++k)
        QVERIFY(service
                    .setConditions(before[k].id, Decimal(k + 1), d("01/06/2024").addDays(k),
                                   QString::fromLatin1(conditions[k]))
                    .ok());
    // Printed and edited by hand in the duplicata window: lost at the next regeneration.
    Row hand;
    hand.setId(before[0].id);
    hand.set(QStringLiteral("emitida"), true);
    hand.setDecimal(QStringLiteral("valor"), dec("1.00"));
    hand.set(QStringLiteral("vcto"), d("01/01/2030"));
    QVERIFY(inst.db->table(QStringLiteral("fatura.duplicat")).update(hand).ok());

    // Two titles now share 100.00 and the dates are counted again from the issue date. Discount,
    // limit and cesp carry over by position, praca comes from the new terms, and the third title's
    // conditions are gone.
    Regeneration two = terms(TitleKind::Duplicata, 2);
    two.praca = QStringLiteral("Campinas");
    QVERIFY(service.atualiza_parcela(two).ok());
    QCOMPARE(dump(service, TitleKind::Duplicata),
             QStringList({"      1234A 07/06/2024 50.00 30 1.00 01/06/2024 [primeira] [Campinas]",
                          "      1234B 07/07/2024 50.00 60 2.00 02/06/2024 [segunda] [Campinas]"}));
    for (const Title &t : service.titles(TitleKind::Duplicata, Invoice))
        QVERIFY(!t.emitida);
}

void TstTitles::moreDuplicatasAddBlankOnes()
{
    INSTALL(inst);
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Duplicata, 2)).ok());
    for (const Title &t : service.titles(TitleKind::Duplicata, Invoice))
        QVERIFY(service.setConditions(t.id, dec("5.5"), d("20/05/2024"), QStringLiteral("cond")).ok());
    // From two to three: A and B keep their conditions while their value drops from 50.00 to
    // 33.33, and C, which has no predecessor, starts with zero discount, no limit and empty cesp.
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Duplicata, 3)).ok());
    QCOMPARE(dump(service, TitleKind::Duplicata),
             QStringList({"      1234A 07/06/2024 33.33 30 5.50 20/05/2024 [cond] [São Paulo]",
                          "      1234B 07/07/2024 33.33 60 5.50 20/05/2024 [cond] [São Paulo]",
                          "      1234C 06/08/2024 33.34 90 0.00 - [] [São Paulo]"}));
}

void TstTitles::slipsKeepNothing()
{
    INSTALL(inst);
    // Here modopag 2 puts the due dates five days after those of modopag 1: 12/06 and 12/07 in
    // place of 07/06 and 07/07.
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Ficha, 2, 30, 2)).ok());
    const QList<Title> before = service.titles(TitleKind::Ficha, Invoice);
    QVERIFY(service.setDays(TitleKind::Ficha, before[1].id, 45, d("08/05/2024"), 2, true).ok());
    Row printed;
    printed.setId(before[0].id);
    printed.set(QStringLiteral("emitida"), true);
    printed.setDecimal(QStringLiteral("banc"), Decimal(9));
    QVERIFY(inst.db->table(QStringLiteral("fatura.fichas")).update(printed).ok());

    Regeneration again = terms(TitleKind::Ficha, 2, 30, 2);
    // With bank 0 in the new terms, neither the 3 of the first regeneration nor the 9 set by hand
    // may come back.
    again.banc = 0;
    QVERIFY(service.atualiza_parcela(again).ok());
    QCOMPARE(dump(service, TitleKind::Ficha),
             QStringList({"      1234A 12/06/2024 50.00 30", "      1234B 12/07/2024 50.00 60"}));
    for (const Title &t : service.titles(TitleKind::Ficha, Invoice)) {
        QVERIFY(!t.emitida);
        QCOMPARE(t.banc, 0);
        QCOMPARE(t.praca, QString());
    }
}

void TstTitles::countZeroRemovesOnlyThatKind()
{
    INSTALL(inst);
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Duplicata, 2)).ok());
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Ficha, 3)).ok());
    const QStringList duplicatas = dump(service, TitleKind::Duplicata);
    // A count of zero is accepted as a regeneration that leaves no title of that kind; it is not
    // an error, unlike a negative count.
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Ficha, 0)).ok());
    QCOMPARE(dump(service, TitleKind::Ficha), QStringList());
    QCOMPARE(dump(service, TitleKind::Duplicata), duplicatas);
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Ficha, 2)).ok());
    QCOMPARE(dump(service, TitleKind::Ficha).size(), 2);
    QCOMPARE(dump(service, TitleKind::Duplicata), duplicatas);
}

void TstTitles::intervalRuleLeavesDaysZero()
{
    INSTALL(inst);
    // Under the Interval rule with ndias 0 the titles keep 0 days and fall due on the issue date.
    // 200.00 / 3 rounds up to 66.67, so this time the last title gets a cent less, 66.66.
    Regeneration r = terms(TitleKind::Duplicata, 3, 0, 1, true);
    r.rule = DueRule::Interval;
    r.totnota = dec("200.00");
    QVERIFY(service.atualiza_parcela(r).ok());
    QCOMPARE(dump(service, TitleKind::Duplicata),
             QStringList({"      1234A 08/05/2024 66.67 0 0.00 - [] [São Paulo]",
                          "      1234B 08/05/2024 66.67 0 0.00 - [] [São Paulo]",
                          "      1234C 08/05/2024 66.66 0 0.00 - [] [São Paulo]"}));
}

void TstTitles::refusedInsertKeepsTheOldTitles()
{
    INSTALL(inst);
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Duplicata, 2)).ok());
    for (const Title &t : service.titles(TitleKind::Duplicata, Invoice))
        QVERIFY(service.setConditions(t.id, dec("2"), QDate(), QStringLiteral("antes")).ok());
    const QStringList before = dump(service, TitleKind::Duplicata);

    // A rule of the database that refuses the last title of three.
    inst.db->setInsertRule(QStringLiteral("fatura.duplicat"), [](data::Database &, const Row &row, const Row *) {
        // An empty string lets the insert through; other text refuses it and comes back as the
        // result's detail.
        return row.text(QStringLiteral("dupl")).endsWith(u'C') ? QStringLiteral("recusado") : QString();
    });
    // The rule lets A and B pass and refuses only C, so the service must undo whatever it has
    // already changed for this invoice, not just skip one title.
    const WriteResult w = service.atualiza_parcela(terms(TitleKind::Duplicata, 3));
    QCOMPARE(w.kind, WriteResult::Kind::InsertRefused);
    QCOMPARE(w.detail, QStringLiteral("recusado"));
    QCOMPARE(dump(service, TitleKind::Duplicata), before);
    // Also as another station reads them.
    TitlesService other(inst.other());
    QCOMPARE(dump(other, TitleKind::Duplicata), before);
}

void TstTitles::refusalInsideTheInvoiceSaveUndoesOnlyItself()
{
    INSTALL(inst);
    inst.db->setInsertRule(QStringLiteral("fatura.fichas"), [](data::Database &, const Row &row, const Row *) {
        return row.text(QStringLiteral("ficha")).endsWith(u'B') ? QStringLiteral("recusado") : QString();
    });
    // The outer transaction stands for the save of the invoice. The refused regeneration must roll
    // back to its own start without dooming it, so commit() still succeeds with two duplicatas and
    // no slip, not even A, which the rule accepts.
    data::Transaction save(*inst.db);
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Duplicata, 2)).ok());
    QCOMPARE(service.atualiza_parcela(terms(TitleKind::Ficha, 2)).kind, WriteResult::Kind::InsertRefused);
    QVERIFY(save.commit());
    QCOMPARE(dump(service, TitleKind::Duplicata).size(), 2);
    QCOMPARE(dump(service, TitleKind::Ficha), QStringList());
}

void TstTitles::countBeyondTheLettersIsRefused()
{
    INSTALL(inst);
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Duplicata, 2)).ok());
    const QStringList before = dump(service, TitleKind::Duplicata);
    // Letters run from A, code 65, to ~, code 126: 62 of them. A 63rd title would need code 127, a
    // control character.
    QVERIFY(!service.atualiza_parcela(terms(TitleKind::Duplicata, 63)).ok());
    QVERIFY(!service.atualiza_parcela(terms(TitleKind::Duplicata, -1)).ok());
    QCOMPARE(dump(service, TitleKind::Duplicata), before);

    // Running days beyond what ndias holds (34 × 30 = 1020): refused as a whole, nothing lost.
    const WriteResult wide = service.atualiza_parcela(terms(TitleKind::Duplicata, 34));
    QVERIFY(!wide.ok());
    // The result names the field that did not fit. With 33 titles the last would have 990 days,
    // still three digits.
    QCOMPARE(wide.field, QStringLiteral("ndias"));
    QCOMPARE(dump(service, TitleKind::Duplicata), before);

    QVERIFY(service.atualiza_parcela(terms(TitleKind::Duplicata, 62, 10)).ok());
    const QList<Title> all = service.titles(TitleKind::Duplicata, Invoice);
    QCOMPARE(all.size(), 62);
    // Index 26 is code 65 + 26 = 91, the bracket that follows Z.
    QCOMPARE(all[26].numero, QStringLiteral("      1234["));
    QCOMPARE(all.last().numero, QStringLiteral("      1234~"));
    Decimal sum;
    for (const Title &t : all)
        sum += t.valor;
    // 1.61 × 62 is only 99.82, so equal rounded shares would lose 0.18; the sum shows that the
    // rest is given out.
    QCOMPARE(sum, dec("100.00"));
}

void TstTitles::twoStationsOneAfterTheOther()
{
    INSTALL(inst);
    TitlesService other(inst.other());
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Duplicata, 3)).ok());
    QVERIFY(other.atualiza_parcela(terms(TitleKind::Duplicata, 2)).ok());
    // This station last wrote three titles, but the database now holds the other's two. The
    // regeneration must work from the stored rows and not from what this connection wrote earlier.
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Duplicata, 4)).ok());
    QCOMPARE(dump(other, TitleKind::Duplicata).size(), 4);
    QCOMPARE(dump(service, TitleKind::Duplicata), dump(other, TitleKind::Duplicata));
}

void TstTitles::revalueSplitsOverEachKind()
{
    INSTALL(inst);
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Duplicata, 3)).ok());
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Ficha, 2)).ok());
    Regeneration elsewhere = terms(TitleKind::Duplicata, 2);
    elsewhere.invoice.nota = QStringLiteral("      1235");
    QVERIFY(service.atualiza_parcela(elsewhere).ok());

    // Each kind is split over the full 200.00 on its own: three duplicatas of 66.67, 66.67 and
    // 66.66, two slips of 100.00.
    QVERIFY(service.revalue(Invoice, dec("200.00")).ok());
    QStringList values;
    for (TitleKind kind : {TitleKind::Duplicata, TitleKind::Ficha})
        for (const Title &t : service.titles(kind, Invoice))
            values << t.valor.toString(2);
    QCOMPARE(values, QStringList({"66.67", "66.67", "66.66", "100.00", "100.00"}));
    for (const Title &t : service.titles(TitleKind::Duplicata, elsewhere.invoice))
        QCOMPARE(t.valor, dec("50.00"));
    // Nothing to split: no title appears.
    const TitlesKey none{QStringLiteral("  1"), QStringLiteral("      9999")};
    QVERIFY(service.revalue(none, dec("10.00")).ok());
    QVERIFY(!service.hasTitles(TitleKind::Duplicata, none));
}

void TstTitles::renumberRelettersInKeyOrder()
{
    INSTALL(inst);
    const TitlesKey placeholder{QStringLiteral("  1"), QStringLiteral("      NF05")};
    Regeneration r = terms(TitleKind::Ficha, 3);
    r.invoice = placeholder;
    QVERIFY(service.atualiza_parcela(r).ok());
    r.kind = TitleKind::Duplicata;
    r.nparc = 2;
    QVERIFY(service.atualiza_parcela(r).ok());
    // Another company's inclusion in the same second: same placeholder, its own titles.
    Regeneration theirs = r;
    theirs.invoice.empr = QStringLiteral("  2");
    QVERIFY(service.atualiza_parcela(theirs).ok());
    // The second slip deleted in the slip window: the letters have a gap.
    const QList<Title> slips = service.titles(TitleKind::Ficha, placeholder);
    QVERIFY(inst.db->table(QStringLiteral("fatura.fichas")).remove(slips[1].id).ok());

    // Letters are given again by position: slips A and C become A and B, and the due date 06/08
    // beside the new B shows that the old C changed its number but kept its date.
    QVERIFY(service.renumber(placeholder, QStringLiteral("       150")).ok());
    const TitlesKey real{QStringLiteral("  1"), QStringLiteral("       150")};
    QStringList numbers;
    for (TitleKind kind : {TitleKind::Ficha, TitleKind::Duplicata})
        for (const Title &t : service.titles(kind, real))
            numbers << t.numero + u'@' + ds(t.vcto);
    QCOMPARE(numbers, QStringList({"       150A@07/06/2024", "       150B@06/08/2024", "       150A@07/06/2024",
                                   "       150B@07/07/2024"}));
    QVERIFY(!service.hasTitles(TitleKind::Ficha, placeholder));
    QVERIFY(!service.hasTitles(TitleKind::Duplicata, placeholder));
    // Company 2 shares the placeholder text, so renumbering has to select by company and number
    // together.
    QCOMPARE(service.titles(TitleKind::Duplicata, theirs.invoice).size(), 2);
    QCOMPARE(service.titles(TitleKind::Duplicata, theirs.invoice).first().numero, QStringLiteral("      NF05A"));
}

void TstTitles::removeAllTakesBothKinds()
{
    INSTALL(inst);
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Duplicata, 2)).ok());
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Ficha, 2)).ok());
    Regeneration elsewhere = terms(TitleKind::Ficha, 1);
    // Without their padding 12345 starts with 1234, so this slip would go too if removal matched
    // the number loosely.
    elsewhere.invoice.nota = QStringLiteral("     12345");
    QVERIFY(service.atualiza_parcela(elsewhere).ok());

    QVERIFY(service.removeAll(Invoice).ok());
    QVERIFY(!service.hasTitles(TitleKind::Duplicata, Invoice));
    QVERIFY(!service.hasTitles(TitleKind::Ficha, Invoice));
    QVERIFY(service.hasTitles(TitleKind::Ficha, elsewhere.invoice));
}

void TstTitles::verfaturaPutsDuplicatasOverSlips()
{
    INSTALL(inst);
    // Four slips of 25.00, due 30 to 120 days after issue, lie under two duplicatas of 50.00 at 10
    // and 20 days. The duplicatas take the first two rows, slips C and D stay in the next two, and
    // the last two of the six rows remain blank.
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Ficha, 4)).ok());
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Duplicata, 2, 10)).ok());
    const Fatura f = service.Verfatura(Invoice.empr, Invoice.nota);
    QStringList rows;
    for (const FaturaRow &r : f)
        rows << QStringLiteral("[%1] %2 %3").arg(r.numero, r.valor.toString(2), ds(r.vcto));
    QCOMPARE(rows, QStringList({"[      1234A] 50.00 18/05/2024", "[      1234B] 50.00 28/05/2024",
                                "[      1234C] 25.00 06/08/2024", "[      1234D] 25.00 05/09/2024",
                                "[          ] 0.00 -", "[          ] 0.00 -"}));
    const Fatura none = service.Verfatura(Invoice.empr, QStringLiteral("      9999"));
    // An invoice without titles still gives rows to print: the number is ten blanks, not an empty
    // string.
    QCOMPARE(none[0].numero, QString(10, u' '));
}

void TstTitles::rowEdits()
{
    INSTALL(inst);
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Duplicata, 3)).ok());
    const QList<Title> t = service.titles(TitleKind::Duplicata, Invoice);
    // The due date is derived from the new day count: 08/05 + 45 days = 22/06.
    QVERIFY(service.setDays(TitleKind::Duplicata, t[1].id, 45, d("08/05/2024"), 1, true).ok());
    QCOMPARE(service.titles(TitleKind::Duplicata, Invoice)[1].vcto, d("22/06/2024"));
    QCOMPARE(service.titles(TitleKind::Duplicata, Invoice)[1].ndias, 45);
    // 1000 days and a discount of 1000.00 are both refused, and the stored discount stays 0.
    QVERIFY(!service.setDays(TitleKind::Duplicata, t[1].id, 1000, d("08/05/2024"), 1, true).ok());
    QVERIFY(!service.setConditions(t[0].id, dec("1000.00"), QDate(), QString()).ok());
    QCOMPARE(service.titles(TitleKind::Duplicata, Invoice)[0].desconto, Decimal(0));
    // Leaving the count as it is regenerates: the running days come back.
    QVERIFY(service.atualiza_parcela(terms(TitleKind::Duplicata, 3)).ok());
    QCOMPARE(service.titles(TitleKind::Duplicata, Invoice)[1].vcto, d("07/07/2024"));
    // A row another station deleted meanwhile is reported, not passed for saved.
    const qint64 third = service.titles(TitleKind::Duplicata, Invoice)[2].id;
    QVERIFY(inst.other().table(QStringLiteral("fatura.duplicat")).remove(third).ok());
    QVERIFY(!service.setDays(TitleKind::Duplicata, third, 10, d("08/05/2024"), 1, true).ok());
}

void TstTitles::bankOfTheCompanyOrNone()
{
    INSTALL(inst);
    Row bank;
    bank.set(QStringLiteral("empresa"), QStringLiteral("  1"));
    bank.setDecimal(QStringLiteral("codigo"), Decimal(3));
    bank.set(QStringLiteral("nome"), QStringLiteral("Banco"));
    // The bank is stored for company 1 with code 3, and the lookup needs both to match. Another
    // company, an unknown code and code 0 give 0, the value for no bank.
    QVERIFY(inst.db->table(QStringLiteral("geral.bancos")).insert(bank).ok());
    QCOMPARE(service.bankOrNone(QStringLiteral("  1"), 3), 3);
    QCOMPARE(service.bankOrNone(QStringLiteral("  2"), 3), 0);
    QCOMPARE(service.bankOrNone(QStringLiteral("  1"), 4), 0);
    QCOMPARE(service.bankOrNone(QStringLiteral("  1"), 0), 0);
}

// No GUI is needed, but a QCoreApplication is: Qt loads its SQL driver plugins with its help.
QTEST_GUILESS_MAIN(TstTitles)
#include "tst_titles.moc"
