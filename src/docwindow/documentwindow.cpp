#include "docwindow/documentwindow.h"

#include "data/error.h"
#include "ui/format.h"
#include "ui/messages.h"
#include "ui/pagedcombo.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace fat::docwindow {

QLineEdit *DocumentWindow::box(const QString &name) const { return qobject_cast<QLineEdit *>(controls_.value(name)); }

QLineEdit *DocumentWindow::addBox(const QString &name, int maxLength, bool upper)
{
    auto *b = new QLineEdit(body_);
    b->setObjectName(name);
    if (maxLength > 0) {
        b->setMaxLength(maxLength);
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QString(maxLength + 1, u'X')) + 12);
    }
    if (upper)
        ui::makeUpperCase(b);
    controls_.insert(name, b);
    return b;
}

QLineEdit *DocumentWindow::addAmount(const QString &name, int decimals, const QString &widest)
{
    QLineEdit *b = addBox(name);
    b->setMaximumWidth(b->fontMetrics().horizontalAdvance(widest) + 12);
    b->setAlignment(Qt::AlignRight);
    b->setProperty("decimals", decimals);
    return b;
}

void DocumentWindow::watch(QWidget *w)
{
    header_.append(w);
    w->installEventFilter(this);
}

void DocumentWindow::backToRegAtual(const QString &title, qint64 regAtual)
{
    std::optional<data::Row> back;
    try {
        if (regAtual != 0)
            back = table().byId(regAtual);
    } catch (const data::DataError &) {
    }
    if (regAtual != 0 && !back)
        ui::messages().message(this, title,
                               QStringLiteral("O registro posicionado anteriormente foi deletado por outro usuário. Você "
                                              "está sendo posicionado no começo da tabela"),
                               ui::Messages::Icon::Information);
    if (!showRow(back))
        primeiro();
}

// ---- Header dialogs: the window held while one of its dialogs is open

ui::PagedCombo *DocumentWindow::combo(const QString &name) const { return qobject_cast<ui::PagedCombo *>(controls_.value(name)); }

QPushButton *DocumentWindow::addCommandButton(QBoxLayout *row, const QString &name, const QString &tip,
                                              const QString &text)
{
    QPushButton *b = makeButton(name);
    b->setText(text);
    b->setToolTip(tip);
    controls_.insert(name, b);
    row->addWidget(b);
    return b;
}

bool DocumentWindow::countHold(bool enabled)
{
    hostDisabled_ = std::max(0, hostDisabled_ + (enabled ? -1 : 1));
    return hostDisabled_ == 0;
}

bool DocumentWindow::holdPage(bool enabled)
{
    const bool free = countHold(enabled);
    body_->setEnabled(free);
    commands_->setEnabled(free);
    return free;
}

} // namespace fat::docwindow
