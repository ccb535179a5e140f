#pragma once

#include "documents/titles.h"
#include "titles/printduplicata.h"

#include <QDate>
#include <QList>
#include <QString>

namespace fat::data {
class Database;
}

// The titles a batch print runs over, read with their customers and bank accounts in one
// statement (the batch work cursor).
namespace fat::titles {

struct PrintTitle
{
    documents::Title title;
    PrintCustomer customer;
    QString bankName; // the account's name, blank when the title names none of its company
    QString companyName; // the title's company's corporate name
};

enum class TitleOrder { Numero, Emissao, Vencimento, Cliente };

// What a batch print selects. An empty date bound is an open end; a title whose date is
// empty passes only an open side. `clie` / `banc` below 0: any.
struct TitleSelection
{
    documents::TitleKind kind = documents::TitleKind::Duplicata;
    QString empr;
    QDate emissaoFrom, emissaoTo, vctoFrom, vctoTo;
    int clie = -1;
    int banc = -1;
    bool unissuedOnly = false;
    TitleOrder order = TitleOrder::Numero;
    qint64 id = 0; // above 0: that title alone
};

// The statement and its bound values (the benchmark times it bare).
QString selectionSql(data::Database &db, const TitleSelection &s, QVariantList *bound);
// False, with the reason in `error`, when the rows could not be read.
bool selectTitles(data::Database &db, const TitleSelection &s, QList<PrintTitle> &out, QString *error = nullptr);

// The number at the start of a pick-list entry ("    15 - Nome" -> 15); -1 for the first
// entry of the list ("<Todos ...>") and for anything that does not start with a number.
int entryCode(const QString &entry);

// One title by its id with its customer and bank; false when it is no longer there.
bool readPrintTitle(data::Database &db, documents::TitleKind kind, qint64 id, PrintTitle &out);

} // namespace fat::titles
