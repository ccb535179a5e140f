/*
 * Pins down the date rules of the program: reading and writing dd/mm/yyyy text, placing two-digit
 * years in a century, counting days to the next week, half-month or month end, and moving weekend
 * dates. Most slots come in pairs, where the _data slot fills a table and its partner runs once
 * per row, fetching the columns by name and type. Fixed dates and an explicit reference year keep
 * the results independent of the day the tests run, except for one check on the current year. The
 * empty date is a legal input throughout and has its own expected result in each function that
 * takes a date.
 */
#include "core/dates.h"

#include <QTest>

using namespace fat;

class TstDates : public QObject
{
    Q_OBJECT
private slots:
    // There are three outcomes to tell apart: a real date, an empty date that is accepted (ok is
    // true and the date is null), and refused text, where ok is false and the date column is not
    // looked at.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("reference");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QDate>("date"); // null: the empty date
        QTest::newRow("four-digit year") << "15/03/2019" << 2026 << true << QDate(2019, 3, 15);
        QTest::newRow("yy = current year") << "01/01/26" << 2026 << true << QDate(2026, 1, 1);
        // With reference 2026 a two-digit year lands in 1946 to 2045, from 80 years before the
        // reference to 19 years after it, so 45 gives 2045 and 46 gives 1946.
        QTest::newRow("yy last of window") << "31/12/45" << 2026 << true << QDate(2045, 12, 31);
        QTest::newRow("yy first of window") << "01/01/46" << 2026 << true << QDate(1946, 1, 1);
        QTest::newRow("yy 20 no longer 1920") << "15/03/20" << 2026 << true << QDate(2020, 3, 15);
        QTest::newRow("yy 00") << "29/02/00" << 2026 << true << QDate(2000, 2, 29);
        QTest::newRow("yy 99") << "31/12/99" << 2026 << true << QDate(1999, 12, 31);
        // Reference 2027 shifts the window to 1947 to 2046, so the 46 that gave 1946 above now
        // gives 2046.
        QTest::newRow("window moves with the year") << "01/01/46" << 2027 << true << QDate(2046, 1, 1);
        QTest::newRow("one-digit day and month") << "5/3/2026" << 2026 << true << QDate(2026, 3, 5);
        QTest::newRow("blanks around") << " 05/03/2026 " << 2026 << true << QDate(2026, 3, 5);
        QTest::newRow("empty") << "" << 2026 << true << QDate();
        // An input mask nobody has typed in still holds its slashes; it counts as empty, while the
        // half typed mask below is refused.
        QTest::newRow("empty mask") << "  /  /    " << 2026 << true << QDate();
        QTest::newRow("31 February") << "31/02/2026" << 2026 << false << QDate();
        QTest::newRow("29 February of a common year") << "29/02/2026" << 2026 << false << QDate();
        // 2100 is divisible by 100 but not by 400, so it has no 29 February, unlike 2000 above.
        QTest::newRow("29 February 2100") << "29/02/2100" << 2026 << false << QDate();
        QTest::newRow("month 13") << "01/13/2026" << 2026 << false << QDate();
        QTest::newRow("day 0") << "00/01/2026" << 2026 << false << QDate();
        // Only years of two or four digits are accepted in these rows; three digits are refused
        // rather than padded or expanded.
        QTest::newRow("three-digit year") << "01/01/202" << 2026 << false << QDate();
        QTest::newRow("year 0000") << "01/01/0000" << 2026 << false << QDate();
        QTest::newRow("letters") << "aa/01/2026" << 2026 << false << QDate();
        QTest::newRow("half typed") << "12/  /    " << 2026 << false << QDate();
        QTest::newRow("no separators") << "01012026" << 2026 << false << QDate();
        QTest::newRow("stray text") << "x" << 2026 << false << QDate();
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, reference);
        QFETCH(bool, ok);
        QFETCH(QDate, date);
        const auto d = parseDate(text, reference);
        // A failed QCOMPARE leaves the slot, so the dereferences below never touch an optional
        // without a value.
        QCOMPARE(d.has_value(), ok);
        if (ok) {
            QCOMPARE(d->isNull(), date.isNull());
            QCOMPARE(*d, date);
        }
    }

    void twoDigitYearWindow()
    {
        for (int yy = 0; yy < 100; ++yy) {
            // Each of the hundred endings must map to one year inside the window and keep its last
            // two digits.
            const int y = expandTwoDigitYear(yy, 2026);
            QVERIFY(y >= 1946 && y <= 2045);
            QCOMPARE(y % 100, yy);
        }
        const int current = QDate::currentDate().year();
        // Without a reference argument, the current year must come back from its own last two
        // digits.
        QCOMPARE(expandTwoDigitYear(current % 100), current);
    }

    void format()
    {
        QCOMPARE(formatDate(QDate(2026, 3, 5)), QStringLiteral("05/03/2026"));
        // Years below 1000 are padded to four digits, so the text cannot be mistaken for a short
        // year when read again.
        QCOMPARE(formatDate(QDate(999, 12, 31)), QStringLiteral("31/12/0999"));
        // The empty date is written as empty text, which parse accepts as the empty date again.
        QCOMPARE(formatDate(QDate()), QString());
        QCOMPARE(parseDate(formatDate(QDate(1946, 1, 1)), 2026), std::optional<QDate>(QDate(1946, 1, 1)));
    }

    void numedias_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("days");
        QTest::newRow("january") << 1 << 2026 << 31;
        QTest::newRow("april") << 4 << 2026 << 30;
        QTest::newRow("december") << 12 << 2026 << 31;
        QTest::newRow("february common") << 2 << 2026 << 28;
        QTest::newRow("february leap") << 2 << 2024 << 29;
        QTest::newRow("february 2000") << 2 << 2000 << 29;
        QTest::newRow("february 2100") << 2 << 2100 << 28;
        QTest::newRow("february 1900") << 2 << 1900 << 28;
        // A month outside 1 to 12 gives 30 days instead of an error.
        QTest::newRow("month 0") << 0 << 2026 << 30;
        QTest::newRow("month 13") << 13 << 2026 << 30;
    }
    void numedias()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, days);
        QCOMPARE(Numedias(month, year), days);
    }

    // The result is the number of days to the next Monday, from 1 to 7. A Monday counts a full
    // week: 2 March 2026 gives 7, not 0.
    void semana_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("days");
        QTest::newRow("monday") << QDate(2026, 3, 2) << 7;
        QTest::newRow("tuesday") << QDate(2026, 3, 3) << 6;
        QTest::newRow("friday") << QDate(2026, 3, 6) << 3;
        QTest::newRow("saturday") << QDate(2026, 3, 7) << 2;
        QTest::newRow("sunday") << QDate(2026, 3, 8) << 1;
        QTest::newRow("thursday 31 december") << QDate(2026, 12, 31) << 4;
        QTest::newRow("empty") << QDate() << 0;
    }
    void semana()
    {
        QFETCH(QDate, date);
        QFETCH(int, days);
        QCOMPARE(Calc_Semana(date), days);
        // The second check derives the rule itself: adding the result must land on a Monday. The
        // empty date is left out, since there is nothing to add to.
        if (date.isValid())
            QCOMPARE(date.addDays(days).dayOfWeek(), 1);
    }

    // Days 1 to 14 count up to the 16th; from the 15th on the count runs to the 1st of the next
    // month. So the 14th gives 2, while 15 March gives 17 and lands on 1 April.
    void quinzena_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("days");
        QTest::newRow("1st") << QDate(2026, 3, 1) << 15;
        QTest::newRow("14th") << QDate(2026, 3, 14) << 2;
        QTest::newRow("15th of a 31-day month") << QDate(2026, 3, 15) << 17;
        QTest::newRow("15th of a 30-day month") << QDate(2026, 4, 15) << 16;
        QTest::newRow("31st") << QDate(2026, 3, 31) << 1;
        QTest::newRow("28 February") << QDate(2026, 2, 28) << 1;
        // In a leap year 29 February lies between, so 1 March is two days away instead of one.
        QTest::newRow("28 February leap") << QDate(2024, 2, 28) << 2;
        QTest::newRow("15 December") << QDate(2026, 12, 15) << 17;
        QTest::newRow("31 December") << QDate(2026, 12, 31) << 1;
        QTest::newRow("empty") << QDate() << 0;
    }
    void quinzena()
    {
        QFETCH(QDate, date);
        QFETCH(int, days);
        QCOMPARE(Calc_Quinzena(date), days);
    }

    // With the flag on, a Saturday or Sunday moves forward to Monday and a weekday stays as it is;
    // with the flag off, even a Saturday is returned unchanged.
    void feriado_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("feriado");
        QTest::addColumn<QDate>("result");
        QTest::newRow("saturday on") << QDate(2026, 3, 7) << true << QDate(2026, 3, 9);
        QTest::newRow("sunday on") << QDate(2026, 3, 8) << true << QDate(2026, 3, 9);
        QTest::newRow("saturday off") << QDate(2026, 3, 7) << false << QDate(2026, 3, 7);
        QTest::newRow("friday on") << QDate(2026, 3, 6) << true << QDate(2026, 3, 6);
        // The move is true date arithmetic and may cross a month or a year: 31 December 2033 plus
        // two days is 2 January 2034.
        QTest::newRow("saturday across the year") << QDate(2033, 12, 31) << true << QDate(2034, 1, 2);
        QTest::newRow("sunday across the month") << QDate(2026, 5, 31) << true << QDate(2026, 6, 1);
        QTest::newRow("empty") << QDate() << true << QDate();
    }
    void feriado()
    {
        QFETCH(QDate, date);
        QFETCH(bool, feriado);
        QFETCH(QDate, result);
        QCOMPARE(Eferiado(date, feriado), result);
    }

    void diaDaSemana_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        QTest::newRow("sunday") << QDate(2026, 3, 1) << QStringLiteral("Domingo");
        QTest::newRow("monday") << QDate(2026, 3, 2) << QStringLiteral("Segunda-feira");
        QTest::newRow("tuesday") << QDate(2026, 3, 3) << QStringLiteral("Terça-feira");
        QTest::newRow("wednesday") << QDate(2026, 3, 4) << QStringLiteral("Quarta-feira");
        QTest::newRow("thursday") << QDate(2026, 3, 5) << QStringLiteral("Quinta-feira");
        QTest::newRow("friday") << QDate(2026, 3, 6) << QStringLiteral("Sexta-feira");
        QTest::newRow("saturday") << QDate(2026, 3, 7) << QStringLiteral("Sábado");
        // The empty date gives one blank, not empty text.
        QTest::newRow("empty") << QDate() << QStringLiteral(" ");
    }
    void diaDaSemana()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QCOMPARE(DiadaSemana(date), name);
    }
};

QTEST_GUILESS_MAIN(TstDates)
#include "tst_dates.moc"
