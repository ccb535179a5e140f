/*
 * Checks that ArchivePurge removes invoices and orders up to a given year together with their
 * child rows, and leaves the rest alone. Each test starts on a fresh fixture with three companies,
 * writes documents through invoice and order, runs the purge on the fixture's database and reads
 * the survivors back with left or dump. Expected results are written as "company/number" keys,
 * backed by row counts where a key alone would hide a lost line.
 */
#include "datacare_fixture.h"
#include "shell/datacare/archivepurge.h"

#include <QtTest>

using namespace fat::datacare;
using fattest::CareFixture;

namespace {

// Right-justified to ten characters, so text order equals number order: padded 9 sorts before
// padded 10, while plain "9" would sort after "10".
QString num(int n) { return QString::number(n).rightJustified(10); }

} // namespace

class TestArchivePurge : public QObject
{
    Q_OBJECT

    std::unique_ptr<CareFixture> fx_;

    // Writes one nota, two compnota, two duplicat and one fichas row. Only nota and compnota carry
    // entsaida; duplicat and fichas know their invoice by company and number alone, which the
    // shared-number tests depend on.
    void invoice(const QString &empr, int number, const QDate &emissao, const QString &entsaida = "S")
    {
        fx_->insert("fatura.nota", {{"empr", empr}, {"nota", num(number)}, {"emissao", emissao},
                                    {"entsaida", entsaida}});
        for (const char *item : {"A", "B"})
            fx_->insert("fatura.compnota", {{"empr", empr}, {"nota", num(number)}, {"entsaida", entsaida}, {"item", item}});
        for (const char *d : {"1", "2"})
            fx_->insert("fatura.duplicat", {{"empr", empr}, {"nota", num(number)}, {"dupl", d}});
        fx_->insert("fatura.fichas", {{"empr", empr}, {"nota", num(number)}, {"ficha", "1"}});
    }

    // Only the pedidos row holds the delivery date; its three compedi lines can be judged old only
    // through company and number.
    void order(const QString &empr, int number, const QDate &entrega)
    {
        fx_->insert("fatura.pedidos", {{"empr", empr}, {"nped", num(number)}, {"entrega", entrega}});
        for (const char *item : {"A", "B", "C"})
            fx_->insert("fatura.compedi", {{"empr", empr}, {"nped", num(number)}, {"item", item}});
    }

    // "empr/number" of the rows left in a table, each once.
    QStringList left(const QString &table, const QString &numberField)
    {
        QStringList out;
        for (const QString &row : fx_->dump(table, {"empr", numberField})) {
            // "empr=  1;nota=         5" is cut at the semicolon, then at each equals sign, and
            // trimmed to give "1/5".
            const QString key = row.section(u';', 0, 0).section(u'=', 1).trimmed() + u'/'
                                + row.section(u';', 1, 1).section(u'=', 1).trimmed();
            if (!out.contains(key))
                out << key;
        }
        // This is a text sort, so expected lists must be in text order too: "1/10" would come
        // before "1/5".
        out.sort();
        return out;
    }

    void setUp(bool postgres)
    {
        // The old fixture must be gone before the new one is built, because its constructor sets
        // the process-wide current database.
        fx_.reset();
        fx_ = std::make_unique<CareFixture>(postgres);
        // Company 3 never gets a document in these tests, so it shows how the purge treats an
        // empty company.
        for (const char *e : {"  1", "  2", "  3"})
            fx_->insert("geral.empresa", {{"numero", e}, {"razao", "EMPRESA"}});
    }

private slots:
    void init() { setUp(false); }
    void cleanup() { fx_.reset(); }

    void falls_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("falls");
        // A document without a date counts as old and is purged.
        QTest::newRow("empty") << QDate() << true;
        QTest::newRow("earlier") << QDate(1995, 6, 1) << true;
        // The year given is itself included: with 2020, 31 December 2020 goes and 1 January 2021
        // stays.
        QTest::newRow("last day of year") << QDate(2020, 12, 31) << true;
        QTest::newRow("first day of next") << QDate(2021, 1, 1) << false;
    }
    void falls()
    {
        QFETCH(QDate, date);
        QFETCH(bool, falls);
        QCOMPARE(ArchivePurge::falls(date, 2020), falls);
    }

    // Numbers and years out of order: every document of 2020 or earlier goes, whatever
    // comes before it in number order, in every company, with its children.
    void purgesEveryOldDocument_data()
    {
        QTest::addColumn<bool>("postgres");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgresql") << true;
    }
    void purgesEveryOldDocument()
    {
        QFETCH(bool, postgres);
        if (postgres) {
            if (!CareFixture::hasPostgres())
                QSKIP("FATURAMENTO_TEST_PG is not set: PostgreSQL run skipped");
            // Replaces the SQLite fixture that init has already made for this data row.
            setUp(true);
        }
        // In company 1 numbers 3, 5, 9 and the undated 10 fall, in company 2 number 5, which makes
        // five. Number 1 is from 2022 and comes first, so a walk that stopped at the first recent
        // invoice would miss them.
        invoice("  1", 1, QDate(2022, 1, 1));
        invoice("  1", 3, QDate(2020, 12, 31));
        invoice("  1", 4, QDate(2021, 1, 1));
        invoice("  1", 5, QDate(2019, 5, 1));
        invoice("  1", 9, QDate(2018, 2, 2), "E");
        invoice("  1", 10, QDate());
        invoice("  2", 5, QDate(2019, 5, 1));
        invoice("  2", 7, QDate(2023, 3, 3));
        // The undated 1/1, then 1/8 and 2/3 fall, which makes three; 1/2 and 2/4 stay.
        order("  1", 1, QDate());
        order("  1", 2, QDate(2021, 6, 6));
        order("  1", 8, QDate(2020, 1, 1));
        order("  2", 3, QDate(2010, 1, 1));
        order("  2", 4, QDate(2030, 1, 1));
        // A comissao row is not the purge's business.
        fx_->insert("fatura.comissao", {{"empr", "  1"}, {"nota", num(5)}});

        QList<ArchivePurge::Progress> seen;
        ArchivePurge purge(*fx_->db);
        const ArchivePurge::Result r = purge.run(2020, [&](const ArchivePurge::Progress &p) { seen << p; });
        QVERIFY2(r.ok(), qPrintable(r.failures.join("\n")));
        QCOMPARE(r.invoices, 5);
        QCOMPARE(r.orders, 3);

        const QStringList invoices = {"1/1", "1/4", "2/7"};
        QCOMPARE(left("fatura.nota", "nota"), invoices);
        QCOMPARE(left("fatura.compnota", "nota"), invoices);
        QCOMPARE(left("fatura.duplicat", "nota"), invoices);
        QCOMPARE(left("fatura.fichas", "nota"), invoices);
        // left() drops repeats and would not notice one missing line, so the rows are counted:
        // three invoices with two lines each make six.
        QCOMPARE(fx_->dump("fatura.compnota", {"id"}).size(), 6);
        QCOMPARE(left("fatura.pedidos", "nped"), QStringList({"1/2", "2/4"}));
        QCOMPARE(left("fatura.compedi", "nped"), QStringList({"1/2", "2/4"}));
        QCOMPARE(left("fatura.comissao", "nota"), QStringList({"1/5"}));

        QVERIFY(!seen.isEmpty());
        // The last report names company 3 although it has no documents, and its invoice count is
        // the total over all companies, five, not that company's own.
        QCOMPARE(seen.last().company, 3);
        QCOMPARE(seen.last().companies, 3);
        QCOMPARE(seen.last().invoices, 5);
    }

    // An old outgoing and a newer incoming invoice with one number: the old one goes with its
    // own lines; the titles, which they cannot be told apart by, stay with the newer one.
    void sharedNumberKeepsTheLaterInvoicesLines()
    {
        // The two invoices differ in date and entsaida but share company and number, so their
        // titles look alike.
        invoice("  1", 11, QDate(2019, 1, 1), "S");
        invoice("  1", 11, QDate(2024, 1, 1), "E");
        ArchivePurge purge(*fx_->db);
        const ArchivePurge::Result r = purge.run(2020);
        QCOMPARE(r.invoices, 1);
        QCOMPARE(fx_->dump("fatura.nota", {"entsaida"}), QStringList{"entsaida=E"});
        QCOMPARE(fx_->dump("fatura.compnota", {"entsaida"}), QStringList({"entsaida=E", "entsaida=E"}));
        // Two titles from each invoice make four and one ficha from each makes two: none may go,
        // not even those written for the old invoice.
        QCOMPARE(fx_->dump("fatura.duplicat", {"id"}).size(), 4);
        QCOMPARE(fx_->dump("fatura.fichas", {"id"}).size(), 2);
    }

    // Both invoices of one number old: the lines go with them; another company's same
    // number stays untouched.
    void sharedNumberBothOldLosesTheLines()
    {
        // With no later invoice of that number left in company 1, nothing holds its titles back.
        // Company 2 reuses number 12 to show that the company is part of the match.
        invoice("  1", 12, QDate(2018, 1, 1), "S");
        invoice("  1", 12, QDate(2019, 1, 1), "E");
        invoice("  2", 12, QDate(2024, 1, 1), "S");
        ArchivePurge purge(*fx_->db);
        const ArchivePurge::Result r = purge.run(2020);
        QCOMPARE(r.invoices, 2);
        for (const char *table : {"fatura.nota", "fatura.compnota", "fatura.duplicat", "fatura.fichas"})
            QCOMPARE(left(table, "nota"), QStringList{"2/12"});
    }

    void nothingOldNothingGone()
    {
        invoice("  2", 1, QDate(2025, 1, 1));
        order("  2", 1, QDate(2025, 1, 1));
        ArchivePurge purge(*fx_->db);
        // MinYear stands in for the earliest limit a caller would pass; the 2025 documents must be
        // later than it for this test to hold.
        const ArchivePurge::Result r = purge.run(ArchivePurge::MinYear);
        QCOMPARE(r.invoices, 0);
        QCOMPARE(r.orders, 0);
        QCOMPARE(left("fatura.nota", "nota"), QStringList{"2/1"});
        QCOMPARE(left("fatura.compedi", "nped"), QStringList{"2/1"});
    }
};

// A main without a GUI is enough here: the SQL drivers need only a QCoreApplication, so the test
// runs without a display.
QTEST_GUILESS_MAIN(TestArchivePurge)
#include "tst_archivepurge.moc"
