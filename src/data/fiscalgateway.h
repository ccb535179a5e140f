#pragma once

#include "core/decimal.h"
#include "data/table.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlQuery>
#include <QString>

namespace fat::data {

class Database;

// What a fiscal-book row takes of an invoice header (fatura.nota), with its partner's state.
struct FiscalInvoice
{
    QString empr;
    QString nota;  // as stored, right-aligned
    QString serie;
    QDate emissao;
    QDate dsaida;
    qint64 partner = 0; // clie (outgoing) or forn (incoming)
    Decimal nato, nato2;
    Decimal totprod, totnota, baseicms, icms, toticms, isentaicms, outrasicms, baseipi, totipi, isentaipi, outrasipi;
    bool cancela = false;
    QString estado; // the partner's esta; blank when there is no such partner
};

// One row of a fiscal book or of its staging table.
struct FiscalBookRow
{
    QString empresa;
    qint64 partner = 0; // cliente or fornec
    qint64 nota = 0;
    QString serie;
    QDate entrada; // incoming only
    QString estado;
    QString especie;
    QDate emissao;
    QString cfo;
    Decimal vlcontabil, baseicms, aliqicms, vlicms, isentasicms, outrasicms, baseipi, vlipi, isentasipi, outrasipi;
    QString observ;
};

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
    // The keys (see postedKey) of the company's rows whose fiscal number lies in first..last,
    // read at once: a run checks every invoice against them.
    QSet<QString> postedKeys(Book book, Target target, const QString &empresa, qint64 first, qint64 last);
    static QString postedKey(qint64 nota, qint64 partner, const QString &serie);

    // The printed invoices of the book's direction and the company, in company and number
    // order. Empty dates and blank number bounds are open; number bounds compare as stored
    // (right-aligned in ten).
    QList<FiscalInvoice> invoices(Book book, const QString &empr, const QDate &from, const QDate &to,
                                  const QString &first, const QString &last);

    // Appends a row; texts are cut to their fields, a number too wide for its field is
    // refused, never wrapped. Throws DataError.
    void append(Book book, Target target, const FiscalBookRow &row);

    // Rows of the company in key order (reports, tests).
    QList<Row> rows(Book book, Target target, const QString &empresa) const;

private:
    // The mantissa a field's numbers stay below (at the field's decimals).
    static qint64 limitOf(const FieldDef &field);
    QVariant number(const FieldDef &field, qint64 limit, const Decimal &value, const QString &table) const;

    struct Insert
    {
        QString sql;
        QList<FieldDef> fields;
        QList<int> members; // which member of FiscalBookRow each field takes
        QList<qint64> limits;
    };

    Database &db_;
    QHash<QString, Insert> inserts_;
};

} // namespace fat::data
