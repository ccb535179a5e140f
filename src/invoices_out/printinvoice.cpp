#include "invoices_out/printinvoice.h"

#include "data/database.h"
#include "data/transaction.h"
#include "reports/output.h"
#include "ui/messages.h"

namespace fat::invoices_out {

using ui::Messages;

namespace {

const QString Attention = QStringLiteral("Atenção !!!");

} // namespace

bool storeImpressa(data::Database &db, const documents::InvoiceKey &key, QString *error)
{
    qint64 id = 0;
    documents::InvoiceStore store(db);
    if (!store.header(key, &id) || id == 0) {
        if (error)
            *error = QStringLiteral("A nota fiscal não foi encontrada; outra estação pode tê-la excluído.");
        return false;
    }
    data::Transaction tx(db);
    data::Row row;
    row.setId(id);
    row.set(QStringLiteral("impressa"), true);
    const data::WriteResult w = db.table(QStringLiteral("fatura.nota")).update(row);
    if (!w) {
        if (error)
            *error = w.detail;
        return false;
    }
    if (!tx.commit()) {
        if (error)
            *error = tx.error();
        return false;
    }
    return true;
}

void InvoicePrinter::refuse(const QString &text)
{
    ui::messages().message(parent_, Attention, text, Messages::Icon::Warning);
}

InvoicePrinter::Outcome InvoicePrinter::confirm(const documents::InvoiceKey &key)
{
    if (ui::messages().question(parent_, Attention, confirmQuestion(), Messages::Buttons::YesNo,
                                Messages::Answer::No)
        != Messages::Answer::Yes)
        return Outcome::Printed;
    QString error;
    if (!storeImpressa(db_, key, &error)) {
        refuse(QStringLiteral("A nota fiscal não foi marcada como impressa.\n") + error);
        return Outcome::Printed;
    }
    return Outcome::Issued;
}

InvoicePrinter::Outcome InvoicePrinter::formcontinuo(const documents::InvoiceKey &key)
{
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

    std::optional<PrintInput> in = loadPrintInput(db_, key);
    if (!in) {
        refuse(QStringLiteral("A nota fiscal não foi encontrada; outra estação pode tê-la excluído."));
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
    return confirm(key);
}

InvoicePrinter::Outcome InvoicePrinter::folhabranco(const documents::InvoiceKey &key)
{
    std::optional<PrintInput> in = loadPrintInput(db_, key);
    if (!in) {
        refuse(QStringLiteral("A nota fiscal não foi encontrada; outra estação pode tê-la excluído."));
        return Outcome::NotPrinted;
    }
    impfatura_ = in->impfatura;
    const PrintParameters par = printParameters(db_);
    const reports::ReportPages pages =
        notafolhaPages(*in, par.nproduto, db_.installation().programFolder(), &vetfiscal_);
    reports::ReportOutput::instance().preview(pages, parent_);
    return confirm(key);
}

} // namespace fat::invoices_out
