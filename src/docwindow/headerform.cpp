/*
 * Turns a declared list of header fields into the controls of a document window's scrolling page,
 * and checks what was typed into them before it is used. The hf functions only fill HeaderField
 * values; no widget exists until addFields walks the list and creates one control or set of
 * controls per entry. startPage has to run before that, because the controls are created as
 * children of body_. Later steps find the controls by name through controls_, and the watched ones
 * through header_, so a field's name ties its declaration, its widget and its check together.
 */
#include "docwindow/headerform.h"
#include "docwindow/documentwindow.h"

#include "core/dates.h"
#include "ui/layoutfit.h"
#include "ui/messages.h"
#include "ui/pagedcombo.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace fat::docwindow {

using Kind = HeaderField::Kind;

namespace hf {

namespace {
HeaderField make(Kind kind, const QString &name, const QString &caption)
{
    HeaderField f;
    f.kind = kind;
    f.name = name;
    f.caption = caption;
    return f;
}
} // namespace

HeaderField box(const QString &name, const QString &caption, int maxLength)
{
    HeaderField f = make(Kind::Box, name, caption);
    f.maxLength = maxLength;
    return f;
}

// The isDate mark is what makes typedFieldsFit parse the box; a plain box with the same mask would
// not be checked.
HeaderField date(const QString &name, const QString &caption)
{
    HeaderField f = box(name, caption, 10).masked(QStringLiteral("99/99/9999"));
    f.isDate = true;
    return f;
}

HeaderField hour(const QString &name, const QString &caption, bool masked)
{
    HeaderField f = box(name, caption, 8);
    if (masked)
        f.mask = QStringLiteral("99:99:99");
    return f;
}

// `decimals` reaches addAmount when the box is built, and typedFieldsFit falls back on the box's
// "decimals" property when the field sets no fitDecimals of its own.
HeaderField amount(const QString &name, const QString &caption, int decimals)
{
    HeaderField f = make(Kind::Amount, name, caption);
    f.decimals = decimals;
    return f;
}

HeaderField list(const QString &name, const QString &caption, const QString &table, const QString &key,
                 const QString &order, std::function<QString(const data::Row &)> text)
{
    HeaderField f = make(Kind::List, name, caption);
    f.table = table;
    f.key = key;
    f.order = {order};
    f.text = std::move(text);
    return f;
}

HeaderField radios(const QString &name, const QString &caption, QList<std::pair<QString, QString>> options)
{
    HeaderField f = make(Kind::Radios, name, caption);
    f.options = std::move(options);
    f.stretch = 0;
    return f;
}

// Not watched: pressing the button is no entry into the header, so it does not start an edit.
HeaderField dots(const QString &name)
{
    HeaderField f = make(Kind::Dots, name, QString());
    f.stretch = 0;
    f.watched = false;
    return f;
}

HeaderField memo(const QString &name) { return make(Kind::Memo, name, QString()); }

HeaderField notice(const QString &name, const QString &text)
{
    HeaderField f = make(Kind::Notice, name, text);
    f.watched = false;
    return f;
}

HeaderField custom(const QString &name, const QString &caption, std::function<QWidget *(QWidget *parent)> makeIt)
{
    HeaderField f = make(Kind::Custom, name, caption);
    f.make = std::move(makeIt);
    return f;
}

HeaderField gap(int stretch)
{
    HeaderField f = make(Kind::Gap, QString(), QString());
    f.stretch = stretch;
    return f;
}

// The first box opens a row, and so does each box named in `breaks`. Boxes A, B, C, D with breaks
// {C} give the rows A B and C D.
HeaderFields totals(const QList<std::pair<const char *, const char *>> &boxes, const QStringList &breaks)
{
    HeaderFields out;
    bool first = true;
    for (const auto &[name, caption] : boxes) {
        HeaderField f = amount(QString::fromLatin1(name), QString::fromUtf8(caption)).readOnly();
        if (first || breaks.contains(f.name))
            f.row();
        first = false;
        out.append(f);
    }
    return out;
}

} // namespace hf

// Stops at the first refusal, amounts before dates, and returns true only when nothing was
// refused. Each field with a fitWidth above 0 or isDate set must already be laid out as a line
// edit of `window`, because the box is used without a null test.
bool typedFieldsFit(DocumentWindow &window, const HeaderFields &fields, const QString &title,
                    const QStringList &amountOrder)
{
    // Returns false in every case so that a check can report and leave in one statement; the focus
    // is set after the message, on the box to be corrected.
    auto refuse = [&](QLineEdit *b, const QString &why) {
        ui::messages().message(&window, title, why, ui::Messages::Icon::Critical);
        b->setFocus();
        return false;
    };
    QList<const HeaderField *> amounts;
    for (const HeaderField &f : fields)
        if (f.fitWidth > 0)
            amounts.append(&f);
    // Without amountOrder the amounts keep their declared order. With it, names missing from the
    // list get index -1 and come first: for {B, A}, a field C is checked before B, then A. Several
    // missing names compare equal, and std::sort fixes no order among them.
    if (!amountOrder.isEmpty())
        std::sort(amounts.begin(), amounts.end(), [&](const HeaderField *a, const HeaderField *b) {
            return amountOrder.indexOf(a->name) < amountOrder.indexOf(b->name);
        });
    for (const HeaderField *f : std::as_const(amounts)) {
        QLineEdit *b = window.box(f->name);
        // isVisibleTo asks whether the box would show if the window did, so a box hidden by the
        // window is skipped even while the window itself is not on screen.
        if (!b->isVisibleTo(&window))
            continue;
        // A negative fitDecimals means no separate limit, so the decimals the box displays are
        // used; 0 is a real limit and allows no decimals.
        const int places = f->fitDecimals >= 0 ? f->fitDecimals : b->property("decimals").toInt();
        const QString why = ui::amountRefusal(b->text(), f->fitWidth, places, f->caption, f->fitRule);
        if (!why.isEmpty())
            return refuse(b, why);
    }
    // Dates are checked in declared order, whether their box is visible or not.
    for (const HeaderField &f : fields) {
        if (!f.isDate)
            continue;
        QLineEdit *b = window.box(f.name);
        if (!parseDate(b->text()))
            return refuse(b, f.caption + QStringLiteral(" - valor inválido."));
    }
    return true;
}

QVBoxLayout *DocumentWindow::startPage(QVBoxLayout *&outer)
{
    outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    body_ = new QWidget;
    // Taller than a small work area: the page scrolls inside the window.
    outer->addWidget(new ui::ScrollPage(body_, this));
    return new QVBoxLayout(body_);
}

// Called by addFields for each List field; an override supplies its own subclass, and addFields
// still names, labels and watches it.
ui::PagedCombo *DocumentWindow::newList(const HeaderField &f)
{
    return new ui::PagedCombo(f.name, f.table, f.key, f.order, f.text, body_);
}

// Widgets are created in the order of `fields`, which gives the tab order, so reordering a
// declaration changes both the layout and the keyboard path.
void DocumentWindow::addFields(QVBoxLayout *layout, const HeaderFields &fields)
{
    // The row being filled. The lambda below captures it by reference and so adds to the current
    // row; null means the next field that needs a row opens one.
    QHBoxLayout *r = nullptr;
    auto labelled = [&](const QString &caption, QWidget *w, int stretch) {
        if (!caption.isEmpty()) {
            auto *l = new QLabel(caption, body_);
            l->setBuddy(w);
            r->addWidget(l);
        }
        r->addWidget(w, stretch);
    };
    for (const HeaderField &f : fields) {
        // A memo or a notice takes the full width, directly in `layout`. Resetting r afterwards
        // keeps later fields from joining the row above it.
        if (f.kind == Kind::Memo) {
            auto *m = new QPlainTextEdit(body_);
            m->setObjectName(f.name);
            m->setTabChangesFocus(true);
            m->setMaximumHeight(90);
            controls_.insert(f.name, m);
            layout->addWidget(m);
            watch(m);
            r = nullptr;
            continue;
        }
        if (f.kind == Kind::Notice) {
            auto *l = new QLabel(f.caption, body_);
            l->setObjectName(f.name);
            l->hide();
            controls_.insert(f.name, l);
            layout->addWidget(l);
            r = nullptr;
            continue;
        }
        if (!r || f.newRow) {
            r = new QHBoxLayout;
            layout->addLayout(r);
        }
        switch (f.kind) {
        case Kind::Box:
        case Kind::Amount: {
            // A narrow box passes its maxLength to addBox, which also sizes it; otherwise 0 is
            // passed and the limit set just below restricts typing without touching the width.
            QLineEdit *b = f.kind == Kind::Amount ? addAmount(f.name, f.decimals, f.widest)
                                                  : addBox(f.name, f.narrow ? f.maxLength : 0, f.upperCase);
            if (!f.narrow && f.maxLength > 0)
                b->setMaxLength(f.maxLength);
            if (!f.mask.isEmpty())
                b->setInputMask(f.mask);
            if (!f.pattern.isEmpty())
                b->setValidator(new QRegularExpressionValidator(QRegularExpression(f.pattern), b));
            if (f.right)
                b->setAlignment(Qt::AlignRight);
            // clickOnly still lets the mouse focus the box, for instance to select and copy its
            // text, while Tab passes over it. setBoxesEditable can lift the read-only state of a
            // box listed in header_, so one that must stay locked has to be named by its `fixed`.
            if (f.shownOnly) {
                b->setReadOnly(true);
                b->setFocusPolicy(f.clickOnly ? Qt::ClickFocus : Qt::NoFocus);
            }
            labelled(f.caption, b, f.stretch);
            if (f.watched)
                watch(b);
            break;
        }
        case Kind::List: {
            ui::PagedCombo *c = newList(f);
            controls_.insert(f.name, c);
            labelled(f.caption, c, f.stretch);
            if (f.watched)
                watch(c);
            break;
        }
        case Kind::Radios: {
            QList<QRadioButton *> buttons;
            // Qt makes radio buttons with the same parent exclude one another. Framed options have
            // the group box as parent and form their own set; unframed ones are children of body_
            // and share one set with all other unframed options on the page.
            if (f.framed) {
                auto *group = new QGroupBox(f.caption, body_);
                group->setObjectName(f.name);
                auto *gl = new QHBoxLayout(group);
                for (const auto &[name, caption] : f.options) {
                    auto *b = new QRadioButton(caption, group);
                    b->setObjectName(name);
                    gl->addWidget(b);
                    buttons.append(b);
                }
                controls_.insert(f.name, group);
                r->addWidget(group, f.stretch);
            } else {
                r->addWidget(new QLabel(f.caption, body_));
                for (const auto &[name, caption] : f.options) {
                    auto *b = new QRadioButton(caption, body_);
                    b->setObjectName(name);
                    buttons.append(b);
                }
                for (QRadioButton *b : std::as_const(buttons))
                    r->addWidget(b);
            }
            // The options are registered under their own names. The field's own name leads to a
            // control only when framed, where it is the group box.
            for (QRadioButton *b : std::as_const(buttons)) {
                if (f.watched)
                    watch(b);
                controls_.insert(b->objectName(), b);
            }
            break;
        }
        case Kind::Dots: {
            QPushButton *b = makeButton(f.name);
            b->setText(QStringLiteral("..."));
            if (!f.tip.isEmpty())
                b->setToolTip(f.tip);
            if (f.noFocus)
                b->setFocusPolicy(Qt::NoFocus);
            if (f.disabled)
                b->setEnabled(false);
            controls_.insert(f.name, b);
            r->addWidget(b, f.stretch);
            // `this` as context ends the connection with the window, so the handler may use the
            // window's members.
            if (f.clicked)
                connect(b, &QPushButton::clicked, this, f.clicked);
            break;
        }
        case Kind::Custom: {
            // The maker must return a widget, since it is used at once; its object name is
            // replaced by the field's, the name under which bindings look it up.
            QWidget *w = f.make(body_);
            w->setObjectName(f.name);
            controls_.insert(f.name, w);
            labelled(f.caption, w, f.stretch);
            if (f.watched)
                watch(w);
            break;
        }
        case Kind::Gap: r->addStretch(f.stretch); break;
        // Both were handled before the switch and never get here; listing them instead of a
        // default lets the compiler point out a Kind added later.
        case Kind::Memo:
        case Kind::Notice: break;
        }
    }
}

// Affects only line edits in header_; lists, memos and radio buttons are left as they are. An
// empty `fixed` locks nothing extra, and a box it names stays read-only even when `editable` is
// true.
void DocumentWindow::setBoxesEditable(bool editable, const std::function<bool(const QString &)> &fixed)
{
    for (QWidget *w : std::as_const(header_))
        if (auto *b = qobject_cast<QLineEdit *>(w))
            b->setReadOnly(!editable || (fixed && fixed(b->objectName())));
}

} // namespace fat::docwindow
