/*
 * Holds what the period windows share: a masked date box, the reading of several boxes at once,
 * pick lists filled from tables, a base selection window and the opening of a result screen. A
 * derived window fills the form and the lists; a button press then reaches its `opcao_impressao`.
 * The numeric lists put the code in a padded prefix, which entryNumber reads back from the text,
 * so both sides must use the same width.
 */
#include "periodic/periodframe.h"

#include "core/dates.h"
#include "data/database.h"
#include "data/table.h"
#include "ui/format.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fat::periodic {

using data::Filter;

DateBox::DateBox(QWidget *parent) : QLineEdit(parent)
{
    // With a mask, text() of an empty box still returns the two slashes, so comparing it with an
    // empty string does not detect an empty box.
    setInputMask(QStringLiteral("99/99/9999"));
    // Room for one digit more than a date has, plus 16 pixels, measured in the font of this
    // moment; a larger font set later does not widen it.
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
}

void DateBox::setDate(const QDate &date)
{
    setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

// An empty box and a text that is no date both give a null date; `ok` is what tells them apart.
QDate DateBox::date(bool *ok) const
{
    const std::optional<QDate> d = parseDate(text());
    if (ok)
        *ok = d.has_value();
    return d.value_or(QDate());
}

// Stops at the first bad box, leaving in `dates` those read before it. Use the list only after
// true, when it has one date per box in the same order.
bool readDates(QWidget *parent, const QList<DateBox *> &boxes, QList<QDate> &dates)
{
    dates.clear();
    for (DateBox *b : boxes) {
        bool ok = false;
        const QDate d = b->date(&ok);
        if (!ok) {
            ui::messages().message(parent, QStringLiteral("Atenção !!!"), QStringLiteral("Data inválida: %1").arg(b->text()));
            b->setFocus();
            return false;
        }
        dates << d;
    }
    return true;
}

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }

// "<all>", then code, " - " and the trimmed name of each row in code order.
QStringList entries(data::Database &db, const char *table, const char *code, const QString &all,
                    const std::function<QString(const data::Row &)> &codeText)
{
    QStringList out;
    if (!all.isEmpty())
        out << all;
    // Without the table the list is still usable: it holds the "all" entry, or nothing when `all`
    // is empty.
    if (!db.dictionary().contains(f(table)))
        return out;
    for (const data::Row &r : db.table(f(table)).rows(Filter().orderBy({f(code)})))
        out << codeText(r) + QStringLiteral(" - ") + r.text(QStringLiteral("nome")).trimmed();
    return out;
}

// Pads on the left: code 15 in width 6 becomes four blanks and "15". A longer code is not cut, so
// the width must cover the largest one. The lambda keeps the pointer `field`, not a copy, so pass
// a literal.
std::function<QString(const data::Row &)> number(const char *field, int width)
{
    return [field, width](const data::Row &r) {
        return QString::number(r.decimal(f(field)).toInteger()).rightJustified(width, u' ');
    };
}

std::function<QString(const data::Row &)> code(const char *field, int width)
{
    return [field, width](const data::Row &r) { return r.text(f(field)).leftJustified(width, u' '); };
}

} // namespace

QStringList natureEntries(data::Database &db) { return entries(db, "geral.natopera", "nato", QString(), number("nato", 5)); }

QStringList categoryEntries(data::Database &db)
{
    return entries(db, "geral.categori", "cate", QStringLiteral("<Todas as categorias>"), code("cate", 5));
}

QStringList customerEntries(data::Database &db)
{
    return entries(db, "geral.clientes", "clie", QStringLiteral("<Todos os clientes>"), number("clie", 6));
}

QStringList agentEntries(data::Database &db)
{
    return entries(db, "geral.comissio", "vend", QStringLiteral("<Todos os comissionados>"), number("vend", 4));
}

QStringList agentTypeEntries(data::Database &db)
{
    return entries(db, "geral.tipovend", "tipovend", QStringLiteral("<Todos os tipos>"), code("tipovend", 3));
}

int entryNumber(const QString &entry, int width)
{
    bool ok = false;
    const int n = entry.left(width).trimmed().toInt(&ok);
    return ok ? n : 0;
}

SelectionWindow::SelectionWindow(const QString &name, const QString &title, bool printButton, QWidget *parent)
    : ui::WorkWindow(name, parent), title_(title)
{
    ui::useBrazilianMarks(this);
    tabs_ = new QTabWidget(this);
    page_ = new QWidget(tabs_);
    form_ = new QGridLayout(page_);
    tabs_->addTab(page_, title);

    const auto button = [this](const char *objectName, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(f(objectName));
        b->setToolTip(tip);
        return b;
    };
    video_ = button("Video", QStringLiteral("Vídeo"), QStringLiteral("Relatório no video"));
    if (printButton)
        relatorio_ = button("Relatorio", QStringLiteral("Imprime"), QStringLiteral("Imprime relatório"));
    final_ = button("final", QStringLiteral("Fecha"), QStringLiteral("Fecha esta janela"));
    // The virtual call is resolved at the press, when the derived window is complete, so its own
    // override runs.
    connect(video_, &QPushButton::clicked, this, [this] { opcao_impressao(true); });
    if (relatorio_)
        connect(relatorio_, &QPushButton::clicked, this, [this] { opcao_impressao(false); });
    connect(final_, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(video_);
    if (relatorio_)
        buttons->addWidget(relatorio_);
    buttons->addWidget(final_);
    auto *box = new QVBoxLayout(this);
    box->addWidget(tabs_);
    box->addLayout(buttons);
}

// Qt sends ActivationChange on losing activation as well as on gaining it; the isActiveWindow test
// keeps the gain, so leaving the window does not reset the lists.
void SelectionWindow::changeEvent(QEvent *event)
{
    ui::WorkWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        resetLists();
}

// The combo box belongs to the page but is in no layout yet: the caller must add it to form().
QComboBox *SelectionWindow::pickList(const char *name, const QStringList &items)
{
    auto *c = new QComboBox(page_);
    c->setObjectName(f(name));
    c->addItems(items);
    return c;
}

void openResultScreen(QWidget *selection, ui::WorkWindow *screen)
{
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->openWork();
    QMdiSubWindow *sub = selection ? qobject_cast<QMdiSubWindow *>(selection->parentWidget()) : nullptr;
    if (sub && sub->mdiArea()) {
        QMdiSubWindow *own = sub->mdiArea()->addSubWindow(screen, Qt::FramelessWindowHint);
        own->setAttribute(Qt::WA_DeleteOnClose);
        // Removes the frame together with its screen, which would otherwise leave an empty
        // sub-window. The signal comes from within the screen's destruction, hence deleteLater and
        // not a direct delete.
        QObject::connect(screen, &QObject::destroyed, own, &QObject::deleteLater);
        own->show();
    } else {
        screen->show();
    }
}

} // namespace fat::periodic
