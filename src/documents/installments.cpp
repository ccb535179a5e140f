/*
 * Computes title numbers, value splits and due dates for installments, from its arguments alone.
 * Splits work in whole cents and leave the remainder to the last share, so the shares add up to
 * the rounded total. titleShares and payableShares try the preferred split first and fall back
 * when a share would not be positive. Both due-date rules count from baseDate and leave weekend
 * shifting to Eferiado.
 */
#include "documents/installments.h"

#include "core/dates.h"

#include <algorithm>

namespace fat::documents {

PaymentMode paymentMode(int modopag)
{
    switch (modopag) {
    case 1: return PaymentMode::DD;
    case 2: return PaymentMode::DFS;
    case 3: return PaymentMode::DFQ;
    default: return PaymentMode::None;
    }
}

std::optional<QChar> titleLetter(int k)
{
    if (k < 1 || k > MaxInstallments)
        return std::nullopt;
    return QChar(64 + k);
}

QString titleNumber(const QString &nota, int k)
{
    const std::optional<QChar> letter = titleLetter(k);
    if (!letter)
        return {};
    // With truncation on, a number longer than ten characters keeps its first ten, so the letter
    // is always the eleventh character.
    return nota.rightJustified(10, u' ', true) + *letter;
}

QList<Decimal> splitTotal(const Decimal &total, int n)
{
    QList<Decimal> out;
    if (n <= 0)
        return out;
    const Decimal whole = total.rounded(2);
    const Decimal share = whole.divided(Decimal(n), 2);
    Decimal given;
    for (int k = 1; k < n; ++k) {
        out << share;
        given += share;
    }
    // The last share absorbs the rounding: 10.00 over 3 gives 3.33, 3.33 and 3.34. When the shares
    // round up it can reach zero: 0.06 over 4 gives three of 0.02 and 0.00, the case titleShares
    // tests for.
    out << (whole - given).rounded(2);
    return out;
}

QList<Decimal> splitWholeReais(const Decimal &total, int n)
{
    QList<Decimal> out;
    if (n <= 0)
        return out;
    // Rounding to two places first makes the mantissa a count of cents. 10.99 over 3 is 1099 / 300
    // = 3, so the shares are 3.00, 3.00 and 4.99.
    const Decimal whole = total.rounded(2);
    // Whole reais of total / n, cut toward zero, worked in cents so nothing is rounded up.
    const qint64 reais = whole.mantissa() / (qint64(100) * n);
    const Decimal share = Decimal::fromMantissa(reais * 100, 2);
    Decimal given;
    for (int k = 1; k < n; ++k) {
        out << share;
        given += share;
    }
    out << (whole - given).rounded(2);
    return out;
}

namespace {

// Every share but the last is total / n cut toward zero to the cent; the last the rest.
QList<Decimal> cutShares(const Decimal &cents, int n)
{
    // Integer division drops the fraction of a cent, so the earlier shares never use up the total:
    // 0.06 over 4 is 6 / 4 = 1, giving three of 0.01 and a last share of 0.03.
    const Decimal share = Decimal::fromMantissa(cents.mantissa() / n, 2);
    QList<Decimal> out(n - 1, share);
    out << (cents - Decimal::fromMantissa(share.mantissa() * (n - 1), 2)).rounded(2);
    return out;
}

bool allAboveZero(const QList<Decimal> &shares)
{
    // An empty list would pass; the callers rule it out by refusing n <= 0 beforehand.
    return std::all_of(shares.cbegin(), shares.cend(), [](const Decimal &v) { return v.sign() > 0; });
}

} // namespace

std::optional<QList<Decimal>> titleShares(const Decimal &total, int n)
{
    if (!sharesRefusal(total, n).isEmpty())
        return std::nullopt;
    QList<Decimal> out = splitTotal(total, n);
    if (!allAboveZero(out))
        out = cutShares(total.rounded(2), n);
    return out;
}

std::optional<QList<Decimal>> payableShares(const Decimal &total, int n)
{
    if (!sharesRefusal(total, n).isEmpty())
        return std::nullopt;
    const QList<Decimal> reais = splitWholeReais(total, n);
    if (allAboveZero(reais))
        return reais;
    return titleShares(total, n);
}

QString sharesRefusal(const Decimal &total, int n)
{
    if (n <= 0)
        return QStringLiteral("Número de parcelas inválido.");
    const Decimal cents = total.rounded(2);
    // One cent per title is the least that can be split. As n is at least 1 here, this also turns
    // away zero and negative totals.
    if (cents.mantissa() >= n)
        return {};
    return QStringLiteral("O total de R$ %1 não chega a um centavo por parcela (%2 parcelas).")
        .arg(cents.toBrazilian(2))
        .arg(n);
}

QDate baseDate(const QDate &emissao, PaymentMode mode)
{
    switch (mode) {
    case PaymentMode::DFS: return emissao.addDays(Calc_Semana(emissao));
    case PaymentMode::DFQ: return emissao.addDays(Calc_Quinzena(emissao));
    case PaymentMode::DD:
    case PaymentMode::None: break;
    }
    return emissao;
}

namespace {

bool countsFromNextPeriod(PaymentMode mode) { return mode == PaymentMode::DFS || mode == PaymentMode::DFQ; }

// The cash title of the invoice dialogs: E for "DD" and no mode, Eferiado(base) otherwise.
QDate cashDueDate(const InstallmentTerms &t)
{
    // The result is a date of its own, not a base for the later titles, which start again from the
    // unshifted base date.
    if (countsFromNextPeriod(t.mode))
        return Eferiado(baseDate(t.emissao, t.mode), t.feriado);
    return t.emissao;
}

} // namespace

QDate dueDateForDays(const QDate &emissao, PaymentMode mode, int days, bool feriado)
{
    if (countsFromNextPeriod(mode))
        return Eferiado(baseDate(emissao, mode).addDays(days), feriado);
    return emissao.addDays(days);
}

QList<Installment> runningDays(const InstallmentTerms &t)
{
    QList<Installment> out;
    int deferred = 0;
    for (int k = 1; k <= t.nparc; ++k) {
        // The cash title does not advance the count: three titles at 30 days fall at 0, 30 and 60
        // with avista, at 30, 60 and 90 without.
        if (k == 1 && t.avista) {
            out.append({0, cashDueDate(t)});
            continue;
        }
        ++deferred;
        const int days = t.ndias * deferred;
        out.append({days, dueDateForDays(t.emissao, t.mode, days, t.feriado)});
    }
    return out;
}

QList<Installment> intervalRule(const InstallmentTerms &t, IntervalVariant variant)
{
    QList<Installment> out;
    if (t.nparc <= 0)
        return out;
    const QDate base = baseDate(t.emissao, t.mode);
    int further = t.nparc;
    if (t.avista) {
        QDate cash = cashDueDate(t);
        if (variant == IntervalVariant::OrderPlan && t.mode == PaymentMode::DD)
            cash = Eferiado(t.emissao, t.feriado);
        out.append({0, cash});
        --further;
    }
    for (int i = 1; i <= further; ++i)
        out.append({0, Eferiado(base.addDays(qint64(i) * t.ndias), t.feriado)});
    return out;
}

} // namespace fat::documents
