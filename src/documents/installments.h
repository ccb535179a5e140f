#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The one installment engine: title letters, the split of a total, and the due dates of
// the two rules. Pure: every input is an argument, the weekend switch (`feriado`) included.
namespace fat::documents {

// The due-date mode of `modopag`: 1 "DD", 2 "DFS", 3 "DFQ"; any other value means none chosen.
enum class PaymentMode { None = 0, DD = 1, DFS = 2, DFQ = 3 };
PaymentMode paymentMode(int modopag);

// Past 62 the next code (127) is a control character that can be neither printed nor typed.
constexpr int MaxInstallments = 62;

// Letter of the k-th title: the character 64 + k ("A" for 1, "[" for 27, "~" for 62);
// nullopt outside 1..MaxInstallments.
std::optional<QChar> titleLetter(int k);
// The invoice number right-aligned in ten characters followed by the k-th letter; an empty
// text when k has no letter.
QString titleNumber(const QString &nota, int k);

// `total` (to the cent) over n shares: every share but the last is total / n rounded to the
// cent, halves away from zero; the last takes the rest, so they add up. Empty for n <= 0.
QList<Decimal> splitTotal(const Decimal &total, int n);
// The payables hand-off's split: every share but the last is the whole reais of total / n;
// the last takes the rest, cents included (10.00 / 4 -> 2, 2, 2, 4). Empty for n <= 0.
QList<Decimal> splitWholeReais(const Decimal &total, int n);

// The titles' values of `total` over n titles, none of them zero or below: splitTotal when
// its last share stays above zero, else every share but the last cut down to the cent and the
// last the rest (0.35 / 10 -> nine of 0.03 and 0.08). nullopt when the total gives no cent to
// every title (below n cents, zero or negative) or n <= 0.
std::optional<QList<Decimal>> titleShares(const Decimal &total, int n);
// The payables' titles: splitWholeReais while its shares are whole reais above zero, else
// titleShares (3.00 / 4 -> 0.75 each).
std::optional<QList<Decimal>> payableShares(const Decimal &total, int n);
// Why `total` cannot be split into n titles; empty when it can.
QString sharesRefusal(const Decimal &total, int n);

// Where the days of the mode count from: E for "DD" and no mode, E + Calc_Semana(E) for
// "DFS", E + Calc_Quinzena(E) for "DFQ".
QDate baseDate(const QDate &emissao, PaymentMode mode);

// Due date of a title of `days` days: E + days for "DD" and no mode (never shifted),
// Eferiado(base + days) for "DFS" and "DFQ". Used by the running-days rule and by the edit
// of one title's days.
QDate dueDateForDays(const QDate &emissao, PaymentMode mode, int days, bool feriado);

struct InstallmentTerms
{
    int nparc = 0;  // number of installments
    int ndias = 0;  // days between installments
    PaymentMode mode = PaymentMode::None;
    bool avista = false; // the first installment is paid in cash
    QDate emissao;
    bool feriado = false; // parametr.feriado: weekend dates move to the Monday after
};

struct Installment
{
    int days = 0; // what the title's `ndias` receives (0 under the interval rule)
    QDate vcto;
};

// Running-days rule: title k is due ndias × (its rank among the non-cash titles) days after
// the base; a cash first title has 0 days and is due on E ("DD", no mode) or Eferiado(base).
// Always nparc titles, also with ndias 0.
QList<Installment> runningDays(const InstallmentTerms &terms);

// Interval rule: the cash first title as above, then title i of the others due on
// Eferiado(base + i × ndias) in every mode; days left 0. With ndias 0 all nparc titles fall
// due on the base date as the rule shifts it.
enum class IntervalVariant {
    Invoice,  // the invoice dialogs: a cash title in "DD" is due on E itself
    OrderPlan // the order's planned installments: a cash title in "DD" is due on Eferiado(E);
              // with no mode still on E unshifted
};
QList<Installment> intervalRule(const InstallmentTerms &terms, IntervalVariant variant = IntervalVariant::Invoice);

} // namespace fat::documents
