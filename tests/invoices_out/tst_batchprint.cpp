/*
 * Checks batch selection and printing without the window, on SQLite and, when a server is
 * configured, on PostgreSQL. Each test starts from a new environment holding the fixture's invoice
 * 57, with a recording sink in place of the printer. Several tests add invoice 58 of a second
 * company and select the whole of December 2026. The selected keys then take one of two paths:
 * runContinuous sends form jobs to the sink, while blankSheetRows builds datasets that
 * listnfolhaPages turns into report pages. Results are compared cell by cell or with golden files.
 */
#include "print_fixture.h"
#include "support/testsupport.h"

#include "data/database.h"
#include "invoices_out/batchprint.h"
#include "printing/printjob.h"

#include <QDir>
#include <QTest>

using namespace fat;
using namespace fat::invoices_out;
using printfix::dec;
using printfix::Fixture;

namespace {

// The fixture's helper of the same name sits in an unnamed namespace and cannot be reached from
// here.
QVariant num(int v) { return QVariant::fromValue(Decimal(v)); }

// Returns exactly `width` characters from a zero-based column. The row is padded first because
// printed rows lose their trailing blanks: row "ABCDEF" with column 5 and width 3 is padded to
// eight characters and gives "F" and two blanks. A missing row reads as blanks.
QString cells(const QStringList &rows, int row, int column, int width)
{
    return rows.value(row).leftJustified(column + width, u' ').mid(column, width);
}

} // namespace

// The batch window's selection, its two continuous layouts and its blank-sheet rows.
class TestBatchPrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<fattest::WindowTestEnv> env;
    // Holds a reference to the environment above, so it is declared after it and released before
    // it.
    std::unique_ptr<Fixture> fx;
    // Shared by the tests of this object; init() empties it so that job counts start from zero.
    printing::RecordingSink sink;

    // A second company's invoice: one line with a 45-character name, two slips and one
    // duplicata over the first slip.
    void addSecondInvoice(const char *qtde = "20", const char *punit = "10", const char *ptotal = "200")
    {
        // The fixture registers no unit, so PC is in unidade only for tests that call this helper.
        env->insert(QStringLiteral("geral.unidade"), {{"unid", QStringLiteral("PC")}, {"nome", QStringLiteral("Peça")}});
        // Issued before invoice 57 but expected after it, since the selection goes by company and
        // not by date. It is already marked printed, which must not keep it out of a batch.
        env->insert(QStringLiteral("fatura.nota"),
                    {{"empr", QStringLiteral("  2")}, {"nota", QStringLiteral("        58")}, {"entsaida", QStringLiteral("S")},
                     {"emissao", QDate(2026, 12, 20)}, {"clie", num(1234)}, {"nato", num(5102)}, {"icms", dec("12")},
                     {"totprod", dec("200")}, {"totnota", dec("210")}, {"totipi", dec("10")}, {"impressa", true},
                     {"nped", QStringLiteral("        77")}});
        // With the default arguments 20 x 10 = 200, and 5% IPI gives the header's 10. Other
        // arguments change only this line; the header totals stay.
        env->insert(QStringLiteral("fatura.compnota"),
                    {{"empr", QStringLiteral("  2")}, {"nota", QStringLiteral("        58")}, {"entsaida", QStringLiteral("S")},
                     {"item", QStringLiteral("B200")}, {"nomeitem", QStringLiteral("Arruela lisa de pressão zincada tamanho M10")},
                     {"qtde", dec(qtde)}, {"punit", dec(punit)}, {"ptotal", dec(ptotal)}, {"ipi", dec("5")},
                     {"unid", QStringLiteral("PC")}});
        // Two slips of 105.00 make up the invoice total of 210.
        for (const auto &[ficha, valor] : {std::pair{"       58-1", "105.00"}, std::pair{"       58-2", "105.00"}})
            env->insert(QStringLiteral("fatura.fichas"),
                        {{"empr", QStringLiteral("  2")}, {"nota", QStringLiteral("        58")},
                         {"ficha", QString::fromLatin1(ficha)}, {"vcto", QDate(2027, 1, 20)}, {"valor", dec(valor)},
                         {"clie", num(1234)}});
        // The amount and due date differ from the slips', so a printed slot shows which of the two
        // records it came from.
        env->insert(QStringLiteral("fatura.duplicat"),
                    {{"empr", QStringLiteral("  2")}, {"nota", QStringLiteral("        58")},
                     {"dupl", QStringLiteral("        58A")}, {"emissao", QDate(2026, 12, 20)}, {"vcto", QDate(2027, 2, 20)},
                     {"valor", dec("99.99")}, {"clie", num(1234)}});
    }

    // Nature range, direction and customer keep the defaults of BatchCriteria, which the tests
    // rely on to let both invoices through.
    QList<documents::InvoiceKey> selectAll()
    {
        BatchCriteria c;
        c.dataini = QDate(2026, 12, 1);
        c.datafim = QDate(2026, 12, 31);
        QList<documents::InvoiceKey> keys;
        QString error;
        // QVERIFY cannot be used in a function that returns a value, so a failed selection ends
        // the run here with its reason.
        if (!selectBatch(env->db(), c, keys, &error))
            qFatal("%s", qPrintable(error));
        return keys;
    }

private slots:
    // Rows added here are global data: each test function runs once per backend, and again for
    // each of its own data rows.
    void initTestCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void init()
    {
        QFETCH_GLOBAL(QString, backend);
        // Checked before the environment is built, so a machine without a configured server never
        // tries to open one.
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        env = std::make_unique<fattest::WindowTestEnv>(backend);
        fx = std::make_unique<Fixture>(*env);
        sink.jobs.clear();
        printing::installFormSink(&sink);
    }
    void cleanup()
    {
        // The sink comes out first, then the fixture goes, and last the environment it refers to.
        printing::installFormSink(nullptr);
        fx.reset();
        env.reset();
    }

    void selection_data()
    {
        QTest::addColumn<int>("naturini");
        QTest::addColumn<int>("naturfim");
        QTest::addColumn<QDate>("dataini");
        QTest::addColumn<QDate>("datafim");
        QTest::addColumn<QString>("entsaida");
        QTest::addColumn<int>("clie");
        QTest::addColumn<QStringList>("expected");
        const QDate a(2026, 12, 1), b(2026, 12, 31);
        // Keys are written as company/number/direction. Within company 1 the order is by number:
        // 59 comes after 57 although it was issued on the 5th and 57 on the 28th.
        const QStringList all{"1/57/S", "1/59/E", "1/60/S", "2/58/S"};
        QTest::newRow("everything, both companies, printed and cancelled") << 1 << 99999 << a << b << "" << 0 << all;
        // Invoices 57 and 58 have nature 5102, exactly both ends of the range; 59 has 1102 and 60
        // has 6102.
        QTest::newRow("nature range ends included") << 5102 << 5102 << a << b << "" << 0
                                                    << QStringList{"1/57/S", "2/58/S"};
        // Invoice 57 carries 5405 as its second nature and must still not be found.
        QTest::newRow("second nature not considered") << 5405 << 5405 << a << b << "" << 0 << QStringList{};
        // A reversed range finds nothing; the ends are not swapped.
        QTest::newRow("first nature above the last") << 6000 << 5000 << a << b << "" << 0 << QStringList{};
        // Invoice 58 falls on the first day and 57 on the last, while 59 on the 5th and 60 on the
        // 31st stay out.
        QTest::newRow("period ends included") << 1 << 99999 << QDate(2026, 12, 20) << QDate(2026, 12, 28) << ""
                                              << 0 << QStringList{"1/57/S", "2/58/S"};
        QTest::newRow("period reversed") << 1 << 99999 << b << a << "" << 0 << QStringList{};
        QTest::newRow("incoming") << 1 << 99999 << a << b << "E" << 0 << QStringList{"1/59/E"};
        QTest::newRow("outgoing") << 1 << 99999 << a << b << "S" << 0 << QStringList{"1/57/S", "1/60/S", "2/58/S"};
        // Customer 99 appears on invoice 60 only. A customer of 0 in the other rows means no
        // restriction.
        QTest::newRow("customer") << 1 << 99999 << a << b << "" << 99 << QStringList{"1/60/S"};
        QTest::newRow("nothing in the period") << 1 << 99999 << QDate(2025, 1, 1) << QDate(2025, 1, 31) << "" << 0
                                               << QStringList{};
    }
    void selection()
    {
        QFETCH(int, naturini);
        QFETCH(int, naturfim);
        QFETCH(QDate, dataini);
        QFETCH(QDate, datafim);
        QFETCH(QString, entsaida);
        QFETCH(int, clie);
        QFETCH(QStringList, expected);
        addSecondInvoice();
        // An incoming invoice with a supplier and no customer, which the selection must still
        // return when no customer is asked for.
        env->insert(QStringLiteral("fatura.nota"),
                    {{"empr", QStringLiteral("  1")}, {"nota", QStringLiteral("        59")}, {"entsaida", QStringLiteral("E")},
                     {"emissao", QDate(2026, 12, 5)}, {"forn", num(3)}, {"nato", num(1102)}});
        // Cancelled, and issued on the last day of the month, so it covers both the cancelled case
        // and the closing end of the period.
        env->insert(QStringLiteral("fatura.nota"),
                    {{"empr", QStringLiteral("  1")}, {"nota", QStringLiteral("        60")}, {"entsaida", QStringLiteral("S")},
                     {"emissao", QDate(2026, 12, 31)}, {"clie", num(99)}, {"nato", num(6102)}, {"cancela", true}});
        // An empty direction becomes a null QChar, which selects incoming and outgoing alike.
        BatchCriteria c{naturini, naturfim, dataini, datafim, entsaida.isEmpty() ? QChar() : entsaida.at(0), clie};
        QList<documents::InvoiceKey> keys;
        QString error;
        QVERIFY2(selectBatch(env->db(), c, keys, &error), qPrintable(error));
        QStringList got;
        for (const auto &k : keys)
            got << k.empr.trimmed() + u'/' + k.nota.trimmed() + u'/' + k.entsaida;
        QCOMPARE(got, expected);
    }

    // A typed text never reaches the statement: the customer is a bound number.
    void boundValues()
    {
        BatchCriteria c;
        c.dataini = QDate(2026, 1, 1);
        c.datafim = QDate(2026, 12, 31);
        // A lone quote would break a statement put together from text. The call has to succeed and
        // find nothing, as no invoice has that direction.
        c.entsaida = u'\'';
        QList<documents::InvoiceKey> keys;
        QVERIFY(selectBatch(env->db(), c, keys));
        QVERIFY(keys.isEmpty());
    }

    void goldenPages_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("lumbrena") << QStringLiteral("lumbrena");
        QTest::newRow("zambrelito") << QStringLiteral("zambrelito");
    }
    void goldenPages()
    {
        QFETCH(QString, layout);
        addSecondInvoice();
        const BatchPlacement *p = batchPlacement(layout);
        // An unknown layout gives a null pointer, so this must hold before `p` is dereferenced.
        QVERIFY(p);
        const ContinuousRun run = runContinuous(env->db(), selectAll(), *p);
        // Checked ahead of the counts, so that a short run fails with the reason an invoice was
        // left out.
        QVERIFY2(run.leftOut.isEmpty(), qPrintable(run.leftOut.join(u'\n')));
        QCOMPARE(run.printed, 2);
        QCOMPARE(sink.jobs.size(), 2); // one job per invoice
        QStringList pages;
        for (const auto &job : sink.jobs) {
            pages << job.page.pageText(0);
            const QString bytes = fattest::formJobBytesFault(job); // ends on the form's last row
            QVERIFY2(bytes.isEmpty(), qPrintable(bytes));
        }
        // Both invoices go into one golden file per layout, such as batch_lumbrena.txt, with a
        // marker row between them.
        const QString why = printfix::compareGolden(QStringLiteral("batch_") + layout + QStringLiteral(".txt"),
                                                    pages.join(QStringLiteral("\n<fim da nota>\n")) + u'\n');
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // Cells where a fault would hide in the golden pages.
    void lumbrenaCells()
    {
        addSecondInvoice();
        runContinuous(env->db(), selectAll(), *batchPlacement(QStringLiteral("lumbrena")));
        QCOMPARE(sink.jobs.size(), 2);
        const QStringList a = sink.jobs.at(0).page.rows(0);
        const QStringList b = sink.jobs.at(1).page.rows(0);
        // Rows and columns count from zero, so this is the second row of the form.
        QCOMPARE(cells(a, 1, 85, 2), QStringLiteral("57"));
        QCOMPARE(cells(a, 7, 78, 2), QStringLiteral("57"));
        QCOMPARE(cells(a, 7, 55, 1), QStringLiteral("X"));
        QCOMPARE(cells(a, 12, 34, 9), QStringLiteral("5102/5405")); // four characters each
        // Slots: the fixture's two duplicatas.
        QCOMPARE(cells(a, 22, 3, 12), QStringLiteral("       27,03"));
        QCOMPARE(cells(a, 22, 29, 10), QStringLiteral("28/12/2026"));
        // The first line (A100) has a 64-character name: characters 31 to 60 on the next row.
        QCOMPARE(cells(a, 28, 0, 4), QStringLiteral("A100"));
        QCOMPARE(cells(a, 29, 12, 30), QStringLiteral(" 1/4 polegada com porca e arru"));
        QVERIFY(cells(a, 29, 0, 12).trimmed().isEmpty());
        // The line's own IPI rate (10) and 10 x 2.50 x 10% = 2.50.
        QCOMPARE(cells(a, 28, 83, 3), QStringLiteral(" 10"));
        QCOMPARE(cells(a, 28, 88, 9), QStringLiteral("     2,50"));
        // value() also gives an empty string for a row that does not exist; the size check that
        // follows proves row 66 is there.
        QCOMPARE(a.value(66), QString()); // the final blank, trailing blanks dropped
        QCOMPARE(a.size(), 67);
        // Second invoice: the duplicata over the first slip, the second slip kept.
        QCOMPARE(cells(b, 22, 3, 12), QStringLiteral("       99,99"));
        QCOMPARE(cells(b, 22, 16, 11), QStringLiteral("        58A"));
        // The slip's 105.00 in the second slot, next to 99.99 in the first, shows that a duplicata
        // replaces only the slip in its own position.
        QCOMPARE(cells(b, 22, 44, 12), QStringLiteral("      105,00"));
        QCOMPARE(cells(b, 22, 59, 11), QStringLiteral("       58-2"));
        QCOMPARE(cells(b, 28, 49, 2), QStringLiteral("PC")); // the unit found in unidade
    }

    // A line past 9.2 billion (quantity x price beyond 64 bits at nine decimals) still prints:
    // its IPI is worked out wide and the form shows what its cells hold.
    void hugeLinePrints()
    {
        // The product is about 9,999,999,989. Counted in units of nine decimals that is near
        // 10^19, above the signed 64-bit limit of about 9.22 x 10^18.
        addSecondInvoice("9999999.999", "999.999999", "9999999989.00");
        runContinuous(env->db(), selectAll(), *batchPlacement(QStringLiteral("lumbrena")));
        QCOMPARE(sink.jobs.size(), 2);
    }

    void zambrelitoOrder()
    {
        addSecondInvoice();
        runContinuous(env->db(), selectAll(), *batchPlacement(QStringLiteral("zambrelito")));
        const QStringList b = sink.jobs.at(1).page.rows(0);
        // Order 77 and invoice number 58 belong to the second invoice, which confirms that jobs
        // arrive in selection order.
        QCOMPARE(cells(b, 62, 56, 2), QStringLiteral("77"));
        QCOMPARE(cells(b, 1, 149, 2), QStringLiteral("58"));
        QCOMPARE(cells(b, 24, 0, 109).size(), 109);
        // The asterisk must fall in column 108, the last of this stretch, with the next five
        // columns blank.
        QVERIFY(cells(b, 24, 0, 109).endsWith(u'*'));
        QVERIFY(cells(b, 24, 109, 5).trimmed().isEmpty());
    }

    // An invoice whose lines do not fit the item block is left out and named; the rest print.
    void overfullInvoiceLeftOut()
    {
        addSecondInvoice();
        // Ten more lines bring invoice 57 to thirteen, more than the layout's item block takes,
        // while invoice 58 keeps its single line.
        for (int k = 0; k < 10; ++k)
            fx->addLine(QStringLiteral("Z%1").arg(k), QStringLiteral("Peça %1").arg(k));
        const ContinuousRun run = runContinuous(env->db(), selectAll(), *batchPlacement(QStringLiteral("lumbrena")));
        QCOMPARE(run.printed, 1);
        QCOMPARE(run.leftOut.size(), 1);
        QVERIFY(run.leftOut.first().contains(QStringLiteral("nota 57")));
        QCOMPARE(sink.jobs.size(), 1);
    }

    // Unknown and null names give no placement instead of falling back to a default layout.
    void unknownLayout() { QVERIFY(!batchPlacement(QStringLiteral("dolmesan"))); QVERIFY(!batchPlacement(QString())); }

    void fillers_data()
    {
        QTest::addColumn<int>("nproduto");
        QTest::addColumn<int>("rows");
        // The expected sizes fit the larger of the item lines and nproduto minus 4: 20 - 4 = 16
        // rows, so 13 fillers after 3 lines, and 7 - 4 = 3, so none.
        QTest::newRow("nproduto 20, 3 lines: 13 fillers") << 20 << 16;
        QTest::newRow("nproduto 7, 3 lines: none") << 7 << 3;
        QTest::newRow("nproduto 4: none") << 4 << 3;
        // Small values must not cut item rows away; the three lines stay.
        QTest::newRow("nproduto 0: none") << 0 << 3;
    }
    void fillers()
    {
        QFETCH(int, nproduto);
        QFETCH(int, rows);
        QList<documents::InvoiceKey> keys{fx->key};
        // A complementary invoice without lines yields no row.
        env->insert(QStringLiteral("fatura.nota"),
                    {{"empr", QStringLiteral("  1")}, {"nota", QStringLiteral("        61")}, {"entsaida", QStringLiteral("S")},
                     {"emissao", QDate(2026, 12, 28)}, {"clie", num(1234)}, {"nato", num(5102)}});
        keys << documents::InvoiceKey{QStringLiteral("  1"), QStringLiteral("S"), QStringLiteral("        61")};
        const BlankSheetRun run = blankSheetRows(env->db(), keys, nproduto);
        // Two keys go in and one dataset comes out, because the invoice without lines adds
        // nothing.
        QCOMPARE(run.invoices.size(), 1);
        const reports::Dataset &ds = run.invoices.first();
        QCOMPARE(ds.size(), rows);
        // Item rows first; fillers carry the header, not the items nor the installments.
        QVERIFY(!ds.rows.at(0).value(QStringLiteral("item")).toString().isEmpty());
        QCOMPARE(ds.rows.at(0).value(QStringLiteral("doc1")).toString(), QStringLiteral("        57A"));
        // Only the first data row produces fillers, so the last row is one of them just in that
        // case.
        if (rows > 3) {
            const reports::Row &filler = ds.rows.last();
            QCOMPARE(filler.value(QStringLiteral("nota")).toString(), fx->key.nota);
            QVERIFY(filler.value(QStringLiteral("item")).toString().isEmpty());
            QVERIFY(!filler.contains(QStringLiteral("doc1")));
            QVERIFY(!filler.contains(QStringLiteral("hsaida")));
        }
        // The fiscal classes, each once, blank ones never.
        QCOMPARE(run.vetfiscal.size(), 8);
        QCOMPARE(run.vetfiscal.at(0).trimmed(), QStringLiteral("7318.15.00"));
        QCOMPARE(run.vetfiscal.at(1).trimmed(), QStringLiteral("7318.22.00"));
        QVERIFY(run.vetfiscal.at(2).trimmed().isEmpty());
    }

    // Each invoice on pages of its own; no file is written in the program folder.
    void blankSheetPages()
    {
        addSecondInvoice();
        // Listed before anything is built, for comparison once the pages exist.
        const QStringList before = QDir(env->db().installation().programFolder()).entryList(QDir::Files);
        const BlankSheetRun run = blankSheetRows(env->db(), selectAll(), 20);
        const reports::ReportPages pages = listnfolhaPages(env->db(), run, env->db().installation().programFolder());
        QCOMPARE(pages.pageCount(), 2);
        QVERIFY(pages.pageText(0).contains(QStringLiteral("NOTA FISCAL Nº 57")));
        QVERIFY(pages.pageText(1).contains(QStringLiteral("NOTA FISCAL Nº 58")));
        QCOMPARE(QDir(env->db().installation().programFolder()).entryList(QDir::Files), before);
        // An empty selection gives an empty report, still one page.
        QCOMPARE(listnfolhaPages(env->db(), BlankSheetRun{}, QString()).pageCount(), 1);
    }
};

FAT_WINDOW_TEST_MAIN(TestBatchPrint)
#include "tst_batchprint.moc"
