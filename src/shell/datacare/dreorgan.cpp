/*
 * Builds the reorganisation window and runs Reorganizer from it. After the confirmation run()
 * locks the window, shows the note and the bar, and reorganises either on this thread, for a
 * server, or on a worker. Both ways report steps through the same progress function and leave
 * findings_ for the end, where the window is unlocked, the session's parameters are reloaded and
 * the problems are shown.
 */
#include "shell/datacare/dreorgan.h"

#include "data/database.h"
#include "data/dictionary.h"
#include "shell/datacare/background.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fat::datacare {

using fat::ui::Messages;
using fat::ui::messages;

Dreorgan::Dreorgan(QWidget *parent) : CareWindow(QStringLiteral("dreorgan"), parent)
{
    setDisables(fat::ui::Target::MenuBar | fat::ui::Target::MainToolbar);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget;
    tabs->addTab(page, QStringLiteral("Reorganizaçâo de dados"));
    executa_ = new QPushButton(QStringLiteral("Executa"), page);
    executa_->setObjectName(QStringLiteral("Executa"));
    executa_->setToolTip(QStringLiteral("Executa a Reorganização de Dados"));
    fecha_ = new QPushButton(QStringLiteral("Fecha"), page);
    fecha_->setObjectName(QStringLiteral("Fecha"));
    fecha_->setToolTip(QStringLiteral("Retorna"));
    nome1_ = new QLabel(QStringLiteral("Aguarde. Reorganizando Dados . . ."), page);
    nome1_->setObjectName(QStringLiteral("nome1"));
    nome1_->setVisible(false);
    progress_ = new QProgressBar(page);
    progress_->setVisible(false);
    // The note and the progress take their room from the start: the window is sized once,
    // when it opens, and must not squeeze them when they show.
    keepRoomWhenHidden(nome1_);
    keepRoomWhenHidden(progress_);
    connect(executa_, &QPushButton::clicked, this, &Dreorgan::run);
    connect(fecha_, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(executa_);
    buttons->addWidget(fecha_);
    auto *box = new QVBoxLayout(page);
    box->addWidget(nome1_);
    box->addWidget(progress_);
    box->addStretch();
    box->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
}

void Dreorgan::run()
{
    if (messages().question(this, QStringLiteral("Atenção !!!"),
                            QStringLiteral("Para fazer a Reorganização de Dados NÃO pode haver usuários utilizando o "
                                           "sistema em outras estações. Confirma a Reorganização ?"),
                            Messages::Buttons::YesNo, Messages::Answer::Yes)
        != Messages::Answer::Yes)
        return;
    fat::data::Database *db = fat::ui::Session::instance().database();
    if (!db)
        return;
    // Override cursors form a stack: restoreOverrideCursor below must match this call, so a return
    // added in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fecha_->setEnabled(false);
    executa_->setEnabled(false);
    nome1_->setVisible(true);
    progress_->setVisible(true);
    // Both branches below let GUI events through, so while they run closeEvent must refuse to
    // close the window and the buttons must be off.
    setBusy(true);

    Reorganizer reorganizer(*db);
    // On the worker, onGuiThread waits until the bar is set; on the GUI thread it calls at once,
    // so one function serves both branches. Step 3 of 8 gives the range 0 to 8 and the value 3.
    auto progress = [this](int step, int steps, const QString &) {
        onGuiThread(this, [&] {
            progress_->setRange(0, steps);
            progress_->setValue(step);
        });
    };
    const QStringList databases = {fat::data::DbFatura};
    if (db->isPostgres()) {
        // The server connection belongs to this thread.
        findings_ = reorganizer.run(databases, [&](int step, int steps, const QString &what) {
            progress(step, steps, what);
            // The work holds the GUI thread in this branch, so without this call the bar would not
            // be repainted between steps.
            QCoreApplication::processEvents();
        });
    } else {
        runInBackground([&] { findings_ = reorganizer.run(databases, progress); });
    }

    reorgan_ = true;
    setBusy(false);
    executa_->setEnabled(true);
    fecha_->setEnabled(true);
    QApplication::restoreOverrideCursor();
    fat::ui::Session::instance().reloadParameters();
    // Success is silent: a message appears only when there are problems, one to a line.
    const QStringList problems = Reorganizer::problems(findings_);
    if (!problems.isEmpty())
        messages().message(this, QStringLiteral("Atenção !!!"),
                           QStringLiteral("Não foi possível reorganizar:\n") + problems.join(u'\n'),
                           Messages::Icon::Warning);
}

} // namespace fat::datacare
