/*
 * Lets the user choose a reference year and runs ArchivePurge for it, after a confirmation. The
 * purge runs in the window's own thread and reports through a callback, which updates the bar and
 * status line and lets Qt handle events. The controls are therefore locked before it starts and
 * released after it returns. Failures are gathered in result_ and shown at the end.
 */
#include "shell/datacare/arqmorto.h"

#include "data/database.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QCoreApplication>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fat::datacare {

using fat::ui::Messages;
using fat::ui::messages;

Arqmorto::Arqmorto(QWidget *parent) : CareWindow(QStringLiteral("arqmorto"), parent)
{
    setDisables(fat::ui::Target::MenuBar);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget;
    tabs->addTab(page, QStringLiteral("Arquivo morto"));
    ano_ = new QSpinBox(page);
    ano_->setObjectName(QStringLiteral("ano"));
    ano_->setRange(ArchivePurge::MinYear, ArchivePurge::MaxYear);
    // The range is set first because a QSpinBox clamps its value to the range in force. Last year
    // is proposed, so the current year's documents stay unless the user raises it.
    ano_->setValue(QDate::currentDate().year() - 1);
    inicia_ = new QPushButton(QStringLiteral("Inicia"), page);
    inicia_->setToolTip(QStringLiteral("Inicia execução de arquivo morto"));
    fecha_ = new QPushButton(QStringLiteral("Fecha"), page);
    fecha_->setToolTip(QStringLiteral("Fecha esta janela"));
    progress_ = new QProgressBar(page);
    progress_->setVisible(false);
    keepRoomWhenHidden(progress_);
    status_ = new QLabel(page);
    status_->setObjectName(QStringLiteral("status"));
    // Room for the longest status line from the start: the window is sized when it opens.
    ArchivePurge::Progress longest;
    // Widest figures the line is sized for: three digits for companies, six for the counts.
    // statusText() makes the sample, so a change to its wording also changes the reserved width.
    longest.company = longest.companies = 999;
    longest.invoices = longest.orders = 999999;
    status_->setMinimumWidth(status_->fontMetrics().horizontalAdvance(statusText(longest)) + 2 * status_->margin());
    status_->setMinimumHeight(status_->fontMetrics().height());
    connect(inicia_, &QPushButton::clicked, this, &Arqmorto::run);
    connect(fecha_, &QPushButton::clicked, this, &QWidget::close);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Ano de referência"), ano_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(inicia_);
    buttons->addWidget(fecha_);
    auto *box = new QVBoxLayout(page);
    box->addLayout(form);
    box->addWidget(progress_);
    box->addWidget(status_);
    box->addStretch();
    box->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
}

QString Arqmorto::statusText(const ArchivePurge::Progress &p)
{
    return QStringLiteral("Empresa %1 de %2: %3 nota(s) e %4 pedido(s) apagados")
        .arg(p.company)
        .arg(p.companies)
        .arg(p.invoices)
        .arg(p.orders);
}

void Arqmorto::run()
{
    // No is the preset answer, and anything other than Yes leaves without touching a record.
    if (messages().question(this, QStringLiteral("Atenção !!!"),
                            QStringLiteral("TODOS os lançamentos de ANO igual ou inferior ao informado, serão apagados."
                                           "\n\nCertifique-se de ter BACKUP ATUALIZADO.\n\n"
                                           "Confirma a execução do Arquivo Morto ?"),
                            Messages::Buttons::YesNo, Messages::Answer::No)
        != Messages::Answer::Yes)
        return;
    fat::data::Database *db = fat::ui::Session::instance().database();
    // Tested before the controls are locked, so this return has nothing to restore.
    if (!db)
        return;
    setBusy(true);
    // The callback processes events, so a click could otherwise start a second purge inside the
    // running one or close the window under it.
    inicia_->setEnabled(false);
    fecha_->setEnabled(false);
    ano_->setEnabled(false);
    progress_->setVisible(true);
    // A range of 0 to 0 shows a moving busy bar until the first callback brings the number of
    // companies.
    progress_->setRange(0, 0);

    ArchivePurge purge(*db);
    result_ = purge.run(ano_->value(), [this](const ArchivePurge::Progress &p) {
        // The company number goes up when its work begins, so the bar counts the company in
        // progress as well as those finished.
        progress_->setRange(0, p.companies);
        progress_->setValue(p.company);
        status_->setText(statusText(p));
        // Without this the window would not repaint until the whole purge had returned.
        QCoreApplication::processEvents();
    });

    setBusy(false);
    progress_->setVisible(false);
    inicia_->setEnabled(true);
    fecha_->setEnabled(true);
    ano_->setEnabled(true);
    // A document that fails does not stop the purge: it is rolled back alone and listed here,
    // while the others stay deleted. The closing message follows in both cases.
    if (!result_.ok())
        messages().message(this, QStringLiteral("Atenção !!!"),
                           QStringLiteral("Não foi possível apagar:\n") + result_.failures.join(u'\n'),
                           Messages::Icon::Warning);
    messages().message(this, QStringLiteral("Atenção ..."), QStringLiteral("Arquivo morto concluído."),
                       Messages::Icon::Critical);
}

} // namespace fat::datacare
