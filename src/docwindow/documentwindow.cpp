#include "docwindow/documentwindow.h"

#include "data/error.h"
#include "ui/format.h"
#include "ui/messages.h"

#include <QLineEdit>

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

// ---- The item grid ----

DocumentWindow::~DocumentWindow()
{
    // An open cell editor commits as the window goes: its hooks are no longer there to ask.
    if (work_) {
        work_->setCellCheck({});
        work_->setOnCellEdited({});
    }
}

void DocumentWindow::addItemGrid(QBoxLayout *layout)
{
    itemGrid_ = new ItemGrid(this, body_, layout);
    grids_ = itemGrid_->stack();
}

void DocumentWindow::buildItemGrid(const ItemGridDecl &decl)
{
    itemGrid_->build(
        db(), decl, [this](int row, const QString &field, QVariant &value) { return itemCheck(row, field, value); },
        [this](int row, const QString &field, const QVariant &before) { itemEdited(row, field, before); });
    grid1_ = itemGrid_->storedGrid();
    grid2_ = itemGrid_->workGrid();
    stored_ = itemGrid_->stored();
    work_ = itemGrid_->work();
}

bool DocumentWindow::itemCheck(int, const QString &, QVariant &) { return true; }

void DocumentWindow::itemEdited(int, const QString &, const QVariant &) {}

} // namespace fat::docwindow
