#include "data/fiscalgateway.h"

#include "data/database.h"
#include "data/error.h"
#include "data/sql_p.h"

#include <QSqlError>

namespace fat::data {

namespace {

QString f(const char *name) { return QString::fromLatin1(name); }

} // namespace

bool FiscalGateway::isPresent() const
{
    return db_.hasDatabase(DbEscrita) && db_.dictionary().contains(tableOf(Book::Outgoing, Target::Books))
        && db_.dictionary().contains(tableOf(Book::Incoming, Target::Books));
}

bool FiscalGateway::hasStaging() const
{
    return db_.dictionary().contains(tableOf(Book::Outgoing, Target::Staging))
        && db_.dictionary().contains(tableOf(Book::Incoming, Target::Staging));
}

QString FiscalGateway::tableOf(Book book, Target target)
{
    if (target == Target::Books)
        return book == Book::Outgoing ? QStringLiteral("escrita.saidas") : QStringLiteral("escrita.entradas");
    return book == Book::Outgoing ? QStringLiteral("fatura.intlivro") : QStringLiteral("fatura.intlivre");
}

QString FiscalGateway::partnerField(Book book)
{
    return book == Book::Outgoing ? f("cliente") : f("fornec");
}

QSqlQuery &FiscalGateway::kept(const QString &text, const QVariantList &binds)
{
    // Prepared once per gateway: a run searches and appends once or twice per invoice.
    auto it = prepared_.find(text);
    if (it == prepared_.end()) {
        QSqlQuery q(db_.connection());
        if (!q.prepare(text))
            throw DataError(q.lastError().text());
        it = prepared_.insert(text, q);
    }
    QSqlQuery &q = *it;
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        throw DataError(q.lastError().text());
    return q;
}

bool FiscalGateway::find(Book book, Target target, const QString &empresa, qint64 nota, qint64 partner,
                         const QString &serie)
{
    const QString table = tableOf(book, target);
    const TableDef &def = db_.dictionary().require(table);
    const QString partnerName = partnerField(book);
    // Company and number lead, so the search runs on the company-and-number index.
    QSqlQuery &q = kept(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ? AND %5 = ? LIMIT 1")
                            .arg(sql::table(table), sql::id(f("empresa")), sql::id(f("nota")), sql::id(partnerName),
                                 sql::id(f("serie"))),
                        {db_.toSql(*def.field(f("empresa")), empresa),
                         db_.toSql(*def.field(f("nota")), QVariant::fromValue(Decimal(nota))),
                         db_.toSql(*def.field(partnerName), QVariant::fromValue(Decimal(partner))),
                         db_.toSql(*def.field(f("serie")), serie)});
    const bool found = q.next();
    q.finish();
    return found;
}

void FiscalGateway::append(Book book, Target target, const Row &row)
{
    const QString table = tableOf(book, target);
    const TableDef &def = db_.dictionary().require(table);
    QStringList cols, marks;
    QVariantList binds;
    for (const FieldDef &fd : def.fields) {
        cols << sql::id(fd.name);
        marks << QStringLiteral("?");
        QVariant v = row.contains(fd.name) ? Table::normalisedValue(fd, row.value(fd.name)) : Table::blankValue(fd);
        if (fd.type == FieldType::Numeric && !v.value<Decimal>().fitsField(fd.width, fd.decimals))
            throw DataError(QStringLiteral("O valor %1 não cabe em %2.%3")
                                .arg(v.value<Decimal>().toString(), table, fd.name));
        binds << db_.toSql(fd, v);
    }
    QSqlQuery &q = kept(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(sql::table(table), cols.join(u','), marks.join(u',')),
                        binds);
    q.finish();
}

QList<Row> FiscalGateway::rows(Book book, Target target, const QString &empresa) const
{
    return Table(db_, tableOf(book, target)).rows(Filter().equal(f("empresa"), empresa));
}

} // namespace fat::data
