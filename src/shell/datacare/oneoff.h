#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/decimal.h"

namespace fat::data {
class Database;
}

namespace fat::datacare {

// The hand-run repair programs and saved queries. Each reports what it did as lines of
// text; none shows a message.
struct OneOffResult
{
    QStringList changes; // one line per row changed
    QString error;       // empty on success; nothing was changed otherwise
    bool ok() const { return error.isEmpty(); }
};

// programa1: right-aligns invoice, order and series numbers to ten characters and rebuilds
// line totals (qtde x punit) and the invoice totals totprod, totnota and baseicms from the
// item lines of the same company and number, for all companies and both directions. One
// transaction, with `nota` locked for this station. Running it again changes nothing.
OneOffResult programa1(fat::data::Database &db);

// zambreli: sets the stock system's last purchase price `ulpc` of each company's material
// to the unit price of its latest incoming invoice by issue date (stored order within one
// date). Stops without changing anything when the stock database or its balance table is
// absent.
OneOffResult zambreli(fat::data::Database &db);

struct Consul1Row
{
    QString nota;
    QDate emissao;
    fat::Decimal totnota;
    QString nome;
};
// consul1: the outgoing invoices of all companies whose customer is in `clientes`.
QList<Consul1Row> consul1(fat::data::Database &db);

struct Consul2Row
{
    QString nota;
    QString item;
    fat::Decimal qtde;
    fat::Decimal punit;
    fat::Decimal ptotal;
};
// consul2: the item lines of the incoming invoices of all companies, in invoice-number order.
QList<Consul2Row> consul2(fat::data::Database &db);

// teste3: the orders of all companies as the combo box lists them: number, issue date and
// the customer's trade name.
struct Teste3Order
{
    QString nped;
    QDate emissao;
    QString fanta;
};
QList<Teste3Order> teste3Orders(fat::data::Database &db);

} // namespace fat::datacare
