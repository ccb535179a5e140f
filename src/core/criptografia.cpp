#include "core/criptografia.h"

namespace fat {

namespace {

// The moved characters: '!'..'~' (94) then U+00A1..U+00FF (95). The blank and the
// no-break space stay out, so trailing-blank trimming can never eat a scrambled character.
constexpr int kLowFirst = 0x21, kLowLast = 0x7E;
constexpr int kHighFirst = 0xA1, kHighLast = 0xFF;
constexpr int kLowCount = kLowLast - kLowFirst + 1;
constexpr int kSetSize = kLowCount + (kHighLast - kHighFirst + 1);

int indexOf(char16_t u)
{
    if (u >= kLowFirst && u <= kLowLast)
        return u - kLowFirst;
    if (u >= kHighFirst && u <= kHighLast)
        return kLowCount + (u - kHighFirst);
    return -1;
}

char16_t codeAt(int index)
{
    return index < kLowCount ? char16_t(kLowFirst + index) : char16_t(kHighFirst + index - kLowCount);
}

// Amount for 1-based position p: 7 for the first; later, p plus an addend chosen by
// the last digit of p (0, 3, 6, 9 -> 7; 1, 4, 7 -> 4; 2, 5, 8 -> 1).
int amountAt(qsizetype p)
{
    if (p == 1)
        return 7;
    static const int addend[10] = {7, 4, 1, 7, 4, 1, 7, 4, 1, 7};
    return static_cast<int>((p + addend[p % 10]) % kSetSize);
}

} // namespace

QString Criptografia(QStringView paraw, QStringView criptow)
{
    qsizetype n = paraw.size();
    while (n > 0 && paraw[n - 1] == u' ')
        --n;
    // An empty or all-blank text is treated as one character; a code 0 cannot be stored,
    // so the empty text is treated as one blank, like an all-blank one.
    QString out = n == 0 ? QStringLiteral(" ") : paraw.left(n).toString();
    const bool scramble = criptow == u"C";
    for (qsizetype i = 0; i < out.size(); ++i) {
        const int idx = indexOf(out[i].unicode());
        if (idx < 0)
            continue;
        const int amount = amountAt(i + 1);
        const int moved = scramble ? (idx + amount) % kSetSize : (idx - amount + kSetSize) % kSetSize;
        out[i] = QChar(codeAt(moved));
    }
    return out;
}

} // namespace fat
