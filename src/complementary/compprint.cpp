/*
 * Prints one complementary invoice, either on continuous forms through the form sink or as a blank
 * sheet through the report preview. The overloads that take only a key find the invoice's id and
 * pass both on. Both paths check that the invoice may still be printed, load its rows, build the
 * pages and end in confirm; an earlier refusal, failure or No returns NotPrinted without reaching
 * it.
 */
#include "complementary/compprint.h"

#include "complementary/complayouts.h"
#include "data/database.h"
#include "printing/invoiceissue.h"
#include "reports/output.h"
#include "ui/messages.h"

namespace fat::complementary {

using ui::Messages;

namespace {
const QString NotFound = QStringLiteral("A nota fiscal não foi encontrada; outra estação pode tê-la excluído.");
} // namespace

ComplementaryPrinter::Outcome ComplementaryPrinter::formcontinuo(const documents::InvoiceKey &key)
{
    return formcontinuo(printing::invoiceId(db_, key), key);
}

ComplementaryPrinter::Outcome ComplementaryPrinter::folhabranco(const documents::InvoiceKey &key)
{
    return folhabranco(printing::invoiceId(db_, key), key);
}

ComplementaryPrinter::Outcome ComplementaryPrinter::formcontinuo(qint64 id, const documents::InvoiceKey &key)
{
    if (!stillPrintable(id, key))
        return Outcome::NotPrinted;
    const printing::PrintParameters par = printing::printParameters(db_);
    const QString layout = formLayoutOf(par.cliente);
    // A name that names no layout of the windows is refused before the printer is asked for.
    if (layout.isEmpty()) {
        refuse(QStringLiteral("O layout de impressão \"%1\" dos parâmetros de nota fiscal não existe. "
                              "A nota não foi impressa.")
                   .arg(par.cliente));
        return Outcome::NotPrinted;
    }
    if (ui::messages().question(parent_, QString(), printing::preparedQuestion(),
                                Messages::Buttons::YesNo, Messages::Answer::Yes)
        != Messages::Answer::Yes)
        return Outcome::NotPrinted;
    // The answer may be late: the invoice is read again.
    if (!stillPrintable(id, key))
        return Outcome::NotPrinted;
    // Loaded only after the answer and the second check, so the forms carry the values stored now
    // and not those from before the question.
    const std::optional<PrintInput> in = loadInput(db_, key, direction_);
    if (!in) {
        refuse(NotFound);
        return Outcome::NotPrinted;
    }
    // A layout can refuse the data; that is tested before the first job goes out, so a refusal
    // prints no form.
    const LayoutResult r = runLayout(layout, *in, direction_);
    if (!r.ok()) {
        refuse(r.refusal);
        return Outcome::NotPrinted;
    }
    // Jobs go out in order and the first failure ends the loop: with three jobs and the second
    // failing, the first is already sent, the third is not, and confirm is not called.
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
    reports::ReportOutput::instance().preview(printing::namedForInvoice(blankSheetPages(*in, direction_), key.nota),
                                              parent_);
    return confirm(id);
}

} // namespace fat::complementary
