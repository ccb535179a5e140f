/*
 * Text helpers for fixed-width fields, code comparison and typed input. They take views and, where
 * they change the text, build a new string, so the caller's text stays as it was. "Blank" means
 * the space character alone: tabs and line breaks are ordinary characters here.
 */
#include "core/text.h"

namespace fat {

QString cutToWidth(QStringView text, int width)
{
    if (width <= 0)
        return QString();
    return text.left(width).toString();
}

namespace {

QStringView trimBlanks(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

} // namespace

QString alignRight(QStringView text, int width)
{
    if (width <= 0)
        return QString();
    const QStringView t = trimBlanks(text);
    // A text that is too long loses its right end, even when right-aligned: "12345" in 3 gives
    // "123".
    if (t.size() >= width)
        return t.left(width).toString();
    return QString(width - t.size(), u' ') + t.toString();
}

QString alignLeft(QStringView text, int width)
{
    if (width <= 0)
        return QString();
    const QStringView t = trimBlanks(text);
    if (t.size() >= width)
        return t.left(width).toString();
    return t.toString() + QString(width - t.size(), u' ');
}

bool beginsWith(QStringView text, QStringView prefix)
{
    return text.startsWith(prefix, Qt::CaseSensitive);
}

int compareText(QStringView a, QStringView b)
{
    // UTF-16 code-unit order differs from UTF-8 byte order only where surrogates meet
    // units above them; shifting the surrogates past U+FFFF gives code-point order.
    const auto key = [](char16_t u) -> int {
        // Units from 0xE000 move down to 0xD800..0xF7FF and surrogates move up to 0xF800..0xFFFF.
        // So U+FFFD (0xF7FD) sorts before U+10000, whose first unit 0xD800 becomes 0xF800.
        if (u >= 0xE000)
            return u - 0x800;
        if (u >= 0xD800)
            return u + 0x2000;
        return u;
    };
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x != y)
            return key(x) < key(y) ? -1 : 1;
    }
    // When one text is the start of the other, the shorter sorts first: "AB" comes before "AB ".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QString rtrim(QStringView text)
{
    qsizetype e = text.size();
    while (e > 0 && text[e - 1] == u' ')
        --e;
    return text.left(e).toString();
}

QString TiraAcento(QStringView campoentrada)
{
    static const char16_t from[] = u"ÁÀÂÄÃÉÈÊËÍÌÎÏÓÒÔÖÕÚÙÛÜáàâäãéèêëíìîïóòôöõúùûüÇçÑñº";
    static const char16_t to[] = u"AAAAAEEEEIIIIOOOOOUUUUaaaaaeeeeiiiiooooouuuuCcNno";
    // The tables are matched by position, so a letter added to one needs its partner in the other.
    // 50 is the 49 letters and the terminating zero.
    static_assert(sizeof(from) == sizeof(to) && sizeof(from) / sizeof(char16_t) == 50);
    QString out = campoentrada.toString();
    for (QChar &c : out) {
        // The table's letters all lie between º (0xBA) and 0xFF, so plain ASCII text skips the
        // search.
        const char16_t u = c.unicode();
        if (u < 0xBA || u > 0xFF)
            continue;
        for (int i = 0; i < 49; ++i) {
            if (from[i] == u) {
                c = QChar(to[i]);
                break;
            }
        }
    }
    return out;
}

QString SoDigito(QStringView numero)
{
    QString out;
    out.reserve(numero.size());
    for (QChar c : numero) {
        if (c >= u'0' && c <= u'9')
            out.append(c);
    }
    return out;
}

qint64 leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    qint64 n = 0;
    // Eighteen digits stay below 10^18, which fits a qint64, so the sum cannot overflow. " 57/2"
    // gives 57.
    for (int digits = 0; i < text.size() && digits < 18 && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i, ++digits)
        n = n * 10 + (text.at(i).unicode() - u'0');
    return n;
}

} // namespace fat
