#include "shell/datacare/archivepurge.h"

#include "data/database.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QSet>
#include <vector>

namespace fat::datacare {

using namespace fat::data;

namespace {

// Removes every row of `table` with the given company and document number, and direction
// when given (an invoice's lines carry it).
bool removeChildren(Table &table, const QString &numberField, const QString &empr, const QString &number,
                    QString *why, const QString &entsaida = QString())
{
    Filter f;
    f.equal(QStringLiteral("empr"), empr).equal(numberField, number);
    if (!entsaida.isNull())
        f.equal(QStringLiteral("entsaida"), entsaida);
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

// One kind of document the purge deletes: its header table, the date that decides and the
// tables of its children, keyed by company and number.
struct ArchivePurge::Kind
{
    QString header;
    QString numberField;
    QString dateField;
    QStringList children;
    QString label; // "Nota", "Pedido"
    // Invoices: children go only when no later invoice of the same company and number remains.
    bool invoices = false;
};

ArchivePurge::Result ArchivePurge::run(int year, const ProgressFn &progress)
{
    const Kind invoiceKind{QStringLiteral("fatura.nota"),
                           QStringLiteral("nota"),
                           QStringLiteral("emissao"),
                           {QStringLiteral("fatura.compnota"), QStringLiteral("fatura.duplicat"),
                            QStringLiteral("fatura.fichas")},
                           QStringLiteral("Nota"),
                           true};
    const Kind orderKind{QStringLiteral("fatura.pedidos"), QStringLiteral("nped"), QStringLiteral("entrega"),
                         {QStringLiteral("fatura.compedi")}, QStringLiteral("Pedido"), false};
    Result result;
    const QList<Row> companies = db_.table(QStringLiteral("geral.empresa")).rows();
    Progress p;
    p.companies = int(companies.size());
    for (const Row &company : companies) {
        ++p.company;
        p.numero = company.text(QStringLiteral("numero"));
        purge(invoiceKind, p.numero, year, result, p, progress);
        purge(orderKind, p.numero, year, result, p, progress);
        if (progress)
            progress(p);
    }
    return result;
}

void ArchivePurge::purge(const Kind &kind, const QString &numero, int year, Result &result, Progress &p,
                         const ProgressFn &progress)
{
    Table header = db_.table(kind.header);
    std::vector<Table> children;
    for (const QString &c : kind.children)
        children.push_back(db_.table(c));

    const QList<Row> documents = header.rows(Filter().equal(QStringLiteral("empr"), numero));
    // An outgoing and an incoming invoice may share a number. Lines go by company, direction
    // and number; titles are told apart by company and number only, so the titles of a
    // number that keeps a later invoice stay.
    QSet<QString> kept;
    if (kind.invoices)
        for (const Row &r : documents)
            if (!falls(r.date(kind.dateField), year))
                kept.insert(r.text(kind.numberField));

    for (const Row &r : documents) {
        if (!falls(r.date(kind.dateField), year))
            continue;
        const QString number = r.text(kind.numberField);
        Transaction t(db_);
        QString why;
        bool done = true;
        for (Table &child : children) {
            const bool lines = kind.invoices && child.name() == u"fatura.compnota";
            if (!lines && kept.contains(number))
                continue;
            const QString direction = lines ? r.text(QStringLiteral("entsaida")) : QString();
            if (!(done = removeChildren(child, kind.numberField, numero, number, &why, direction)))
                break;
        }
        if (done) {
            const WriteResult w = header.remove(r.id());
            if (!w.ok()) {
                done = false;
                why = header.name() + QStringLiteral(": ") + w.detail;
            }
        }
        if (done && !t.commit()) {
            done = false;
            why = t.error();
        }
        if (!done) {
            t.rollback();
            result.failures << QStringLiteral("%1 %2 da empresa %3: %4")
                                   .arg(kind.label, number.trimmed(), numero.trimmed(), why);
            continue;
        }
        int &count = kind.invoices ? result.invoices : result.orders;
        ++count;
        (kind.invoices ? p.invoices : p.orders) = count;
        if (progress && count % 20 == 0)
            progress(p);
    }
}

} // namespace fat::datacare
