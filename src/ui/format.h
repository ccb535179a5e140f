#pragma once

#include "core/decimal.h"

#include <QLocale>
#include <QString>
#include <QValidator>

class QLineEdit;
class QWidget;

namespace fat::ui {

// Display masks of code boxes. In a mask, '9', '#', 'X', '!', 'A' and 'N' stand for one
// character of the stored value; every other character is a literal that is shown but never
// stored ("XX.XX.XX.XX" shows 01020304 as 01.02.03.04).
bool isMaskSlot(QChar c);
// The stored value shown through the mask; slots beyond the value are blank.
QString applyMask(const QString &stored, const QString &mask);
// The value without the mask's literals, position by position (a text that does not follow
// the mask is returned as it is).
QString stripMask(const QString &shown, const QString &mask);
// The mask in QLineEdit's input-mask syntax, each slot taking what it says: '9' a digit,
// '#' a digit or a blank, 'X' any character, '!' any character with letters turned to
// capitals, 'A' a letter, 'N' a letter or a digit. Slots left empty show as blanks.
QString qtInputMask(const QString &mask);

// What QLineEdit's mask cannot say by itself: digits are ASCII digits only, a slot never
// holds one of the mask's own literals (they are never stored), and letters typed into a '!'
// slot (every slot when `upperCase`) become capitals.
class MaskValidator : public QValidator
{
public:
    MaskValidator(const QString &mask, bool upperCase, QObject *parent = nullptr)
        : QValidator(parent), mask_(mask), upperCase_(upperCase)
    {
    }
    State validate(QString &input, int &pos) const override;

private:
    QString mask_;
    bool upperCase_;
};

// Turns letters to upper case as they are typed.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};

void makeUpperCase(QLineEdit *box);
// Edits `box` through `mask`: the input mask, the validator above, and typed literals
// ("(", ".", "-") skipped: the cursor steps over the literal just ahead of it, any other
// typed literal is dropped, so a separator never lands in a slot nor moves the cursor away.
void applyMask(QLineEdit *box, const QString &mask, bool upperCase);
// A password box: what is typed shows as one "*" a character, whatever the style draws.
void makePasswordBox(QLineEdit *box);

// The Brazilian marks (1.234,56), set on a widget rather than on the process.
QLocale brazilianLocale();
void useBrazilianMarks(QWidget *widget);
QString formatAmount(const Decimal &value, int decimals);
// nullopt for a text that is not an amount; an empty text is zero.
std::optional<Decimal> parseAmount(const QString &text);
// What a typed amount may be besides fitting its field: the declaration a money box or a
// grid cell carries.
struct AmountRule
{
    bool negative = false;          // a value below zero is taken
    std::optional<Decimal> maximum; // an upper bound inside the field (100 for a percentage)
    int integerDigits = 0;          // fewer whole digits than the field holds; 0: the field's

    // A discount percentage: 0 to 100.
    static AmountRule percentage()
    {
        AmountRule r;
        r.maximum = Decimal(100);
        return r;
    }
    // The money boxes of a form whose masks hold ten integer digits ("9,999,999,999.99").
    static AmountRule tenDigits()
    {
        AmountRule r;
        r.integerDigits = 10;
        return r;
    }
};
// Why a typed amount cannot go into a numeric field `width` wide with `decimals`, named by
// its label: "<label> - valor inválido.", "<label> - valor não cabe no campo (máximo
// 999,99).", "<label> - no máximo 2 casas decimais." (a typed decimal is never rounded away),
// "<label> - valor negativo não é aceito." or "<label> - valor acima de 100,00."; empty when
// it can (an empty text is zero). Without a rule a negative value is taken.
QString amountRefusal(const QString &text, int width, int decimals, const QString &label);
QString amountRefusal(const QString &text, int width, int decimals, const QString &label, const AmountRule &rule);

} // namespace fat::ui
