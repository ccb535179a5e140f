#pragma once

#include "core/decimal.h"

#include <QLocale>
#include <QString>
#include <QValidator>

class QLineEdit;
class QWidget;

namespace fat::ui {

// Display masks of code boxes. In a mask, '9', 'X', 'A' and 'N' stand for one character of
// the stored value; every other character is a literal that is shown but never stored
// ("XX.XX.XX.XX" shows 01020304 as 01.02.03.04).
bool isMaskSlot(QChar c);
// The stored value shown through the mask; slots beyond the value are blank.
QString applyMask(const QString &stored, const QString &mask);
// The value without the mask's literals, position by position (a text that does not follow
// the mask is returned as it is).
QString stripMask(const QString &shown, const QString &mask);
// The mask in QLineEdit's input-mask syntax: any character, none required.
QString qtInputMask(const QString &mask);

// Turns letters to upper case as they are typed.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};

void makeUpperCase(QLineEdit *box);

// The Brazilian marks (1.234,56), set on a widget rather than on the process.
QLocale brazilianLocale();
void useBrazilianMarks(QWidget *widget);
QString formatAmount(const Decimal &value, int decimals);
// nullopt for a text that is not an amount; an empty text is zero.
std::optional<Decimal> parseAmount(const QString &text);

} // namespace fat::ui
