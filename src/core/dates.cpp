/*
 * Turns typed day/month/year text into dates and back, and answers small calendar questions.
 * parseDate tells a blank text, which gives a null date, from a wrong one, which gives no value.
 * The functions that take a date answer an invalid one with 0, a blank or empty text, or the date
 * itself.
 */
#include "core/dates.h"

#include <QList>

namespace fat {

int expandTwoDigitYear(int twoDigitYear, int referenceYear)
{
    if (referenceYear == 0)
        referenceYear = QDate::currentDate().year();
    const int yy = ((twoDigitYear % 100) + 100) % 100;
    // The window's last year is referenceYear + 19; every two-digit year falls once in it.
    const int last = referenceYear + 19;
    // With referenceYear 2024, last is 2043: 43 gives 2043, while 44 goes back 43 - 44 + 100 = 99
    // years to 1944.
    return last - ((last % 100) - yy + 100) % 100;
}

std::optional<QDate> parseDate(QStringView text, int referenceYear)
{
    bool anyDigit = false;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            break;
        }
    }
    // An unfilled date mask, only slashes and blanks, is a valid answer; other characters without
    // a digit are an error.
    if (!anyDigit) {
        for (QChar c : text) {
            if (c != u' ' && c != u'/')
                return std::nullopt;
        }
        return QDate();
    }

    const QList<QStringView> parts = text.trimmed().split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    int values[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const QStringView p = parts[i].trimmed();
        const qsizetype maxLen = i == 2 ? 4 : 2;
        if (p.isEmpty() || p.size() > maxLen)
            return std::nullopt;
        for (QChar c : p) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        values[i] = p.toInt();
    }
    const qsizetype yearLen = parts[2].trimmed().size();
    // Two digits go through the window, four are taken as typed except 0000, and one or three are
    // refused. The length is tested because 24 and 0024 have the same value.
    int year = values[2];
    if (yearLen == 2)
        year = expandTwoDigitYear(year, referenceYear);
    else if (yearLen != 4 || year == 0)
        return std::nullopt;
    const QDate d(year, values[1], values[0]);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString formatDate(const QDate &date)
{
    if (date.isNull())
        return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

int Numedias(int mesw, int anow)
{
    switch (mesw) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        // Gregorian rule: centuries are leap years only when divisible by 400.
        return ((anow % 4 == 0 && anow % 100 != 0) || anow % 400 == 0) ? 29 : 28;
    default:
        return 30;
    }
}

int Calc_Semana(const QDate &calcdata)
{
    if (!calcdata.isValid())
        return 0;
    // Days to the next Monday, never 0 for a valid date: a Monday gives 7, a Sunday 1.
    return 8 - calcdata.dayOfWeek(); // dayOfWeek: Monday 1 .. Sunday 7
}

int Calc_Quinzena(const QDate &calcdata)
{
    if (!calcdata.isValid())
        return 0;
    const QDate first(calcdata.year(), calcdata.month(), 1);
    // Days 1 to 14 run to the 16th, later ones to the first of the next month: the 10th gives 6,
    // 20 April gives 11.
    const QDate target = calcdata.day() < 15 ? first.addDays(15) : first.addMonths(1);
    return static_cast<int>(calcdata.daysTo(target));
}

QDate Eferiado(const QDate &datainfo, bool feriado)
{
    if (!feriado || !datainfo.isValid())
        return datainfo;
    // A Saturday moves two days and a Sunday one, so both land on Monday.
    switch (datainfo.dayOfWeek()) {
    case 6:
        return datainfo.addDays(2);
    case 7:
        return datainfo.addDays(1);
    default:
        return datainfo;
    }
}

QString DiadaSemana(const QDate &datainfo)
{
    if (!datainfo.isValid())
        return QStringLiteral(" ");
    static const char16_t *const names[7] = {u"Segunda-feira", u"Terça-feira", u"Quarta-feira",
                                             u"Quinta-feira", u"Sexta-feira", u"Sábado", u"Domingo"};
    return QString::fromUtf16(names[datainfo.dayOfWeek() - 1]);
}

} // namespace fat
