/*
 * Keeps rows in memory and runs one edit at a time over the current one, from its start to a save
 * or an undo. open() reads the rows, shows the first and then watches the bound controls, so the
 * bindings must be made before it runs. rows_ holds the rows as last read or stored, and shown_
 * what the controls read right after a row was shown; a save writes only where the controls differ
 * from shown_. Save and undo both release the locks and return the buttons to idle.
 */
#include "ui/recordconfig.h"

#include "data/database.h"
#include "data/error.h"
#include "ui/messages.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace fat::ui {

using data::Row;
using data::WriteResult;

ConfigRecordWindow::ConfigRecordWindow(const QString &windowName, const QString &table, QChar networkLetter,
                                       bool moves, QWidget *parent)
    : RecordWindowBase(windowName, table, networkLetter, parent), moves_(moves)
{
    // These windows leave the main toolbar enabled.
    setDisables(Target::MenuBar);
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("body"));
    auto *buttons = new QHBoxLayout;
    dois_ = makeGroup(QStringLiteral("DoisBotoes"), {QStringLiteral("AlterarSalvar"), QStringLiteral("Desistir")},
                      buttons);
    buttons->addStretch();
    connect(dois_, &QButtonGroup::idClicked, this, &ConfigRecordWindow::doisBotoes);
    if (moves_) {
        const std::pair<const char *, const char *> list[] = {
            {"Anterior", "wzback.bmp"}, {"Posterior", "wznext.bmp"}, {"Primeiro", "wztop.bmp"}, {"Ultimo", "wzend.bmp"}};
        for (const auto &[name, picture] : list) {
            QPushButton *b = makeButton(QString::fromLatin1(name));
            setPicture(b, QString::fromLatin1(picture));
            buttons->addWidget(b);
        }
        // The targets are clamped, so a move at either end lands on the current row: from index 3
        // of four rows Posterior asks for min(3, 4) = 3. With no rows it asks for min(-1, 0) = -1,
        // which moveTo ignores.
        connect(button(QStringLiteral("Anterior")), &QPushButton::clicked, this,
                [this] { moveTo(std::max(0, current_ - 1)); });
        connect(button(QStringLiteral("Posterior")), &QPushButton::clicked, this,
                [this] { moveTo(std::min(int(rows_.size()) - 1, current_ + 1)); });
        connect(button(QStringLiteral("Primeiro")), &QPushButton::clicked, this, [this] { moveTo(0); });
        connect(button(QStringLiteral("Ultimo")), &QPushButton::clicked, this,
                [this] { moveTo(int(rows_.size()) - 1); });
    }
    QPushButton *fin = makeButton(QStringLiteral("Final"));
    setPicture(fin, QStringLiteral("wzclose.bmp"));
    buttons->addWidget(fin);
    connect(fin, &QPushButton::clicked, this, &ConfigRecordWindow::final);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(body_);
    layout->addLayout(buttons);
}

void ConfigRecordWindow::showEvent(QShowEvent *event)
{
    RecordWindowBase::showEvent(event);
    if (!opened_)
        open();
}

void ConfigRecordWindow::open()
{
    if (opened_)
        return;
    // Set first, so that a show event raised while opening does not read and watch again.
    opened_ = true;
    openWork();
    rows_ = readRows();
    current_ = rows_.isEmpty() ? -1 : 0;
    showRow();
    for (const FieldBinding &b : form_.bindings())
        watch(b.widget);
    setButtons();
}

QList<Row> ConfigRecordWindow::readRows()
{
    return table().rows(data::Filter().orderBy({QStringLiteral("id")}));
}

// A store leaves the edit open, so after a reload during an edit the edit goes on over the first
// row.
bool ConfigRecordWindow::reloadRows()
{
    if (alterando_ && !storeCurrent())
        return false;
    rows_ = readRows();
    current_ = rows_.isEmpty() ? -1 : 0;
    showRow();
    setButtons();
    return true;
}

void ConfigRecordWindow::cancelEdit()
{
    if (alterando_)
        undo();
}

std::optional<Row> ConfigRecordWindow::currentRow() const
{
    if (current_ < 0 || current_ >= rows_.size())
        return std::nullopt;
    return rows_.at(current_);
}

void ConfigRecordWindow::showRow()
{
    // A spin box emits valueChanged also for values set by code; without this flag, showing a row
    // would start an edit.
    loading_ = true;
    if (const auto row = currentRow())
        form_.show(*row);
    else
        form_.clear();
    loading_ = false;
    rowShown();
    // Taken after rowShown, so that what a member puts in bound controls there counts as shown and
    // not as typed.
    shown_ = form_.shownValues();
}

// The property marks a control already connected: open() watches every bound widget, and one that
// a member had watched before would otherwise get its handlers twice.
void ConfigRecordWindow::watch(QWidget *control)
{
    if (!control || control->property("fatWatched").toBool())
        return;
    control->setProperty("fatWatched", true);
    control->installEventFilter(this);
    // By the time this runs the control already holds the new value, so startEdit(true) must not
    // show the row again: that would wipe out the change that started the edit.
    const auto changed = [this] {
        if (!loading_ && !alterando_ && currentRow())
            startEdit(true);
    };
    if (auto *e = qobject_cast<QLineEdit *>(control))
        connect(e, &QLineEdit::textEdited, this, changed);
    else if (auto *c = qobject_cast<QAbstractButton *>(control))
        connect(c, &QAbstractButton::clicked, this, changed); // check boxes and options, by mouse or keyboard
    else if (auto *cb = qobject_cast<QComboBox *>(control))
        connect(cb, &QComboBox::activated, this, changed);
    else if (auto *s = qobject_cast<QSpinBox *>(control))
        connect(s, &QSpinBox::valueChanged, this, changed);
}

// A press on an enabled watched control opens the edit before any value changes. The press is not
// consumed here but handed on to the base filter.
bool ConfigRecordWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && !alterando_ && !loading_ && currentRow()
        && qobject_cast<QWidget *>(watched) && static_cast<QWidget *>(watched)->isEnabled())
        startEdit(true);
    return RecordWindowBase::eventFilter(watched, event);
}

// There are three states: idle, edit opened from a control and edit opened by the button, the last
// two differing only in their tips. buttonsSet runs after all of them, so a member's adjustments
// are not overwritten.
void ConfigRecordWindow::setButtons()
{
    QAbstractButton *alt = dois_->button(1);
    QAbstractButton *des = dois_->button(2);
    if (!alterando_) {
        setButton(alt, currentRow().has_value(), QStringLiteral("wzedit.bmp"), QStringLiteral("Altera"));
        setButton(des, false, QStringLiteral("wzundo.bmp"), {});
    } else if (fromControl_) {
        setButton(alt, true, QStringLiteral("wzsave.bmp"), QStringLiteral("Grava Alteração"));
        setButton(des, true, QStringLiteral("wzundo.bmp"), QStringLiteral("Desiste da Alteração "));
    } else {
        setButton(alt, true, QStringLiteral("wzsave.bmp"), QStringLiteral("Grava a alteração"));
        setButton(des, true, QStringLiteral("wzundo.bmp"), QStringLiteral("Desiste da Alteração"));
    }
    setButton(button(QStringLiteral("Final")), !alterando_, {}, QStringLiteral("Fecha esta janela"));
    if (moves_)
        for (const char *name : {"Anterior", "Posterior", "Primeiro", "Ultimo"})
            button(QString::fromLatin1(name))->setEnabled(!alterando_ && !rows_.isEmpty());
    buttonsSet();
    update();
}

void ConfigRecordWindow::startEdit(bool fromControl)
{
    const auto row = currentRow();
    if (!row)
        return;
    if (!editStarting(*row, fromControl))
        return;
    // Locked, the edit starts from the record as stored now, not from the window's copy.
    if (!fromControl && networkMode()) {
        // A row not found or a failed read keeps the window's copy and the edit still opens; if
        // the row has gone, storeCurrent says so when its write is refused.
        try {
            if (auto stored = table().byId(row->id())) {
                rows_[current_] = *stored;
                showRow();
            }
        } catch (const fat::data::DataError &) {
        }
    }
    alterando_ = true;
    fromControl_ = fromControl;
    setButtons();
    if (!fromControl)
        if (QWidget *first = firstControl())
            first->setFocus(Qt::OtherFocusReason);
}

void ConfigRecordWindow::editFromControl()
{
    if (!loading_ && !alterando_ && currentRow())
        startEdit(true);
}

// Works on a copy that reaches rows_ only after commit succeeds, so after a refusal undo still has
// the last stored row to show.
bool ConfigRecordWindow::storeCurrent()
{
    const auto stored = currentRow();
    if (!stored)
        return false;
    if (!acceptsAllTyped(&*stored))
        return false;
    // Only what was typed in this edit is written (commit); the rest stays as stored.
    Row typed;
    form_.collectChanged(shown_, typed);
    // commit receives a whole row, so the list of typed fields reaches it through this member.
    // Controls shown as 10 and A that now read 10 and B leave only the second field here; with
    // nothing typed the list is empty and commit is still called.
    changedFields_ = typed.fieldNames();
    Row row = *stored;
    for (const QString &f : changedFields_)
        row.set(f, typed.value(f));
    const WriteResult r = commit(row);
    if (!r) {
        // A refused save is reported and the typed values stay in edit.
        messages().message(this, QStringLiteral("ATENÇÃO !!!"),
                           rowGone(row.id())
                               ? deletedElsewhereText(QString(), Gender::Masculine, QString())
                               : refusalText(r, QString(), QStringLiteral("Este registro não pode ser gravado.")),
                           Messages::Icon::Critical);
        return false;
    }
    rows_[current_] = row;
    shown_ = form_.shownValues();
    return true;
}

// Flags and locks are cleared before saved() runs, so a member that calls reloadRows there finds
// the window idle and stores nothing again. The row is copied because such a reload replaces
// rows_.
void ConfigRecordWindow::save()
{
    if (!storeCurrent())
        return;
    const Row row = rows_.at(current_);
    alterando_ = fromControl_ = false;
    releaseLocks();
    setButtons();
    saved(row);
}

bool ConfigRecordWindow::editStarting(const Row &row, bool fromControl)
{
    // Only the button takes the lock; an edit started from a control takes none.
    return fromControl || lockRow(row.id());
}

// The update carries the id and the typed fields only, so a field another station changed
// meanwhile is not overwritten with this window's older copy. A refused update skips writeRelated,
// and a refusal of either undoes both.
WriteResult ConfigRecordWindow::commit(Row &row)
{
    return inTransaction([&] {
        Row changes;
        changes.setId(row.id());
        for (const QString &f : std::as_const(changedFields_))
            changes.set(f, row.value(f));
        WriteResult r = table().update(changes);
        if (r)
            row = changes; // as stored now, other stations' fields included
        return r ? writeRelated(row) : r;
    });
}

// Goes back to the row in rows_, which storeCurrent renews: after a store that left the edit open,
// undo returns to that store and not to the start of the edit.
void ConfigRecordWindow::undo()
{
    showRow();
    alterando_ = fromControl_ = false;
    releaseLocks();
    setButtons();
    undone();
}

void ConfigRecordWindow::doisBotoes(int number)
{
    if (number == 1)
        alterando_ ? save() : startEdit(false);
    else if (number == 2 && alterando_)
        undo();
}

// An index out of range is ignored, which covers an empty list. During an edit, going to another
// row needs storeOnLeave_ and a store that succeeds; the edit then stays open on the new row.
void ConfigRecordWindow::moveTo(int index)
{
    if (index < 0 || index >= rows_.size())
        return;
    if (alterando_ && (!storeOnLeave_ || (index != current_ && !storeCurrent())))
        return;
    current_ = index;
    showRow();
    setButtons();
}

void ConfigRecordWindow::final()
{
    if (!alterando_)
        closeWindow();
}

} // namespace fat::ui
