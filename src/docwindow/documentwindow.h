#pragma once

// The document-window framework's base: what every document window (outgoing and incoming
// invoices, invoice from orders, complementary invoices, orders) shares below its own
// declarations. The header's named controls on the scrolling page, the controls whose entry
// starts an edit, and the way back after an undone inclusion; the stored document itself is
// acted on through a StoredHold (storeddocument.h) and the moves out of a list through
// moves.h.
#include "docwindow/headerform.h"
#include "ui/recordbase.h"

#include <QHash>
#include <QList>
#include <functional>
#include <optional>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace fat::ui {
class PagedCombo;
}

namespace fat::docwindow {

class DocumentWindow : public ui::RecordWindowBase
{
    Q_OBJECT
public:
    using ui::RecordWindowBase::RecordWindowBase;

    // The header control of that name (its object name), none when the window has none.
    QWidget *control(const QString &name) const { return controls_.value(name); }
    QLineEdit *box(const QString &name) const;

    // The first listed document; the list's rows are the window's own.
    virtual void primeiro() = 0;

protected:
    // A text box of the header page: at most `maxLength` characters, as wide as they are (so
    // the header fits a small screen), upper case when asked.
    QLineEdit *addBox(const QString &name, int maxLength = 0, bool upper = false);
    // An amount box: right-aligned, as wide as `widest`, its decimals in the "decimals" property.
    QLineEdit *addAmount(const QString &name, int decimals, const QString &widest = QStringLiteral("999.999.999,99"));
    // A header control whose entry the window filters (an edit starts from it).
    void watch(QWidget *w);
    // Shows the listed document of `row`; false when there is none.
    virtual bool showRow(const std::optional<data::Row> &row) = 0;
    // After an undone inclusion: back to the document of `regAtual`, telling when another
    // station deleted it meanwhile (then on the first one).
    void backToRegAtual(const QString &title, qint64 regAtual);

    // header form: the scrolling page and the header controls built from declarations (headerform.h)
    // The window's layout with the scrolling page on top (into `outer`); the page's own layout.
    QVBoxLayout *startPage(QVBoxLayout *&outer);
    // Lays `fields` out on `layout` of the page, in their order (the tab order), each named
    // in controls_ and the watched ones in header_.
    void addFields(QVBoxLayout *layout, const QList<HeaderField> &fields);
    // The paged drop-down of a declared list (a window may make its own subclass).
    virtual ui::PagedCombo *newList(const HeaderField &f);
    // The header's boxes (the watched line edits) read-only unless `editable`, the ones
    // `fixed` tells always so.
    void setBoxesEditable(bool editable, const std::function<bool(const QString &)> &fixed = {});
    HeaderFields fields_; // the declared header

    QWidget *body_ = nullptr; // the scrolling page of the header and the grids
    QHash<QString, QWidget *> controls_;
    QList<QWidget *> header_; // the editable header controls

    // ---- Header dialogs: the window held while one of its dialogs is open
public:
    // The header drop-down of that name; none when the control is no such list.
    ui::PagedCombo *combo(const QString &name) const;

protected:
    // A captioned button of the command rows that opens a dialog or prints, laid out in `row`
    // and listed among the controls.
    QPushButton *addCommandButton(QBoxLayout *row, const QString &name, const QString &tip, const QString &text);
    // One dialog more holding the window (false) or one fewer (true); true when none holds it.
    bool countHold(bool enabled);
    // The same, the page and the command rows disabled while any dialog holds them.
    bool holdPage(bool enabled);

    int hostDisabled_ = 0;        // the dialogs open now that hold the window
    QWidget *commands_ = nullptr; // the command rows below the scrolling page
};

} // namespace fat::docwindow
