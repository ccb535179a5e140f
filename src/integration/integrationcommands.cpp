/*
 * Offers the transfer of staged titles as two maintenance commands, one for payables and one for
 * receivables, both going through transfer() with a different Kind. The dates are settled first,
 * then the confirmation flag is required, and only then is the database opened and TitleTransfer
 * run. Messages about refusals and failures go to ctx.err, the count of moved titles to ctx.out,
 * and the return value is the command's result.
 */
#include "integration/integrationcommands.h"

#include "core/dates.h"
#include "data/database.h"
#include "integration/titletransfer.h"
#include "shell/maintenance/commands.h"

#include <optional>

namespace fat::integration {

using namespace fat::maintenance;

namespace {

using Kind = TitleTransfer::Kind;

// --de= / --ate=: a typed date, or the first / last day of the current month when left out.
std::optional<QDate> periodDate(CommandContext &ctx, const QString &option, const QDate &fallback)
{
    // A missing option and one with nothing but blanks both give the fallback. A nullopt therefore
    // means a date that was typed and rejected, and its message is already written, so the caller
    // adds none.
    const QString typed = optionValue(ctx.args, option);
    if (typed.trimmed().isEmpty())
        return fallback;
    const std::optional<QDate> d = parseDate(typed);
    if (!d || !d->isValid()) {
        ctx.err << "Data inválida em --" << option << ": " << typed << " (use dd/mm/aaaa).\n";
        return std::nullopt;
    }
    return d;
}

int transfer(CommandContext &ctx, const QString &name, Kind kind)
{
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    const QDate last(today.year(), today.month(), Numedias(today.month(), today.year()));
    // Each end falls back on its own: run in April with only --de=01/02 of that year, the period
    // goes from 1 February to 30 April.
    const std::optional<QDate> from = periodDate(ctx, QStringLiteral("de"), first);
    const std::optional<QDate> to = periodDate(ctx, QStringLiteral("ate"), last);
    // Tested after both calls, so two bad dates are both reported in one go. The result 2 stands
    // for a command that was not started, 1 for a transfer that failed.
    if (!from || !to)
        return 2;
    const QString staging = TitleTransfer::stagingTable(kind);
    const QString accounts = TitleTransfer::accountsTable(kind);
    const QString period = QStringLiteral("%1 a %2").arg(formatDate(*from), formatDate(*to));
    // Without the flag the command tells which tables and period it would use, and returns before
    // the database is opened.
    if (!hasFlag(ctx.args, QStringLiteral("confirmo"))) {
        ctx.err << name << " move os títulos de " << staging << " do período " << period << " para " << accounts
                << "; nada foi movido. Para executar, informe --confirmo.\n";
        return 2;
    }
    return withInstallation(ctx, [&](fat::data::Database &db) {
        const auto r = TitleTransfer(db, kind).run(*from, *to);
        if (!r.ok) {
            ctx.err << r.error << "\nNenhum título foi movido.\n";
            return 1;
        }
        // A period without titles also ends here, with a count of 0 and the result 0.
        ctx.out << r.moved << " título(s) movido(s) de " << staging << " para " << accounts << " (período "
                << period << ").\n";
        return 0;
    });
}

// Built during static initialization, so registerIntegrationCommands() must not be called from a
// static initializer in another source file, which could run before this text exists.
const QString Usage = QStringLiteral(" [--de=dd/mm/aaaa] [--ate=dd/mm/aaaa] --confirmo [--pasta=<FATURA>]");

} // namespace

void registerIntegrationCommands()
{
    registerCommand({QStringLiteral("integrap"), QStringLiteral("integrap") + Usage,
                     QStringLiteral("move os títulos a pagar guardados em fatura.intpagar com data (datc) no "
                                    "período (o mês corrente se não informado) para o contas a pagar "
                                    "(contasbd.credito), numerados por empresa; só executa com --confirmo"),
                     false, [](CommandContext &ctx) { return transfer(ctx, QStringLiteral("integrap"), Kind::Payables); }});
    registerCommand({QStringLiteral("integrar"), QStringLiteral("integrar") + Usage,
                     QStringLiteral("move os títulos a receber guardados em fatura.intreceb com data (datd) no "
                                    "período (o mês corrente se não informado) para o contas a receber "
                                    "(contasbd.debito), numerados por empresa; só executa com --confirmo"),
                     false,
                     [](CommandContext &ctx) { return transfer(ctx, QStringLiteral("integrar"), Kind::Receivables); }});
}

} // namespace fat::integration
