#include "shell/datacare/archivepurge.h"

#include "data/database.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QSet>

namespace fat::datacare {

using namespace fat::data;

namespace {

// Removes every row of `table` with the given company and document number.
bool removeChildren(Table &table, const QString &numberField, const QString &empr, const QString &number,
                    QString *why)
{
    Filter f;
    f.equal(QStringLiteral("empr"), empr).equal(numberField, number);
    for (const Row &r : table.rows(f)) {
        const WriteResult w = table.remove(r.id());
        if (!w.ok()) {
            *why = table.name() + QStringLiteral(": ") + w.detail;
            return false;
        }
    }
    return true;
}

} // namespace

ArchivePurge::Result ArchivePurge::run(int year, const ProgressFn &progress)
{
    Result result;
    const QList<Row> companies = db_.table(QStringLiteral("geral.empresa")).rows();
    Progress p;
    p.companies = int(companies.size());
    for (const Row &company : companies) {
        ++p.company;
        p.numero = company.text(QStringLiteral("numero"));
        purgeInvoices(p.numero, year, result, p, progress);
        purgeOrders(p.numero, year, result, p, progress);
        if (progress)
            progress(p);
    }
    return result;
}

bool ArchivePurge::purgeInvoices(const QString &numero, int year, Result &result, Progress &p,
                                 const ProgressFn &progress)
{
    Table nota = db_.table(QStringLiteral("fatura.nota"));
    Table compnota = db_.table(QStringLiteral("fatura.compnota"));
    Table duplicat = db_.table(QStringLiteral("fatura.duplicat"));
    Table fichas = db_.table(QStringLiteral("fatura.fichas"));
    const QString nField = QStringLiteral("nota");

    const QList<Row> invoices = nota.rows(Filter().equal(QStringLiteral("empr"), numero));
    // An outgoing and an incoming invoice may share a number, and their children are told
    // apart by company and number only: children of a number that keeps a later invoice stay.
    QSet<QString> kept;
    for (const Row &r : invoices)
        if (!falls(r.date(QStringLiteral("emissao")), year))
            kept.insert(r.text(nField));

    bool ok = true;
    for (const Row &r : invoices) {
        if (!falls(r.date(QStringLiteral("emissao")), year))
            continue;
        const QString number = r.text(nField);
        Transaction t(db_);
        QString why;
        bool done = true;
        if (!kept.contains(number))
            done = removeChildren(compnota, nField, numero, number, &why)
                   && removeChildren(duplicat, nField, numero, number, &why)
                   && removeChildren(fichas, nField, numero, number, &why);
        if (done) {
            const WriteResult w = nota.remove(r.id());
            if (!w.ok()) {
                done = false;
                why = nota.name() + QStringLiteral(": ") + w.detail;
            }
        }
        if (done && !t.commit()) {
            done = false;
            why = t.error();
        }
        if (!done) {
            t.rollback();
            ok = false;
            result.failures << QStringLiteral("Nota %1 da empresa %2: %3").arg(number.trimmed(), numero.trimmed(), why);
            continue;
        }
        ++result.invoices;
        p.invoices = result.invoices;
        if (progress && result.invoices % 20 == 0)
            progress(p);
    }
    return ok;
}

bool ArchivePurge::purgeOrders(const QString &numero, int year, Result &result, Progress &p,
                               const ProgressFn &progress)
{
    Table pedidos = db_.table(QStringLiteral("fatura.pedidos"));
    Table compedi = db_.table(QStringLiteral("fatura.compedi"));
    const QString nField = QStringLiteral("nped");
    bool ok = true;
    for (const Row &r : pedidos.rows(Filter().equal(QStringLiteral("empr"), numero))) {
        if (!falls(r.date(QStringLiteral("entrega")), year))
            continue;
        const QString number = r.text(nField);
        Transaction t(db_);
        QString why;
        bool done = removeChildren(compedi, nField, numero, number, &why);
        if (done) {
            const WriteResult w = pedidos.remove(r.id());
            if (!w.ok()) {
                done = false;
                why = pedidos.name() + QStringLiteral(": ") + w.detail;
            }
        }
        if (done && !t.commit()) {
            done = false;
            why = t.error();
        }
        if (!done) {
            t.rollback();
            ok = false;
            result.failures << QStringLiteral("Pedido %1 da empresa %2: %3").arg(number.trimmed(), numero.trimmed(), why);
            continue;
        }
        ++result.orders;
        p.orders = result.orders;
        if (progress && result.orders % 20 == 0)
            progress(p);
    }
    return ok;
}

} // namespace fat::datacare
