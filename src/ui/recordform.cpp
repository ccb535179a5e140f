/*
 * Ties each widget to a field by a set of closures, and moves values between rows and widgets by
 * running those closures in binding order. A snapshot from shownValues pairs with the bindings by
 * position, which is how collectChanged finds what was typed. The closures hold plain widget
 * pointers, so the widgets must outlive their use here.
 */
#include "ui/recordform.h"

#include "core/text.h"
#include "ui/format.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace fat::ui {

FieldBinding &RecordForm::bindText(const data::FieldDef &field, QLineEdit *box, const QString &mask,
                                   bool upperCase)
{
    // With a mask the box gets no length limit from the field: one literal over a width of 8
    // already shows 9 characters. The read closure strips the literals first and then cuts to the
    // width. A width of 0 means no limit.
    if (!mask.isEmpty()) {
        applyMask(box, mask, upperCase);
    } else {
        if (field.width > 0)
            box->setMaxLength(field.width);
        if (upperCase)
            makeUpperCase(box);
    }
    const int width = field.width;
    FieldBinding b;
    b.field = field.name;
    b.widget = box;
    b.read = [box, mask, width]() -> QVariant {
        const QString typed = mask.isEmpty() ? box->text() : stripMask(box->displayText(), mask);
        return rtrim(width > 0 ? cutToWidth(typed, width) : typed);
    };
    b.write = [box, mask](const QVariant &v) {
        box->setText(mask.isEmpty() ? v.toString() : applyMask(v.toString(), mask));
        box->setCursorPosition(0);
    };
    b.setEditable = [box](bool e) { box->setReadOnly(!e); };
    return bind(b);
}

FieldBinding &RecordForm::bindAmount(const data::FieldDef &field, QLineEdit *box)
{
    useBrazilianMarks(box);
    box->setAlignment(Qt::AlignRight);
    const int decimals = field.decimals;
    FieldBinding b;
    b.field = field.name;
    b.widget = box;
    const int width = field.width;
    // Text that cannot be read as an amount gives zero here, the same as a real zero; only
    // `refusal` tells them apart, so it has to be asked before the value is stored.
    b.read = [box, decimals]() -> QVariant {
        // A value the field refuses is reported by `refusal`; reading it never throws.
        try {
            const auto d = parseAmount(box->text());
            return QVariant::fromValue(d ? d->rounded(decimals) : Decimal());
        } catch (const DecimalError &) {
            return QVariant::fromValue(Decimal());
        }
    };
    b.refusal = [box, width, decimals](const QString &label) {
        return amountRefusal(box->text(), width, decimals, label);
    };
    b.write = [box, decimals](const QVariant &v) { box->setText(formatAmount(v.value<Decimal>(), decimals)); };
    b.setEditable = [box](bool e) { box->setReadOnly(!e); };
    return bind(b);
}

FieldBinding &RecordForm::bindCheck(const QString &field, QCheckBox *box)
{
    FieldBinding b;
    b.field = field;
    b.widget = box;
    b.read = [box]() -> QVariant { return box->isChecked(); };
    b.write = [box](const QVariant &v) { box->setChecked(v.toBool()); };
    b.setEditable = [box](bool e) { box->setEnabled(e); };
    return bind(b);
}

FieldBinding &RecordForm::bindChoice(const QString &field, QComboBox *box)
{
    FieldBinding b;
    b.field = field;
    b.widget = box;
    b.read = [box]() -> QVariant { return box->currentData(); };
    // A code no item carries gives index -1, so nothing is selected and the box reads back as an
    // invalid value. The snapshot holds that same value, so collectChanged leaves the stored code
    // alone until the user picks an item.
    b.write = [box](const QVariant &v) { box->setCurrentIndex(box->findData(v)); };
    b.setEditable = [box](bool e) { box->setEnabled(e); };
    return bind(b);
}

// The reference points into the list and may dangle after the next bind, so adjust the binding at
// once or look it up again with find. `read` and `write` must be set, as they are called
// unchecked; `setEditable` and `refusal` may be empty.
FieldBinding &RecordForm::bind(FieldBinding binding)
{
    bindings_.append(std::move(binding));
    return bindings_.last();
}

void RecordForm::show(const data::Row &row) const
{
    for (const FieldBinding &b : bindings_)
        b.write(row.value(b.field));
}

void RecordForm::collect(data::Row &row) const
{
    for (const FieldBinding &b : bindings_)
        row.set(b.field, b.read());
}

// Reads the widgets back instead of copying the row, since a widget may cut, trim or round what it
// shows; such a difference then does not pass for typing.
RecordForm::Shown RecordForm::shownValues() const
{
    Shown out;
    out.reserve(bindings_.size());
    for (const FieldBinding &b : bindings_)
        out.append(b.read());
    return out;
}

// With A and false in the snapshot and A and true in the widgets, only the second field is set. A
// binding past the end of the snapshot counts as changed, so an empty snapshot sets every field.
void RecordForm::collectChanged(const Shown &shown, data::Row &row) const
{
    for (int i = 0; i < bindings_.size(); ++i) {
        const QVariant now = bindings_[i].read();
        if (i >= shown.size() || shown[i] != now)
            row.set(bindings_[i].field, now);
    }
}

// The entry of `keep` in the snapshot is left as it was, so what is being typed there still counts
// as a change. A snapshot of the wrong size is first taken anew, and then the text in `keep`
// counts as shown.
void RecordForm::showExcept(const data::Row &row, const QWidget *keep, Shown &shown) const
{
    if (shown.size() != bindings_.size())
        shown = shownValues();
    for (int i = 0; i < bindings_.size(); ++i) {
        const FieldBinding &b = bindings_[i];
        if (b.widget == keep)
            continue;
        b.write(row.value(b.field));
        shown[i] = b.read();
    }
}

void RecordForm::clear() const
{
    show(data::Row());
}

void RecordForm::setEditable(bool editable) const
{
    for (const FieldBinding &b : bindings_)
        if (b.setEditable)
            b.setEditable(editable);
}

const FieldBinding *RecordForm::find(const QWidget *widget) const
{
    for (const FieldBinding &b : bindings_)
        if (b.widget == widget)
            return &b;
    return nullptr;
}

// The label does not matter here, as only the emptiness of the text is tested.
const FieldBinding *RecordForm::firstRefused() const
{
    for (const FieldBinding &b : bindings_)
        if (b.refusal && !b.refusal(QString()).isEmpty())
            return &b;
    return nullptr;
}

const FieldBinding *RecordForm::find(const QString &field) const
{
    for (const FieldBinding &b : bindings_)
        if (b.field == field)
            return &b;
    return nullptr;
}

FieldBinding *RecordForm::find(const QString &field)
{
    for (FieldBinding &b : bindings_)
        if (b.field == field)
            return &b;
    return nullptr;
}

} // namespace fat::ui
