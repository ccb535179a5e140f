#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace fat {

// Full year of a two-digit year, read in the window referenceYear - 80 .. referenceYear + 19.
// referenceYear 0 means the current year.
int expandTwoDigitYear(int twoDigitYear, int referenceYear = 0);

// A typed date, dd/mm/yyyy or dd/mm/yy (day and month may have one digit).
// A text without digits (blank, or an empty mask "  /  /    ") is the empty date: a null QDate.
// nullopt when the text is not a date or names a day that does not exist (31/02/2026).
std::optional<QDate> parseDate(QStringView text, int referenceYear = 0);

// dd/mm/yyyy; the empty date gives an empty text.
QString formatDate(const QDate &date);

// Days in month `mesw` of year `anow`; 30 for a month number outside 1..12.
int Numedias(int mesw, int anow);

// Days from the date to the next Monday after it (Monday 7 .. Sunday 1); 0 for the empty date.
int Calc_Semana(const QDate &calcdata);

// Days to the 16th of the month (day below 15) or to the 1st of the next month; 0 for the empty date.
int Calc_Quinzena(const QDate &calcdata);

// With `feriado` on, a Saturday or Sunday moves to the following Monday; otherwise unchanged.
QDate Eferiado(const QDate &datainfo, bool feriado);

// Portuguese weekday name ("Terça-feira"); one blank for the empty date.
QString DiadaSemana(const QDate &datainfo);

} // namespace fat
