/*
 * Carries values between their stored form and the text of edit boxes, for masked codes and for
 * Brazilian amounts. A masked box works in three layers: an event filter takes typed literals,
 * Qt's input mask fixes the positions, and a validator narrows what each slot accepts. For
 * amounts, amountRefusal decides whether typed text may go into a field and words the refusal.
 */
#include "ui/format.h"

#include "documents/taxengine.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace fat::ui {

bool isMaskSlot(QChar c)
{
    return c == u'9' || c == u'#' || c == u'X' || c == u'!' || c == u'A' || c == u'N';
}

namespace {

bool isMaskLiteral(const QString &mask, QChar c)
{
    for (QChar m : mask)
        if (!isMaskSlot(m) && m == c)
            return true;
    return false;
}

// Typed literals of the box's mask are skipped, never stored.
class MaskKeys : public QObject
{
public:
    // The box is the parent, so the filter lives as long as the box it watches.
    MaskKeys(const QString &mask, QLineEdit *box) : QObject(box), mask_(mask) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *box = qobject_cast<QLineEdit *>(watched);
        const QString text = key->text();
        // Shortcuts and keys that give no single character, such as the arrows, go on to the box
        // untouched.
        if (!box || box->isReadOnly() || text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QChar c = text.at(0);
        // A blank passes even when the mask has a literal blank, since it also stands for an empty
        // slot.
        if (c == u' ' || !isMaskLiteral(mask_, c))
            return false;
        // The literal just ahead of the cursor is stepped over; any other is dropped.
        for (int i = box->cursorPosition(); i < mask_.size() && !isMaskSlot(mask_.at(i)); ++i)
            if (mask_.at(i) == c) {
                // With "99.99", a '.' typed at position 2 moves the cursor to 3. Typed at 3 it
                // meets a slot at once, so the loop ends and the key is dropped.
                box->setCursorPosition(i + 1);
                break;
            }
        // Reporting the event as handled keeps the literal from reaching the box.
        return true;
    }

private:
    QString mask_;
};

} // namespace

QString applyMask(const QString &stored, const QString &mask)
{
    if (mask.isEmpty())
        return stored;
    QString out;
    // Counts stored characters apart from mask positions, as literals use up none. Through
    // "XX.XX", "0102" shows as "01.02", "010" as "01.0 " and "01023" as "01.023".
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
            // One wrong literal gives the whole text back: with "XX.XX", "01.02" yields "0102",
            // while a plain "0102" has '0' where the dot belongs and returns unchanged.
            if (shown.at(i) != mask.at(i))
                return shown; // not typed through the mask
            continue;
        }
        // Blank slots are kept as blanks, and characters past the mask's end are kept too, which
        // matches the tail applyMask leaves.
        out.append(shown.at(i));
    }
    return out;
}

QString qtInputMask(const QString &mask)
{
    QString out;
    for (QChar m : mask) {
        // Slots left empty stay blank; a '9' takes no typed blank, so it is "required".
        if (m == u'9')
            out.append(u'9');
        else if (m == u'#')
            out.append(u'0'); // a digit or a blank, never a sign
        else if (m == u'A')
            out.append(u'a');
        else if (m == u'N')
            out.append(u'n');
        else if (isMaskSlot(m))
            out.append(u'x');
        else if (QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;").contains(m))
            out.append(u'\\').append(m);
        else
            out.append(m);
    }
    // What follows the semicolon is Qt's character for empty slots, here a space: "99.#X" becomes
    // "99.0x; ".
    return out + QStringLiteral("; ");
}

QValidator::State MaskValidator::validate(QString &input, int &) const
{
    // The box hands over its text as shown: one character per position of the mask.
    for (int i = 0; i < input.size() && i < mask_.size(); ++i) {
        const QChar m = mask_.at(i);
        const QChar c = input.at(i);
        const bool digit = c >= u'0' && c <= u'9';
        // A blank passes in a digit slot because it marks a place not filled yet.
        if ((m == u'9' || m == u'#') && !digit && c != u' ')
            return Invalid;
        if (isMaskSlot(m) && c != u' ' && isMaskLiteral(mask_, c))
            return Invalid;
        // One character replaces one, so later positions still match the mask.
        if (m == u'!' || upperCase_)
            input[i] = c.toUpper();
    }
    return Acceptable;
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

void applyMask(QLineEdit *box, const QString &mask, bool upperCase)
{
    // The three parts need the same mask, because they compare the text with it position by
    // position.
    box->setInputMask(qtInputMask(mask));
    box->setValidator(new MaskValidator(mask, upperCase, box));
    box->installEventFilter(new MaskKeys(mask, box));
}

void makePasswordBox(QLineEdit *box)
{
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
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

QString amountRefusal(const QString &text, int width, int decimals, const QString &label)
{
    AmountRule signedAmount;
    signedAmount.negative = true;
    return amountRefusal(text, width, decimals, label, signedAmount);
}

// The tests run in order and the first failure gives the message, so a negative amount that is
// also too wide is refused for its sign.
QString amountRefusal(const QString &text, int width, int decimals, const QString &label, const AmountRule &rule)
{
    if (text.trimmed().isEmpty())
        return {};
    // The width counts the decimal mark: ten whole digits with two decimals make 13, so a field of
    // 15 is held to 13. A narrower field keeps its own width.
    if (rule.integerDigits > 0)
        width = std::min(width, rule.integerDigits + (decimals > 0 ? decimals + 1 : 0));
    bool tooLarge = false;
    const auto d = Decimal::parseBr(text, &tooLarge);
    // Text that gives no value but sets tooLarge passes here and gets the overflow message below.
    if (!d && !tooLarge)
        return label + QStringLiteral(" - valor inválido.");
    if (d && d->isNegative() && !rule.negative)
        return documents::negativeText(label);
    if (!d || !d->fitsField(width, decimals))
        return documents::overflowText(label, width, decimals);
    // With two decimals, 1,505 rounds to another value and is refused, while 1,50 passes.
    if (d->rounded(decimals) != *d)
        return decimals == 0 ? label + QStringLiteral(" - valor sem casas decimais.")
                             : label + QStringLiteral(" - no máximo %1 casas decimais.").arg(decimals);
    // The limit itself is accepted: with a maximum of 100, 100 passes and 100,01 does not.
    if (rule.maximum && *d > *rule.maximum)
        return documents::aboveText(label, *rule.maximum);
    return {};
}

} // namespace fat::ui
