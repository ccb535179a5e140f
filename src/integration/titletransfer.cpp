/*
 * Moves titles staged in a period from a fatura table into the matching accounts table,
 * renumbering them for each company. The kind chosen at construction decides the staging table,
 * the accounts table, the date field and the lock target together. run() first checks the period,
 * the accounts system and the staging table, then works in one transaction: transfer lock, reading
 * of the titles, number lock for each company, and an insert and a delete for each title. Refusals
 * and data errors come back as a failed result with nothing moved.
 */
#include "integration/titletransfer.h"

#include "data/accountsgateway.h"
#include "data/database.h"
#include "data/error.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QMap>

namespace fat::integration {

using data::AccountsGateway;
using data::Filter;
using data::Row;
using data::Table;
using data::WriteResult;

namespace {

QString f(const char *name) { return QString::fromLatin1(name); }

// Thrown inside the run to undo it with the refusal's text.
struct Refused
{
    QString why;
};

// Raises a refused write as an exception, so that a title cannot be inserted without its staged
// row being deleted, or the reverse.
void check(const WriteResult &w)
{
    if (!w)
        throw Refused{w.detail};
}

TitleTransferResult failed(const QString &why) { return {false, why, 0}; }

} // namespace

QString TitleTransfer::stagingTable(Kind kind)
{
    return kind == Kind::Payables ? QStringLiteral("fatura.intpagar") : QStringLiteral("fatura.intreceb");
}

QString TitleTransfer::accountsTable(Kind kind)
{
    return AccountsGateway::tableOf(kind == Kind::Payables ? AccountsGateway::Target::Payables
                                                           : AccountsGateway::Target::Receivables);
}

QString TitleTransfer::dateField(Kind kind) { return kind == Kind::Payables ? f("datc") : f("datd"); }

TitleTransferResult TitleTransfer::run(const QDate &from, const QDate &to,
                                       const std::function<void(int, int)> &progress)
{
    // Both ends are required here: there is no open period, and an empty date is refused before
    // any table is touched.
    if (!from.isValid() || !to.isValid())
        return failed(QStringLiteral("Período inválido."));
    AccountsGateway gateway(db_);
    if (!gateway.isPresent())
        return failed(AccountsGateway::absentMessage());
    const QString stagingName = stagingTable(kind_);
    // Tested before require() is asked for the same table, so the user gets a message with the
    // bare name: "fatura.intpagar" is shown as "intpagar".
    if (!db_.dictionary().contains(stagingName))
        return failed(QStringLiteral("Tabela %1 não encontrada.").arg(stagingName.section(u'.', 1)));
    const auto target =
        kind_ == Kind::Payables ? AccountsGateway::Target::Payables : AccountsGateway::Target::Receivables;
    const data::TableDef &accountsDef = db_.dictionary().require(accountsTable(kind_));
    const data::TableDef &stagingDef = db_.dictionary().require(stagingName);
    // Only fields that both tables have are copied, so a field on one side alone does no harm.
    // nume is kept out because each title is given a new one below.
    QStringList copied;
    for (const data::FieldDef &field : accountsDef.fields)
        if (field.name != f("nume") && stagingDef.field(field.name))
            copied << field.name;

    TitleTransferResult result;
    try {
        data::Transaction tx(db_);
        // A second run waits here and then finds the titles gone, instead of failing at them.
        gateway.lockTransfers(target);
        Table staged(db_, stagingName);
        Table titles(db_, accountsTable(kind_));
        const QList<Row> chosen = staged.rows(Filter()
                                                  .add(dateField(kind_), Filter::Op::GreaterOrEqual, from)
                                                  .add(dateField(kind_), Filter::Op::LessOrEqual, to)
                                                  .orderBy({f("nume")}));
        // Each company's numbering is taken once, in code order, so two runs cannot wait on
        // each other; the numbers are read after the lock.
        QMap<QString, qint64> next;
        // Titles of the same company fall on one key, so each company appears once however many
        // titles it has; QMap keeps the keys sorted, which gives the locking order.
        for (const Row &r : chosen)
            next.insert(r.text(f("empresa")), 0);
        for (auto it = next.begin(); it != next.end(); ++it) {
            gateway.lockNumbers(target, it.key());
            it.value() = gateway.nextNumber(target, it.key());
        }
        int done = 0;
        for (const Row &s : chosen) {
            Row title;
            for (const QString &name : copied)
                if (s.contains(name))
                    title.set(name, s.value(name));
            // A reference, so that the increment stays in the map: if a company's next number is
            // 501, its titles take 501, 502 and so on, in the order of their staged numbers. The
            // key is there already, as the map was filled from these same rows.
            qint64 &nume = next[s.text(f("empresa"))];
            title.setDecimal(f("nume"), Decimal(nume++));
            check(titles.insert(title));
            // By id: a title staged meanwhile, or already moved by another run, is not taken.
            check(staged.remove(s.id()));
            ++result.moved;
            // Reported inside the transaction: the titles counted so far are still undone if a
            // later one fails.
            if (progress)
                progress(++done, int(chosen.size()));
        }
        // No titles in the period also ends here, as a success with moved at 0.
        if (!tx.commit())
            return failed(tx.error());
    } catch (const Refused &r) {
        return failed(r.why);
    } catch (const data::DataError &e) {
        return failed(e.message());
    }
    return result;
}

} // namespace fat::integration
