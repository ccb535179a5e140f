#pragma once

#include "core/decimal.h"
#include "documents/titles.h"

#include <QDate>
#include <QList>
#include <QString>

namespace fat::data {
class Database;
}

// The title searches of the duplicata and bank-slip windows' pop-ups.
namespace fat::titles {

enum class TitleSearchKey { Numero, Nota, Fantasia, Cliente, Emissao, Banco };

// One title found: its row id, what the grid shows and its company.
struct TitleHit
{
    qint64 id = 0;
    QString numero;
    QDate emissao;
    QString fanta;
    Decimal valor;
    QString nota;
    QString empr;
};

// The titles of company `empr` that `typed` finds by `key`, in the key's order. Titles whose
// customer is missing are found too (with a blank trade name). With a `limit`, only that many
// from the `offset`-th hit on (a page of the search).
QList<TitleHit> searchTitles(data::Database &db, documents::TitleKind kind, const QString &empr, TitleSearchKey key,
                             const QString &typed, int offset = 0, int limit = -1);

// One line of the title windows' invoice picker.
struct InvoicePick
{
    QString nota; // as stored
    QDate emissao;
    QString fanta;
};

// The outgoing invoices of company `empr` whose customer is in the customer table, one per
// number, in number order, from the first number after `after` (every one when empty): at
// most `limit` of them, read through the number's index. Throws DataError.
QList<InvoicePick> pickableInvoices(data::Database &db, const QString &empr, const QString &after, int limit);

} // namespace fat::titles
