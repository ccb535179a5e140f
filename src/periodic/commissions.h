#pragma once

#include "core/decimal.h"
#include "data/table.h"
#include "reports/dataset.h"

#include <QDate>
#include <QList>
#include <QString>

namespace fat::data {
class Database;
}

// The commissions of outgoing invoices as the settlement and the statement read them. Paid
// means a filled payment date (`datapag`); `paga` carries no meaning.
namespace fat::periodic {

enum class Payment { Paid, Unpaid, All }; // "Pagas", "Não pagas", "Todas"

struct Agent
{
    int vend = 0;
    QString nome;
};

// The settlement's selection: one company, an emission period (the window fills empty ends)
// and an agent range.
struct SettlementSelection
{
    QString empr;
    QDate emitini, emitfim;
    int vendini = 1, vendfim = 9999;
    Payment payment = Payment::Paid;
};

// One commission row as the settlement screen shows it.
struct SettlementRow
{
    qint64 id = 0;
    QString nota;
    QString cliente; // the customer's name; blank when the customer is missing
    QDate emissao;
    Decimal totnota, pcomi, valor;
    QDate datapag;
};

// The agents of the range in code order, of every company.
QList<Agent> settlementAgents(data::Database &db, int vendini, int vendfim);
// The agent's commissions of the selection's company that pass it, in invoice-number order.
bool settlementRows(data::Database &db, const SettlementSelection &s, int vend, QList<SettlementRow> &out,
                    QString *error = nullptr);

// Writes one date of a stored commission (`emissao` or `datapag`; an empty date clears it) in
// a transaction of its own, under the row's lock; nothing else of the row is written. Empty
// when written, else why not.
QString writeCommissionDate(data::Database &db, qint64 id, const QString &field, const QDate &value);

// The statement's selection, over every company.
struct StatementSelection
{
    QDate dataini, datafim; // an empty end is open
    int clie = 0;           // 0: every customer
    int vend = 0;           // 0: every agent
    QString tipo;           // null: every type
    Payment payment = Payment::Paid;
};

// The statement's rows: vend, nome, emissao, clie, nota, perc, totnota, valor, datapag and the
// customer's name nomeclie; by agent, emission date and invoice number; only commissions
// whose agent exists.
bool statementRows(data::Database &db, const StatementSelection &s, reports::Dataset &out, QString *error = nullptr);

// The layout Comissao.
void registerCommissionLayout();

} // namespace fat::periodic
