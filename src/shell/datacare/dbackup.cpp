/*
 * Builds the backup window and runs a copy or a restore of one data folder from it. The
 * constructor lays out the choices; run() checks the folder, asks for confirmation, locks the
 * window and hands the work to FolderBackup on a worker thread. While that runs, requests for
 * further media and the closing and reopening of databases travel back to the window's thread
 * through onGuiThread. When the worker ends, run() unlocks the window and reports the result.
 */
#include "shell/datacare/dbackup.h"

#include "data/database.h"
#include "shell/datacare/background.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace fat::datacare {

using fat::ui::Messages;
using fat::ui::messages;

namespace {

const QString Title = QStringLiteral("Atenção !!!");

} // namespace

Dbackup::Dbackup(QWidget *parent) : CareWindow(QStringLiteral("dbackup"), parent)
{
    setDisables(fat::ui::Target::MenuBar | fat::ui::Target::MainToolbar);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget;
    tabs->addTab(page, QStringLiteral("Cópia de segurança"));

    auto *pasta = new QGroupBox(QStringLiteral("Selecione a pasta"), page);
    pasta->setObjectName(QStringLiteral("Oppasta"));
    dados_ = new QRadioButton(QStringLiteral("Dados"), pasta);
    comum_ = new QRadioButton(QStringLiteral("Comum"), pasta);
    dados_->setChecked(true);
    auto *pastaBox = new QVBoxLayout(pasta);
    pastaBox->addWidget(dados_);
    pastaBox->addWidget(comum_);

    // The diskette drive of old became the folder of the medium, the copy's destination or
    // the restore's source.
    auto *destino = new QGroupBox(QStringLiteral("Selecione a pasta da mídia"), page);
    drive_ = new QLineEdit(destino);
    drive_->setObjectName(QStringLiteral("drive"));
    auto *browse = new QToolButton(destino);
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString d =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione a pasta da mídia"), drive_->text());
        // An empty answer means the dialog was cancelled; the path already typed then stays.
        if (!d.isEmpty())
            drive_->setText(QDir::toNativeSeparators(d));
    });
    auto *destinoBox = new QHBoxLayout(destino);
    destinoBox->addWidget(drive_);
    destinoBox->addWidget(browse);

    // Radio buttons exclude each other only within one parent, so the direction gets a group box
    // of its own and leaves the folder choice alone.
    auto *direcao = new QGroupBox(page);
    direcao->setObjectName(QStringLiteral("copia"));
    copia_ = new QRadioButton(QStringLiteral("Copia para a mídia"), direcao);
    restaura_ = new QRadioButton(QStringLiteral("Restaura da mídia"), direcao);
    copia_->setChecked(true);
    auto *direcaoBox = new QVBoxLayout(direcao);
    direcaoBox->addWidget(copia_);
    direcaoBox->addWidget(restaura_);

    executa_ = new QPushButton(QStringLiteral("Executa"), page);
    executa_->setObjectName(QStringLiteral("Executa"));
    executa_->setToolTip(QStringLiteral("Executa a Cópia de Segurança"));
    fecha_ = new QPushButton(QStringLiteral("Fecha"), page);
    fecha_->setObjectName(QStringLiteral("Fecha"));
    fecha_->setToolTip(QStringLiteral("Fecha esta janela"));
    connect(executa_, &QPushButton::clicked, this, &Dbackup::run);
    connect(fecha_, &QPushButton::clicked, this, &QWidget::close);

    progress_ = new QProgressBar(page);
    // A range of 0 to 0 makes Qt show a moving busy bar, as the work reports no steps here.
    progress_->setRange(0, 0);
    progress_->setVisible(false);
    keepRoomWhenHidden(progress_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(executa_);
    buttons->addWidget(fecha_);
    auto *box = new QVBoxLayout(page);
    box->addWidget(pasta);
    box->addWidget(destino);
    box->addWidget(direcao);
    box->addWidget(progress_);
    box->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
}

QString Dbackup::mediumPrompt(int volume) const
{
    return copia_->isChecked() ? QStringLiteral("Insira a mídia número %1 (pasta de destino).").arg(volume)
                               : QStringLiteral("Insira a mídia número %1 (pasta de origem).").arg(volume);
}

// Returns an empty string when the user cancels either the question or the folder dialog. A
// chooser that has been set replaces both. The folder dialog opens at the path in drive_.
QString Dbackup::askMedium(int volume)
{
    if (chooser_)
        return chooser_(volume);
    if (messages().question(this, Title, mediumPrompt(volume), Messages::Buttons::OkCancel, Messages::Answer::Ok)
        != Messages::Answer::Ok)
        return {};
    return QFileDialog::getExistingDirectory(this, QStringLiteral("Pasta da mídia número %1").arg(volume),
                                             drive_->text());
}

void Dbackup::run()
{
    const bool copy = copia_->isChecked();
    // Nothing to confirm before there is a folder to work on.
    const QString target = QDir::fromNativeSeparators(drive_->text().trimmed());
    // The text is trimmed and given forward slashes first, so a field of blanks counts as empty. A
    // path that names a file is turned away too.
    if (target.isEmpty() || !QFileInfo(target).isDir()) {
        messages().message(this, Title, QStringLiteral("Selecione a pasta da mídia."), Messages::Icon::Warning);
        drive_->setFocus();
        return;
    }
    if (messages().question(this, Title,
                            copy ? QStringLiteral("Para fazer a Cópia de Segurança NÃO pode haver usuários utilizando o "
                                                  "sistema em outras estações. Confirma a CÓPIA ?")
                                 : QStringLiteral("Para restaurar a Cópia de Segurança NÃO pode haver usuários utilizando "
                                                  "o sistema em outras estações. Confirma a RESTAURAÇÃO ?"),
                            Messages::Buttons::YesNo, Messages::Answer::Yes)
        != Messages::Answer::Yes)
        return;
    // Volume 1 goes to or comes from the folder already checked, so here the user only confirms
    // that the medium is in. askMedium(), which also asks for a folder, serves the volumes
    // requested during the work.
    if (messages().question(this, Title, mediumPrompt(1), Messages::Buttons::OkCancel, Messages::Answer::Ok)
        != Messages::Answer::Ok)
        return;

    fat::ui::Session &session = fat::ui::Session::instance();
    fat::data::Database *db = session.database();
    if (!db)
        return;
    // The folder choice and the company are read before the work begins; a restore reloads the
    // session's parameters afterwards and needs the old company number then.
    const DataFolder folder = dados_->isChecked() ? DataFolder::Dados : DataFolder::Comum;
    const QString company = session.companyNumero();

    // runInBackground keeps delivering GUI events, so the disabled buttons stop a second run and
    // setBusy makes closeEvent refuse; otherwise the window could go away with the worker still
    // using it.
    executa_->setEnabled(false);
    fecha_->setEnabled(false);
    progress_->setVisible(true);
    setBusy(true);

    FolderBackup backup(db->installation());
    Media media;
    media.freeSpace = freeSpace_;
    // The worker asks for media through the window's own thread.
    media.nextMedium = [this](int volume) {
        // This runs on the worker. The local can be filled by reference because onGuiThread blocks
        // until the user has answered, so it is set before the return.
        QString folderName;
        onGuiThread(this, [&] { folderName = QDir::fromNativeSeparators(askMedium(volume)); });
        return folderName;
    };
    CareResult result;
    if (copy) {
        runInBackground([&] { result = backup.backup(folder, target, media); });
    } else {
        RestoreHooks run = FolderBackup::runHooks(*db, folder);
        RestoreHooks hooks;
        // Only hooks that exist are wrapped: restore() tests each one for being empty, and a
        // wrapper round an empty function would look present and throw when called.
        if (run.closeDatabases)
            hooks.closeDatabases = [&](QString *why) {
                bool ok = false;
                onGuiThread(this, [&] { ok = run.closeDatabases(why); });
                return ok;
            };
        if (run.reopenDatabases)
            hooks.reopenDatabases = [&](QString *why) {
                bool ok = false;
                onGuiThread(this, [&] { ok = run.reopenDatabases(why); });
                return ok;
            };
        // The lambdas refer to locals of run(), which outlive the worker since runInBackground
        // returns only after its end.
        runInBackground([&] { result = backup.restore(folder, target, media, hooks); });
        // The restored register and parameters are read again; the user's company stays selected.
        session.reloadParameters();
        // A null number means no company was selected before, so there is none to select again.
        if (!company.isNull())
            session.selectCompany(company);
    }
    copiou_ = true;
    setBusy(false);
    progress_->setVisible(false);
    executa_->setEnabled(true);
    fecha_->setEnabled(true);

    if (result.ok())
        messages().message(this, Title,
                           copy ? QStringLiteral("Cópia de segurança concluída.") : QStringLiteral("Restauração concluída."),
                           Messages::Icon::Information);
    else
        messages().message(this, Title,
                           (copy ? QStringLiteral("Falha na cópia de segurança: ")
                                 : QStringLiteral("Falha na restauração: "))
                               + result.message,
                           Messages::Icon::Critical);
}

} // namespace fat::datacare
