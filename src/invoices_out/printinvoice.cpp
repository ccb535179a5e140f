#include "invoices_out/printinvoice.h"

#include "data/database.h"
#include "data/error.h"
#include "data/transaction.h"
#include "reports/output.h"
#include "ui/messages.h"

#include <QSqlQuery>

namespace fat::invoices_out {

using ui::Messages;

namespace {

const QString Attention = QStringLiteral("Atenção !!!");
const QString NotaTable = QStringLiteral("fatura.nota");
const QString NotFound = QStringLiteral("A nota fiscal não foi encontrada; outra estação pode tê-la excluído.");

} // namespace

QString staleInvoiceText() { return documents::InvoiceStore::staleText(); }

std::optional<documents::Nota> printableInvoice(data::Database &db, qint64 id, const documents::InvoiceKey &shown,
                                                QString *why)
{
    try {
        const std::optional<data::Row> r = id == 0 ? std::nullopt : db.table(NotaTable).byId(id);
        if (!r) {
            if (why)
                *why = NotFound;
            return std::nullopt;
        }
        const documents::Nota n = documents::InvoiceStore::notaFrom(*r);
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
        if (q.numRowsAffected() != 1) {
            if (error)
                *error = staleInvoiceText();
            return false;
        }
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
            *error = NotFound;
        return false;
    }
    return storeImpressa(db, id, error);
}

void InvoicePrinter::refuse(const QString &text)
{
    ui::messages().message(parent_, Attention, text, Messages::Icon::Warning);
}

bool InvoicePrinter::stillPrintable(qint64 id, const documents::InvoiceKey &shown)
{
    QString why;
    if (printableInvoice(db_, id, shown, &why))
        return true;
    refuse(why);
    return false;
}

InvoicePrinter::Outcome InvoicePrinter::formcontinuo(const documents::InvoiceKey &key)
{
    return formcontinuo(invoiceId(db_, key), key);
}

InvoicePrinter::Outcome InvoicePrinter::folhabranco(const documents::InvoiceKey &key)
{
    return folhabranco(invoiceId(db_, key), key);
}

InvoicePrinter::Outcome InvoicePrinter::confirm(qint64 id)
{
    if (ui::messages().question(parent_, Attention, confirmQuestion(), Messages::Buttons::YesNo,
                                Messages::Answer::No)
        != Messages::Answer::Yes)
        return Outcome::Printed;
    QString error;
    if (!storeImpressa(db_, id, &error)) {
        refuse(QStringLiteral("A nota fiscal não foi marcada como impressa.\n") + error);
        return Outcome::Printed;
    }
    return Outcome::Issued;
}

InvoicePrinter::Outcome InvoicePrinter::formcontinuo(qint64 id, const documents::InvoiceKey &key)
{
    if (!stillPrintable(id, key))
        return Outcome::NotPrinted;
    const PrintParameters par = printParameters(db_);
    const QString layout = formLayoutOf(par.cliente);
    // A name that names no layout is refused before the printer is asked for.
    if (layout.isEmpty()) {
        refuse(QStringLiteral("O layout de impressão \"%1\" dos parâmetros de nota fiscal não existe. "
                              "A nota não foi impressa.")
                   .arg(par.cliente));
        return Outcome::NotPrinted;
    }
    if (ui::messages().question(parent_, QString(), preparedQuestion(), Messages::Buttons::YesNo,
                                Messages::Answer::Yes)
        != Messages::Answer::Yes)
        return Outcome::NotPrinted;
    // The answer may be late: the invoice is read again.
    if (!stillPrintable(id, key))
        return Outcome::NotPrinted;
    std::optional<PrintInput> in = loadPrintInput(db_, key);
    if (!in) {
        refuse(NotFound);
        return Outcome::NotPrinted;
    }
    impfatura_ = in->impfatura;
    const LayoutResult r = runFormLayout(layout, *in);
    if (!r.ok()) {
        refuse(r.refusal);
        return Outcome::NotPrinted;
    }
    // The zambrelito form numbers the classes in the material table (its page prints none of
    // them), only once the form is known to print.
    if (layout == QStringLiteral("zambrelito_comprimido")) {
        const data::WriteResult w = classfiscal_continuo(db_, *in, vetfiscal_);
        if (!w) {
            refuse(QStringLiteral("As classificações fiscais dos materiais não puderam ser gravadas. "
                                  "A nota não foi impressa.\n")
                   + w.detail);
            return Outcome::NotPrinted;
        }
    }
    for (const printing::PrintJob &job : r.jobs) {
        QString error;
        if (!printing::sendForm(db_.installation(), job, &error)) {
            refuse(QStringLiteral("A impressão falhou: ") + error);
            return Outcome::NotPrinted;
        }
    }
    return confirm(id);
}

InvoicePrinter::Outcome InvoicePrinter::folhabranco(qint64 id, const documents::InvoiceKey &key)
{
    if (!stillPrintable(id, key))
        return Outcome::NotPrinted;
    std::optional<PrintInput> in = loadPrintInput(db_, key);
    if (!in) {
        refuse(NotFound);
        return Outcome::NotPrinted;
    }
    impfatura_ = in->impfatura;
    const PrintParameters par = printParameters(db_);
    const reports::ReportPages pages =
        notafolhaPages(*in, par.nproduto, db_.installation().programFolder(), &vetfiscal_);
    reports::ReportOutput::instance().preview(pages, parent_);
    return confirm(id);
}

} // namespace fat::invoices_out
