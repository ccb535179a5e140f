/*
 * Prints an incoming invoice either on a firm's pre-printed form or on a previewed blank sheet,
 * then asks whether to mark it printed. The constants describe two forms and one sheet for the
 * shared invoice printer, and the free functions bind that printer to them. IncomingPrinter drives
 * the flow: it loads the invoice with the supplier as partner, lays it out, sends or previews it,
 * and ends in confirm. A failure on the way is shown to the user and stops the flow before the
 * confirmation.
 */
#include "invoices_in/printentrada.h"

#include "data/database.h"
#include "printing/invoiceissue.h"
#include "reports/output.h"
#include "ui/messages.h"

namespace fat::invoices_in {

using printing::InvoiceForm;
using printing::PrintJob;
using ui::Messages;

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }

// The incoming window's forms: the entry box, the number as typed, no installments, every
// line in the block or no form at all.
const InvoiceForm LumbrenaForm{
    .sheet = InvoiceForm::Sheet::Lumbrena,
    .name = QStringLiteral("lumbrena_comprimido"),
    .box = {7, 129},
    .boxFor = QStringLiteral("E"),
    .numberAsStored = true,
    .installments = false,
    .price = {124, u"999,999.99"},
    // The line's IPI on its gross value: an incoming invoice takes no discount off it.
    .lineIpi = [](const PrintInput &in, int i) {
        // The product is taken in WideDecimal and rounded once, at the end. With qtde 3, punit
        // 1.333 and ipi 10 the base is 3.999, and its tenth, 0.3999, rounds to 0.40.
        const documents::Compnota &l = in.lines.at(i);
        return documents::percentOf(WideDecimal(l.qtde) * l.punit, l.ipi).rounded(2);
    },
};

// Unlike LumbrenaForm, this one sets neither numberAsStored nor lineIpi, so both keep the defaults
// of InvoiceForm. Its price column starts further left and its mask holds one more digit.
const InvoiceForm ZambrelitoForm{
    .sheet = InvoiceForm::Sheet::Zambrelito,
    .name = QStringLiteral("zambrelito_comprimido"),
    .box = {3, 129},
    .boxFor = QStringLiteral("E"),
    .installments = false,
    .price = {99, u"9,999,999.99"},
};

// The sheet names the supplier; no company address, installments nor substitution.
const printing::InvoiceSheet Notafolhae{
    .name = QStringLiteral("Notafolhae"),
    .title = QStringLiteral("NOTA FISCAL DE ENTRADA"),
    .columns = {f("empr"), f("nota"), f("entsaida"), f("nato"), f("nato2"), f("forn"), f("emissao"), f("dsaida"),
                f("item"), f("nomeitem"), f("qtde"), f("punit"), f("icms"), f("peso"), f("unid"), f("ipi"),
                f("baseicms"), f("toticms"), f("totprod"), f("frete"), f("seguro"), f("totipi"), f("totnota"),
                f("transp"), f("rfret"), f("qtdevolume"), f("especie"), f("marca"), f("volume"), f("pesoliq"),
                f("pesobrut"), f("mensagem"), f("observa"), f("despaces"), f("cfis"), f("hsaida")},
    .partner = f("forneced"),
    .partnerCaption = QStringLiteral("Fornecedor: "),
    // The partner of an incoming invoice is its supplier; the customer column stays empty.
    .partnerColumns = [](reports::Row &r, const documents::Nota &n) {
        r.insert(f("clie"), QVariant());
        r.insert(f("forn"), n.forn);
    },
    .companyAddress = false,
    .installments = false,
    .substitution = false,
};

} // namespace

std::optional<PrintInput> loadIncomingPrintInput(data::Database &db, const documents::InvoiceKey &key)
{
    return printing::loadPrintInput(db, key, printing::PrintPartner::Supplier);
}

// A further layout needs three changes: its name in this list, its own InvoiceForm, and a branch
// in formcontinuo, which tells just two layouts apart.
QString incomingFormLayoutOf(const QString &cliente)
{
    return printing::firmLayout(cliente, {u"lumbrena", u"zambrelito"});
}

LayoutResult lumbrenaEntrada(const PrintInput &in) { return printing::printInvoiceForm(LumbrenaForm, in); }
LayoutResult zambrelitoEntrada(const PrintInput &in) { return printing::printInvoiceForm(ZambrelitoForm, in); }

void registerNotafolhae() { printing::registerInvoiceSheet(Notafolhae); }

reports::Dataset notafolhaeRows(const PrintInput &in, int nproduto, VetFiscal *vetfiscal)
{
    reports::Dataset ds = printing::invoiceSheetRows(Notafolhae, in, nproduto);
    // classfiscal runs even when the caller passes no vetfiscal, because it also numbers the rows
    // of ds.
    const VetFiscal v = printing::classfiscal(ds, in);
    if (vetfiscal)
        *vetfiscal = v;
    return ds;
}

reports::ReportPages notafolhaePages(const PrintInput &in, int nproduto, VetFiscal *vetfiscal)
{
    return printing::invoiceSheetPages(Notafolhae, in, nproduto, QString(), vetfiscal);
}

// ---- The print flow --------------------------------------------------------------------------

void IncomingPrinter::refuse(const QString &text)
{
    ui::messages().message(parent_, QStringLiteral("Atenção !!!"), text, Messages::Icon::Warning);
}

// Yes stores the printed mark and gives Issued. Any other answer gives back what the caller
// already knew: Printed if a form or sheet went out, else NotPrinted.
IncomingPrinter::Outcome IncomingPrinter::confirm(const documents::InvoiceKey &key, bool printed)
{
    if (ui::messages().question(parent_, QStringLiteral("Atenção !!!"), printing::confirmQuestion(),
                                Messages::Buttons::YesNo, Messages::Answer::No)
        != Messages::Answer::Yes)
        return printed ? Outcome::Printed : Outcome::NotPrinted;
    QString error;
    // A failed store ends like a No, so the window does not take the invoice for issued and drop
    // it from its list.
    if (!printing::storeImpressa(db_, key, &error)) {
        refuse(QStringLiteral("A nota fiscal não foi marcada como impressa.\n") + error);
        return printed ? Outcome::Printed : Outcome::NotPrinted;
    }
    return Outcome::Issued;
}

// Resolves the layout, asks the printer question, prints on Yes, then confirms. Refusals and send
// errors return NotPrinted at once, without the confirmation; a No to the printer question still
// reaches it with printed false.
IncomingPrinter::Outcome IncomingPrinter::formcontinuo(const documents::InvoiceKey &key)
{
    const printing::PrintParameters par = printing::printParameters(db_);
    const QString layout = incomingFormLayoutOf(par.cliente);
    // A name that names no layout is refused before the printer is asked for.
    if (layout.isEmpty()) {
        refuse(QStringLiteral("O layout de impressão \"%1\" dos parâmetros de nota fiscal não existe. "
                              "A nota não foi impressa.")
                   .arg(par.cliente));
        return Outcome::NotPrinted;
    }
    bool printed = false;
    if (ui::messages().question(parent_, QString(), printing::preparedQuestion(),
                                Messages::Buttons::YesNo, Messages::Answer::Yes)
        == Messages::Answer::Yes) {
        // Read only after the Yes, so the form carries the invoice as stored at that moment, and
        // it may be gone by then.
        const std::optional<PrintInput> in = loadIncomingPrintInput(db_, key);
        if (!in) {
            refuse(QStringLiteral("A nota fiscal não foi encontrada; outra estação pode tê-la excluído."));
            return Outcome::NotPrinted;
        }
        // The empty name was refused above, so whatever is not lumbrena here is zambrelito.
        const LayoutResult r = layout == u"lumbrena_comprimido" ? lumbrenaEntrada(*in) : zambrelitoEntrada(*in);
        if (!r.ok()) {
            refuse(r.refusal);
            return Outcome::NotPrinted;
        }
        // The first failing job ends the printing. Jobs sent before it are not called back, yet
        // the outcome is NotPrinted.
        for (const PrintJob &job : r.jobs) {
            QString error;
            if (!printing::sendForm(db_.installation(), job, &error)) {
                refuse(QStringLiteral("A impressão falhou: ") + error);
                return Outcome::NotPrinted;
            }
        }
        printed = true;
    }
    // Asked whatever the printer answer: a form printed elsewhere can be confirmed here.
    return confirm(key, printed);
}

// There is no printer question here: the sheet goes straight to the preview. The classes found
// while laying it out stay in vetfiscal_ and can be read through vetfiscal() afterwards.
IncomingPrinter::Outcome IncomingPrinter::folhabranco(const documents::InvoiceKey &key)
{
    const std::optional<PrintInput> in = loadIncomingPrintInput(db_, key);
    if (!in) {
        refuse(QStringLiteral("A nota fiscal não foi encontrada; outra estação pode tê-la excluído."));
        return Outcome::NotPrinted;
    }
    const printing::PrintParameters par = printing::printParameters(db_);
    const reports::ReportPages pages =
        printing::namedForInvoice(notafolhaePages(*in, par.nproduto, &vetfiscal_), key.nota);
    reports::ReportOutput::instance().preview(pages, parent_);
    // Showing the preview counts as printed, so a No to the confirmation gives Printed, not
    // NotPrinted.
    return confirm(key, true);
}

} // namespace fat::invoices_in
