#pragma once

#include "data/dictionary.h"
#include "data/table.h"

#include <QList>
#include <QVariant>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace fat::ui {

// One field of a record window's table shown in one widget: how the widget shows the
// stored value and how the typed value is read back as the field takes it.
struct FieldBinding
{
    QString field;
    QWidget *widget = nullptr;
    std::function<QVariant()> read;
    std::function<void(const QVariant &)> write;
    std::function<void(bool)> setEditable;
    // Why the typed value cannot be stored in the field, named by `label`; empty when it can.
    // None: whatever the widget holds can.
    std::function<QString(const QString &label)> refusal;
};

// The widgets of a record window bound to the fields of its table. The window moves values
// between its row and the widgets only through here.
class RecordForm
{
public:
    // A text box; `mask` is a display mask (format.h) whose literals are not stored;
    // `upperCase` turns letters to upper case as they are typed.
    FieldBinding &bindText(const data::FieldDef &field, QLineEdit *box, const QString &mask = {},
                           bool upperCase = false);
    // An amount with the Brazilian marks; a text that is no amount reads as zero.
    FieldBinding &bindAmount(const data::FieldDef &field, QLineEdit *box);
    FieldBinding &bindCheck(const QString &field, QCheckBox *box);
    // A drop-down list whose items carry the stored code as their data ("<code> - <name>").
    FieldBinding &bindChoice(const QString &field, QComboBox *box);
    FieldBinding &bind(FieldBinding binding);

    void show(const data::Row &row) const;
    void collect(data::Row &row) const;
    // What every widget reads now, in binding order: taken when a row is shown, so that a
    // save can tell the fields the user changed from those the window only shows.
    using Shown = QList<QVariant>;
    Shown shownValues() const;
    // Sets in `row` only the fields whose widget reads otherwise than in `shown`.
    void collectChanged(const Shown &shown, data::Row &row) const;
    // Shows `row` in every widget but `keep` (a box being typed into), and updates `shown` so.
    void showExcept(const data::Row &row, const QWidget *keep, Shown &shown) const;
    void clear() const;
    void setEditable(bool editable) const;

    const QList<FieldBinding> &bindings() const { return bindings_; }
    const FieldBinding *find(const QWidget *widget) const;
    const FieldBinding *find(const QString &field) const;
    // For a member that adjusts a binding once every binding is made.
    FieldBinding *find(const QString &field);
    // The first binding whose typed value the field refuses; nullptr when none.
    const FieldBinding *firstRefused() const;

private:
    QList<FieldBinding> bindings_;
};

} // namespace fat::ui
