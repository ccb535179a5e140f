/*
 * Registers the commands that import old data files, correct stored data, list invoices and open
 * test windows. Each handler checks its own arguments first and then does its work inside
 * withInstallation(), so a usage mistake returns 2 before a database is opened. The correcting
 * commands share report() for their output, while converte runs importOne() once per file,
 * customers before suppliers. Results go to ctx.out and errors to ctx.err, and the handler's
 * return value becomes the exit code.
 */
#include "shell/maintenance/datacarecommands.h"

#include "core/dates.h"
#include "data/database.h"
#include "data/installation.h"
#include "shell/datacare/legacygrid.h"
#include "shell/datacare/legacyimport.h"
#include "data/tables/tables.h"
#include "shell/datacare/oneoff.h"
#include "shell/datacare/testwindows.h"
#include "shell/maintenance/commands.h"

#include <QApplication>
#include <QDir>
#include <memory>

namespace fat::maintenance {

namespace {

using namespace fat::datacare;

// Appended to the usage text of each command here, since they all find their installation through
// withInstallation().
const QString PastaUsage = QStringLiteral(" [--pasta=<FATURA>]");

// Turns the result of a correcting command into output and an exit code. The change lines are
// printed before the error is checked, so they appear even when the run ended in an error; the
// closing count is printed only on success.
int report(CommandContext &ctx, const OneOffResult &r)
{
    for (const QString &line : r.changes)
        ctx.out << line << "\n";
    if (!r.ok()) {
        ctx.err << r.error << "\n";
        return 1;
    }
    ctx.out << r.changes.size() << " registro(s) alterado(s).\n";
    return 0;
}

// Imports one file in four steps: read the lines, cut each into a record by the layout, optionally
// show the records for correction, then replace the table's contents. A failure in reading, or a
// grid without a display, returns 1 before replaceWithLegacy() is reached, so the table is not
// touched by then.
int importOne(CommandContext &ctx, fat::data::Database &db, const LegacyLayout &layout, const QString &file,
              const QString &encoding, bool grid)
{
    QString error;
    const std::optional<QStringList> lines = readLegacyLines(file, encoding, &error);
    // An empty optional means the file could not be read; a list without lines is a different case
    // and carries on to the import.
    if (!lines) {
        ctx.err << error << "\n";
        return 1;
    }
    QList<LegacyRecord> records;
    for (const QString &line : *lines)
        records << parseLegacyLine(layout, line);
    if (grid) {
        // Widgets need a QApplication. The cast gives null when the process runs with a plainer
        // application object, and opening the grid then would end the program.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            ctx.err << "A grade de correção precisa de uma tela gráfica; para importar sem ela, informe "
                       "--sem-grade.\n";
            return 1;
        }
        // exec() blocks until the grid is closed, and the records are then taken back from it, so
        // what is written is what the grid holds and not what was parsed.
        LegacyGrid g(layout, records);
        g.exec();
        records = g.records();
    }
    const LegacyImportResult r = replaceWithLegacy(db, layout, records);
    if (!r.ok()) {
        ctx.err << r.error << "\n";
        return 1;
    }
    ctx.out << layout.table << ": " << r.removed << " registro(s) removido(s), " << r.inserted
            << " incluído(s).\n";
    return 0;
}

int converte(CommandContext &ctx)
{
    const QStringList files = positionalArgs(ctx.args);
    // Exactly two files are needed, and their order carries the meaning: the first is read with
    // the customer layout, the second with the supplier layout. Options are not counted, so
    // "converte a.txt --sem-grade b.txt" is accepted.
    if (files.size() != 2) {
        ctx.err << "Uso: faturamento-manutencao converte <clientes.txt> <forneced.txt> "
                   "[--codificacao=latin1] [--sem-grade]\n";
        return 2;
    }
    // The same encoding applies to both files; latin1 is used when the option is absent.
    const QString encoding = optionValue(ctx.args, QStringLiteral("codificacao"), QStringLiteral("latin1"));
    // The records are shown for correction before they are written, unless told otherwise.
    const bool grid = !hasFlag(ctx.args, QStringLiteral("sem-grade"));
    if (!grid)
        ctx.out << "Importação sem a grade de correção (--sem-grade): os registros são gravados como lidos.\n";
    return withInstallation(ctx, [&](fat::data::Database &db) {
        // Runs before either import, because both write to these tables.
        fat::data::tables::ensureLegacyTables(db);
        // The customers are imported completely before the suppliers' file is read.
        if (int rc = importOne(ctx, db, customerLayout(), files[0], encoding, grid))
            return rc;
        return importOne(ctx, db, supplierLayout(), files[1], encoding, grid);
    });
}

// Pads with blanks but does not cut: with width 10, "123" gets seven blanks, while a text of 12
// characters keeps its length and pushes the rest of that line two places to the right.
QString column(const QString &text, int width) { return text.leftJustified(width, u' '); }

} // namespace

void registerDataCareCommands()
{
    // needsGui together with "sem-grade" makes wantsGui() true for a plain converte and false once
    // --sem-grade is among the arguments. The flag name given here must stay the same as the one
    // converte() tests.
    registerCommand({QStringLiteral("converte"),
                     QStringLiteral("converte <clientes.txt> <forneced.txt> [--codificacao=latin1] [--sem-grade]") + PastaUsage,
                     QStringLiteral("substitui clientes e fornecedores pelos registros dos arquivos do sistema "
                                    "anterior (626 e 301 caracteres por linha), mostrados antes numa grade para "
                                    "correção; --sem-grade grava sem mostrá-los (sem tela gráfica)"),
                     true, converte, QStringLiteral("sem-grade")});
    registerCommand({QStringLiteral("programa1"), QStringLiteral("programa1 --confirmo") + PastaUsage,
                     QStringLiteral("alinha números de nota, pedido e série e recalcula os totais das linhas e das "
                                    "notas; só executa com --confirmo e lista o que alterou"),
                     false, [](CommandContext &ctx) {
                         // The confirmation is checked before the folder is resolved, so without
                         // it nothing is opened and the exit code is 2.
                         if (!hasFlag(ctx.args, QStringLiteral("confirmo"))) {
                             ctx.err << "programa1 reescreve os totais de todas as notas; para executar, "
                                        "informe --confirmo.\n";
                             return 2;
                         }
                         // Capturing by reference is enough, because withInstallation() calls the
                         // function before it returns.
                         return withInstallation(ctx, [&](fat::data::Database &db) { return report(ctx, programa1(db)); });
                     }});
    registerCommand({QStringLiteral("zambreli"), QStringLiteral("zambreli") + PastaUsage,
                     QStringLiteral("grava no estoque o último preço de compra de cada material, pelas notas de "
                                    "entrada"),
                     false, [](CommandContext &ctx) {
                         return withInstallation(ctx, [&](fat::data::Database &db) { return report(ctx, zambreli(db)); });
                     }});
    registerCommand({QStringLiteral("consul1"), QStringLiteral("consul1") + PastaUsage,
                     QStringLiteral("lista as notas de saída com o nome do cliente"), false, [](CommandContext &ctx) {
                         return withInstallation(ctx, [&](fat::data::Database &db) {
                             // The heading is printed before the rows are fetched, so an empty
                             // result still gives a heading and code 0. The widths here must match
                             // those in the loop below, or the columns no longer line up.
                             ctx.out << column("nota", 10) << "  " << column("emissao", 10) << "  "
                                     << QStringLiteral("totnota").rightJustified(14) << "  nome\n";
                             for (const Consul1Row &r : consul1(db))
                                 ctx.out << column(r.nota, 10) << "  " << column(formatDate(r.emissao), 10) << "  "
                                         << r.totnota.toString(2).rightJustified(14) << "  " << r.nome << "\n";
                             return 0;
                         });
                     }});
    registerCommand({QStringLiteral("consul2"), QStringLiteral("consul2") + PastaUsage,
                     QStringLiteral("lista as linhas das notas de entrada"), false, [](CommandContext &ctx) {
                         return withInstallation(ctx, [&](fat::data::Database &db) {
                             // Text columns are padded on the right and numeric ones on the left,
                             // which puts the ends of the numbers under each other. Each width
                             // appears again in the row loop and has to be changed in both places.
                             ctx.out << column("nota", 10) << "  " << column("item", 15) << "  "
                                     << QStringLiteral("qtde").rightJustified(14) << "  "
                                     << QStringLiteral("punit").rightJustified(14) << "  "
                                     << QStringLiteral("ptotal").rightJustified(14) << "\n";
                             for (const Consul2Row &r : consul2(db))
                                 ctx.out << column(r.nota, 10) << "  " << column(r.item, 15) << "  "
                                         << r.qtde.toString(3).rightJustified(14) << "  "
                                         << r.punit.toString(6).rightJustified(14) << "  "
                                         << r.ptotal.toString(3).rightJustified(14) << "\n";
                             return 0;
                         });
                     }});
    // No option is named for running without the window, so wantsGui() is true here whatever the
    // arguments are.
    registerCommand({QStringLiteral("teste3"), QStringLiteral("teste3") + PastaUsage,
                     QStringLiteral("janela de teste com os pedidos"), true, [](CommandContext &ctx) {
                         return withInstallation(ctx, [&](fat::data::Database &db) {
                             Teste3 w(db);
                             w.exec();
                             return 0;
                         });
                     }});
    registerCommand({QStringLiteral("teste"), QStringLiteral("teste") + PastaUsage,
                     QStringLiteral("janela de teste da impressão com o comando COMPRIME configurado em "
                                    "manutencao.ini ([comprime] programa=<caminho completo>, argumentos=...)"),
                     true, [](CommandContext &ctx) {
                         return withInstallation(ctx, [&](fat::data::Database &db) {
                             Teste w(db.installation());
                             // dispatch() flushes only after the command returns, which here is
                             // after the window closes. Flushing on each report makes the text
                             // appear while the window is still open. The connection ends with w,
                             // before ctx goes out of scope.
                             QObject::connect(&w, &Teste::reported, [&](const QString &t) { ctx.err << t << "\n"; ctx.err.flush(); });
                             w.exec();
                             return 0;
                         });
                     }});
}

} // namespace fat::maintenance
