#pragma once

#include "data/table.h"

#include <QComboBox>

class QAbstractItemView;
#include <QElapsedTimer>
#include <functional>
#include <optional>

namespace fat::ui {

class PagedRowModel;

// Widens `view` (a drop-down or completion list) to the widest of its rows from `first`
// on, `count` of them, and never below `atLeast`; returns the width set.
int fitListToEntries(QAbstractItemView *view, int first, int count, int atLeast);

// A drop-down list over the rows of a table, read as they scroll into view, each row shown
// by `textOf`. It holds a code; a code without a row shows as its placeholder text.
class PagedCombo : public QComboBox
{
    Q_OBJECT
public:
    PagedCombo(const QString &objectName, const QString &table, const QString &codeField, const QStringList &order,
               std::function<QString(const data::Row &)> textOf, QWidget *parent);

    // Re-reads the rows (none when the table is not installed).
    void refill();
    // Shows the row of `code` (a number for numeric codes); blank for 0 or an empty text.
    void setCode(const QVariant &code);
    // The code of the row at `index` of the list; null outside it.
    QVariant codeAt(int index) const;
    int rowCountListed() const;
    // The index of the row of `code`, -1 when it is not listed.
    int indexOf(const QVariant &code) const;
    void showPopup() override;

signals:
    void codePicked(const QVariant &code);
    // Delete pressed on the list.
    void cleared();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::optional<data::Row> rowOf(const QVariant &code) const;
    // Typing picks the first row whose first order field begins with what was typed within
    // a second, as a key query (never a walk over the list's rows).
    void typeAhead(const QString &text);

    QString table_;
    QString codeField_;
    QStringList order_;
    std::function<QString(const data::Row &)> textOf_;
    PagedRowModel *model_ = nullptr;
    QString prefix_;
    QElapsedTimer typed_;
};

} // namespace fat::ui
