/*
 * Brings the program up and takes it down again around one event loop. It settles the installation
 * in the current folder, opens the databases and makes them the current ones, then runs a Shell on
 * them until that signals its end. Each step needs the one before it. The teardown goes in
 * reverse: the Shell is destroyed at the end of its inner block, then the current database is
 * cleared, then the database object is released.
 */
#include "shell/startup.h"

#include "data/database.h"
#include "data/error.h"
#include "data/installation.h"
#include "data/upgrade.h"
#include "shell/shell.h"
#include "ui/messages.h"

#include <QApplication>
#include <QDir>
#include <memory>

namespace fat::shell {

using fat::ui::Messages;

namespace {
const QString Attention = QStringLiteral("Atenção !!!");

// The installation whose program folder is the current one; offers to create it when absent.
bool findOrCreateInstallation(fat::data::Installation &out)
{
    Messages &m = fat::ui::messages();
    try {
        out = fat::data::Installation::fromProgramFolder(QDir::currentPath());
        // `out` is filled before this test, so its root() can name the folder in the question even
        // when nothing is installed there.
        if (out.isInstalled())
            return true;
        const Messages::Answer answer = m.question(
            nullptr, Attention,
            QStringLiteral("Esta pasta não contém uma instalação do Faturamento:\n%1\n\n"
                           "Deseja criar uma nova instalação (pastas e bancos de dados) na pasta abaixo?\n%2")
                .arg(QDir::toNativeSeparators(QDir::currentPath()), QDir::toNativeSeparators(out.root())),
            Messages::Buttons::YesNo, Messages::Answer::No);
        if (answer != Messages::Answer::Yes)
            return false;
        out = fat::data::Installation::create(out.root());
        return true;
    } catch (const fat::data::DataError &e) {
        m.message(nullptr, Attention, QStringLiteral("Não foi possível preparar a instalação: %1").arg(e.message()),
                  Messages::Icon::Critical);
        return false;
    }
}
} // namespace

int runProgram(const std::function<void(WindowRegistry &)> &registerWindows)
{
    QApplication::setApplicationName(QStringLiteral("Faturamento"));
    // Closing the last window does not stop the event loop; the end comes from runEnded, connected
    // below.
    QApplication::setQuitOnLastWindowClosed(false);

    fat::data::Installation installation;
    // Declining the offer and a failure already reported both end with code 0; databases that do
    // not open give 1.
    if (!findOrCreateInstallation(installation))
        return 0;

    std::unique_ptr<fat::data::Database> db;
    try {
        db = std::make_unique<fat::data::Database>(installation);
        fat::data::Database::setCurrent(db.get());
    } catch (const fat::data::DataError &e) {
        fat::ui::messages().message(nullptr, Attention,
                                    QStringLiteral("Não foi possível abrir os bancos de dados: %1").arg(e.message()),
                                    Messages::Icon::Critical);
        return 1;
    }

    int code = 0;
    {
        Shell shell(*db);
        registerWindows(shell.registry());
        shell.setUpMainWindow();
        try {
            // Before any login, at every start; it reports its own messages.
            fat::ui::routeDataNotices();
            fat::data::runSchemaUpgrade(*db);
        } catch (const fat::data::DataError &e) {
            fat::ui::messages().message(shell.mainWindow(), Attention,
                                        QStringLiteral("Falha na atualização das tabelas: %1").arg(e.message()),
                                        Messages::Icon::Critical);
        }
        // Connected before start() and queued, so an end signalled while start() is still running
        // waits for the event loop; exit() called before exec() would have no effect.
        QObject::connect(&shell, &Shell::runEnded, qApp, [] { QCoreApplication::exit(0); },
                         Qt::QueuedConnection);
        if (shell.start())
            code = QApplication::exec();
    }
    fat::data::Database::setCurrent(nullptr);
    return code;
}

} // namespace fat::shell
