#pragma once

#include "core/decimal.h"
#include "data/table.h"

#include <QDate>
#include <functional>
#include <QList>
#include <QString>

namespace fat::data {

class Database;

// One installment handed to the accounts system.
struct AccountsInstallment
{
    QString ndoc; // the title's document number (duplicata, bank slip or the invoice)
    QDate vcto;
    Decimal valor;
};

// What a hand-off writes besides the installments: the classification typed or chosen in its
// dialog. Codes are the pick lists' two-digit codes, 0 when none was chosen.
struct AccountsClassification
{
    int tipo = 0; // tipd (receivables) / tipc (payables)
    int refe = 0;
    QString numr;
    int cobr = 0;
    QString descr;
    QString grup;
    QString cctp;
    int banc = 0; // payables: the bank account chosen; receivables take the invoice's
};

// What a hand-off needs of the invoice, as nota stores it.
struct AccountsInvoice
{
    qint64 id = 0; // its fatura.nota row: what a posting reads again; 0 when not known
    QString empr; // the invoice's own company
    QString nota; // the number as stored (right-aligned in ten)
    QDate emissao;
    Decimal totnota;
    int clie = 0;
    int forn = 0;
    int banc = 0;
    QString custo;
};

struct AccountsPosting
{
    bool ok = false;
    QList<qint64> numbers; // the titles' numbers, in installment order
    QString error;         // why nothing was written
};

// A row of a pick list of the accounts system (tipodoc, tipocobr, refexter).
struct AccountsPick
{
    int codigo = 0;
    QString descr;
    QString shown() const;
};

// One line of a customer's account: an open title, or a receipt of a settled title.
struct AccountLine
{
    qint64 nume = 0;
    QString nota;
    QString dp;
    QDate nvcto;
    Decimal valo; // the title's value on a line without receipt date, else the amount received
    QDate data;   // the receipt date; null on an open line
    bool received() const { return data.isValid(); }
};

// The customer position: one customer's titles of a company due (as first set) and issued
// within two periods, an empty end being open, in one of four orders.
struct PositionSelection
{
    enum class Order { Nota = 1, Titulo, Emissao, Vencimento };
    QString empresa;
    int clie = 0;
    QDate vctoFrom, vctoTo, emisFrom, emisTo;
    Order order = Order::Nota;
};

// A line of the position: an open title, or one receipt of a settled title. A settled title
// without receipt (or a receipt without date) is a line still to be received, at the title's
// value.
struct PositionLine
{
    QString nota, dp;
    QDate emissao, nvcto;
    QDate data;   // the receipt date; null on a line to be received
    Decimal valo; // the amount received, or the title's value on a line to be received
    bool received() const { return data.isValid(); }
};

// The accounts system's titles as this system writes and reads them, and the staging of
// payable titles while that system is absent. Each hand-off is one transaction under the
// invoice's company: a failure writes nothing. Numbers are the highest plus one (per company
// in debito and credito, across companies in intpagar), read inside that transaction; a
// number taken meanwhile elsewhere (the unique key refuses it) is retried.
class AccountsGateway
{
public:
    explicit AccountsGateway(Database &db) : db_(db) {}

    enum class Target { Receivables, Payables, StagedPayables, StagedReceivables };
    static constexpr int NumberAttempts = 5;
    // Where titles wait when `target` cannot take them (the staged tables are their own).
    static Target stagingOf(Target target);
    static bool isStaging(Target target) { return target == Target::StagedPayables || target == Target::StagedReceivables; }
    static QString stagedMessage();

    // Titles already staged for an invoice (by number, in `target`), to be taken back by the
    // posting that replaces them.
    struct StagedTitles
    {
        Target target = Target::StagedPayables;
        QList<qint64> numbers;
        bool isEmpty() const { return numbers.isEmpty(); }
    };
    // Inside the posting's transaction, before anything is written: the invoice and its
    // installments as stored now; a refusal (the invoice gone) stops the posting.
    using Reread = std::function<WriteResult(AccountsInvoice &invoice, QList<AccountsInstallment> &rows)>;

    // One row per installment with a document number into `target`, after `replacing` is
    // taken back and `reread` has run, all in one transaction: a failure writes nothing.
    AccountsPosting post(Target target, const AccountsInvoice &invoice, const QList<AccountsInstallment> &rows,
                         const AccountsClassification &c, const QDate &today, const StagedTitles &replacing,
                         const Reread &reread);
    AccountsPosting post(Target target, const AccountsInvoice &invoice, const QList<AccountsInstallment> &rows,
                         const AccountsClassification &c, const QDate &today)
    {
        return post(target, invoice, rows, c, today, StagedTitles(), Reread());
    }
    // Takes staged titles back; refused when one is gone (a staged transfer moved it).
    WriteResult unstage(const StagedTitles &staged);
    static QString transferredMessage();

    // The accounts database and the title tables are installed: the one test of presence.
    bool isPresent() const { return present(db_); }
    // The same test for a connection (the parameters window's switches).
    static bool present(const Database &db);
    static QString absentMessage();
    static QString tableOf(Target target); // contasbd.debito, contasbd.credito, fatura.intpagar

    // The number the next title would take now (StagedPayables ignores the company).
    qint64 nextNumber(Target target, const QString &empresa) const;
    // Orders the numbering of `target` for the company until the caller's transaction ends:
    // on PostgreSQL the stations numbering the same titles wait here (SQLite serialises
    // writers already). Call inside a transaction, before nextNumber.
    void lockNumbers(Target target, const QString &empresa);
    // Orders the transfers of staged titles into `target` among themselves the same way, so a
    // second run reads the staging table only after the first has committed.
    void lockTransfers(Target target);

    // One debito row per installment with a document number, in order.
    AccountsPosting postReceivables(const AccountsInvoice &invoice, const QList<AccountsInstallment> &rows,
                                    const AccountsClassification &c, const QDate &today);
    // One credito (or, staged, intpagar) row per installment with a document number.
    AccountsPosting postPayables(const AccountsInvoice &invoice, const QList<AccountsInstallment> &rows,
                                 const AccountsClassification &c, bool staged, const QDate &today);

    // Deletes the company's titles whose nota without blanks is the invoice number without
    // blanks: from debito, or from credito and intpagar. Joins the caller's transaction; an
    // absent accounts database removes nothing from it.
    WriteResult removeReceivables(const QString &empresa, const QString &nota);
    WriteResult removePayables(const QString &empresa, const QString &nota);

    // The customer's open titles and the receipts of his settled titles in the company, by
    // number; a settled title without receipt gives one line without receipt date.
    QList<AccountLine> customerAccount(const QString &empresa, int clie) const;
    // The position in one statement; false with the reason (also when the accounts database
    // is absent).
    bool customerPosition(const PositionSelection &s, QList<PositionLine> &out, QString *error = nullptr) const;

    // The pick lists in code order; empty when absent.
    QList<AccountsPick> documentTypes() const;   // tipodoc
    QList<AccountsPick> collectionTypes() const; // tipocobr
    QList<AccountsPick> externalReferences() const; // refexter

private:
    WriteResult write(Target target, const AccountsInvoice &invoice, const QList<AccountsInstallment> &rows,
                      const AccountsClassification &c, const QDate &today, QList<qint64> &numbers);
    WriteResult removeFrom(const QString &table, const QString &empresa, const QString &nota);
    QList<AccountsPick> picks(const QString &table) const;
    bool hasTable(const QString &table) const;

    Database &db_;
};

} // namespace fat::data
