#pragma once

#include "data/table.h"
#include "ui/recordform.h"
#include "ui/workwindow.h"

#include <QChar>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QPushButton;

namespace fat::data {
class Database;
}

namespace fat::ui {

enum class Gender { Feminine, Masculine };

// What every record window shares, whatever its variant: its table, its fields bound to
// widgets, the row locks of network mode, the report of a refused commit, and the close
// button.
class RecordWindowBase : public WorkWindow
{
    Q_OBJECT
public:
    // `table` is qualified ("geral.categori"). `networkLetter` is the value of redemono that
    // switches row locking on; a null letter means the window never locks.
    RecordWindowBase(const QString &windowName, const QString &table, QChar networkLetter,
                     QWidget *parent = nullptr);
    ~RecordWindowBase() override;

    QString tableName() const { return table_; }
    const data::TableDef &tableDef() const;
    bool networkMode() const;

    RecordForm &form() { return form_; }
    const RecordForm &form() const { return form_; }
    QPushButton *button(const QString &name) const;

    // Text of erro_update for a refused write: what the protocol shows for each kind.
    // `deleteRefused` is the window's own text for a delete refused by a rule.
    static QString refusalText(const data::WriteResult &result, const QString &nameLabel,
                               const QString &deleteRefused);
    static const QString &lockRefusedText();
    // What a refused write says when its row is no longer stored (another station deleted
    // it), naming the row by its noun and code: "Cliente 12 foi excluído por outro usuário.";
    // without a noun, "O registro foi excluído por outro usuário.".
    static QString deletedElsewhereText(const QString &noun, Gender gender, const QString &code);

protected:
    data::Database &db() const;
    data::Table table() const;
    // Locks the row in network mode; true outside it. A refusal shows the notice.
    bool lockRow(qint64 id);
    // The stored row of `id` has gone from the table (a read that fails says nothing).
    bool rowGone(qint64 id) const;
    void releaseLocks();
    // A button of a command group: no caption, a picture named by file, focus only by Tab or
    // by the window (a click leaves the focus in the box being typed, so its check runs first).
    QPushButton *makeButton(const QString &name);
    // A command group of such buttons, numbered from 1 in the order named, laid out in `into`.
    QButtonGroup *makeGroup(const QString &name, const QStringList &buttons, QBoxLayout *into);
    // Runs `work` in one transaction: committed when it succeeds, rolled back when it is
    // refused; a failure of the storage layer is reported as a refusal of another kind.
    data::WriteResult inTransaction(const std::function<data::WriteResult()> &work);
    // The text that names a bound widget in messages: its label's, else the field's name.
    QString labelOf(const FieldBinding &binding) const;
    // A value typed into `binding` that its field cannot hold: the field's message, the
    // value of `stored` back in the box (nothing when none) and the focus there. False then.
    bool acceptsTyped(const FieldBinding &binding, const data::Row *stored);
    // Same over every bound widget, stopping at the first refused.
    bool acceptsAllTyped(const data::Row *stored);
    static void setPicture(QAbstractButton *b, const QString &picture);
    static void setButton(QAbstractButton *b, bool enabled, const QString &picture, const QString &tip);
    void closeWindow();

    void closeEvent(QCloseEvent *event) override;
    void closing() override;

    RecordForm form_;

private:
    QString table_;
    QChar networkLetter_;
    mutable data::TableDef def_;
    mutable bool defRead_ = false;
};

} // namespace fat::ui
