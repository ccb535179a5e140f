#pragma once

#include "core/decimal.h"
#include "data/table.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace fat::data {

class Database;

// One line of a document handed to the stock system.
struct StockLine
{
    QString item; // material code as stored
    Decimal qtde;
    Decimal punit;
};

// What a posting needs of an invoice or an order, as plain values.
struct StockDocument
{
    qint64 notaId = 0;  // the invoice's fatura.nota row, which receives nsaida; 0 for an order
    QString empr;       // the document's own company, right-aligned
    QDate emissao;
    QString ndoc;       // invoice or order number as stored
    int clie = 0;       // customer (exits)
    int forn = 0;       // supplier (entries)
    int vend = 0;       // agent (order exits)
    Decimal pcomi;      // agent's percentage (order exits)
    qint64 nsaida = 0;  // stock document already posted for the invoice; 0 = none
    QList<StockLine> lines; // in key order
};

// How composition parts are priced on an exit (parametr.precomat).
enum class PartPrice { None, Wholesale, Retail };
PartPrice partPriceOf(const QString &precomat); // "A" wholesale, "V" retail, else none

struct StockPosting
{
    bool ok = false;
    qint64 numero = 0; // the stock document's number
    QString error;     // why nothing was posted
};

struct StockType
{
    QString code;
    QString name;
    QString shown() const { return code + QStringLiteral(" - ") + name; }
};

// The stock system's documents and balances as this system writes them. Each posting is one
// transaction (header, items, balances and the invoice's nsaida): a failure leaves nothing.
// Numbers are the company's highest plus one, read inside that transaction; a number taken
// meanwhile by another workstation (the unique key refuses it) is retried.
class StockGateway
{
public:
    explicit StockGateway(Database &db) : db_(db) {}

    enum class Direction { Exit, Entry };
    static constexpr int NumberAttempts = 5;

    // The stock database and the tables the postings use are installed.
    bool isPresent() const;
    static QString absentMessage();

    // The number the next document of the company would take now.
    qint64 nextNumber(Direction direction, const QString &empr) const;

    // `staged`: the staging number of this document's staged copy (stage), removed in the
    // posting's transaction, so the document is either posted or staged, never both.
    StockPosting postInvoiceExit(const StockDocument &doc, PartPrice partPrice, qint64 staged = 0);
    StockPosting postEntry(const StockDocument &doc, qint64 staged = 0);
    StockPosting postOrderExit(const StockDocument &doc, qint64 staged = 0);

    // What the stock system cannot take now (absent, busy past the wait, read-only, any
    // refusal) waits in this system's staging tables for the staged transfer: intsaida and
    // intcsaid for exits (an invoice's with its composition parts), intentra and intcentr for
    // entries. One transaction (joins the caller's); the result's number is the staging number
    // of the company. `order`: an order's exit, without parts.
    StockPosting stage(Direction direction, const StockDocument &doc, PartPrice partPrice, bool order = false);
    // Removes a staged document (the posting took it, or the user declined it); refused when
    // it is no longer staged (a staged transfer moved it meanwhile).
    WriteResult unstage(Direction direction, const QString &empr, qint64 numero);
    static QString stagedMessage();
    static QString transferredMessage();

    // Reverses document `numero` of the company: each item's quantity goes back to (exit) or
    // comes off (entry) its balance, the items go, then the header. Joins the caller's
    // transaction. Number 0 changes nothing.
    WriteResult reverse(Direction direction, const QString &empr, qint64 numero);
    // Reverses one invoice line of exit `numero`: the first item of the material in key order
    // and, for each of its composition parts, the first item of that part.
    WriteResult reverseExitLine(const QString &empr, qint64 numero, const QString &item);

    // tdocumen in code order; empty when absent.
    QList<StockType> documentTypes() const;

    // For writers that number documents of their own (the staged transfers), inside their
    // transaction: waits for any other station numbering the company's documents.
    void lockNumbers(const QString &empr);
    // Adds `delta` to sdis of the balance row and sets the stamps; false when there is none.
    bool moveBalance(const QString &empr, const QString &item, const Decimal &delta,
                     const QList<QPair<QString, QVariant>> &stamps);
    // Adds each material's delta to sreq (the quantity reserved by open orders) of its balance
    // row, and delta × the part's quantity per unit to each composition part's row, by atomic
    // increments in material order (stations meet in one order); rows are never made. Joins
    // the caller's transaction.
    WriteResult moveReservations(const QString &empr, const QMap<QString, Decimal> &byMaterial);
    // Orders: adds `delta` to the reservation sreq of the company's balance row of `item` and
    // `delta` x the part's quantity to each composition part's row, where those rows exist
    // (none is made). One statement per row inside the caller's transaction; nothing without
    // the balances table.
    void moveReservation(const QString &empr, const QString &item, const Decimal &delta);

private:
    enum class Kind { InvoiceExit, Entry, OrderExit };
    StockPosting post(Kind kind, const StockDocument &doc, PartPrice partPrice, qint64 staged);
    WriteResult write(Kind kind, const StockDocument &doc, PartPrice partPrice, qint64 numero);
    qint64 highest(const QString &header, const QString &empr) const;
    struct Part
    {
        QString item; // item_compo
        Decimal qtde; // per unit of the composed material
    };
    QList<Part> parts(const QString &item);
    // The part's price by `price` (0 for none) when it has a balance row in the company.
    std::optional<Decimal> partPrice(const QString &empr, const QString &item, PartPrice price);
    QSqlQuery &kept(const QString &text, const QVariantList &binds);

    Database &db_;
    QHash<QString, QSqlQuery> prepared_;
};

} // namespace fat::data
