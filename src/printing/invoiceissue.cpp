/*
 * Guards the printed flag of a stored invoice around a print. The flow first reads the row afresh
 * and compares it with what the window shows, then asks the user whether the paper came out right,
 * and only on Yes sets impressa. Since the row can change between those steps, the final UPDATE
 * repeats the unprinted and uncancelled conditions itself. Data errors are caught here and become
 * a reason text, a zero id or a false result.
 */
#include "printing/invoiceissue.h"

#include "data/database.h"
#include "data/error.h"
#include "data/transaction.h"
#include "ui/messages.h"

#include <QSqlQuery>

namespace fat::printing {

namespace {

const QString NotaTable = QStringLiteral("fatura.nota");

} // namespace

reports::ReportPages namedForInvoice(reports::ReportPages pages, const QString &nota)
{
    // Trimming drops padding around the number, so " 1001 " gives "NF 1001".
    pages.title = QStringLiteral("NF %1").arg(nota.trimmed());
    return pages;
}

QString staleInvoiceText() { return documents::InvoiceStore::staleText(); }

std::optional<documents::Nota> printableInvoice(data::Database &db, qint64 id, const documents::InvoiceKey &shown,
                                                QString *why)
{
    try {
        // Id 0 stands for no invoice, as invoiceId returns it, so it skips the query and ends as
        // not found.
        const std::optional<data::Row> r = id == 0 ? std::nullopt : db.table(NotaTable).byId(id);
        if (!r) {
            if (why)
                *why = notFoundText();
            return std::nullopt;
        }
        const documents::Nota n = documents::InvoiceStore::notaFrom(*r);
        // The id alone is not enough: the row may have been given another key since the window
        // read it. A changed key, a printed and a cancelled invoice all get the same stale text.
        if (!(documents::InvoiceKey::of(n) == shown) || n.impressa || n.cancela) {
            if (why)
                *why = staleInvoiceText();
            return std::nullopt;
        }
        return n;
    } catch (const data::DataError &e) {
        if (why)
            *why = e.message();
        return std::nullopt;
    }
}

qint64 invoiceId(data::Database &db, const documents::InvoiceKey &key)
{
    qint64 id = 0;
    try {
        documents::InvoiceStore(db).header(key, &id);
    } catch (const data::DataError &) {
        // A failed read gives the same 0 as a missing invoice, so callers cannot tell the two
        // apart.
        return 0;
    }
    return id;
}

bool storeImpressa(data::Database &db, qint64 id, QString *error)
{
    try {
        data::Transaction tx(db);
        const data::TableDef &def = db.dictionary().require(NotaTable);
        const QVariant yes = db.toSql(*def.field(QStringLiteral("impressa")), true);
        const QVariant no = db.toSql(*def.field(QStringLiteral("impressa")), false);
        // Only that row, and only while it is still new: another station may have issued or
        // cancelled it since it was read.
        QSqlQuery q = db.exec(QStringLiteral("UPDATE fatura.nota SET impressa = ? WHERE id = ? "
                                             "AND (impressa = ? OR impressa IS NULL) AND (cancela = ? OR cancela IS NULL)"),
                              {yes, QVariant::fromValue<qlonglong>(id), no, no});
        // With two stations confirming the same invoice, the first UPDATE changes 1 row and the
        // second matches 0, so the second gets the stale text. A deleted row also counts 0.
        if (q.numRowsAffected() != 1) {
            if (error)
                *error = staleInvoiceText();
            return false;
        }
        // A commit can fail by returning false, which the catch below would not see.
        if (!tx.commit()) {
            if (error)
                *error = tx.error();
            return false;
        }
        return true;
    } catch (const data::DataError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

bool storeImpressa(data::Database &db, const documents::InvoiceKey &key, QString *error)
{
    const qint64 id = invoiceId(db, key);
    if (id == 0) {
        if (error)
            *error = notFoundText();
        return false;
    }
    return storeImpressa(db, id, error);
}

void PrintFlow::refuse(const QString &text)
{
    ui::messages().message(parent_, QStringLiteral("Atenção !!!"), text, ui::Messages::Icon::Warning);
}

bool PrintFlow::stillPrintable(qint64 id, const documents::InvoiceKey &shown)
{
    QString why;
    // Only presence matters here; every empty result has filled `why`, so the warning has its
    // text.
    if (printableInvoice(db_, id, shown, &why))
        return true;
    refuse(why);
    return false;
}

PrintFlow::Outcome PrintFlow::confirm(qint64 id)
{
    using ui::Messages;
    if (ui::messages().question(parent_, QStringLiteral("Atenção !!!"), confirmQuestion(), Messages::Buttons::YesNo,
                                Messages::Answer::No)
        != Messages::Answer::Yes)
        return Outcome::Printed;
    QString error;
    // The form is already on paper by now, so a failed store warns and returns Printed, not
    // NotPrinted.
    if (!storeImpressa(db_, id, &error)) {
        refuse(QStringLiteral("A nota fiscal não foi marcada como impressa.\n") + error);
        return Outcome::Printed;
    }
    return Outcome::Issued;
}

} // namespace fat::printing
