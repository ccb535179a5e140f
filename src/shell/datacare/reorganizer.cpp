/*
 * Checks, rebuilds and compacts the tables of each requested database and records what happened as
 * a list of findings. `run` picks the SQLite or PostgreSQL path per database, and both paths
 * narrow the catalogue through `reachable` before touching a table. Failures become findings with
 * `ok` false and the work goes on where it can; `allOk` and `problems` then read the list. A step
 * counter passed by reference keeps the progress moving across databases.
 */
#include "shell/datacare/reorganizer.h"

#include "data/database.h"
#include "data/dictionary.h"
#include "data/maintenance.h"

#include <QFileInfo>

namespace fat::datacare {

// An empty list counts as success, and so do tables that do not belong to the system, since their
// findings carry `ok` true.
bool Reorganizer::allOk(const QList<ReorgFinding> &findings)
{
    for (const ReorgFinding &f : findings)
        if (!f.ok)
            return false;
    return true;
}

// A finding without a table concerns the whole database, so the prefix is "fatura: " in that case
// and "fatura.nota: " for a single table.
QStringList Reorganizer::problems(const QList<ReorgFinding> &findings)
{
    QStringList out;
    for (const ReorgFinding &f : findings)
        if (!f.ok)
            out << (f.table.isEmpty() ? f.database : f.database + u'.' + f.table) + QStringLiteral(": ") + f.message;
    return out;
}

// Compares declared and existing tables both ways. The result holds tables that are in both, in
// catalogue order, so callers never try to rebuild a table that is absent.
QStringList Reorganizer::reachable(const QString &database, const QStringList &catalogue,
                                   QList<ReorgFinding> *findings) const
{
    // Only what the program itself declares is reached: a table someone else put into the
    // database is reported and left alone, whatever its name.
    QStringList declared = {fat::data::StoredFieldsTable, fat::data::StoredIndexesTable,
                            fat::data::StoredRulesTable};
    // Dictionary names are qualified while the catalogue holds bare ones: "fatura.nota" is reduced
    // to "nota" before comparing.
    for (const QString &qualified : db_.dictionary().tableNames(database))
        declared << qualified.section(u'.', 1);
    QStringList out;
    for (const QString &t : catalogue) {
        if (declared.contains(t))
            out << t;
        else
            findings->append({database, t, true, QStringLiteral("não pertence ao sistema; não foi reorganizada")});
    }
    // A declared table that is absent is a failure, unlike a foreign one, and makes `allOk` false.
    for (const QString &t : std::as_const(declared))
        if (!catalogue.contains(t))
            findings->append({database, t, false, QStringLiteral("tabela não encontrada")});
    return out;
}

// One database failing does not stop the next. With two databases there are six steps: the second
// reports 3, 4 and 5, and the closing call reports 6 of 6.
QList<ReorgFinding> Reorganizer::run(const QStringList &databases, const Progress &progress)
{
    QList<ReorgFinding> out;
    // Three steps per database: check, rebuild, compact.
    const int steps = int(databases.size()) * 3;
    int step = 0;
    for (const QString &database : databases) {
        if (!db_.hasDatabase(database)) {
            out.append({database, {}, false, QStringLiteral("base de dados não encontrada")});
            // A skipped database still uses up its three steps, so the later ones report the right
            // position.
            step += 3;
            continue;
        }
        out += db_.isPostgres() ? runPostgres(database, progress, step, steps)
                                : runSqlite(database, progress, step, steps);
    }
    // The closing call with an empty text marks the end; it comes even when databases were
    // missing. The callback is optional, hence the test before each call.
    if (progress)
        progress(steps, steps, QString());
    return out;
}

QList<ReorgFinding> Reorganizer::runSqlite(const QString &database, const Progress &progress, int &step, int steps)
{
    QList<ReorgFinding> out;
    const QString file = db_.installation().databaseFile(database);
    const int base = step;
    // The shared counter moves on at once, so the early returns below leave it correct; this
    // database reports from `base`.
    step += 3;
    if (!QFileInfo::exists(file)) {
        out.append({database, {}, false, QStringLiteral("arquivo %1 não encontrado").arg(file)});
        return out;
    }
    // A connection of its own, so the run's connection stays open and untouched.
    const fat::data::SqliteFile c(file, false, busyTimeoutMs_);
    if (!c.isOpen()) {
        out.append({database, {}, false, QStringLiteral("não foi possível abrir: %1").arg(c.error())});
        return out;
    }
    QString error;
    if (progress)
        progress(base, steps, QStringLiteral("Verificando %1").arg(database));
    QStringList problems;
    // A check that could not run and a check that found damage give different messages. Neither
    // ends the run: rebuilding and compacting still follow.
    if (!c.integrityCheck(&problems, &error))
        out.append({database, {}, false, QStringLiteral("não foi possível verificar: %1").arg(error)});
    else
        out.append({database, {}, problems.isEmpty(),
                    problems.isEmpty() ? QStringLiteral("íntegra")
                                       : QStringLiteral("danificada: %1").arg(problems.join(QStringLiteral("; ")))});

    if (progress)
        progress(base + 1, steps, QStringLiteral("Reconstruindo os índices de %1").arg(database));
    const QStringList tables = reachable(database, c.tableNames(), &out);
    // Each table gets its own finding, and a failed rebuild does not keep the remaining tables
    // from being tried.
    for (const QString &t : tables) {
        if (!c.reindexTable(t, &error))
            out.append({database, t, false, QStringLiteral("índices não reconstruídos: %1").arg(error)});
        else
            out.append({database, t, true, QStringLiteral("índices reconstruídos")});
    }

    if (progress)
        progress(base + 2, steps, QStringLiteral("Compactando %1").arg(database));
    // Compacting works on the whole file, so it gives one finding per database, where the
    // PostgreSQL path gives one per table.
    if (!c.compact(&error))
        out.append({database, {}, false, QStringLiteral("não foi compactada (em uso em outra estação?): %1")
                                             .arg(error)});
    else
        out.append({database, {}, true, QStringLiteral("compactada")});
    return out;
}

// Works through the run's own connection, whereas the SQLite path opens a separate one. Its first
// step merely reads the catalogue, and without that list nothing further can be done.
QList<ReorgFinding> Reorganizer::runPostgres(const QString &database, const Progress &progress, int &step, int steps)
{
    QList<ReorgFinding> out;
    const int base = step;
    step += 3;
    if (progress)
        progress(base, steps, QStringLiteral("Verificando %1").arg(database));
    QStringList catalogue;
    QString error;
    if (!fat::data::tableNames(db_, database, &catalogue, &error)) {
        out.append({database, {}, false, QStringLiteral("não foi possível ler as tabelas: %1").arg(error)});
        return out;
    }
    out.append({database, {}, true, QStringLiteral("a verificação de integridade fica a cargo do servidor")});
    const QStringList tables = reachable(database, catalogue, &out);
    // Pass 0 rebuilds the indexes of all tables and pass 1 compacts them, matching steps `base +
    // 1` and `base + 2`. A table that fails in the first pass is still tried in the second, so it
    // can have two findings.
    for (int pass = 0; pass < 2; ++pass) {
        if (progress)
            progress(base + 1 + pass, steps, pass == 0 ? QStringLiteral("Reconstruindo os índices de %1").arg(database)
                                                       : QStringLiteral("Compactando %1").arg(database));
        for (const QString &t : std::as_const(tables)) {
            const bool ok = pass == 0 ? fat::data::reindexTable(db_, database, t, &error)
                                      : fat::data::compactTable(db_, database, t, &error);
            out.append({database, t, ok,
                        ok ? (pass == 0 ? QStringLiteral("índices reconstruídos") : QStringLiteral("compactada"))
                           : QStringLiteral("não foi possível alcançar a tabela: %1").arg(error)});
        }
    }
    return out;
}

} // namespace fat::datacare
