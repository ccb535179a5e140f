// Fiscal-book rows of printed invoices, into the books or their staging tables, on each backend.
#include "stock_fixture.h"

#include "core/text.h"
#include "data/error.h"
#include "data/tables/tables.h"
#include "integration/fiscalposting.h"

#include <QApplication>
#include <cstdio>

using namespace fat::data;
using fat::integration::FiscalPosting;
using fat::integration::FiscalRunResult;
using fat::integration::InvoiceBounds;
using fattest::dec;
using Book = FiscalGateway::Book;
using fat::data::FiscalInvoice;
using Target = FiscalGateway::Target;

namespace {

// Company keys are three characters wide, right-aligned; the same padded form comes back in the
// posted rows as "empresa=  1".
const QString E1 = QStringLiteral("  1");
const QString E2 = QStringLiteral("  2");
const QDate Day1(2026, 12, 1);
const QDate Day31(2026, 12, 31);
// Spans the whole of December 2026 and the whole ten-character number range, so only an invoice's
// own state decides whether it is posted.
const InvoiceBounds Month{Day1, Day31, "1", "9999999999"};

// An installation made from this list lacks the fiscal books, which makes FiscalPosting::direct()
// false and sends the rows to the staging tables.
QStringList withoutBooks() { return {DbGeral, DbFatura, DbEstoque}; }

QVariant d(const char *v) { return QVariant::fromValue(dec(v)); }

// The defaults describe an invoice that an outgoing run for E1 over Month posts as one row. Tests
// override only what they need through designated initializers, which C++ accepts only in
// declaration order, so reordering the fields breaks the calls.
struct Invoice
{
    QString empr = E1;
    QString nota;
    bool incoming = false;
    QDate emissao = QDate(2026, 12, 10);
    int partner = 42;
    // Five digits, of which the books keep four: 51021 is posted as cfo 5102.
    int nato = 51021;
    // Zero means no second nature, hence a single row; any other value here adds a second one.
    int nato2 = 0;
    bool cancela = false;
    bool impressa = true;
    QString serie = QStringLiteral(" 1  ");
};

void addInvoice(fattest::StockInstallation &inst, const Invoice &i)
{
    // Every amount is different, so a value landing in the wrong column shows up in the
    // comparison. The product total (900) also differs from the invoice total (1000), which tells
    // the exempt and other amounts apart from vlcontabil. dsaida lies two days after emissao and
    // is what the incoming book shows as entrada.
    inst.insert("fatura.nota", {{"empr", i.empr},
                                {"nota", fat::alignRight(i.nota, 10)},
                                {"serie", i.serie},
                                {"entsaida", i.incoming ? "E" : "S"},
                                {"emissao", i.emissao},
                                {"dsaida", i.emissao.addDays(2)},
                                {i.incoming ? "forn" : "clie", QVariant::fromValue(fat::Decimal(i.partner))},
                                {"nato", QVariant::fromValue(fat::Decimal(i.nato))},
                                {"nato2", QVariant::fromValue(fat::Decimal(i.nato2))},
                                {"totprod", d("900")},
                                {"totnota", d("1000")},
                                {"baseicms", d("800")},
                                {"icms", d("18")},
                                {"toticms", d("144")},
                                {"isentaicms", d("11")},
                                {"outrasicms", d("12")},
                                {"baseipi", d("700")},
                                {"totipi", d("70")},
                                {"isentaipi", d("13")},
                                {"outrasipi", d("14")},
                                {"cancela", i.cancela},
                                {"impressa", i.impressa}});
}

// Customer and supplier share code 42 but have different states, so the posted state proves which
// table was read: SP for the outgoing book, MG for the incoming one. The tables are ensured and
// the dictionary reloaded before the inserts.
void addPartners(fattest::StockInstallation &inst)
{
    tables::ensureLegacyTables(inst.db());
    inst.db().reloadDictionary();
    inst.insert("geral.clientes", {{"clie", QVariant::fromValue(fat::Decimal(42))}, {"esta", "SP"}});
    inst.insert("geral.forneced", {{"forn", QVariant::fromValue(fat::Decimal(42))}, {"esta", "MG"}});
}

// The order matters: dumps list the fields as given here, and the expected strings follow the same
// sequence.
const QStringList Amounts = {"vlcontabil", "baseicms",   "aliqicms", "vlicms",     "isentasicms",
                             "outrasicms", "baseipi",    "vlipi",    "isentasipi", "outrasipi"};

QString tableOf(Book book, bool direct) { return FiscalGateway::tableOf(book, direct ? Target::Books : Target::Staging); }

// Gives one "field=value;field=value" string per row, with the fields in the order requested.
QStringList dumpRows(fattest::StockInstallation &inst, Book book, bool direct, const QStringList &fields)
{
    return inst.dump(tableOf(book, direct), fields);
}

// Its presence in the environment turns the process into the posting helper; startHelper and
// runFiscalHelper must use the same name.
const char *const PosterVariable = "FAT_FISCAL_POSTER";

// The other station: posts the outgoing book of the month for company 1, prints the rows.
int runFiscalHelper(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(PosterVariable))
        return fattest::runStockHelper(argc, argv);
    QCoreApplication app(argc, argv);
    try {
        // The installation root is the first argument; the child opens its own Database on it, as
        // a separate station would.
        Database db(Installation::atRoot(app.arguments().value(1)));
        const FiscalRunResult r = FiscalPosting(db, Book::Outgoing).post(E1, Month);
        // Exit codes tell a refused run (2) from a data error (4). The parent accepts only 0 and
        // shows the child's stderr otherwise.
        if (!r.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(r.error));
            return 2;
        }
        // The row count must be all that goes to stdout: the parent reads the entire output with
        // toInt(), which gives 0 if other text is mixed in.
        std::printf("%d\n", r.rows);
        std::fflush(stdout);
        return 0;
    } catch (const DataError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 4;
    }
}

} // namespace

// Each posting test builds its own installation, inserts invoices, runs FiscalPosting and compares
// the rows dumped from the target table. Tests with a direct column go through make(); the others
// use STOCK_BACKEND and post straight into the books.
class TestFiscalPosting : public QObject
{
    Q_OBJECT

private:
    // Installation with or without the fiscal books.
    std::unique_ptr<fattest::StockInstallation> make(const QString &backend, bool direct)
    {
        return direct ? std::make_unique<fattest::StockInstallation>(backend)
                      : std::make_unique<fattest::StockInstallation>(backend, withoutBooks());
    }

private slots:
    // Global data: every test function runs once per backend row, and QFETCH_GLOBAL reads the
    // name.
    void initTestCase_data() { fattest::addStockBackendRows(); }

    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // "  12A" gives 12. The limit applies to the value, not to the text length: "0000012345" has
    // ten characters but fits as 12345, while 1000000 is the first number that does not.
    void fiscalNumber_data()
    {
        QTest::addColumn<QString>("nota");
        QTest::addColumn<qint64>("number"); // -1: does not fit
        QTest::newRow("right-aligned") << "       123" << qint64(123);
        QTest::newRow("six digits") << "    999999" << qint64(999999);
        QTest::newRow("seven digits") << "   1000000" << qint64(-1);
        QTest::newRow("leading zeros") << "0000012345" << qint64(12345);
        QTest::newRow("letters after") << "  12A" << qint64(12);
        // Text without a leading number yields 0, which is a result and not the "does not fit"
        // case.
        QTest::newRow("no digit") << "  A12" << qint64(0);
    }
    void fiscalNumber()
    {
        QFETCH(QString, nota);
        QFETCH(qint64, number);
        // An empty optional becomes -1, keeping it distinct from a valid 0.
        QCOMPARE(FiscalPosting::fiscalNumber(nota).value_or(-1), number);
    }

    // The code is the first four digits of the nature; shorter natures are kept whole and not
    // padded, so 999 stays "999".
    void cfo_data()
    {
        QTest::addColumn<int>("nato");
        QTest::addColumn<QString>("cfo");
        QTest::newRow("five digits") << 51021 << "5102";
        QTest::newRow("four digits") << 5102 << "5102";
        QTest::newRow("three digits") << 999 << "999";
    }
    void cfo()
    {
        QFETCH(int, nato);
        QFETCH(QString, cfo);
        QCOMPARE(FiscalPosting::cfoOf(fat::Decimal(nato)), cfo);
    }

    // Crosses both books with both targets; secondNature reuses these rows.
    void modes_data()
    {
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<bool>("direct");
        QTest::newRow("outgoing direct") << false << true;
        QTest::newRow("outgoing staged") << false << false;
        QTest::newRow("incoming direct") << true << true;
        QTest::newRow("incoming staged") << true << false;
    }
    // The row's fields; an unknown partner leaves the state blank; a second run posts nothing.
    void modes()
    {
        QFETCH(bool, incoming);
        QFETCH(bool, direct);
        QFETCH_GLOBAL(QString, backend);
        // Checked before make(), so no installation is attempted without a PostgreSQL server to
        // use.
        if (backend == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        auto inst = make(backend, direct);
        addPartners(*inst);
        const Book book = incoming ? Book::Incoming : Book::Outgoing;
        addInvoice(*inst, {.nota = "15", .incoming = incoming});
        // Partner 77 is not among those addPartners inserts, so this invoice must still be posted,
        // with a blank state.
        addInvoice(*inst, {.nota = "16", .incoming = incoming, .partner = 77, .nato = 999});
        FiscalPosting posting(inst->db(), book);
        // The target is not passed in: the posting object works it out from the installation.
        QCOMPARE(posting.direct(), direct);
        const FiscalRunResult r = posting.post(E1, Month);
        QVERIFY2(r.ok, qPrintable(r.error));
        // Invoices and rows agree here only because neither invoice has a second nature.
        QCOMPARE(r.invoices, 2);
        QCOMPARE(r.rows, 2);
        QVERIFY(r.skipped.isEmpty());

        // The partner column has a different name in each book, so it is asked of the gateway and
        // filled into the expected text.
        const QString partner = FiscalGateway::partnerField(book);
        QStringList fields = {"empresa", partner, "nota", "serie", "estado", "especie", "emissao", "cfo", "observ"};
        if (incoming)
            fields << "entrada";
        // Emission on the 10th plus the two days addInvoice adds to dsaida. For outgoing rows this
        // is empty and the expected text ends at observ.
        const QString entrada = incoming ? QStringLiteral(";entrada=2026-12-12") : QString();
        const QString state = incoming ? QStringLiteral("MG") : QStringLiteral("SP");
        QCOMPARE(dumpRows(*inst, book, direct, fields),
                 (QStringList{QStringLiteral("empresa=  1;%1=42;nota=15;serie=1;estado=%2;especie=NF;emissao=2026-12-10;"
                                             "cfo=5102;observ=%3")
                                  .arg(partner, state, entrada),
                              QStringLiteral("empresa=  1;%1=77;nota=16;serie=1;estado=;especie=NF;emissao=2026-12-10;"
                                             "cfo=999;observ=%2")
                                  .arg(partner, entrada)}));
        QCOMPARE(dumpRows(*inst, book, direct, Amounts).first(),
                 QStringLiteral("vlcontabil=1000.00;baseicms=800.00;aliqicms=18.00;vlicms=144.00;isentasicms=11.00;"
                                "outrasicms=12.00;baseipi=700.00;vlipi=70.00;isentasipi=13.00;outrasipi=14.00"));
        // The other target is untouched.
        if (direct)
            QCOMPARE(inst->count(tableOf(book, false)), 0);

        // A new object has no memory of the first run, so the two skips must come from what is
        // already stored in the target.
        const FiscalRunResult again = FiscalPosting(inst->db(), book).post(E1, Month);
        QVERIFY2(again.ok, qPrintable(again.error));
        QCOMPARE(again.rows, 0);
        QCOMPARE(again.skipped.size(), 2);
        QCOMPARE(inst->count(tableOf(book, direct)), 2);
    }

    void secondNature_data() { modes_data(); }
    // A cancelled invoice is one row without nature or amounts; two natures make two rows with
    // the full amounts, except the incoming second row written into the books.
    void secondNature()
    {
        QFETCH(bool, incoming);
        QFETCH(bool, direct);
        QFETCH_GLOBAL(QString, backend);
        if (backend == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        auto inst = make(backend, direct);
        const Book book = incoming ? Book::Incoming : Book::Outgoing;
        // The cancelled invoice also carries a second nature, yet yields one row: 1 for nota 20
        // plus 2 for nota 21 makes the 3 expected below.
        addInvoice(*inst, {.nota = "20", .incoming = incoming, .nato2 = 5949, .cancela = true});
        addInvoice(*inst, {.nota = "21", .incoming = incoming, .nato2 = 5949});
        const FiscalRunResult r = FiscalPosting(inst->db(), book).post(E1, Month);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.rows, 3);
        const QStringList rows = dumpRows(*inst, book, direct, QStringList{"nota", "cfo", "observ"} + Amounts);
        QCOMPARE(rows.size(), 3);
        // Both the nature and the amounts were set on the invoice, so cancelling has to suppress
        // them, not merely find them empty.
        QCOMPARE(rows[0], QStringLiteral("nota=20;cfo=;observ=C A N C E L A D A;vlcontabil=0.00;baseicms=0.00;"
                                         "aliqicms=0.00;vlicms=0.00;isentasicms=0.00;outrasicms=0.00;baseipi=0.00;"
                                         "vlipi=0.00;isentasipi=0.00;outrasipi=0.00"));
        const QString full = QStringLiteral("vlcontabil=1000.00;baseicms=800.00;aliqicms=18.00;vlicms=144.00;"
                                            "isentasicms=11.00;outrasicms=12.00;baseipi=700.00;vlipi=70.00;"
                                            "isentasipi=13.00;outrasipi=14.00");
        QCOMPARE(rows[1], QStringLiteral("nota=21;cfo=5102;observ=;") + full);
        if (incoming && direct)
            // No tax situation for the nature: only the accounting value.
            QCOMPARE(rows[2], QStringLiteral("nota=21;cfo=5949;observ=;vlcontabil=1000.00;baseicms=0.00;aliqicms=0.00;"
                                             "vlicms=0.00;isentasicms=0.00;outrasicms=0.00;baseipi=0.00;vlipi=0.00;"
                                             "isentasipi=0.00;outrasipi=0.00"));
        else
            QCOMPARE(rows[2], QStringLiteral("nota=21;cfo=5949;observ=;") + full);
    }

    // Codes 1, 2 and 3 mean taxed, exempt and other. Taxed copies base, rate and tax from the
    // invoice; exempt and other put the product total, 900, in their column instead of the
    // invoice's own 11 to 14. ICMS and IPI are decided separately, and an unknown code such as 9
    // leaves that tax's columns at zero.
    void incomingSecondRowByTaxSituation_data()
    {
        QTest::addColumn<QString>("ticms");
        QTest::addColumn<QString>("tipi");
        QTest::addColumn<QString>("amounts");
        QTest::newRow("taxed") << "1" << "1"
                               << "baseicms=800.00;aliqicms=18.00;vlicms=144.00;isentasicms=0.00;outrasicms=0.00;"
                                  "baseipi=700.00;vlipi=70.00;isentasipi=0.00;outrasipi=0.00";
        QTest::newRow("exempt") << "2" << "2"
                                << "baseicms=0.00;aliqicms=0.00;vlicms=0.00;isentasicms=900.00;outrasicms=0.00;"
                                   "baseipi=0.00;vlipi=0.00;isentasipi=900.00;outrasipi=0.00";
        QTest::newRow("other") << "3" << "3"
                               << "baseicms=0.00;aliqicms=0.00;vlicms=0.00;isentasicms=0.00;outrasicms=900.00;"
                                  "baseipi=0.00;vlipi=0.00;isentasipi=0.00;outrasipi=900.00";
        QTest::newRow("mixed and unknown") << "1" << "9"
                                           << "baseicms=800.00;aliqicms=18.00;vlicms=144.00;isentasicms=0.00;"
                                              "outrasicms=0.00;baseipi=0.00;vlipi=0.00;isentasipi=0.00;outrasipi=0.00";
    }
    void incomingSecondRowByTaxSituation()
    {
        QFETCH(QString, ticms);
        QFETCH(QString, tipi);
        QFETCH(QString, amounts);
        STOCK_BACKEND(inst);
        inst.insert("geral.tributac", {{"trib", "T1"}, {"ticms", ticms}, {"tipi", tipi}});
        // The tax situation is reached from the first nature: nota.nato 1102, then
        // natopera.codtrib T1, then tributac.trib T1. Nature 1949 has no row of its own, yet its
        // amounts follow T1.
        inst.insert("geral.natopera", {{"nato", QVariant::fromValue(fat::Decimal(1102))}, {"codtrib", "T1"}});
        addInvoice(inst, {.nota = "30", .incoming = true, .nato = 1102, .nato2 = 1949});
        const FiscalRunResult r = FiscalPosting(inst.db(), Book::Incoming).post(E1, Month);
        QVERIFY2(r.ok, qPrintable(r.error));
        const QStringList rows = dumpRows(inst, Book::Incoming, true, QStringList{"cfo"} + Amounts);
        QCOMPARE(rows.size(), 2);
        // Only the second row depends on the tax situation under test; its accounting value is
        // 1000.00 in every case.
        QCOMPARE(rows[1], QStringLiteral("cfo=1949;vlcontabil=1000.00;") + amounts);
    }

    // Which invoices a run takes.
    void selection()
    {
        STOCK_BACKEND(inst);
        // Numbers of different lengths expose comparison as plain text, where "100" would sort
        // before "2".
        for (const char *n : {"1", "2", "99", "100"})
            addInvoice(inst, {.nota = n});
        // From here each invoice misses the selection for one reason: not printed, incoming, dated
        // in November, or of another company.
        addInvoice(inst, {.nota = "50", .impressa = false});
        addInvoice(inst, {.nota = "51", .incoming = true});
        addInvoice(inst, {.nota = "52", .emissao = QDate(2026, 11, 30)});
        addInvoice(inst, {.empr = E2, .nota = "53"});
        FiscalPosting posting(inst.db(), Book::Outgoing);
        // Keeps the order selected() returns, so the checks below cover sorting as well as
        // filtering.
        auto numbers = [&](const InvoiceBounds &b) {
            QStringList out;
            for (const FiscalInvoice &r : posting.selected(E1, b))
                out << r.nota.trimmed();
            return out;
        };
        // As unaligned text "100" would fall between "1" and "99"; it must be left out.
        QCOMPARE(numbers({Day1, Day31, "1", "99"}), (QStringList{"1", "2", "99"}));
        // An empty number bound leaves that end open.
        QCOMPARE(numbers({Day1, Day31, {}, {}}), (QStringList{"1", "2", "99", "100"}));
        // Null dates lift the date limits, which lets in 52 from November, and blanks around the
        // bound are ignored. Numbers 50, 51 and 53 stay out.
        QCOMPARE(numbers({{}, {}, "  2 ", {}}), (QStringList{"2", "52", "99", "100"}));
        // Reversed dates select nothing.
        QCOMPARE(numbers({Day31, Day1, {}, {}}), QStringList{});
    }

    // The number is too wide for the books: listed, not posted, and the invoice sharing its
    // first six digits is posted all the same.
    void sevenDigitNumberListed()
    {
        STOCK_BACKEND(inst);
        addInvoice(inst, {.nota = "1234567"});
        addInvoice(inst, {.nota = "123456"});
        const FiscalRunResult r = FiscalPosting(inst.db(), Book::Outgoing).post(E1, {Day1, Day31, {}, {}});
        QVERIFY2(r.ok, qPrintable(r.error));
        // Counts posted invoices only; the one that does not fit appears in skipped instead.
        QCOMPARE(r.invoices, 1);
        QCOMPARE(r.skipped.size(), 1);
        QCOMPARE(r.skipped[0].nota.trimmed(), QStringLiteral("1234567"));
        QCOMPARE(dumpRows(inst, Book::Outgoing, true, {"nota"}), QStringList{"nota=123456"});
    }

    // Another supplier's invoice of a number already in the books is its own invoice.
    void anotherSuppliersNumber()
    {
        STOCK_BACKEND(inst);
        // Same company, number and series as the invoice below, so only the supplier, 5 against 6,
        // tells them apart.
        inst.insert("escrita.entradas", {{"empresa", E1},
                                         {"fornec", QVariant::fromValue(fat::Decimal(5))},
                                         {"nota", QVariant::fromValue(fat::Decimal(40))},
                                         {"serie", "1"}});
        addInvoice(inst, {.nota = "40", .incoming = true, .partner = 6});
        const FiscalRunResult r = FiscalPosting(inst.db(), Book::Incoming).post(E1, Month);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.invoices, 1);
        QCOMPARE(dumpRows(inst, Book::Incoming, true, {"fornec", "nota"}),
                 (QStringList{"fornec=5;nota=40", "fornec=6;nota=40"}));
    }

    // A refused write leaves the books as they were.
    // Two stations posting the same month at once: each invoice is posted once, by whichever
    // comes first; the other skips it.
    void twoStationsPostTheMonthOnce()
    {
        STOCK_BACKEND(inst);
        addPartners(inst);
        // A longer run makes it likelier that the two stations overlap; the totals must hold even
        // if they do not.
        const int n = 150;
        for (int i = 1; i <= n; ++i)
            addInvoice(inst, {.nota = QString::number(i)});
        std::vector<std::unique_ptr<QProcess>> posters;
        // Both are started before either is waited for, otherwise they would run one after the
        // other.
        for (int k = 0; k < 2; ++k)
            posters.push_back(fattest::startHelper(PosterVariable, {inst.root()}));
        int rows = 0;
        for (auto &p : posters) {
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            rows += p->readAllStandardOutput().trimmed().toInt();
        }
        // The split between stations is free, say 90 and 60, but the reported counts must add up
        // to 150. The table count then confirms that no invoice was written twice.
        QCOMPARE(rows, n);
        QCOMPARE(inst.count("escrita.saidas"), n);
    }

    void failurePostsNothing()
    {
        STOCK_BACKEND(inst);
        addInvoice(inst, {.nota = "1"});
        addInvoice(inst, {.nota = "2"});
        // A book whose amounts are narrower than the invoice's refuses the second row.
        inst.db().dictionary().add([&] {
            // Edits a copy of the definition and hands it back to the dictionary; this has to
            // happen before post() runs.
            TableDef t = inst.db().dictionary().require("escrita.saidas");
            for (FieldDef &f : t.fields)
                if (f.name == u"vlcontabil")
                    f.width = 6;
            return t;
        }());
        // The total 1234567 has seven whole digits, more than the width of 6 set above.
        inst.insert("fatura.nota", {{"empr", E1}, {"nota", "         3"}, {"entsaida", "S"},
                                    {"emissao", QDate(2026, 12, 10)}, {"totnota", d("1234567")}, {"impressa", true}});
        const FiscalRunResult r = FiscalPosting(inst.db(), Book::Outgoing).post(E1, Month);
        // The refusal comes back in the result, with a message, rather than as an exception.
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        // Invoices 1 and 2 must not remain either: a run is posted whole or not at all.
        QCOMPARE(inst.count("escrita.saidas"), 0);
    }
};

// The same executable serves as test runner and as helper, with runFiscalHelper as the helper's
// entry.
HELPER_TEST_MAIN(TestFiscalPosting, runFiscalHelper)
#include "tst_fiscalposting.moc"
