/*
 * Spells an amount of money in words and lays the words out in fixed-width lines. centsOf() turns
 * the amount into whole cents or refuses it, wordsOf() splits the cents into groups of three
 * digits and spells them from the highest down, and Extenso() pads and cuts the text. Extenso()
 * also stores its lines in one static object, which lastExtenso() reads; extensoWords() leaves
 * that object alone.
 */
#include "core/extenso.h"

#include <QStringList>

namespace fat {

namespace {

const char *const kUnits[20] = {"",      "UM",    "DOIS",     "TRES",      "QUATRO",
                                "CINCO", "SEIS",  "SETE",     "OITO",      "NOVE",
                                "DEZ",   "ONZE",  "DOZE",     "TREZE",     "QUATORZE",
                                "QUINZE", "DEZESSEIS", "DEZESSETE", "DEZOITO", "DEZENOVE"};
// The first two entries stay empty because below100() takes numbers under 20 from kUnits.
const char *const kTens[10] = {"",         "",         "VINTE",    "TRINTA",  "QUARENTA",
                               "CINQUENTA", "SESSENTA", "SETENTA", "OITENTA", "NOVENTA"};
const char *const kHundreds[10] = {"",           "CENTO",      "DUZENTOS",   "TREZENTOS",
                                   "QUATROCENTOS", "QUINHENTOS", "SEISCENTOS", "SETECENTOS",
                                   "OITOCENTOS", "NOVECENTOS"};

const qint64 kLimitMantissa = 100000000000000LL; // 1.000.000.000.000,00 at scale 2

void below100(int n, QStringList &w)
{
    if (n < 20) {
        if (n > 0)
            w << QLatin1String(kUnits[n]);
        return;
    }
    w << QLatin1String(kTens[n / 10]);
    if (n % 10 != 0)
        w << QStringLiteral("E") << QLatin1String(kUnits[n % 10]);
}

// A group spelled from its three digits, zeros included: "005" gives E CINCO.
void threeDigits(int n, QStringList &w)
{
    // Exactly 100 has its own word; CENTO from the table serves 101 to 199.
    if (n == 100) {
        w << QStringLiteral("CEM");
        return;
    }
    if (n / 100 != 0)
        w << QLatin1String(kHundreds[n / 100]);
    // A round hundred ends here, so 200 gives DUZENTOS with no dangling E.
    if (n % 100 == 0)
        return;
    w << QStringLiteral("E");
    below100(n % 100, w);
}

// The highest non-zero group, and the centavos, spelled from their value.
void fromValue(int n, QStringList &w)
{
    // Under 100 this skips the E that threeDigits() puts before tens and units, so a text does not
    // open with it.
    if (n < 100)
        below100(n, w);
    else
        threeDigits(n, w);
}

ExtensoLines &lastResult()
{
    static ExtensoLines last;
    return last;
}

void setLine(ExtensoLines &r, int k, const QString &text)
{
    switch (k) {
    case 1: r.valext1 = text; break;
    case 2: r.valext2 = text; break;
    case 3: r.valext3 = text; break;
    case 4: r.valext4 = text; break;
    case 5: r.valext5 = text; break;
    default: break;
    }
}

// Amount at two decimals, or nullopt when it cannot be spelled.
std::optional<qint64> centsOf(const Decimal &vlr)
{
    const Decimal limit = Decimal::fromMantissa(kLimitMantissa, 2);
    // Range first, so that rounding cannot overflow; the sign after rounding, so that
    // -0,004 is the zero amount it prints as.
    if (vlr >= limit || vlr <= -limit)
        return std::nullopt;
    const qint64 m = vlr.rounded(2).mantissa();
    // Rounding can still reach the limit: 999999999999.995 is below it but rounds up to it.
    // Likewise -0.005 becomes -1 cent and is refused.
    if (m >= kLimitMantissa || m < 0)
        return std::nullopt;
    return m;
}

// Expects cents above zero; zero would give the bare word CENTAVOS, so both callers handle it
// beforehand.
QString wordsOf(qint64 cents)
{
    const qint64 whole = cents / 100;
    const int c = static_cast<int>(cents % 100);
    QStringList w;
    if (whole == 0) {
        fromValue(c, w);
        w << QLatin1String(c == 1 ? "CENTAVO" : "CENTAVOS");
        return w.join(u' ');
    }
    // The limit checked in centsOf() keeps whole below 10^12, so the billions group is at most 999
    // and needs no modulo.
    const int groups[4] = {int(whole / 1000000000LL), int(whole / 1000000 % 1000),
                           int(whole / 1000 % 1000), int(whole % 1000)};
    int highest = 0;
    // Ends within the array because whole is not zero here, so some group is non-zero.
    while (groups[highest] == 0)
        ++highest;
    // For 1005 the thousands are the highest group and give UM, then MIL; the last group goes
    // through threeDigits() and gives E CINCO, so the text is UM MIL E CINCO REAIS.
    const auto spell = [&](int i) {
        if (i == highest)
            fromValue(groups[i], w);
        else
            threeDigits(groups[i], w);
    };
    if (groups[0] != 0) {
        spell(0);
        w << QLatin1String(groups[0] == 1 ? "BILHAO" : "BILHOES");
    }
    if (groups[1] != 0) {
        spell(1);
        w << QLatin1String(groups[1] == 1 ? "MILHAO" : "MILHOES");
    }
    if (groups[2] != 0) {
        spell(2);
        w << QStringLiteral("MIL");
    }
    if (groups[3] != 0)
        spell(3);
    // Round millions or billions take DE before the currency: 2000000 gives DOIS MILHOES DE REAIS.
    if (groups[2] == 0 && groups[3] == 0)
        w << QStringLiteral("DE");
    w << QLatin1String(whole == 1 ? "REAL" : "REAIS");
    if (c != 0) {
        w << QStringLiteral("E");
        fromValue(c, w);
        w << QLatin1String(c == 1 ? "CENTAVO" : "CENTAVOS");
    }
    return w.join(u' ');
}

} // namespace

QString ExtensoLines::line(int k) const
{
    switch (k) {
    case 1: return valext1;
    case 2: return valext2;
    case 3: return valext3;
    case 4: return valext4;
    case 5: return valext5;
    default: return QString();
    }
}

Decimal extensoMaximum()
{
    return Decimal::fromMantissa(kLimitMantissa - 1, 2);
}

QString extensoWords(const Decimal &vlr)
{
    const auto cents = centsOf(vlr);
    if (!cents || *cents == 0)
        return QString();
    return wordsOf(*cents);
}

ExtensoLines Extenso(const Decimal &vlr, int tamw, int tamw2, int l_retw)
{
    tamw = qMax(tamw, 0);
    tamw2 = qMax(tamw2, 0);
    l_retw = qBound(1, l_retw, 5);

    ExtensoLines r;
    const auto cents = centsOf(vlr);
    if (cents && *cents == 0) {
        const QString blanks(tamw, u' ');
        r = {blanks, blanks, blanks, blanks, blanks};
    } else if (!cents) {
        setLine(r, 1, QString(tamw, u'*'));
        for (int k = 2; k <= l_retw; ++k)
            setLine(r, k, QString(tamw2, u'*'));
    } else {
        QString text = wordsOf(*cents);
        // Counts the first line as tamw2 wide as well. With tamw 40, tamw2 60 and two lines, the
        // text is filled to 120 characters and the lines show the first 100.
        const qsizetype fill = qsizetype(l_retw) * tamw2;
        if (text.size() < fill)
            text.append(QString(fill - text.size(), u'*'));
        setLine(r, 1, text.left(tamw));
        qsizetype pos = tamw;
        for (int k = 2; k <= l_retw; ++k, pos += tamw2)
            setLine(r, k, pos < text.size() ? text.mid(pos, tamw2) : QString());
    }
    // Stored for zero and refused amounts too, so the kept lines match the latest call.
    lastResult() = r;
    return r;
}

// The reference follows the shared object: a later Extenso() changes what it shows. Before the
// first call its lines are empty.
const ExtensoLines &lastExtenso()
{
    return lastResult();
}

} // namespace fat
