/*
 * Checks how a total and an issue date become lettered titles with amounts and due dates. The
 * tests call plain functions directly, so they share no state and need no database or window. Most
 * are table tests: a _data slot fills rows, and the slot of the same name fetches them and
 * compares the result as text. Two others sweep ranges of totals and counts for rules that must
 * hold beyond the listed rows. Small helpers parse literals and flatten a result list into one
 * string, so a whole schedule is a single comparison.
 */
#include "documents/installments.h"

#include <QTest>

using namespace fat;
using namespace fat::documents;

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid decimal literal.
Decimal dec(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }

// Text that does not match the format gives an invalid QDate rather than an error.
QDate d(const char *ddmmyyyy) { return QDate::fromString(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd/MM/yyyy")); }

// Two fixed decimals keep a zero share visible as "0.00". An empty list gives an empty string,
// which the tables use for "no shares".
QString amounts(const QList<Decimal> &values)
{
    QStringList out;
    for (const Decimal &v : values)
        out << v.toString(2);
    return out.join(u' ');
}

// Keeps list order, so the right dates in the wrong order fail the comparison too.
QString datesOf(const QList<Installment> &list)
{
    QStringList out;
    for (const Installment &i : list)
        out << i.vcto.toString(QStringLiteral("dd/MM/yyyy"));
    return out.join(u' ');
}

QString daysOf(const QList<Installment> &list)
{
    QStringList out;
    for (const Installment &i : list)
        out << QString::number(i.days);
    return out.join(u' ');
}

} // namespace

// Qt Test runs each private slot as a test, once per row of its _data twin when it has one.
class TstInstallments : public QObject
{
    Q_OBJECT
private slots:
    // "A" has code 65, so title k has code 64 + k: 26 gives 90 "Z", 27 runs on to 91 "[" and 62
    // gives 126 "~". The 63rd would be 127, a control character.
    void letters_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("letter"); // empty: refused
        QTest::newRow("first") << 1 << "A";
        QTest::newRow("26th") << 26 << "Z";
        QTest::newRow("27th after Z") << 27 << "[";
        QTest::newRow("last printable") << 62 << "~";
        QTest::newRow("63rd refused") << 63 << "";
        QTest::newRow("0 refused") << 0 << "";
        QTest::newRow("negative refused") << -1 << "";
    }
    void letters()
    {
        QFETCH(int, k);
        QFETCH(QString, letter);
        const std::optional<QChar> got = titleLetter(k);
        QCOMPARE(got ? QString(*got) : QString(), letter);
        // A refused k must give an empty title number, not the invoice number without its letter.
        QCOMPARE(titleNumber(QStringLiteral("      1234"), k), letter.isEmpty() ? QString() : QStringLiteral("      1234") + letter);
    }

    // The invoice number is right-aligned to ten characters before the letter is added, so "1234"
    // gets six blanks. Text already ten wide is used as it stands.
    void titleNumberAlignsTheInvoiceNumber()
    {
        QCOMPARE(titleNumber(QStringLiteral("1234"), 1), QStringLiteral("      1234A"));
        QCOMPARE(titleNumber(QStringLiteral("      NF05"), 2), QStringLiteral("      NF05B"));
        QCOMPARE(titleNumber(QStringLiteral("1234567890"), 3), QStringLiteral("1234567890C"));
    }

    // Both rules give every share but the last the same amount and leave the difference to the
    // last. For 200.00 in 3, cents round 66.666 to 66.67 and leave 200.00 - 133.34 = 66.66, while
    // whole reais cut to 66.00 and leave 68.00.
    void split_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("cents");  // splitTotal
        QTest::addColumn<QString>("reais");  // splitWholeReais
        QTest::newRow("100.00/3") << "100.00" << 3 << "33.33 33.33 33.34" << "33.00 33.00 34.00";
        QTest::newRow("200.00/3") << "200.00" << 3 << "66.67 66.67 66.66" << "66.00 66.00 68.00";
        // A third of 0.02 rounds up to 0.01, so two shares use the whole total and the last is
        // 0.00. The plain splits allow this; titleShares does not.
        QTest::newRow("0.02/3") << "0.02" << 3 << "0.01 0.01 0.00" << "0.00 0.00 0.02";
        QTest::newRow("10.00/4") << "10.00" << 4 << "2.50 2.50 2.50 2.50" << "2.00 2.00 2.00 4.00";
        QTest::newRow("100.50/2") << "100.50" << 2 << "50.25 50.25" << "50.00 50.50";
        QTest::newRow("99.00/3") << "99.00" << 3 << "33.00 33.00 33.00" << "33.00 33.00 33.00";
        QTest::newRow("one share is the total") << "123.45" << 1 << "123.45" << "123.45";
        QTest::newRow("half cent rounds up") << "0.05" << 2 << "0.03 0.02" << "0.00 0.05";
        // Whole reais are cut toward zero, so -33.33 becomes -33.00 and the last share takes
        // -34.00.
        QTest::newRow("negative total") << "-100.00" << 3 << "-33.33 -33.33 -33.34" << "-33.00 -33.00 -34.00";
        QTest::newRow("none") << "100.00" << 0 << "" << "";
    }
    void split()
    {
        QFETCH(QString, total);
        QFETCH(int, n);
        QFETCH(QString, cents);
        QFETCH(QString, reais);
        const Decimal t = *Decimal::parse(total);
        QCOMPARE(amounts(splitTotal(t, n)), cents);
        QCOMPARE(amounts(splitWholeReais(t, n)), reais);
    }

    // Whatever the total and count, the shares add up to it.
    void sharesAddUp()
    {
        // The totals run from zero to twelve digits, and the sums are compared as exact decimals,
        // so a drift of one cent at any count fails.
        for (const char *total : {"0.00", "0.01", "1.00", "99.99", "1000.00", "12345.67", "9999999999.99"})
            for (int n = 1; n <= MaxInstallments; ++n) {
                Decimal a, b;
                for (const Decimal &v : splitTotal(dec(total), n))
                    a += v;
                for (const Decimal &v : splitWholeReais(dec(total), n))
                    b += v;
                QVERIFY2(a == dec(total) && b == dec(total), qPrintable(QStringLiteral("%1/%2").arg(total).arg(n)));
            }
    }

    void titleSharesNeverZero_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("titles");  // titleShares; empty: refused
        QTest::addColumn<QString>("payables"); // payableShares
        // A tenth is 0.035, which rounds to 0.04; nine of those take 0.36 and would leave -0.01.
        // Cutting to 0.03 instead takes 0.27 and leaves 0.08.
        QTest::newRow("0.35 in 10: cut to the cent") << "0.35" << 10 << "0.03 0.03 0.03 0.03 0.03 0.03 0.03 0.03 0.03 0.08"
                                                      << "0.03 0.03 0.03 0.03 0.03 0.03 0.03 0.03 0.03 0.08";
        // Here rounding 0.055 to 0.06 would use up all 0.66 in eleven shares and leave exactly
        // 0.00, which is not allowed either, so the shares are cut to 0.05.
        QTest::newRow("0.66 in 12") << "0.66" << 12 << "0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.11"
                                    << "0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.11";
        QTest::newRow("rounded shares leave a positive last") << "100.00" << 3 << "33.33 33.33 33.34" << "33.00 33.00 34.00";
        QTest::newRow("200.00 in 3 rounds up") << "200.00" << 3 << "66.67 66.67 66.66" << "66.00 66.00 68.00";
        QTest::newRow("a cent each") << "0.03" << 3 << "0.01 0.01 0.01" << "0.01 0.01 0.01";
        QTest::newRow("0.02 in 3 refused") << "0.02" << 3 << "" << "";
        QTest::newRow("zero refused") << "0.00" << 1 << "" << "";
        QTest::newRow("negative refused") << "-100.00" << 3 << "" << "";
        // Cut to whole reais, 0.75 would be 0.00 for the first three payables, so payableShares
        // splits to the cent here.
        QTest::newRow("under a real each: cents") << "3.00" << 4 << "0.75 0.75 0.75 0.75" << "0.75 0.75 0.75 0.75";
        QTest::newRow("no titles refused") << "100.00" << 0 << "" << "";
    }
    void titleSharesNeverZero()
    {
        QFETCH(QString, total);
        QFETCH(int, n);
        QFETCH(QString, titles);
        QFETCH(QString, payables);
        const Decimal t = *Decimal::parse(total);
        const auto a = titleShares(t, n);
        const auto b = payableShares(t, n);
        QCOMPARE(a ? amounts(*a) : QString(), titles);
        QCOMPARE(b ? amounts(*b) : QString(), payables);
        // The refusal text must be present exactly when the shares are refused. Checking against
        // the titles column alone is enough, since the rows refuse titles and payables together.
        QCOMPARE(sharesRefusal(t, n).isEmpty(), !titles.isEmpty());
    }

    // Every count against every total from a cent to 100.00: no title at or below zero, the
    // sum exact, and a refusal only below a cent per title.
    void titleSharesOverEveryCount()
    {
        // Counting in whole cents makes the refusal bound an integer comparison: mantissa 35 with
        // two decimals is 0.35.
        for (qint64 cents = 1; cents <= 10000; ++cents) {
            const Decimal total = Decimal::fromMantissa(cents, 2);
            for (int n = 1; n <= MaxInstallments; ++n) {
                for (const auto &shares : {titleShares(total, n), payableShares(total, n)}) {
                    // Two cents for three titles must be refused, three cents for three must not.
                    // The continue goes on to the other rule for the same total and count.
                    if (cents < n) {
                        if (shares)
                            QFAIL(qPrintable(QStringLiteral("%1/%2 not refused").arg(total.toString()).arg(n)));
                        continue;
                    }
                    if (!shares || shares->size() != n)
                        QFAIL(qPrintable(QStringLiteral("%1/%2 refused").arg(total.toString()).arg(n)));
                    Decimal sum;
                    for (const Decimal &v : *shares) {
                        // The sum alone would not catch a bad share: nine of 0.04 and one of -0.01
                        // also add up to 0.35.
                        if (v.sign() <= 0)
                            QFAIL(qPrintable(QStringLiteral("%1/%2: %3").arg(total.toString()).arg(n).arg(amounts(*shares))));
                        sum += v;
                    }
                    if (sum != total)
                        QFAIL(qPrintable(QStringLiteral("%1/%2 sums %3").arg(total.toString()).arg(n).arg(sum.toString())));
                }
            }
        }
    }

    // Mode 2 goes to the Monday strictly after the issue date, so a Monday moves a full week. Mode
    // 3 goes to the 16th when the day is before the 15th, otherwise to the 1st of the next month,
    // across the year end if need be. The other modes listed keep the issue date.
    void base_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDate>("emissao");
        QTest::addColumn<QDate>("base");
        QTest::newRow("DD: E") << 1 << d("15/05/2024") << d("15/05/2024");
        QTest::newRow("no mode: E") << 0 << d("15/05/2024") << d("15/05/2024");
        QTest::newRow("stored 7: no mode") << 7 << d("15/05/2024") << d("15/05/2024");
        QTest::newRow("DFS from Wednesday") << 2 << d("15/05/2024") << d("20/05/2024");
        QTest::newRow("DFS from Monday: a week on") << 2 << d("13/05/2024") << d("20/05/2024");
        QTest::newRow("DFS from Sunday") << 2 << d("19/05/2024") << d("20/05/2024");
        QTest::newRow("DFQ from the 14th: 16th") << 3 << d("14/05/2024") << d("16/05/2024");
        QTest::newRow("DFQ from the 15th: 1st") << 3 << d("15/05/2024") << d("01/06/2024");
        QTest::newRow("DFQ from 20/12: 01/01") << 3 << d("20/12/2024") << d("01/01/2025");
        QTest::newRow("DFQ from the 1st") << 3 << d("01/02/2024") << d("16/02/2024");
    }
    void base()
    {
        QFETCH(int, mode);
        QFETCH(QDate, emissao);
        QFETCH(QDate, base);
        // The raw number goes through paymentMode first, so the row with 7 also covers how an
        // unknown stored value is converted.
        QCOMPARE(baseDate(emissao, paymentMode(mode)), base);
    }

    // The running rule fills in the days of each title, starting at 0 for a cash first title and
    // at one interval otherwise. The interval rules leave the days at 0 and express the spacing in
    // the dates alone.
    void rules_data()
    {
        QTest::addColumn<QString>("rule"); // running, interval, plan
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("nparc");
        QTest::addColumn<int>("ndias");
        QTest::addColumn<bool>("avista");
        QTest::addColumn<QDate>("emissao");
        QTest::addColumn<bool>("feriado");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("dates");
        const QDate wed8 = d("08/05/2024");
        QTest::newRow("running DD cash 3x30") << "running" << 1 << 3 << 30 << true << wed8 << true << "0 30 60"
                                             << "08/05/2024 07/06/2024 07/07/2024";
        QTest::newRow("running DD 3x30") << "running" << 1 << 3 << 30 << false << wed8 << true << "30 60 90"
                                        << "07/06/2024 07/07/2024 06/08/2024";
        // The base is Monday 20/05. Ninety days on is Sunday 18/08, which moves to Monday 19/08,
        // yet the days stay 90: moving a date does not change the count.
        QTest::newRow("running DFS from Wed 15/05") << "running" << 2 << 3 << 30 << false << d("15/05/2024") << true
                                                   << "30 60 90" << "19/06/2024 19/07/2024 19/08/2024";
        QTest::newRow("running DFQ 10/05 shift on") << "running" << 3 << 1 << 30 << false << d("10/05/2024") << true
                                                   << "30" << "17/06/2024";
        QTest::newRow("running DFQ 10/05 shift off") << "running" << 3 << 1 << 30 << false << d("10/05/2024")
                                                    << false << "30" << "15/06/2024";
        // 10/05 plus 30 days is Sunday 09/06. The running rule leaves it there in mode 1 even with
        // the switch on, while the interval rule in the next row moves it to Monday.
        QTest::newRow("running DD keeps Sunday") << "running" << 1 << 1 << 30 << false << d("10/05/2024") << true
                                                << "30" << "09/06/2024";
        QTest::newRow("interval DD moves Sunday") << "interval" << 1 << 1 << 30 << false << d("10/05/2024") << true
                                                 << "0" << "10/06/2024";
        // The base, Saturday 01/06, moves to Monday 03/06 for the cash title, but the second
        // counts 10 days from the unmoved 01/06 and gives 11/06, not 13/06.
        QTest::newRow("running DFQ cash on Saturday 1st") << "running" << 3 << 2 << 10 << true << d("20/05/2024")
                                                         << true << "0 10" << "03/06/2024 11/06/2024";
        QTest::newRow("running 0 days: all on the base") << "running" << 2 << 3 << 0 << false << wed8 << true
                                                        << "0 0 0" << "13/05/2024 13/05/2024 13/05/2024";
        QTest::newRow("running no mode as DD") << "running" << 0 << 2 << 30 << true << d("11/05/2024") << true
                                              << "0 30" << "11/05/2024 10/06/2024";
        QTest::newRow("running none") << "running" << 1 << 0 << 30 << true << wed8 << true << "" << "";
        QTest::newRow("interval 0 days cash: three on the base")
            << "interval" << 1 << 3 << 0 << true << wed8 << true << "0 0 0" << "08/05/2024 08/05/2024 08/05/2024";
        QTest::newRow("interval 0 days DFS") << "interval" << 2 << 3 << 0 << false << wed8 << true << "0 0 0"
                                            << "13/05/2024 13/05/2024 13/05/2024";
        QTest::newRow("interval DD cash on Saturday stays") << "interval" << 1 << 2 << 7 << true << d("11/05/2024")
                                                           << true << "0 0" << "11/05/2024 20/05/2024";
        // The order plan moves a cash title off a Saturday in mode 1; the default variant in the
        // row above leaves it on 11/05. Without a mode, as in the next row, the plan leaves it
        // too.
        QTest::newRow("plan DD cash on Saturday moves") << "plan" << 1 << 2 << 7 << true << d("11/05/2024") << true
                                                       << "0 0" << "13/05/2024 20/05/2024";
        QTest::newRow("plan no mode: cash unshifted, others shifted")
            << "plan" << 0 << 2 << 7 << true << d("11/05/2024") << true << "0 0" << "11/05/2024 20/05/2024";
        QTest::newRow("plan DD example") << "plan" << 1 << 3 << 30 << true << wed8 << true << "0 0 0"
                                        << "08/05/2024 07/06/2024 08/07/2024";
        QTest::newRow("plan DFS example") << "plan" << 2 << 3 << 30 << true << wed8 << true << "0 0 0"
                                         << "13/05/2024 12/06/2024 12/07/2024";
        // The second date, Saturday 15/06, moves to 17/06, but the third is 15/07, sixty days from
        // the base 16/05. Had the move carried over, it would be 17/07.
        QTest::newRow("plan DFQ example") << "plan" << 3 << 3 << 30 << true << wed8 << true << "0 0 0"
                                         << "16/05/2024 17/06/2024 15/07/2024";
        QTest::newRow("interval DFQ example as plan") << "interval" << 3 << 3 << 30 << true << wed8 << true
                                                     << "0 0 0" << "16/05/2024 17/06/2024 15/07/2024";
        QTest::newRow("interval none") << "interval" << 1 << 0 << 30 << true << wed8 << true << "" << "";
    }
    void rules()
    {
        QFETCH(QString, rule);
        QFETCH(int, mode);
        QFETCH(int, nparc);
        QFETCH(int, ndias);
        QFETCH(bool, avista);
        QFETCH(QDate, emissao);
        QFETCH(bool, feriado);
        QFETCH(QString, days);
        QFETCH(QString, dates);
        InstallmentTerms t;
        t.nparc = nparc;
        t.ndias = ndias;
        t.mode = paymentMode(mode);
        t.avista = avista;
        t.emissao = emissao;
        t.feriado = feriado;
        // Text other than "running" or "plan" reaches intervalRule with its default variant, so a
        // misspelt rule in a row tests the interval rule without a warning.
        const QList<Installment> got = rule == u"running" ? runningDays(t)
                                     : rule == u"plan"    ? intervalRule(t, IntervalVariant::OrderPlan)
                                                          : intervalRule(t);
        // A count of zero must give an empty list, which the two text comparisons then see as
        // empty strings.
        QCOMPARE(got.size(), nparc);
        QCOMPARE(daysOf(got), days);
        QCOMPARE(datesOf(got), dates);
    }

    // The edit of one title's days counts from E, not from the running sum.
    void rowDaysEdit_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("feriado");
        QTest::addColumn<QDate>("vcto");
        // E = Wednesday 08/05/2024
        QTest::newRow("DD 45") << 1 << 45 << true << d("22/06/2024"); // a Saturday, not moved
        QTest::newRow("no mode 45") << 0 << 45 << true << d("22/06/2024");
        // Mode 2 counts from its base, Monday 13/05, not from the issue date: 45 days on is 27/06.
        QTest::newRow("DFS 45") << 2 << 45 << true << d("27/06/2024");
        // 13/05 plus 5 is Saturday 18/05, moved to Monday 20/05. The next row shows the same date
        // unmoved when the switch is off.
        QTest::newRow("DFS 5 Saturday moved") << 2 << 5 << true << d("20/05/2024");
        QTest::newRow("DFS 5 switch off") << 2 << 5 << false << d("18/05/2024");
        QTest::newRow("DFQ 30 Saturday moved") << 3 << 30 << true << d("17/06/2024");
    }
    void rowDaysEdit()
    {
        QFETCH(int, mode);
        QFETCH(int, days);
        QFETCH(bool, feriado);
        QFETCH(QDate, vcto);
        QCOMPARE(dueDateForDays(d("08/05/2024"), paymentMode(mode), days, feriado), vcto);
    }
};

// No application object is created; the functions tested work on plain values and need none.
QTEST_APPLESS_MAIN(TstInstallments)
#include "tst_installments.moc"
