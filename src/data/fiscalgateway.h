#pragma once

#include "data/table.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>

namespace fat::data {

class Database;

// The fiscal books of the sibling system (escrita.saidas, escrita.entradas) and the staging
// tables that stand in for them while they are absent (fatura.intlivro, fatura.intlivre).
// Rows are only ever added. Writes join the caller's transaction.
class FiscalGateway
{
public:
    enum class Book { Outgoing, Incoming };
    enum class Target { Books, Staging };

    explicit FiscalGateway(Database &db) : db_(db) {}

    // The fiscal-books database and both its tables are installed.
    bool isPresent() const;
    // The staging tables are installed.
    bool hasStaging() const;

    static QString tableOf(Book book, Target target);
    // "cliente" for outgoing rows, "fornec" for incoming ones.
    static QString partnerField(Book book);

    // Whether a row of the company and fiscal number exists for this partner and series.
    bool find(Book book, Target target, const QString &empresa, qint64 nota, qint64 partner, const QString &serie);
    // Appends a row; fields not set are blank. A value too wide for its field is refused.
    // Throws DataError.
    void append(Book book, Target target, const Row &row);

    // Rows of the company in key order (reports, tests).
    QList<Row> rows(Book book, Target target, const QString &empresa) const;

private:
    QSqlQuery &kept(const QString &text, const QVariantList &binds);

    Database &db_;
    QHash<QString, QSqlQuery> prepared_;
};

} // namespace fat::data
