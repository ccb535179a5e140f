#pragma once

// The header form of a document window from declarations: each control a HeaderField (its
// object name, caption, kind, length, mask, width rule, focus, row), laid out on the scrolling
// page by DocumentWindow::addFields, and bound to a field of the document by a HeaderBinding
// (show, collect, what a pick or a Delete on a list writes). A window lists its fields and
// bindings; the framework builds, shows, collects and checks them.
#include "data/table.h"
#include "ui/format.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QLineEdit;
class QWidget;

namespace fat::docwindow {

class DocumentWindow;

struct HeaderField
{
    enum class Kind {
        Box,    // a text box
        Amount, // a right-aligned amount box, its decimals in the "decimals" property
        List,   // a paged drop-down of a table
        Radios, // a choice of radio buttons
        Dots,   // a search button "..."
        Memo,   // a free text of several lines, on a row of its own
        Notice, // a hidden notice, on a row of its own
        Custom, // a control the window makes
        Gap,    // room left on the row
    };
    Kind kind = Kind::Box;
    QString name;
    QString caption;
    int maxLength = 0;
    bool upperCase = false;
    bool shownOnly = false; // read-only and outside the tab order
    bool clickOnly = false; // shown only, but a click may type into it
    bool watched = true;    // its entry starts an edit
    bool narrow = true;     // as wide as its length (a small screen holds the header)
    bool right = false;
    bool newRow = false;
    bool disabled = false;
    bool noFocus = false;
    int stretch = 1;
    QString mask;
    QString pattern; // what may be typed, a regular expression
    QString tip;
    int decimals = 2;
    QString widest = QStringLiteral("999.999.999,99");
    // What a typed amount may be (typedValuesFit): its width, 0 for no check, and rule.
    int fitWidth = 0;
    int fitDecimals = -1; // the box's when negative
    ui::AmountRule fitRule;
    bool isDate = false; // a date box, checked as typed
    // A list: its table, key, ordering and row text.
    QString table, key;
    QStringList order;
    std::function<QString(const data::Row &)> text;
    // Radios: object name and caption of each; framed in a group box named `name`, or loose
    // after a label.
    QList<std::pair<QString, QString>> options;
    bool framed = true;
    std::function<void()> clicked;
    std::function<QWidget *(QWidget *parent)> make;

    HeaderField &row() { newRow = true; return *this; }
    HeaderField &stretched(int s) { stretch = s; return *this; }
    HeaderField &upper() { upperCase = true; return *this; }
    HeaderField &readOnly() { shownOnly = true; watched = false; return *this; }
    HeaderField &byClick() { readOnly(); clickOnly = true; return *this; }
    HeaderField &unwatched() { watched = false; return *this; }
    HeaderField &wide() { narrow = false; return *this; }
    HeaderField &alignRight() { right = true; return *this; }
    HeaderField &masked(const QString &m) { mask = m; return *this; }
    HeaderField &digits(const QString &p) { pattern = p; return *this; }
    HeaderField &off() { disabled = true; return *this; }
    HeaderField &unfocused() { noFocus = true; return *this; }
    HeaderField &tipped(const QString &t) { tip = t; return *this; }
    HeaderField &widestAs(const QString &w) { widest = w; return *this; }
    HeaderField &fits(int width, const ui::AmountRule &rule = {}) { fitWidth = width; fitRule = rule; return *this; }
    HeaderField &fitsField(int width, int places, const ui::AmountRule &rule) { fits(width, rule); fitDecimals = places; return *this; }
    HeaderField &loose() { framed = false; return *this; }
    HeaderField &onClick(std::function<void()> f) { clicked = std::move(f); return *this; }
};
using HeaderFields = QList<HeaderField>;

namespace hf {
HeaderField box(const QString &name, const QString &caption, int maxLength = 0);
// A date box: ten characters, masked.
HeaderField date(const QString &name, const QString &caption);
// An hour box: eight characters, masked when `masked`.
HeaderField hour(const QString &name, const QString &caption, bool masked);
HeaderField amount(const QString &name, const QString &caption, int decimals = 2);
HeaderField list(const QString &name, const QString &caption, const QString &table, const QString &key,
                 const QString &order, std::function<QString(const data::Row &)> text);
HeaderField radios(const QString &name, const QString &caption, QList<std::pair<QString, QString>> options);
HeaderField dots(const QString &name);
HeaderField memo(const QString &name);
HeaderField notice(const QString &name, const QString &text);
HeaderField custom(const QString &name, const QString &caption, std::function<QWidget *(QWidget *parent)> make);
HeaderField gap(int stretch);
// Read-only amount boxes named and captioned in pairs, each of `breaks` starting a row.
HeaderFields totals(const QList<std::pair<const char *, const char *>> &boxes, const QStringList &breaks);
} // namespace hf

// Why what is typed in the declared amount and date boxes cannot be taken: the first refusal
// shown under `title`, the focus on its box. Amounts hidden from the window are passed over;
// `amountOrder` names the amounts in the order checked when it is not the declared one.
bool typedFieldsFit(DocumentWindow &window, const HeaderFields &fields, const QString &title,
                    const QStringList &amountOrder = {});

// One header control bound to a field of the document D: how it shows it, takes it back,
// and what a pick or a Delete on a list writes.
template <class D>
struct HeaderBinding
{
    QString name;
    std::function<void(QWidget *, const D &, bool any)> show;
    std::function<void(QWidget *, D &)> collect;
    std::function<void(D &, const QVariant &)> pick;
    std::function<void(D &)> clear;
    bool lists = false; // shown with the lists (atuacampos), not with the boxes
    // What follows a pick: 0 nothing, 1 the lists shown again, 2 that only when written.
    int afterPick = 0;
    // What leaving the control does: 0 nothing, 1 takes it back, 2 that and shows it again.
    int onLeave = 0;
    bool refreshUnedited = false; // a Delete shows the lists again even when it writes nothing

    bool collected = true; // taken back by collectFields (else only on leaving)

    HeaderBinding &noCollect() { collected = false; return *this; }
    HeaderBinding &withLists() { lists = true; return *this; }
    HeaderBinding &refreshing(int how) { afterPick = how; return *this; }
    HeaderBinding &noClear() { clear = nullptr; return *this; }
};
template <class D>
using HeaderBindings = QList<HeaderBinding<D>>;

} // namespace fat::docwindow
