/*
 * Adds to the record window the checks on leaving the key box, numeric codes, and edits that start
 * when a watched control is entered. Events pass through eventFilter, which runs the key check
 * before focus or a click gets away, or calls startEditFrom. Numeric codes are kept as display
 * text in the loaded rows, so that comparisons with the key box see the same form. The flags
 * starting_ and checkingKey_ stop these paths from setting themselves off again.
 */
#include "lookup/lookupwindow.h"

#include "core/text.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace fat::lookup {

// A control without a lock of its own goes into both lists: controls_ makes eventFilter handle it,
// lockless_ picks the branch that bypasses the base handler.
void LookupWindow::watchControl(QWidget *control, bool locks)
{
    controls_ << control;
    if (!locks)
        lockless_ << control;
    control->installEventFilter(this);
}

void LookupWindow::revertIfBrowsing()
{
    if (browsing())
        showCurrent();
}

bool LookupWindow::startEditFrom(QWidget *control)
{
    // When no edit can be started here, the result still tells whether one is already under way:
    // true while editing, false while browsing without a row or during a start.
    if (!browsing() || !currentRow() || starting_)
        return !browsing();
    starting_ = true;
    oitoBotoes(2); // the edit button: locks in network mode, then puts the focus in the key box
    starting_ = false;
    // Still browsing means the edit did not begin, so the focus is not moved to the control.
    if (browsing())
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

// With digits 3 the box accepts at most three digits, or none. This replaces the read and write
// functions of the key's binding, so a blankKeyWhen for the same key has to come after it.
void LookupWindow::useNumericKey(int digits, std::function<QString(qint64)> text)
{
    keyText_ = std::move(text);
    QLineEdit *box = keyBox();
    box->setMaxLength(digits);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), box));
    // The box holds the digits; the protocol's checks compare the code as the texts show it,
    // so an unchanged code is the stored one and 0 is blank.
    auto *b = const_cast<ui::FieldBinding *>(form().find(spec().key.field));
    b->read = [this, box]() -> QVariant { return keyText(box->text().toLongLong()); };
    b->write = [box](const QVariant &v) {
        // The value may be a Decimal or the text keyAsShown left in the row; trimming lets a
        // right-aligned " 7" read as 7. Zero empties the box.
        const qint64 n = v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toInteger()
                                                                       : v.toString().trimmed().toLongLong();
        box->setText(n == 0 ? QString() : QString::number(n));
    };
    keyAsShown();
}

// Wraps the read function the binding has at this moment, so codes that isBlank accepts are read
// as an empty string and the rest pass unchanged.
void LookupWindow::blankKeyWhen(std::function<bool(const QString &)> isBlank)
{
    auto *b = const_cast<ui::FieldBinding *>(form().find(spec().key.field));
    b->read = [read = b->read, isBlank = std::move(isBlank)]() -> QVariant {
        const QVariant typed = read();
        return isBlank(typed.toString()) ? QVariant(QString()) : typed;
    };
}

qint64 LookupWindow::typedNumber() const
{
    return keyBox()->text().toLongLong();
}

bool LookupWindow::liveCodeExists(qint64 code) const
{
    data::Filter f = companyFilter();
    f.equal(spec().key.field, QVariant::fromValue(Decimal(code)));
    const auto row = currentRow();
    // During an inclusion a single match is enough; otherwise the current row is left out, so
    // keeping its own code is no duplicate.
    for (const data::Row &r : table().rows(f))
        if (incluindo() || !row || r.id() != row->id())
            return true;
    return false;
}

bool LookupWindow::duplicateAtSave(const QString &typedKey)
{
    if (!numericKey())
        return ui::TelaCadastro::duplicateAtSave(typedKey);
    // Numbers are compared instead of texts, so 7 and 007 are the same code.
    return liveCodeExists(typedNumber());
}

void LookupWindow::keyAsShown()
{
    // The rows keep the numeric code as the protocol's texts show it; storing it back reads
    // the number again.
    if (!numericKey())
        return;
    const QString field = spec().key.field;
    for (data::Row &r : rows_) {
        const QVariant v = r.value(field);
        // Rows already converted hold text and fail this type test, so calling this again leaves
        // them as they are.
        if (v.metaType() == QMetaType::fromType<Decimal>())
            r.set(field, keyText(v.value<Decimal>().toInteger()));
    }
}

void LookupWindow::atualiza_campos()
{
    keyAsShown();
}

void LookupWindow::stateChanged()
{
    keyAsShown();
    if (!watchingButtons_) {
        watchingButtons_ = true;
        for (const char *name : {"IncluirSalvar", "AlterarDesistir", "Excluir"})
            if (QPushButton *b = button(QString::fromLatin1(name)))
                b->installEventFilter(this);
        keyBox()->installEventFilter(this);
    }
}

bool LookupWindow::runCheckKey()
{
    // A message shown by checkKey can take the focus from the key box and lead back here; the flag
    // lets that inner call pass instead of repeating the check.
    if (browsing() || checkingKey_)
        return true;
    checkingKey_ = true;
    const bool ok = checkKey();
    checkingKey_ = false;
    if (!ok)
        keyBox()->setFocus(Qt::OtherFocusReason);
    return ok;
}

bool LookupWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == keyBox() && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window or opening a popup does not count as leaving the box. After
        // a refusal the focus is already back in it, and the event goes no further.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !runCheckKey())
            return true;
        return ui::TelaCadastro::eventFilter(watched, event);
    }
    if (auto *b = qobject_cast<QAbstractButton *>(watched); b && b->parent() && !controls_.contains(b)) {
        // A click on a command button leaves the focus in the key box: its checks run first.
        if (event->type() == QEvent::MouseButtonRelease && keyBox()->hasFocus() && b->isEnabled()
            && !runCheckKey())
            return true;
        return ui::TelaCadastro::eventFilter(watched, event);
    }
    auto *control = qobject_cast<QWidget *>(watched);
    if (!control || !controls_.contains(control))
        return ui::TelaCadastro::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn && !starting_) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus set by code arrives with another reason and starts no edit, which covers the
        // setFocus call in startEditFrom.
        const bool entered = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                             || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        if (lockless_.contains(control)) {
            // No lock of its own; the edit button's lock is taken when the edit starts.
            if (entered && browsing() && currentRow())
                startEditFrom(control);
            return false;
        }
        const bool result = ui::TelaCadastro::eventFilter(watched, event);
        // The base handler has run by now and may have moved the focus, so the edit starts only if
        // the control still holds it.
        if (entered && browsing() && currentRow() && control->hasFocus())
            startEditFrom(control);
        return result;
    }
    // The press goes straight to the control, bypassing the base handler.
    if (event->type() == QEvent::MouseButtonPress && lockless_.contains(control))
        return false;
    return ui::TelaCadastro::eventFilter(watched, event);
}

} // namespace fat::lookup
