#include "complementary/compprint.h"

#include "complementary/complayouts.h"
#include "data/database.h"
#include "invoices_out/printinvoice.h"
#include "reports/output.h"
#include "ui/messages.h"

namespace fat::complementary {

using ui::Messages;

namespace {
const QString Attention = QStringLiteral("Atenção !!!");
const QString NotFound = QStringLiteral("A nota fiscal não foi encontrada; outra estação pode tê-la excluído.");
} // namespace

void ComplementaryPrinter::refuse(const QString &text)
{
    ui::messages().message(parent_, Attention, text, Messages::Icon::Warning);
}

bool ComplementaryPrinter::stillPrintable(qint64 id, const documents::InvoiceKey &shown)
{
    QString why;
    if (invoices_out::printableInvoice(db_, id, shown, &why))
        return true;
    refuse(why);
    return false;
}

ComplementaryPrinter::Outcome ComplementaryPrinter::formcontinuo(const documents::InvoiceKey &key)
{
    return formcontinuo(invoices_out::invoiceId(db_, key), key);
}

ComplementaryPrinter::Outcome ComplementaryPrinter::folhabranco(const documents::InvoiceKey &key)
{
    return folhabranco(invoices_out::invoiceId(db_, key), key);
}

ComplementaryPrinter::Outcome ComplementaryPrinter::confirm(qint64 id)
{
    if (ui::messages().question(parent_, Attention, invoices_out::InvoicePrinter::confirmQuestion(),
                                Messages::Buttons::YesNo, Messages::Answer::No)
        != Messages::Answer::Yes)
        return Outcome::Printed;
    QString error;
    if (!invoices_out::storeImpressa(db_, id, &error)) {
        refuse(QStringLiteral("A nota fiscal não foi marcada como impressa.\n") + error);
        return Outcome::Printed;
    }
    return Outcome::Issued;
}

ComplementaryPrinter::Outcome ComplementaryPrinter::formcontinuo(qint64 id, const documents::InvoiceKey &key)
{
    if (!stillPrintable(id, key))
        return Outcome::NotPrinted;
    const invoices_out::PrintParameters par = invoices_out::printParameters(db_);
    const QString layout = invoices_out::formLayoutOf(par.cliente);
    // A name that names no layout of the windows is refused before the printer is asked for.
    if (layout.isEmpty()) {
        refuse(QStringLiteral("O layout de impressão \"%1\" dos parâmetros de nota fiscal não existe. "
                              "A nota não foi impressa.")
                   .arg(par.cliente));
        return Outcome::NotPrinted;
    }
    if (ui::messages().question(parent_, QString(), invoices_out::InvoicePrinter::preparedQuestion(),
                                Messages::Buttons::YesNo, Messages::Answer::Yes)
        != Messages::Answer::Yes)
        return Outcome::NotPrinted;
    // The answer may be late: the invoice is read again.
    if (!stillPrintable(id, key))
        return Outcome::NotPrinted;
    const std::optional<PrintInput> in = loadInput(db_, key, direction_);
    if (!in) {
        refuse(NotFound);
        return Outcome::NotPrinted;
    }
    const LayoutResult r = runLayout(layout, *in, direction_);
    if (!r.ok()) {
        refuse(r.refusal);
        return Outcome::NotPrinted;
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

ComplementaryPrinter::Outcome ComplementaryPrinter::folhabranco(qint64 id, const documents::InvoiceKey &key)
{
    if (!stillPrintable(id, key))
        return Outcome::NotPrinted;
    const std::optional<PrintInput> in = loadInput(db_, key, direction_);
    if (!in) {
        refuse(NotFound);
        return Outcome::NotPrinted;
    }
    // The rows are in memory: no work table in the program's folder.
    reports::ReportOutput::instance().preview(blankSheetPages(*in, direction_), parent_);
    return confirm(id);
}

} // namespace fat::complementary
