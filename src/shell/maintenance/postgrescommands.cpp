/*
 * Registers the three commands that put an installation on PostgreSQL: creating one, joining a
 * station to one and moving a SQLite installation there. Each handler goes through run(), which
 * checks for a single positional argument, turns it into ConnectionSettings and calls the
 * command's own work with them. The program folder comes separately, from --pasta or the current
 * folder. After the main step, the handlers query the server again to name the database in their
 * closing message.
 */
#include "shell/maintenance/postgrescommands.h"

#include "data/error.h"
#include "data/installation.h"
#include "data/postgresinstall.h"
#include "shell/maintenance/commands.h"

#include <QDir>
#include <QFileInfo>

namespace fat::maintenance {

namespace {

using fat::data::ConnectionSettings;
using fat::data::DataError;

// The one argument: a libpq connection text ("host=... dbname=... user=..."), or for junta-pg
// also the program folder of a station already on the database, whose settings are taken.
ConnectionSettings settingsFrom(const QString &argument)
{
    // The argument is tried as a folder first; only a text that is not an existing directory is
    // read as a connection string. "host=db dbname=fat" normally names no directory and so reaches
    // the last line.
    const QFileInfo folder(argument);
    if (folder.isDir()) {
        // An installation is addressed by the parent of its program folder: for "/srv/loja/FATURA"
        // the root is "/srv/loja".
        const auto other = fat::data::Installation::atRoot(QFileInfo(folder.absoluteFilePath()).path());
        // Both conditions must hold: the folder has the program folder's name, and its
        // installation already uses PostgreSQL. A station still on SQLite has no connection to
        // hand over. The exception ends up in run(), which prints it and returns 1.
        if (folder.fileName() != u"FATURA" || !other.usesPostgres())
            throw DataError(QStringLiteral("A pasta %1 não é a pasta do programa (FATURA) de uma estação no "
                                           "PostgreSQL.")
                                .arg(QDir::toNativeSeparators(folder.absoluteFilePath())));
        return ConnectionSettings::read(other.connectionSettingsFile());
    }
    return ConnectionSettings::fromConnectionString(argument);
}

// The program folder named by --pasta (or the current folder), for the commands that make one.
QString namedFolder(const CommandContext &ctx)
{
    // "--pasta=" has 8 characters, so "--pasta=/srv/FATURA" gives "/srv/FATURA". Unlike
    // resolveInstallation(), this does not ask for an existing installation, because the commands
    // using it are about to set one up.
    for (const QString &a : ctx.args)
        if (a.startsWith(QLatin1String("--pasta=")))
            return a.mid(8);
    return QDir::currentPath();
}

// Common frame of the three commands: 2 for a wrong number of arguments, 1 for an exception,
// otherwise the result of work. With folders set, the argument may also be another station's
// program folder; without it, it is read as a connection string only.
int run(CommandContext &ctx, const QString &usage, const std::function<int(const ConnectionSettings &)> &work,
        bool folders = false)
{
    const QStringList args = positionalArgs(ctx.args);
    // A connection string contains blanks, so it must be quoted on the command line. Unquoted,
    // "host=db dbname=fat" arrives as two positional arguments and only the usage is shown.
    if (args.size() != 1) {
        ctx.err << "Uso: faturamento-manutencao " << usage << "\n";
        return 2;
    }
    try {
        // Parsing happens inside the try block, so a malformed connection text is reported like
        // any other error.
        const ConnectionSettings settings = folders ? settingsFrom(args.first())
                                                    : ConnectionSettings::fromConnectionString(args.first());
        return work(settings);
    } catch (const std::exception &e) {
        ctx.err << QString::fromUtf8(e.what()) << "\nNada foi alterado.\n";
        return 1;
    }
}

// The first word of each of these texts is also the name the command is registered under, so the
// usage must keep starting with it.
const QString InstallUsage = QStringLiteral("instala-pg \"<conexão>\" --pasta=<FATURA>");
const QString JoinUsage = QStringLiteral("junta-pg \"<conexão>\"|<FATURA de outra estação> --pasta=<FATURA>");
const QString MoveUsage = QStringLiteral("migra-pg \"<conexão>\" [--pasta=<FATURA>]");

} // namespace

void registerPostgresCommands()
{
    // section() takes the text up to the first blank, which gives "instala-pg" here; help and
    // command name therefore cannot drift apart.
    registerCommand({InstallUsage.section(u' ', 0, 0), InstallUsage,
                     QStringLiteral("cria uma instalação nova num banco PostgreSQL vazio (texto de conexão do libpq, "
                                    "sem senha: arquivo de senhas ou service); confere o servidor e os direitos, cria "
                                    "os esquemas e as tabelas e grava conexao.ini na pasta do programa"),
                     false, [](CommandContext &ctx) {
                         return run(ctx, InstallUsage, [&](const ConnectionSettings &s) {
                             // The installation is created first; the check after it supplies the
                             // database, version and role shown in the message. If creation
                             // throws, none of the success text is printed.
                             const auto inst = fat::data::createOnPostgres(namedFolder(ctx), s);
                             const auto check = fat::data::checkServer(s, false);
                             ctx.out << "Instalação criada no banco " << check.database << " (PostgreSQL "
                                     << check.version << ", usuário " << check.role << ").\n"
                                     << "Pasta do programa: " << QDir::toNativeSeparators(inst.programFolder())
                                     << "\nConexão gravada em "
                                     << QDir::toNativeSeparators(inst.connectionSettingsFile()) << " (sem senha).\n";
                             return 0;
                         });
                     }});
    registerCommand({JoinUsage.section(u' ', 0, 0), JoinUsage,
                     QStringLiteral("liga a pasta do programa de mais uma estação à instalação que já está num banco "
                                    "PostgreSQL (pelo texto de conexão ou pela pasta FATURA de outra estação)"),
                     false, [](CommandContext &ctx) {
                         // The final true allows a folder as the argument. With it, another
                         // station's settings are read from its file, and the folder being joined
                         // still comes from --pasta or the current folder.
                         return run(
                             ctx, JoinUsage,
                             [&](const ConnectionSettings &s) {
                                 const auto inst = fat::data::joinPostgres(namedFolder(ctx), s);
                                 const auto check = fat::data::checkServer(s, false);
                                 ctx.out << "Estação ligada à instalação do banco " << check.database
                                         << " (PostgreSQL " << check.version << ", usuário " << check.role << ").\n"
                                         << "Conexão gravada em "
                                         << QDir::toNativeSeparators(inst.connectionSettingsFile())
                                         << " (sem senha).\n";
                                 return 0;
                             },
                             true);
                     }});
    registerCommand({MoveUsage.section(u' ', 0, 0), MoveUsage,
                     QStringLiteral("muda a instalação desta pasta (SQLite) inteira para um banco PostgreSQL vazio: "
                                    "todas as tabelas, linhas e contadores numa só transação, conferidos um a um; os "
                                    "arquivos SQLite ficam como estavam; depois grava conexao.ini"),
                     false, [](CommandContext &ctx) {
                         return run(ctx, MoveUsage, [&](const ConnectionSettings &s) {
                             // The source must already be an installation, so
                             // resolveInstallation() is used and not namedFolder(). It has written
                             // the reason to ctx.err when it returns null, so only the exit code
                             // is left to give.
                             const auto source = resolveInstallation(ctx);
                             if (source.isNull())
                                 return 1;
                             const auto moved = fat::data::moveToPostgres(source, s);
                             // Totals the rows while listing the tables: three tables with 10, 0
                             // and 5 rows are listed one by one and summed up as 3 tables and 15
                             // rows. An empty table still counts as a table.
                             qint64 rows = 0;
                             for (const auto &t : moved) {
                                 ctx.out << t.table << ": " << t.rows << " linha(s)\n";
                                 rows += t.rows;
                             }
                             const auto check = fat::data::checkServer(s, false);
                             ctx.out << moved.size() << " tabela(s) e " << rows
                                     << " linha(s) copiadas e conferidas no banco " << check.database
                                     << ". Esta estação agora usa o PostgreSQL; os arquivos SQLite ficaram como "
                                        "estavam.\nConexão gravada em "
                                     << QDir::toNativeSeparators(source.connectionSettingsFile()) << " (sem senha).\n";
                             return 0;
                         });
                     }});
}

} // namespace fat::maintenance
