#pragma once

// The usual bindings of header controls to the members of a document (headerform.h), and the
// show, collect and list wiring over a window's table of them.
#include "core/dates.h"
#include "core/decimal.h"
#include "docwindow/documentwindow.h"
#include "docwindow/headerform.h"
#include "ui/format.h"
#include "ui/pagedcombo.h"

#include <QDate>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace fat::docwindow::bind {

inline QVariant decimalOf(qint64 v) { return QVariant::fromValue(Decimal(v)); }
inline int decimals(QWidget *w) { return w->property("decimals").toInt(); }

// The bindings of the members of D (a member of a base of D binds as well).
template <class D>
struct For
{
    using Binding = HeaderBinding<D>;

    static Binding make(const QString &name, std::function<void(QWidget *, const D &, bool)> show,
                        std::function<void(QWidget *, D &)> collect = {})
    {
        Binding b;
        b.name = name;
        b.show = std::move(show);
        b.collect = std::move(collect);
        return b;
    }

    // A text box showing and taking the member as it is, or through `take`.
    static Binding text(const QString &name, QString D::*m, std::function<QString(const QString &)> take = {})
    {
        return make(
            name, [m](QWidget *w, const D &d, bool) { static_cast<QLineEdit *>(w)->setText(d.*m); },
            [m, take](QWidget *w, D &d) {
                const QString t = static_cast<QLineEdit *>(w)->text();
                d.*m = take ? take(t) : t;
            });
    }

    // An amount box, blank without a document; a text that is no amount leaves the member.
    static Binding amount(const QString &name, Decimal D::*m)
    {
        return make(
            name,
            [m](QWidget *w, const D &d, bool any) {
                static_cast<QLineEdit *>(w)->setText(any ? ui::formatAmount(d.*m, decimals(w)) : QString());
            },
            [m](QWidget *w, D &d) {
                if (const std::optional<Decimal> v = ui::parseAmount(static_cast<QLineEdit *>(w)->text()))
                    d.*m = v->rounded(decimals(w));
            });
    }

    // A date box; a date that cannot be read leaves the member.
    static Binding date(const QString &name, QDate D::*m)
    {
        return make(
            name, [m](QWidget *w, const D &d, bool) { static_cast<QLineEdit *>(w)->setText(formatDate(d.*m)); },
            [m](QWidget *w, D &d) {
                if (const std::optional<QDate> v = parseDate(static_cast<QLineEdit *>(w)->text()))
                    d.*m = *v;
            });
    }

    // A whole number, blank without a document.
    static Binding count(const QString &name, int D::*m)
    {
        return make(
            name,
            [m](QWidget *w, const D &d, bool any) {
                static_cast<QLineEdit *>(w)->setText(any ? QString::number(d.*m) : QString());
            },
            [m](QWidget *w, D &d) { d.*m = static_cast<QLineEdit *>(w)->text().toInt(); });
    }

    // A list of numeric codes: a pick writes the code, a Delete clears it.
    static Binding code(const QString &name, int D::*m)
    {
        Binding b = make(name, [m](QWidget *w, const D &d, bool) {
            static_cast<ui::PagedCombo *>(w)->setCode(decimalOf(d.*m));
        });
        b.pick = [m](D &d, const QVariant &c) { d.*m = int(c.value<Decimal>().toInteger()); };
        b.clear = [m](D &d) { d.*m = 0; };
        return b;
    }

    // A list of text codes, the code listed taken back; `blank` is what a Delete writes.
    static Binding textCode(const QString &name, QString D::*m, const QString &blank = QString(), bool upper = false)
    {
        Binding b = make(
            name,
            [m, upper](QWidget *w, const D &d, bool any) {
                static_cast<ui::PagedCombo *>(w)->setCode(!any ? QVariant() : QVariant(upper ? (d.*m).toUpper() : d.*m));
            },
            [m](QWidget *w, D &d) {
                auto *c = static_cast<ui::PagedCombo *>(w);
                if (c->currentIndex() >= 0)
                    d.*m = c->codeAt(c->currentIndex()).toString();
            });
        b.pick = [m](D &d, const QVariant &c) { d.*m = c.toString(); };
        b.clear = [m, blank](D &d) { d.*m = blank; };
        return b;
    }

    // Who pays the freight, 1 the issuer, 2 the addressee, shown on the second button `other`.
    static Binding freight(const QString &name, const QString &other, int D::*m)
    {
        return make(
            name,
            [m, other](QWidget *w, const D &d, bool any) {
                auto *issuer = static_cast<QRadioButton *>(w);
                auto *addressee = issuer->parentWidget()->findChild<QRadioButton *>(other);
                const QSignalBlocker a(issuer), b(addressee);
                issuer->setAutoExclusive(false);
                issuer->setChecked(any && d.*m != 2);
                addressee->setChecked(any && d.*m == 2);
                issuer->setAutoExclusive(true);
            },
            [m, other](QWidget *w, D &d) {
                d.*m = w->parentWidget()->findChild<QRadioButton *>(other)->isChecked() ? 2 : 1;
            });
    }

    // Show-only amounts, each box with its member.
    static HeaderBindings<D> shownAmounts(const QList<std::pair<const char *, Decimal D::*>> &boxes)
    {
        HeaderBindings<D> out;
        for (const auto &[name, m] : boxes)
            out.append(amount(QString::fromLatin1(name), m).noCollect());
        return out;
    }
};

// `b` taken back only while `when` holds.
template <class D>
HeaderBinding<D> onlyWhen(HeaderBinding<D> b, std::function<bool()> when)
{
    auto take = b.collect;
    b.collect = [take, when](QWidget *w, D &d) {
        if (when())
            take(w, d);
    };
    return b;
}


// The bindings of `table` shown from `d` (a blank document when none): the boxes, or the lists.
template <class D>
void showFields(const DocumentWindow &w, const HeaderBindings<D> &table, const D *d, bool lists)
{
    const D blank{};
    for (const HeaderBinding<D> &b : table)
        if (b.lists == lists && b.show)
            b.show(w.control(b.name), d ? *d : blank, d != nullptr);
}

template <class D>
void collectFields(const DocumentWindow &w, const HeaderBindings<D> &table, D &d)
{
    for (const HeaderBinding<D> &b : table)
        if (b.collect && b.collected)
            b.collect(w.control(b.name), d);
}

// A pick or a Delete on a list of `table` writes into the document `edited` gives (none
// while it is not edited); `refresh` shows the lists again after a Delete that wrote and
// after a pick as the binding says.
template <class D>
void connectLists(DocumentWindow *w, const HeaderBindings<D> &table, std::function<D *()> edited,
                  std::function<void()> refresh)
{
    for (const HeaderBinding<D> &b : table) {
        auto *c = qobject_cast<ui::PagedCombo *>(w->control(b.name));
        if (!c)
            continue;
        if (b.pick)
            QObject::connect(c, &ui::PagedCombo::codePicked, w, [b, edited, refresh](const QVariant &code) {
                D *d = edited();
                if (d)
                    b.pick(*d, code);
                if (b.afterPick == 1 || (b.afterPick == 2 && d))
                    refresh();
            });
        if (b.clear)
            QObject::connect(c, &ui::PagedCombo::cleared, w, [b, edited, refresh] {
                D *d = edited();
                if (!d && !b.refreshUnedited)
                    return;
                if (d)
                    b.clear(*d);
                refresh();
            });
    }
}

// Leaving `w`: what its binding in `table` declares; an amount box without one is laid out
// again when it holds an amount.
template <class D>
void leave(QWidget *w, const HeaderBindings<D> &table, D &d)
{
    for (const HeaderBinding<D> &b : table) {
        if (b.name != w->objectName())
            continue;
        if (b.onLeave >= 1 && b.collect)
            b.collect(w, d);
        if (b.onLeave == 2)
            b.show(w, d, true);
        if (b.onLeave > 0)
            return;
    }
    if (auto *box = qobject_cast<QLineEdit *>(w); box && box->property("decimals").isValid())
        if (const std::optional<Decimal> v = ui::parseAmount(box->text()))
            box->setText(ui::formatAmount(*v, decimals(box)));
}

} // namespace fat::docwindow::bind
