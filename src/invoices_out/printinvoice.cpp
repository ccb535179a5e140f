/*
 * Prints one stored outgoing invoice, on a firm's pre-printed form or on the blank sheet. Both
 * paths test the id and key with stillPrintable, load the print input, keep its tables in the
 * printer's members, then send or preview the output and end in confirm(id). The overloads that
 * take only a key look up the id first and join the same path. printChosen wraps a single run for
 * the windows and reduces its outcome to a bool.
 */
#include "invoices_out/printinvoice.h"

#include "data/database.h"
#include "reports/output.h"
#include "ui/messages.h"

namespace fat::invoices_out {

using ui::Messages;

namespace {

const QString NotFound = QStringLiteral("A nota fiscal não foi encontrada; outra estação pode tê-la excluído.");

} // namespace

InvoicePrinter::Outcome InvoicePrinter::formcontinuo(const documents::InvoiceKey &key)
{
    return formcontinuo(invoiceId(db_, key), key);
}

InvoicePrinter::Outcome InvoicePrinter::folhabranco(const documents::InvoiceKey &key)
{
    return folhabranco(invoiceId(db_, key), key);
}

InvoicePrinter::Outcome InvoicePrinter::formcontinuo(qint64 id, const documents::InvoiceKey &key)
{
    if (!stillPrintable(id, key))
        return Outcome::NotPrinted;
    const PrintParameters par = printParameters(db_);
    // par.cliente is the firm name stored in the print parameters, and formLayoutOf turns it into
    // a full layout name such as "lumbrena_comprimido".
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
    // An empty result means the invoice could not be loaded although the check just passed, so the
    // user is told that it is gone.
    std::optional<PrintInput> in = loadPrintInput(db_, key);
    if (!in) {
        refuse(NotFound);
        return Outcome::NotPrinted;
    }
    impfatura_ = in->impfatura;
    // The jobs are only built here and go out in the loop below, so a refused layout or a failed
    // class write ends the run with nothing sent.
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
    // The first job that fails stops the remaining ones, and confirm is reached only when sendForm
    // accepted them all.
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
    // notafolhaPages fills vetfiscal_ through the pointer, so the table stays readable from the
    // printer after the preview.
    const reports::ReportPages pages = namedForInvoice(
        notafolhaPages(*in, par.nproduto, db_.installation().programFolder(), &vetfiscal_), key.nota);
    reports::ReportOutput::instance().preview(pages, parent_);
    return confirm(id);
}

bool printChosen(data::Database &db, QWidget *parent, bool continuo, qint64 id, const documents::InvoiceKey &shown)
{
    InvoicePrinter printer(db, parent);
    // Only Issued counts as true; a refusal, a failed job or a declined question gives false.
    return (continuo ? printer.formcontinuo(id, shown) : printer.folhabranco(id, shown)) == InvoicePrinter::Outcome::Issued;
}

} // namespace fat::invoices_out
