/*
 * Keeps the table of maintenance commands and runs one of them from the command line. Registration
 * fills the table, dispatch() looks up the first argument, wraps the rest in a CommandContext and
 * hands back the command's exit code. Commands that work on data go through withInstallation(),
 * which resolves the folder, opens the database and turns exceptions into a message and code 1.
 * displayAvailable() is a separate probe for commands that open windows.
 */
#include "shell/maintenance/commands.h"

#include "data/database.h"
#include "data/installation.h"

#include <QDir>
#include <QGuiApplication>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fat::maintenance {

QList<Command> &commandTable()
{
    // Built on the first call, so a command may register at any point of start-up without
    // depending on the order of static objects.
    static QList<Command> table;
    return table;
}

void registerCommand(Command command)
{
    // A name stays unique: registering it again replaces the entry in place and keeps its position
    // in the help.
    for (Command &c : commandTable())
        if (c.name == command.name) {
            c = std::move(command);
            return;
        }
    // Appending may move the entries, so a pointer from findCommand() must not be kept across a
    // registration.
    commandTable().append(std::move(command));
}

const Command *findCommand(const QString &name)
{
    for (const Command &c : commandTable())
        if (c.name == name)
            return &c;
    return nullptr;
}

bool displayAvailable(int argc, char *argv[])
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
#ifdef Q_OS_UNIX
    if (platform.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    const pid_t child = fork();
    if (child < 0)
        return false;
    // The child leaves through _exit, which skips the exit handlers and buffered output it
    // inherited from the parent.
    if (child == 0) {
        // A platform that cannot start aborts the probe: it ends quietly, leaving no core.
        std::signal(SIGABRT, [](int) { _exit(1); });
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        QGuiApplication probe(argc, argv);
        _exit(0);
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry the child's status would not be
    // collected.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    Q_UNUSED(platform);
    return true;
#endif
}

QString needsDisplayMessage(const Command &command)
{
    QString text = QStringLiteral("O comando %1 abre uma janela e precisa de uma tela gráfica (display), "
                                  "que não há aqui.")
                       .arg(command.name);
    if (!command.noGuiFlag.isEmpty())
        text += QStringLiteral(" Para executá-lo sem a janela, informe --%1.").arg(command.noGuiFlag);
    return text;
}

void printUsage(QTextStream &out)
{
    out << "Uso: faturamento-manutencao <comando> [argumentos]\n"
           "\n"
           "Programa de manutenção do Faturamento: executa à mão o que nenhuma janela faz.\n"
           "Roda na pasta do programa (FATURA) da instalação, ou na indicada por --pasta=<FATURA>.\n"
           "\n"
           "Comandos:\n";
    for (const Command &c : commandTable())
        out << "  " << c.usage << "\n      " << c.summary << "\n";
    out << "  --help\n      mostra esta ajuda\n";
}

int dispatch(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // An empty command line prints the same help as --help but returns 1, so a script can tell the
    // two apart.
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printUsage(out);
        return args.isEmpty() ? 1 : 0;
    }
    const Command *c = findCommand(args.first());
    if (!c) {
        err << "Comando desconhecido: " << args.first() << "\n";
        printUsage(out);
        return 2;
    }
    // For "converte a.txt b.txt --sem-grade" the command sees only "a.txt", "b.txt" and
    // "--sem-grade".
    CommandContext ctx{args.mid(1), out, err};
    if (hasFlag(ctx.args, QStringLiteral("help"))) {
        out << "Uso: faturamento-manutencao " << c->usage << "\n" << c->summary << "\n";
        return 0;
    }
    const int rc = c->run(ctx);
    out.flush();
    err.flush();
    return rc;
}

fat::data::Installation resolveInstallation(CommandContext &ctx)
{
    // An empty "--pasta=" still counts as named, so it is passed on as an empty folder and does
    // not fall back to the current one.
    const bool named = std::any_of(ctx.args.cbegin(), ctx.args.cend(),
                                   [](const QString &a) { return a.startsWith(QLatin1String("--pasta=")); });
    const QString folder = named ? optionValue(ctx.args, QStringLiteral("pasta")) : QDir::currentPath();
    QString why;
    const auto installation = fat::data::Installation::ofProgramFolder(folder, &why);
    if (installation.isNull())
        ctx.err << why << "\n";
    return installation;
}

int withInstallation(CommandContext &ctx, const std::function<int(fat::data::Database &)> &work)
{
    try {
        const auto installation = resolveInstallation(ctx);
        if (installation.isNull())
            return 1;
        // The database lives only while work runs, so work must not keep the reference.
        fat::data::Database db(installation);
        return work(db);
    } catch (const std::exception &e) {
        ctx.err << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}

QString optionValue(const QStringList &args, const QString &name, const QString &fallback)
{
    // The '=' belongs to the prefix: "--pasta=/x" yields "/x", a bare "--pasta" yields the
    // fallback, and the first match wins.
    const QString prefix = QStringLiteral("--") + name + u'=';
    for (const QString &a : args)
        if (a.startsWith(prefix))
            return a.mid(prefix.size());
    return fallback;
}

bool hasFlag(const QStringList &args, const QString &name)
{
    return args.contains(QStringLiteral("--") + name);
}

QStringList positionalArgs(const QStringList &args)
{
    // Options may stand anywhere among the files; an argument with a single dash counts as
    // positional.
    QStringList out;
    for (const QString &a : args)
        if (!a.startsWith(QLatin1String("--")))
            out << a;
    return out;
}

} // namespace fat::maintenance
