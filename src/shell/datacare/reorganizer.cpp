#include "shell/datacare/reorganizer.h"

#include "data/database.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace fat::datacare {

namespace {

QAtomicInt g_serial;

QString quoted(const QSqlDatabase &c, const QString &name)
{
    return c.driver()->escapeIdentifier(name, QSqlDriver::TableName);
}

} // namespace

bool Reorganizer::allOk(const QList<ReorgFinding> &findings)
{
    for (const ReorgFinding &f : findings)
        if (!f.ok)
            return false;
    return true;
}

QStringList Reorganizer::problems(const QList<ReorgFinding> &findings)
{
    QStringList out;
    for (const ReorgFinding &f : findings)
        if (!f.ok)
            out << (f.table.isEmpty() ? f.database : f.database + u'.' + f.table) + QStringLiteral(": ") + f.message;
    return out;
}

QList<ReorgFinding> Reorganizer::run(const QStringList &databases, const Progress &progress)
{
    QList<ReorgFinding> out;
    // Three steps per database: check, rebuild, compact.
    const int steps = int(databases.size()) * 3;
    int step = 0;
    for (const QString &database : databases) {
        if (!db_.hasDatabase(database)) {
            out.append({database, {}, false, QStringLiteral("base de dados não encontrada")});
            step += 3;
            continue;
        }
        out += db_.isPostgres() ? runPostgres(database, progress, step, steps)
                                : runSqlite(database, progress, step, steps);
    }
    if (progress)
        progress(steps, steps, QString());
    return out;
}

QList<ReorgFinding> Reorganizer::runSqlite(const QString &database, const Progress &progress, int &step, int steps)
{
    QList<ReorgFinding> out;
    const QString file = db_.installation().databaseFile(database);
    const int base = step;
    step += 3;
    if (!QFileInfo::exists(file)) {
        out.append({database, {}, false, QStringLiteral("arquivo %1 não encontrado").arg(file)});
        return out;
    }
    // A connection of its own, so the run's connection stays open and untouched.
    const QString name = QStringLiteral("reorganizacao-%1").arg(g_serial.fetchAndAddRelaxed(1));
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        c.setDatabaseName(file);
        c.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs_));
        if (!c.open()) {
            out.append({database, {}, false, QStringLiteral("não foi possível abrir: %1").arg(c.lastError().text())});
        } else {
            QSqlQuery q(c);
            if (progress)
                progress(base, steps, QStringLiteral("Verificando %1").arg(database));
            if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
                out.append({database, {}, false, QStringLiteral("não foi possível verificar: %1")
                                                     .arg(q.lastError().text())});
            } else {
                QStringList problems;
                while (q.next())
                    if (q.value(0).toString() != u"ok")
                        problems << q.value(0).toString();
                out.append({database, {}, problems.isEmpty(),
                            problems.isEmpty() ? QStringLiteral("íntegra")
                                               : QStringLiteral("danificada: %1").arg(problems.join(QStringLiteral("; ")))});
            }

            if (progress)
                progress(base + 1, steps, QStringLiteral("Reconstruindo os índices de %1").arg(database));
            QStringList tables;
            if (q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                      "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY rowid")))
                while (q.next())
                    tables << q.value(0).toString();
            for (const QString &t : std::as_const(tables)) {
                QSqlQuery r(c);
                if (!r.exec(QStringLiteral("REINDEX ") + quoted(c, t)))
                    out.append({database, t, false, QStringLiteral("índices não reconstruídos: %1")
                                                        .arg(r.lastError().text())});
                else
                    out.append({database, t, true, QStringLiteral("índices reconstruídos")});
            }

            if (progress)
                progress(base + 2, steps, QStringLiteral("Compactando %1").arg(database));
            QSqlQuery v(c);
            if (!v.exec(QStringLiteral("VACUUM")))
                out.append({database, {}, false, QStringLiteral("não foi compactada (em uso em outra estação?): %1")
                                                     .arg(v.lastError().text())});
            else
                out.append({database, {}, true, QStringLiteral("compactada")});
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

QList<ReorgFinding> Reorganizer::runPostgres(const QString &database, const Progress &progress, int &step, int steps)
{
    QList<ReorgFinding> out;
    const int base = step;
    step += 3;
    QSqlDatabase c = db_.connection();
    if (progress)
        progress(base, steps, QStringLiteral("Verificando %1").arg(database));
    QSqlQuery q(c);
    QStringList tables;
    q.prepare(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = ? "
                             "AND table_type = 'BASE TABLE' ORDER BY table_name"));
    q.addBindValue(database);
    if (!q.exec()) {
        out.append({database, {}, false, QStringLiteral("não foi possível ler as tabelas: %1").arg(q.lastError().text())});
        return out;
    }
    while (q.next())
        tables << q.value(0).toString();
    out.append({database, {}, true, QStringLiteral("a verificação de integridade fica a cargo do servidor")});
    for (int pass = 0; pass < 2; ++pass) {
        if (progress)
            progress(base + 1 + pass, steps, pass == 0 ? QStringLiteral("Reconstruindo os índices de %1").arg(database)
                                                       : QStringLiteral("Compactando %1").arg(database));
        for (const QString &t : std::as_const(tables)) {
            const QString qualified = quoted(c, database) + u'.' + quoted(c, t);
            QSqlQuery r(c);
            const bool ok = r.exec((pass == 0 ? QStringLiteral("REINDEX TABLE ") : QStringLiteral("VACUUM ANALYZE "))
                                   + qualified);
            out.append({database, t, ok,
                        ok ? (pass == 0 ? QStringLiteral("índices reconstruídos") : QStringLiteral("compactada"))
                           : QStringLiteral("não foi possível alcançar a tabela: %1").arg(r.lastError().text())});
        }
    }
    return out;
}

} // namespace fat::datacare
