/*
 * Opens the desktop's own calculator, display settings and printer settings for the menu and
 * toolbars. Each action walks a fixed list of programs through startFirst() and takes the first
 * that is found and starts; if none does, it falls back to a built-in window, a web page or a
 * message. Lookup, start, process check, URL opening and print server probe can each be replaced
 * by a function, and an empty one means the real operation. The process id of the last calculator
 * started is the state kept between calls.
 */
#include "shell/oscommands.h"

#include "shell/calculator.h"
#include "ui/messages.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

namespace fat::shell {

using fat::ui::Messages;

namespace {
const QString PrintServerPage = QStringLiteral("http://localhost:631/");

bool processAlive(qint64 pid)
{
    // Zero means no calculator was started yet. It must not reach kill(), where 0 addresses the
    // caller's own process group and would look like a running program.
    if (pid <= 0)
        return false;
#ifdef Q_OS_UNIX
    // Signal 0 delivers nothing; it only tests whether the process can be signalled.
    return ::kill(pid_t(pid), 0) == 0;
#else
    // Without a check here the calculator counts as not running, so calculator() tries to start
    // one on each call.
    return false;
#endif
}

// The print server is taken as running when its local socket exists.
bool printServerListening()
{
    return QFile::exists(QStringLiteral("/run/cups/cups.sock")) || QFile::exists(QStringLiteral("/var/run/cups/cups.sock"));
}
} // namespace

OsCommands &OsCommands::instance()
{
    static OsCommands commands;
    return commands;
}

void OsCommands::reset()
{
    finder_ = {};
    starter_ = {};
    alive_ = {};
    urlOpener_ = {};
    probe_ = {};
    // Forgetting the id makes the next calculator() call behave as if none had been started.
    calculatorPid_ = 0;
}

QList<DesktopTool> OsCommands::calculators()
{
    // The order is the order of preference, since startFirst() stops at the first success.
    return {{QStringLiteral("gnome-calculator"), {}}, {QStringLiteral("kcalc"), {}},
            {QStringLiteral("galculator"), {}},       {QStringLiteral("qalculate-gtk"), {}},
            {QStringLiteral("mate-calc"), {}},        {QStringLiteral("xcalc"), {}}};
}

QList<DesktopTool> OsCommands::displayTools()
{
    return {{QStringLiteral("gnome-control-center"), {QStringLiteral("display")}},
            {QStringLiteral("systemsettings"), {QStringLiteral("kcm_kscreen")}},
            {QStringLiteral("xfce4-display-settings"), {}},
            {QStringLiteral("mate-display-properties"), {}},
            {QStringLiteral("lxrandr"), {}},
            {QStringLiteral("arandr"), {}}};
}

QList<DesktopTool> OsCommands::printerTools()
{
    return {{QStringLiteral("system-config-printer"), {}},
            {QStringLiteral("gnome-control-center"), {QStringLiteral("printers")}},
            {QStringLiteral("systemsettings"), {QStringLiteral("kcm_printer_manager")}}};
}

QString OsCommands::find(const QString &program) const
{
    return finder_ ? finder_(program) : QStandardPaths::findExecutable(program);
}

bool OsCommands::start(const QString &path, const QStringList &arguments, qint64 *pid) const
{
    if (starter_)
        return starter_(path, arguments, pid);
    return QProcess::startDetached(path, arguments, QString(), pid);
}

bool OsCommands::startFirst(const QList<DesktopTool> &tools, qint64 *pid)
{
    for (const DesktopTool &tool : tools) {
        const QString path = find(tool.program);
        // A program that is installed but fails to start does not end the search; the next one in
        // the list is tried.
        if (!path.isEmpty() && start(path, tool.arguments, pid))
            return true;
    }
    return false;
}

void OsCommands::calculator(QWidget *parent)
{
    const bool running = alive_ ? alive_(calculatorPid_) : processAlive(calculatorPid_);
    if (!running) {
        qint64 pid = 0;
        if (startFirst(calculators(), &pid)) {
            calculatorPid_ = pid;
            return;
        }
    }
    // Reached in two cases: the desktop calculator is still running, or none could be started.
    Calculator::showShared(parent);
}

void OsCommands::displaySettings(QWidget *parent)
{
    qint64 pid = 0;
    if (!startFirst(displayTools(), &pid))
        fat::ui::messages().message(parent, QStringLiteral("Atenção !!!"),
                                    QStringLiteral("Nenhum programa de configuração de vídeo está disponível."),
                                    Messages::Icon::Information);
}

void OsCommands::printerSettings(QWidget *parent)
{
    // The id is not kept, so a second call may open a second window of the tool.
    qint64 pid = 0;
    if (startFirst(printerTools(), &pid))
        return;
    const bool listening = probe_ ? probe_() : printServerListening();
    // The page is opened only when the print server seems to be running, as the browser would
    // otherwise show a connection error.
    if (listening) {
        const bool opened = urlOpener_ ? urlOpener_(PrintServerPage) : QDesktopServices::openUrl(QUrl(PrintServerPage));
        if (opened)
            return;
    }
    fat::ui::messages().message(parent, QStringLiteral("Atenção !!!"),
                                QStringLiteral("Nenhum programa de configuração de impressoras está disponível."),
                                Messages::Icon::Information);
}

} // namespace fat::shell
