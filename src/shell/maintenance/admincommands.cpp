/*
 * Implements two maintenance commands: one creates a support user, the other sets the locking mode
 * kept in the parameters record. Each command handler checks its argument count, opens the
 * installation through withDatabase() and calls a function that returns an empty string on success
 * or the error text otherwise. That text becomes the exit code: 0 when empty, 1 when not, while
 * wrong usage gives 2 before the installation is opened. Passwords are read from a terminal
 * without echo or as a plain line from redirected input.
 */
#include "shell/maintenance/admincommands.h"

#include "data/database.h"
#include "data/table.h"
#include "shell/admin/parametermodel.h"
#include "shell/admin/userstore.h"
#include "shell/maintenance/commands.h"

#include <algorithm>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace fat::maintenance {

namespace {

// Reads bytes up to a newline or the end of input and decodes them as UTF-8 only when complete, so
// multi-byte characters are not split. An empty line and the end of input both give an empty
// string.
QString readLine(std::FILE *in)
{
    QByteArray line;
    int c;
    while ((c = std::fgetc(in)) != EOF && c != '\n')
        line.append(char(c));
    // Drops the carriage return of input with CRLF line ends, so "abc\r\n" gives "abc"; otherwise
    // it would become part of the password.
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

QString readHidden(std::FILE *in, std::FILE *prompt, const char *text)
{
    const int fd = fileno(in);
    termios old{};
    tcgetattr(fd, &old);
    termios quiet = old;
    // Only ECHO is cleared. Line editing by the terminal stays on, so backspace still works while
    // typing.
    quiet.c_lflag &= ~tcflag_t(ECHO);
    std::fputs(text, prompt);
    // The prompt has no newline and might otherwise sit in the buffer while the program waits for
    // input.
    std::fflush(prompt);
    // TCSAFLUSH also discards input typed before this point, so stray earlier keys do not end up
    // in the password.
    tcsetattr(fd, TCSAFLUSH, &quiet);
    const QString line = readLine(in);
    tcsetattr(fd, TCSAFLUSH, &old);
    // The user's Enter was not echoed, so the line break is written here.
    std::fputs("\n", prompt);
    return line;
}

bool hasControlCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        // The category test extends the range to U+0080 to U+009F, which the two comparisons do
        // not cover.
        return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control;
    });
}

} // namespace

QString readPassword(std::FILE *in, std::FILE *prompt)
{
    // Redirected input gets no prompt and no confirmation: one line is the password.
    if (!isatty(fileno(in)))
        return readLine(in);
    const QString first = readHidden(in, prompt, "Senha: ");
    const QString second = readHidden(in, prompt, "Confirma senha: ");
    // A mismatch and two empty answers both come out empty, so the caller handles them as one
    // case.
    return first == second ? first : QString();
}

QString createSupportUser(fat::data::Database &db, const QString &login, const QString &password)
{
    // Length and characters are checked on the trimmed login, so " ana " counts as 3 characters
    // and is stored as "ana".
    const QString name = login.trimmed();
    if (name.isEmpty() || name.size() > 15)
        return QStringLiteral("O login deve ter de 1 a 15 caracteres.");
    // Nothing the login dialog can type: such a user could never log in.
    if (hasControlCharacter(name))
        return QStringLiteral("O login não pode conter caracteres de controle.");
    if (hasControlCharacter(password))
        return QStringLiteral("A senha não pode conter caracteres de controle (nem o caractere nulo).");
    // Trimming serves only to refuse a password made of blanks. The password is passed on
    // untrimmed, and its outer spaces count towards the 15.
    if (password.trimmed().isEmpty() || password.size() > 15)
        return QStringLiteral("A senha deve ter de 1 a 15 caracteres.");
    fat::admin::UserStore users(db);
    if (users.byLogin(name))
        return QStringLiteral("O usuário %1 já existe.").arg(name);
    const auto result = users.includeSupport(name, password);
    if (!result.ok())
        return QStringLiteral("O usuário não foi gravado: %1").arg(result.detail);
    return QString();
}

QString setRedemono(fat::data::Database &db, const QString &letter)
{
    // The comparison is exact: a lower-case "s" is refused, as is an empty string.
    if (letter != u"S" && letter != u"R" && letter != u"N")
        return QStringLiteral("O modo de bloqueio deve ser S, R ou N.");
    fat::data::Table parametr(db, fat::admin::ParametrTable);
    auto row = parametr.first();
    if (!row)
        return QStringLiteral("O registro de parâmetros não foi encontrado.");
    fat::data::Row change;
    // The change carries the id of the record found above, which ties the update to it, and the
    // one field to set.
    change.setId(row->id());
    change.set(QStringLiteral("redemono"), letter);
    const auto result = parametr.update(change);
    if (!result.ok())
        return QStringLiteral("O registro de parâmetros não foi gravado: %1").arg(result.detail);
    return QString();
}

namespace {

// Runs `work` on the installation; its error text, when there is one, goes to ctx.err.
int withDatabase(CommandContext &ctx, const std::function<QString(fat::data::Database &)> &work)
{
    return withInstallation(ctx, [&](fat::data::Database &db) {
        const QString error = work(db);
        if (error.isEmpty())
            return 0;
        ctx.err << error << "\n";
        return 1;
    });
}

} // namespace

void registerAdminCommands()
{
    registerCommand({QStringLiteral("cria-suporte"), QStringLiteral("cria-suporte <login> [--pasta=<FATURA>]"),
                     QStringLiteral("cria um usuário de suporte (master); a senha é lida do terminal sem eco "
                                    "ou da entrada padrão"),
                     false, [](CommandContext &ctx) {
                         const QStringList args = positionalArgs(ctx.args);
                         if (args.size() != 1) {
                             ctx.err << "Uso: faturamento-manutencao cria-suporte <login>\n";
                             return 2;
                         }
                         // The folder is checked before the password is asked for.
                         return withDatabase(ctx, [&](fat::data::Database &db) {
                             // The prompt goes directly to stderr, bypassing this stream, so
                             // pending text is pushed out first to keep the order.
                             ctx.err.flush();
                             const QString password = readPassword(stdin, stderr);
                             if (password.isEmpty())
                                 return QStringLiteral("Senha não informada ou diferente da confirmação. "
                                                       "Nenhum usuário foi criado.");
                             // On failure the reason and the closing sentence are joined: for an
                             // existing login "ana", the user sees "O usuário ana já existe.
                             // Nenhum usuário foi criado." and the exit code is 1.
                             const QString error = createSupportUser(db, args.first(), password);
                             if (error.isEmpty())
                                 ctx.out << "Usuário de suporte " << args.first().trimmed()
                                         << " criado (master, com todos os direitos) na instalação "
                                         << db.installation().root() << ".\n";
                             else
                                 return error + QStringLiteral(" Nenhum usuário foi criado.");
                             return error;
                         });
                     }});
    registerCommand({QStringLiteral("redemono"), QStringLiteral("redemono <S|R|N> [--pasta=<FATURA>]"),
                     QStringLiteral("define o modo de bloqueio da instalação (parametr.redemono)"), false,
                     [](CommandContext &ctx) {
                         const QStringList args = positionalArgs(ctx.args);
                         if (args.size() != 1) {
                             ctx.err << "Uso: faturamento-manutencao redemono <S|R|N>\n";
                             return 2;
                         }
                         // setRedemono() checks the letter itself, so a wrong one is reported
                         // after the installation is opened and gives exit code 1, not 2.
                         return withDatabase(ctx, [&](fat::data::Database &db) {
                             const QString error = setRedemono(db, args.first());
                             if (error.isEmpty())
                                 ctx.out << "Modo de bloqueio " << args.first() << " gravado na instalação "
                                         << db.installation().root() << ".\n";
                             return error;
                         });
                     }});
}

} // namespace fat::maintenance
