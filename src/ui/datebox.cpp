/*
 * Edits a date through an input mask and turns it to and from QDate, keeping an empty box apart
 * from a wrong date.
 */
#include "ui/datebox.h"

namespace fat::ui {

DateBox::DateBox(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999"));
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
}

void DateBox::setDate(const QDate &date)
{
    setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

QDate DateBox::date(bool *ok) const
{
    const QString t = text();
    // An empty box still returns the mask's slashes, so they go before the test.
    QString digits = t;
    digits.remove(u'/').remove(u' ');
    if (digits.isEmpty()) {
        if (ok)
            *ok = true;
        return QDate();
    }
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (ok)
        *ok = d.isValid();
    return d;
}

} // namespace fat::ui
