/*
 * Builds the page of period, number limits, buttons and progress bar that integration windows
 * share, and gives them the steps of a run. A derived window supplies run(), which both buttons'
 * wiring and outside callers reach through the virtual call; in it confirmed(), period() and
 * alignLimits() serve the preparation and busy() carries the work. The busy_ flag links busy()
 * with closeEvent(), so that the window stays open until the work returns.
 */
#include "integration/runwindow.h"

#include "core/dates.h"
#include "core/text.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fat::integration {

using ui::Messages;
using ui::messages;

RunWindow::RunWindow(const QString &name, const QString &pageCaption, QWidget *parent) : WorkWindow(name, parent)
{
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    pages_ = new QTabWidget(this);
    auto *page = new QWidget;
    pages_->addTab(page, pageCaption);

    auto dateBox = [page](const char *objectName, const QDate &value) {
        auto *box = new QLineEdit(page);
        box->setObjectName(QString::fromLatin1(objectName));
        // The mask only fixes where digits go. A text such as 31/02/2024 still fits it, which is
        // why period() parses the boxes again.
        box->setInputMask(QStringLiteral("99/99/9999"));
        box->setText(formatDate(value));
        return box;
    };
    auto numberBox = [page](const char *objectName) {
        auto *box = new QLineEdit(page);
        box->setObjectName(QString::fromLatin1(objectName));
        // The same width that alignLimits() fills up to.
        box->setMaxLength(10);
        return box;
    };
    const QDate today = QDate::currentDate();
    dataini_ = dateBox("Tdataini", QDate(today.year(), today.month(), 1));
    // The number of days in the month serves as the last day: in June the period is 01/06 to
    // 30/06.
    datafim_ = dateBox("Tdatafim", QDate(today.year(), today.month(), Numedias(today.month(), today.year())));
    notaini_ = numberBox("Tnotaini");
    notafim_ = numberBox("Tnotafim");

    run_ = new QPushButton(page);
    run_->setObjectName(QStringLiteral("Integra"));
    run_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    run_->setAccessibleName(QStringLiteral("Confirma integração de dados"));
    run_->setAutoDefault(false);
    close_ = new QPushButton(page);
    close_->setObjectName(QStringLiteral("Final"));
    close_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    close_->setToolTip(QStringLiteral("Fecha esta janela"));
    close_->setAccessibleName(QStringLiteral("Fecha esta janela"));
    close_->setAutoDefault(false);
    progress_ = new QProgressBar(page);
    progress_->setVisible(false);
    QSizePolicy keep = progress_->sizePolicy();
    // The hidden bar keeps its place in the layout, so the page does not shift when a run starts
    // or ends.
    keep.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(keep);

    auto *grid = new QGridLayout;
    auto label = [page](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, page);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(QStringLiteral("Período de"), dataini_), 0, 0);
    grid->addWidget(dataini_, 0, 1);
    grid->addWidget(label(QStringLiteral("até"), datafim_), 0, 2);
    grid->addWidget(datafim_, 0, 3);
    grid->addWidget(label(QStringLiteral("Notas fiscais de"), notaini_), 1, 0);
    grid->addWidget(notaini_, 1, 1);
    grid->addWidget(label(QStringLiteral("até"), notafim_), 1, 2);
    grid->addWidget(notafim_, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run_);
    buttons->addWidget(close_);
    auto *box = new QVBoxLayout(page);
    box->addLayout(grid);
    box->addWidget(progress_);
    box->addStretch();
    box->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(pages_);

    // The lambda calls the virtual run() at the click, when the derived window is fully built.
    connect(run_, &QPushButton::clicked, this, [this] { run(); });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
}

// Static, so that the right can be checked before a window is created; the message goes to the
// given parent.
bool RunWindow::integraPermitida(QWidget *parent)
{
    if (ui::Session::instance().right(QStringLiteral("integra")))
        return true;
    messages().message(parent, QStringLiteral("Atenção !!!"),
                       QStringLiteral("Usuário sem permissão para acessar a integração."), Messages::Icon::Information);
    return false;
}

// An answer other than Yes counts as a refusal.
bool RunWindow::confirmed()
{
    return messages().question(this, QStringLiteral("Atenção !!!"), QStringLiteral("Confirma integração de dados?"),
                               Messages::Buttons::YesNo, Messages::Answer::No)
        == Messages::Answer::Yes;
}

// Rewrites the boxes themselves, so the user sees the aligned text: 123 gets seven blanks before
// it. Digits aligned this way also compare as text in number order, with 9 before 10.
void RunWindow::alignLimits()
{
    for (QLineEdit *box : {notaini_, notafim_})
        box->setText(alignRight(box->text(), 10));
}

// Both dates are parsed before either is handed out, so on false the caller's variables are
// untouched. The focus goes to the box at fault, the first one when both are.
bool RunWindow::period(QDate *from, QDate *to)
{
    const std::optional<QDate> a = parseDate(dataini_->text());
    const std::optional<QDate> b = parseDate(datafim_->text());
    if (!a || !b) {
        messages().message(this, QStringLiteral("Atenção !!!"), QStringLiteral("Data inválida."),
                           Messages::Icon::Warning);
        (a ? datafim_ : dataini_)->setFocus();
        return false;
    }
    *from = *a;
    *to = *b;
    return true;
}

// The work runs here in the window's own thread, and busy() returns only when it is done. The flag
// and the disabled buttons must come first, because the progress callback lets events in.
void RunWindow::busy(const std::function<void(const std::function<void(int, int)> &)> &work)
{
    busy_ = true;
    for (QWidget *w : {static_cast<QWidget *>(run_), static_cast<QWidget *>(close_)})
        w->setEnabled(false);
    // A range of 0 to 0 shows a moving bar without a percentage until the work reports a total.
    progress_->setRange(0, 0);
    progress_->setVisible(true);
    // The work calls this with what is done and the total: 30 of 120 shows a quarter. Handling
    // events here repaints the bar, but also delivers clicks and close requests in the middle of
    // the run.
    work([this](int done, int total) {
        progress_->setRange(0, total);
        progress_->setValue(done);
        QCoreApplication::processEvents();
    });
    progress_->setVisible(false);
    run_->setEnabled(true);
    close_->setEnabled(true);
    busy_ = false;
}

void RunWindow::closeEvent(QCloseEvent *event)
{
    // Disabling the close button does not stop a close request that comes from elsewhere, such as
    // the title bar, while the callback handles events.
    if (busy_) {
        event->ignore();
        return;
    }
    WorkWindow::closeEvent(event);
}

} // namespace fat::integration
