#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace fat::data {
class Database;
class Installation;
}

namespace fat::maintenance {

// What a command gets: its arguments (after the command name) and where to write.
// A command never asks anything on the terminal; it returns the process exit code.
struct CommandContext
{
    QStringList args;
    QTextStream &out;
    QTextStream &err;
};

struct Command
{
    Command(QString name_, QString usage_, QString summary_, bool needsGui_,
            std::function<int(CommandContext &)> run_, QString noGuiFlag_ = {})
        : name(std::move(name_)), usage(std::move(usage_)), summary(std::move(summary_)), needsGui(needsGui_),
          run(std::move(run_)), noGuiFlag(std::move(noGuiFlag_))
    {
    }

    QString name;
    QString usage;   // "converte <clientes.txt> <forneced.txt> [--codificacao=latin1]"
    QString summary; // one line for the help
    bool needsGui = false; // opens windows (needs a QApplication and a display)
    std::function<int(CommandContext &)> run;
    QString noGuiFlag; // an option that makes it run without its window (converte --sem-grade)

    bool wantsGui(const QStringList &args) const
    {
        return needsGui && (noGuiFlag.isEmpty() || !args.contains(QStringLiteral("--") + noGuiFlag));
    }
};

// Whether a window can be shown here: the platform the program would use starts. Probed in
// a child process, since a platform that fails to start ends the process that tried.
bool displayAvailable(int argc, char *argv[]);
// What a command that opens a window says when there is no display.
QString needsDisplayMessage(const Command &command);

// The command table of faturamento-manutencao. Commands register themselves at start-up
// through registerCommand; the built-in ones are added by registerBuiltinCommands.
QList<Command> &commandTable();
void registerCommand(Command command);
const Command *findCommand(const QString &name);
void registerBuiltinCommands();

void printUsage(QTextStream &out);
// Runs `args` (command name first); 0 on success.
int dispatch(const QStringList &args, QTextStream &out, QTextStream &err);

// The installation whose program folder is --pasta=<FATURA> (or the current folder), as
// Installation::ofProgramFolder accepts it; null, with the reason on ctx.err, otherwise.
// Every command finds its installation through this one function.
fat::data::Installation resolveInstallation(CommandContext &ctx);

// Opens the installation of resolveInstallation and runs `work` on it; a refused folder or
// a storage error is reported on ctx.err and gives 1.
int withInstallation(CommandContext &ctx, const std::function<int(fat::data::Database &)> &work);

// Helpers for arguments of the form --name=value.
QString optionValue(const QStringList &args, const QString &name, const QString &fallback = QString());
bool hasFlag(const QStringList &args, const QString &name);
QStringList positionalArgs(const QStringList &args);

} // namespace fat::maintenance
