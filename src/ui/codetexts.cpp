/*
 * Builds display text by cutting strings at fixed positions; short input is padded first so that
 * the separators still land where they belong.
 */
#include "ui/codetexts.h"

#include "data/table.h"

namespace fat::ui {

using data::Row;

QString exitTime(const QString &typed)
{
    QString digits;
    for (QChar c : typed)
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
    if (digits.isEmpty())
        return {};
    // Digits past the sixth are dropped and missing ones become zeros on the right: "143" turns
    // into "143000", then "14:30:00".
    digits = digits.left(6).leftJustified(6, u'0');
    return digits.mid(0, 2) + u':' + digits.mid(2, 2) + u':' + digits.mid(4, 2);
}

QString formattedCnpj(const QString &cgc)
{
    const QString c = cgc.leftJustified(14, u' ');
    return c.mid(0, 2) + u' ' + c.mid(2, 3) + u' ' + c.mid(5, 3) + u'/' + c.mid(8, 4) + u' ' + c.mid(12, 2);
}

QString customerText(const Row &cliente)
{
    // The code is cut to its whole part, and the parentheses around the CNPJ stay even when it is
    // blank.
    QString text = cliente.text(QStringLiteral("nome")).trimmed();
    text += QStringLiteral(" (") + QString::number(cliente.decimal(QStringLiteral("clie")).toInteger()) + u')';
    text += QStringLiteral(" (") + formattedCnpj(cliente.text(QStringLiteral("cgc"))) + u')';
    return text;
}

QString codeText(qint64 code, int width, const QString &name)
{
    return QString::number(code).rightJustified(width, u' ') + QStringLiteral(" - ") + name.trimmed();
}

QString costCentreText(const QString &custo, const QString &name)
{
    // "00001001001" gives "00001.001.001"; a shorter code leaves blanks between the dots.
    const QString c = custo.leftJustified(11, u' ');
    return c.mid(0, 5) + u'.' + c.mid(5, 3) + u'.' + c.mid(8, 3) + QStringLiteral(" - ") + name.trimmed();
}

} // namespace fat::ui
