/*
 * Checks the text of printed title forms: the field patterns, the zambrelito, lumbrena and
 * formcontinuo duplicatas, and the bank slip. A test builds a job from the fixture's sample title
 * and customer, compares page 0 with a golden file, then reads single fields back by row and
 * column. Row and column numbers are zero-based. Tests that need shipped positions or slip texts
 * open their own WindowTestEnv and read them from its database; the others work without one.
 */
#include "print_fixture.h"
#include "support/testsupport.h"

#include "data/table.h"
#include "titles/printbloqueto.h"
#include "titles/printcontrol.h"
#include "titles/printduplicata.h"

using namespace fat;
using namespace fat::titles;
using printfix::compareGolden;
using printfix::dec;
using printfix::day;

class TstPrintPages : public QObject
{
    Q_OBJECT
private slots:
    void patterns_data();
    void patterns();
    void zambrelitoWindowAndBatch();
    void lumbrena();
    void formcontinuo_data();
    void formcontinuo();
    void zeroValueAndNoCustomer();
    void tooWideAmount();
    void slipWindowAndBatch();
    void slipEdges();
};

namespace {

// Reads a field of page 0. A row past the end comes back as an empty string, and the result is
// padded to the asked width, so a row that stops short still compares equal to a field of blanks.
QString cell(const printing::PrintJob &job, int row, int column, int width)
{
    return job.page.rows(0).value(row).mid(column, width).leftJustified(width);
}

// A job of one page whose last row is the closing blank's.
void checkShape(const printing::PrintJob &job, int closingRow)
{
    QCOMPARE(job.page.pageCount(), 1);
    // closingRow is a zero-based index, so 37 stands for a page of 38 rows.
    QCOMPARE(job.page.rows(0).size(), closingRow + 1);
    // It ends on the closing row: nothing after it feeds another form.
    QVERIFY(job.bytes().endsWith(printing::encodeForPrinter(job.page.rows(0).last())));
    // Line ends separate rows and do not close the last one: 38 rows give 37 CRLF pairs, plus one
    // more when the job carries a control sequence.
    QCOMPARE(job.bytes().count("\r\n"), job.page.rows(0).size() - 1 + (job.control.isEmpty() ? 0 : 1));
    const QString bytes = fattest::formJobBytesFault(job);
    QVERIFY2(bytes.isEmpty(), qPrintable(bytes));
    QVERIFY(!job.bytes().contains('\f'));
}

// Loads a slip model through slipModel(). A refusal is logged with its reason and an empty list
// comes back, so the caller's check for 27 rows is what fails the test.
QList<SlipPosition> shippedModel(data::Database &db, const char *name)
{
    const SlipModel m = slipModel(db, QString::fromUtf8(name), QStringLiteral("1 - teste"));
    if (!m.ok())
        qWarning("%s", qPrintable(m.refusal));
    return m.rows;
}

} // namespace

// The patterns run while the table is being filled, so patterns() has just two strings to compare.
// Expected values keep their blanks because the width of a pattern is part of the result.
void TstPrintPages::patterns_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    QTest::newRow("money") << moneyPattern(dec("1234.56")) << "    1.234,56";
    QTest::newRow("money largest") << moneyPattern(dec("9999999.99")) << "9.999.999,99";
    // 9.999.999,99 fills the 12 columns exactly; 10.000.000,00 would need 13, so the whole field
    // turns to asterisks instead of losing a digit.
    QTest::newRow("money too wide") << moneyPattern(dec("10000000")) << "************";
    // Zero prints as 12 blanks, not as 0,00, and still holds the full width so that what follows
    // on the row does not shift.
    QTest::newRow("money zero") << moneyPattern(Decimal()) << "            ";
    QTest::newRow("percent") << percentPattern(dec("2.5")) << "  2,50";
    QTest::newRow("percent zero") << percentPattern(Decimal()) << "      ";
    QTest::newRow("cep") << cepPattern(QStringLiteral("01234567")) << "01234-567";
    // Blanks stand where the points and the hyphen of a CNPJ would be; the slash is kept.
    QTest::newRow("cnpj") << cnpjPattern(QStringLiteral("12345678000195")) << "12 345 678/0001 95";
    // day() takes the day first, then the month: day(5, 1) is 5 January.
    QTest::newRow("date") << datePattern(day(5, 1)) << "05/01/2026";
    QTest::newRow("empty date") << datePattern(QDate()) << "  /  /    ";
}

void TstPrintPages::patterns()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void TstPrintPages::zambrelitoWindowAndBatch()
{
    // Same title and customer for both callers, so differences between the two pages come from the
    // column set alone.
    const auto window = zambrelitoJob(printfix::sampleTitle(), printfix::sampleCustomer(), ZambrelitoColumns::Window);
    const auto batch = zambrelitoJob(printfix::sampleTitle(), printfix::sampleCustomer(), ZambrelitoColumns::Batch);
    QString why = compareGolden(QStringLiteral("zambrelito_window.txt"), window.page.pageText(0));
    QVERIFY2(why.isEmpty(), qPrintable(why));
    why = compareGolden(QStringLiteral("zambrelito_batch.txt"), batch.page.pageText(0));
    QVERIFY2(why.isEmpty(), qPrintable(why));
    checkShape(window, 37);
    checkShape(batch, 37);
    // The same text, columns apart; the value with the Brazilian marks in both.
    QCOMPARE(cell(window, 12, 40, 11), QStringLiteral("R$ 1.234,56"));
    // The batch columns are not one uniform shift: the value moves 4 columns, from 40 to 44, while
    // the customer's name below moves 2, from 37 to 39.
    QCOMPARE(cell(batch, 12, 44, 11), QStringLiteral("R$ 1.234,56"));
    // Zambrelito prints the name without accents; lumbrena() expects the same sample name with
    // them.
    QCOMPARE(cell(window, 17, 37, 28), QStringLiteral("Jose Conceicao & Filhos Ltda"));
    QCOMPARE(cell(batch, 17, 39, 28), QStringLiteral("Jose Conceicao & Filhos Ltda"));
    QCOMPARE(cell(window, 19, 30, 24), QStringLiteral("Rua Sao Joao, 123/Sala 4"));
    // No state registration: the municipal one.
    QCOMPARE(cell(window, 24, 96, 7), QStringLiteral("9876543"));
    // An empty limit date prints nothing.
    QCOMPARE(cell(window, 14, 70, 30).trimmed(), QString());
}

void TstPrintPages::lumbrena()
{
    const auto job = lumbrenaJob(printfix::sampleTitle(), printfix::sampleCustomer());
    const QString why = compareGolden(QStringLiteral("lumbrena.txt"), job.page.pageText(0));
    QVERIFY2(why.isEmpty(), qPrintable(why));
    checkShape(job, 36);
    QCOMPARE(cell(job, 19, 41, 28), QStringLiteral("José Conceição & Filhos Ltda"));
    QCOMPARE(cell(job, 20, 41, 30).trimmed(), QStringLiteral("Rua São João"));
    // An empty date keeps its slashes on this form, where zambrelito leaves the limit date wholly
    // blank.
    QCOMPARE(cell(job, 16, 103, 10), QStringLiteral("  /  /    "));
    // The amount stands in the 12 columns of moneyPattern(), without the "R$" that zambrelito puts
    // before it.
    QCOMPARE(cell(job, 14, 66, 12), QStringLiteral("    1.234,56"));
    QCOMPARE(cell(job, 23, 117, 20).trimmed(), QString()); // insc alone
}

// The amount in words is 67 characters long. At width 44 one line cuts it after "REAIS E CI", a
// second takes the remaining 23, and a third has no words left and is filled with asterisks.
void TstPrintPages::formcontinuo_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("width");
    QTest::newRow("one line, words cut") << 1 << 44;
    QTest::newRow("two lines") << 2 << 44;
    QTest::newRow("three lines, the last only asterisks") << 3 << 44;
}

void TstPrintPages::formcontinuo()
{
    QFETCH(int, lines);
    QFETCH(int, width);
    fattest::WindowTestEnv env;
    // The shipped positions, with the discount switched off.
    data::Table parpdupl = env.db().table(QStringLiteral("fatura.parpdupl"));
    // Ordering by id makes index 5 the sixth item; without an order the database may return the
    // rows in another sequence.
    data::Filter f;
    f.orderBy({QStringLiteral("id")});
    data::Row sixth = parpdupl.rows(f).at(5);
    sixth.set(QStringLiteral("imprimir"), false);
    QVERIFY(parpdupl.update(sixth).ok());
    const QList<FormPosition> positions = duplicataPositions(env.db());
    // The switched-off item stays in the list, so the indexes of the items after it do not move.
    QCOMPARE(positions.size(), 18);

    const auto job = formcontinuoJob(printfix::sampleTitle(), printfix::sampleCustomer(), positions, lines, width);
    const QString why = compareGolden(QStringLiteral("formcontinuo_%1.txt").arg(lines), job.page.pageText(0));
    QVERIFY2(why.isEmpty(), qPrintable(why));
    checkShape(job, 36);
    // The eighteenth item is the amount in words; its position is the first of the rows that the
    // words may take.
    const FormPosition words = positions.at(17);
    const QStringList rows = job.page.rows(0);
    QCOMPARE(rows.at(words.linha).mid(words.coluna, width),
             QStringLiteral("UM MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS").left(width));
    // Rows beyond the allowed number of lines must stay blank from the words' column on. value()
    // accepts a row past the end of the page, where at() would not.
    for (int k = lines; k < 3; ++k)
        QCOMPARE(rows.value(words.linha + k).mid(words.coluna).trimmed(), QString());
    if (lines == 3)
        QCOMPARE(rows.at(words.linha + 2).mid(words.coluna), QString(width, u'*'));
    // The switched-off discount leaves its place empty.
    const FormPosition off = positions.at(5);
    QCOMPARE(rows.at(off.linha).mid(off.coluna, 6).trimmed(), QString());
}

// Combines a zero amount with a default-built customer and code 0, first on zambrelito and then on
// formcontinuo.
void TstPrintPages::zeroValueAndNoCustomer()
{
    documents::Title t = printfix::sampleTitle();
    t.valor = Decimal();
    t.clie = 0;
    const auto job = zambrelitoJob(t, PrintCustomer(), ZambrelitoColumns::Window);
    const QStringList rows = job.page.rows(0);
    for (int r = 25; r <= 27; ++r)
        QCOMPARE(rows.at(r), QString());
    // The "R$" is fixed text and stays; the amount after it is blank because zero prints as
    // blanks.
    QCOMPARE(cell(job, 12, 40, 12).trimmed(), QStringLiteral("R$"));
    // Blank customer fields and the code 0.
    QCOMPARE(rows.at(17).trimmed(), QStringLiteral("0"));
    for (int r : {19, 21})
        QCOMPARE(rows.at(r), QString());
    // The row must not be left with a lone slash when the customer's fields are blank.
    QVERIFY(!rows.at(24).contains(u'/'));

    // Gives each of the 18 items a row of its own, all at column 10, so item n is found on row n -
    // 1 and an empty row points to one item.
    QList<FormPosition> spread;
    for (int k = 0; k < 18; ++k)
        spread.append({k, 10, true});
    const auto table = formcontinuoJob(t, PrintCustomer(), spread, 3, 40);
    const QStringList trows = table.page.rows(0);
    for (int item : {9, 11, 12, 13, 14, 16, 17})
        QCOMPARE(trows.at(item - 1), QString());
    QCOMPARE(trows.at(9).trimmed(), QStringLiteral("0"));
    // The words start on row 17 and may take three lines. With a zero amount those lines stay
    // empty and do not get the asterisk filling.
    for (int r = 17; r <= 19; ++r)
        QCOMPARE(trows.at(r), QString());
}

void TstPrintPages::tooWideAmount()
{
    documents::Title t = printfix::sampleTitle();
    t.valor = dec("10000000.00");
    const auto job = zambrelitoJob(t, printfix::sampleCustomer(), ZambrelitoColumns::Batch);
    // Three characters of "R$ " plus the 12 asterisks make the 15 columns read here.
    QCOMPARE(cell(job, 12, 44, 15), QStringLiteral("R$ ************"));
    QCOMPARE(cell(lumbrenaJob(t, printfix::sampleCustomer()), 14, 66, 12), QStringLiteral("************"));
}

void TstPrintPages::slipWindowAndBatch()
{
    fattest::WindowTestEnv env;
    const QList<SlipPosition> rows = shippedModel(env.db(), "Bradesco");
    QCOMPARE(rows.size(), 27);
    SlipTexts texts = SlipTexts::read(env.db());
    // These three values replace what was read from the database, so that the discount, limit date
    // and percentage items have something to print.
    texts.percdesc = dec("2.00");
    texts.dlimite = day(10, 6);
    texts.permanenc = dec("1.50");
    documents::Title slip = printfix::sampleTitle();
    // A fixed day is passed in as today, so the golden files do not depend on the clock.
    const QDate today = day(20, 5);
    const auto window = slipJob(slip, printfix::sampleCustomer(), texts, rows, SlipCaller::Window, today);
    const auto batch = slipJob(slip, printfix::sampleCustomer(), texts, rows, SlipCaller::Batch, today);
    QString why = compareGolden(QStringLiteral("ficha_window.txt"), window.page.pageText(0));
    QVERIFY2(why.isEmpty(), qPrintable(why));
    why = compareGolden(QStringLiteral("ficha_batch.txt"), batch.page.pageText(0));
    QVERIFY2(why.isEmpty(), qPrintable(why));
    checkShape(window, 24);
    checkShape(batch, 24);

    // The list is in item order from zero: item 12 of the form is at index 11.
    const QStringList items = slipItems(slip, printfix::sampleCustomer(), texts, SlipCaller::Window, today);
    QCOMPARE(items.size(), 27);
    QCOMPARE(items.at(0), texts.locpag.leftJustified(43));
    QCOMPARE(items.at(1), QStringLiteral("14/06/2026"));
    // The slip mixes date forms: the due date has a four-digit year, this date and today's have
    // two digits.
    QCOMPARE(items.at(2), QStringLiteral("15/05/26"));
    QCOMPARE(items.at(3), QStringLiteral("1234A"));
    QCOMPARE(items.at(6), QStringLiteral("20/05/26"));
    QCOMPARE(items.at(11), QStringLiteral("      1.234,56"));
    QCOMPARE(items.at(12), QStringLiteral("10/06/2026"));
    QCOMPARE(items.at(13), QStringLiteral("  1,50"));
    // The 2,00 percent discount is turned into money: 1234.56 x 0.02 = 24.6912, printed as 24,69
    // in 8 columns.
    QCOMPARE(items.at(14), QStringLiteral("   24,69"));
    // The window puts five blanks between name and CNPJ and the batch puts none. The hyphen is
    // printed here, unlike in cnpjPattern().
    QCOMPARE(items.at(24), QStringLiteral("Jose Conceicao & Filhos Ltda     (CNPJ: 12 345 678/0001-95)"));
    QCOMPARE(items.at(25), QStringLiteral("Avenida Paulista, 1000, Conjunto 12     Bela Vista"));
    QCOMPARE(items.at(26), QStringLiteral("Sao Paulo     SP     CEP:01310-100"));
    const QStringList batchItems = slipItems(slip, printfix::sampleCustomer(), texts, SlipCaller::Batch, today);
    QCOMPARE(batchItems.at(24), QStringLiteral("Jose Conceicao & Filhos Ltda(CNPJ: 12 345 678/0001-95)"));
}

void TstPrintPages::slipEdges()
{
    fattest::WindowTestEnv env;
    QList<SlipPosition> rows = shippedModel(env.db(), "Bradesco");
    QCOMPARE(rows.size(), 27);
    const SlipTexts texts = SlipTexts::read(env.db()); // shipped: no discount, no limit date
    documents::Title slip = printfix::sampleTitle();
    slip.valor = Decimal();
    // Emptying these four fields shows which separators and labels disappear with their value and
    // which stay.
    PrintCustomer bare = printfix::sampleCustomer();
    bare.cgc.clear();
    bare.numec.clear();
    bare.complc.clear();
    bare.cepc.clear();
    const QDate today = day(20, 5);

    const QStringList w = slipItems(slip, bare, texts, SlipCaller::Window, today);
    const QStringList b = slipItems(slip, bare, texts, SlipCaller::Batch, today);
    // The callers differ on a zero amount: the window prints 0,00 and the batch 14 blanks.
    QCOMPARE(w.at(11), QStringLiteral("          0,00"));
    QCOMPARE(b.at(11), QString(14, u' '));
    QCOMPARE(w.at(14), QStringLiteral("    0,00"));          // percdesc 0
    QCOMPARE(w.at(12), QStringLiteral("  /  /    "));        // empty limit date
    // The mask is written with points to be readable, then the points become blanks, as the slip
    // prints them. Parentheses, slash and hyphen stay even without a CNPJ.
    QCOMPARE(w.at(24), QStringLiteral("Jose Conceicao & Filhos Ltda     (CNPJ:   .   .   /    -  )").replace(u'.', u' '));
    QCOMPARE(w.at(25), QStringLiteral("Avenida Paulista     Bela Vista"));
    // The "CEP:" label goes away together with the code.
    QCOMPARE(w.at(26), QStringLiteral("Sao Paulo     SP"));

    // A discount of 10.000,00 or more does not fit: asterisks.
    SlipTexts big = texts;
    // 100 percent of 10.000,00 gives a discount of 10.000,00, which is 9 characters for a field of
    // 8.
    big.percdesc = dec("100");
    documents::Title large = printfix::sampleTitle();
    large.valor = dec("10000");
    QCOMPARE(slipItems(large, bare, big, SlipCaller::Batch, today).at(14), QStringLiteral("********"));

    // An item switched off leaves its place empty and moves nothing else.
    rows[11].imprimir = false;
    // The title is a fresh sample with its full amount. The zeroed slip would leave item 12 blank
    // in the batch anyway and prove nothing about the switch.
    const auto job = slipJob(printfix::sampleTitle(), bare, texts, rows, SlipCaller::Batch, today);
    const QString why = compareGolden(QStringLiteral("ficha_item12_off.txt"), job.page.pageText(0));
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(job.page.rows(0).at(rows[11].linha).mid(rows[11].coluna).trimmed(), QString());
    QCOMPARE(job.page.rows(0).at(rows[1].linha).mid(rows[1].coluna, 10), QStringLiteral("14/06/2026"));
    checkShape(job, 24);
}

QTEST_MAIN(TstPrintPages)
#include "tst_printpages.moc"
