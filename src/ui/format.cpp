#include "ui/format.h"

#include <QLineEdit>

namespace fat::ui {

bool isMaskSlot(QChar c)
{
    return c == u'9' || c == u'X' || c == u'A' || c == u'N';
}

QString applyMask(const QString &stored, const QString &mask)
{
    if (mask.isEmpty())
        return stored;
    QString out;
    int next = 0;
    for (QChar m : mask) {
        if (isMaskSlot(m))
            out.append(next < stored.size() ? stored.at(next++) : QChar(u' '));
        else
            out.append(m);
    }
    // A value longer than the mask keeps its tail rather than losing it silently.
    if (next < stored.size())
        out.append(stored.mid(next));
    return out;
}

QString stripMask(const QString &shown, const QString &mask)
{
    if (mask.isEmpty())
        return shown;
    QString out;
    for (int i = 0; i < shown.size(); ++i) {
        if (i < mask.size() && !isMaskSlot(mask.at(i))) {
            if (shown.at(i) != mask.at(i))
                return shown; // not typed through the mask
            continue;
        }
        out.append(shown.at(i));
    }
    return out;
}

QString qtInputMask(const QString &mask)
{
    QString out;
    for (QChar m : mask) {
        if (isMaskSlot(m))
            out.append(u'x');
        else if (QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;").contains(m))
            out.append(u'\\').append(m);
        else
            out.append(m);
    }
    return out + QStringLiteral("; ");
}

QValidator::State UpperCaseValidator::validate(QString &input, int &) const
{
    input = input.toUpper();
    return Acceptable;
}

void UpperCaseValidator::fixup(QString &input) const
{
    input = input.toUpper();
}

void makeUpperCase(QLineEdit *box)
{
    box->setValidator(new UpperCaseValidator(box));
}

QLocale brazilianLocale()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

void useBrazilianMarks(QWidget *widget)
{
    widget->setLocale(brazilianLocale());
}

QString formatAmount(const Decimal &value, int decimals)
{
    return value.toBrazilian(decimals);
}

std::optional<Decimal> parseAmount(const QString &text)
{
    if (text.trimmed().isEmpty())
        return Decimal();
    return Decimal::parseBr(text);
}

} // namespace fat::ui
