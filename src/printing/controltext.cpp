/*
 * Turns a stored text into printer bytes with a small reader that walks it once from left to
 * right. `all` loops over terms and plus signs, `term` recognises one term and `code` reads its
 * digits; each moves the shared `pos` past what it took and appends to the same output. The first
 * failure leaves its message in `problem` and returns false up through the callers, and
 * parseControlText then drops the partly filled output.
 */
#include "printing/controltext.h"

#include "printing/printjob.h"

namespace fat::printing {

namespace {

struct Reader
{
    QStringView text;
    qsizetype pos = 0;
    QString problem;

    bool atEnd() const { return pos >= text.size(); }
    void skipBlanks()
    {
        while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t'))
            ++pos;
    }
    // Always returns false, so a caller can record the reason and give up in one statement.
    bool fail(const QString &why)
    {
        problem = why;
        return false;
    }

    // Decimal digits as a code 0..255.
    bool code(QByteArray &out)
    {
        const qsizetype start = pos;
        int n = 0;
        while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
            n = n * 10 + (text[pos].unicode() - u'0');
            ++pos;
            // Checked after each digit, so a long run of digits cannot overflow `n`: 2560 stops at
            // 256.
            if (n > 255)
                return fail(QStringLiteral("o código %1 passa de 255")
                                .arg(text.mid(start, pos - start).toString()));
        }
        // Messages count positions from one, `pos` from zero.
        if (pos == start)
            return fail(QStringLiteral("esperava-se um código de caractere na posição %1").arg(start + 1));
        out.append(char(n));
        return true;
    }

    bool term(QByteArray &out)
    {
        skipBlanks();
        if (atEnd())
            return fail(QStringLiteral("falta um termo depois de \"+\""));
        const QChar c = text[pos];
        if (c == u'\'' || c == u'"') {
            // The literal ends at the next quote of the same kind. There is no escape, but the
            // other kind may stand inside.
            const qsizetype close = text.indexOf(c, pos + 1);
            if (close < 0)
                return fail(QStringLiteral("texto entre aspas sem fechamento"));
            const QStringView literal = text.mid(pos + 1, close - pos - 1);
            const std::optional<QByteArray> bytes = encodeStrict(literal);
            if (!bytes)
                return fail(QStringLiteral("o texto %1 tem caracteres que a impressora não recebe")
                                .arg(text.mid(pos, close - pos + 1).toString()));
            out.append(*bytes);
            pos = close + 1;
            return true;
        }
        if (c >= u'0' && c <= u'9')
            return code(out);
        // Near the end `mid` gives a shorter view, which simply does not match.
        if (text.mid(pos, 3).compare(u"CHR", Qt::CaseInsensitive) == 0) {
            pos += 3;
            skipBlanks();
            if (atEnd() || text[pos] != u'(')
                return fail(QStringLiteral("esperava-se \"(\" depois de CHR"));
            ++pos;
            skipBlanks();
            if (!code(out))
                return false;
            skipBlanks();
            if (atEnd() || text[pos] != u')')
                return fail(QStringLiteral("esperava-se \")\" na posição %1").arg(pos + 1));
            ++pos;
            return true;
        }
        return fail(QStringLiteral("\"%1\" na posição %2 não é um código nem um texto entre aspas")
                        .arg(text.mid(pos, 12).toString())
                        .arg(pos + 1));
    }

    bool all(QByteArray &out)
    {
        skipBlanks();
        // Only here is running out of text a success. After a plus sign `term` reports it, so
        // "27+" fails.
        if (atEnd())
            return true;
        for (;;) {
            if (!term(out))
                return false;
            skipBlanks();
            if (atEnd())
                return true;
            if (text[pos] != u'+')
                return fail(QStringLiteral("esperava-se \"+\" na posição %1").arg(pos + 1));
            ++pos;
        }
    }
};

} // namespace

std::optional<QByteArray> parseControlText(QStringView text, QString *error)
{
    Reader r;
    r.text = text;
    QByteArray out;
    if (!r.all(out)) {
        if (error)
            *error = r.problem;
        return std::nullopt;
    }
    return out;
}

std::optional<QByteArray> comptextoBytes(QStringView comptexto, QString *error)
{
    // Taken into a local first, because the caller's `error` gets the reason wrapped in a full
    // sentence.
    QString why;
    std::optional<QByteArray> bytes = parseControlText(comptexto, &why);
    if (!bytes && error)
        *error = QStringLiteral("O parâmetro \"Compressão de textos\" (comptexto) não é válido: %1. "
                                "Use códigos como CHR(27)+CHR(15) ou textos entre aspas. Nada foi impresso.")
                     .arg(why);
    return bytes;
}

} // namespace fat::printing
