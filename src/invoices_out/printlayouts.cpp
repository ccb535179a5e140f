/*
 * Describes the three firm forms and the blank sheet as data and hands them to the shared printing
 * functions, which do the drawing. A firm name becomes a layout name in formLayoutOf, and
 * runFormLayout finds the form carrying that name. formItemRows tells how many item lines a firm's
 * form holds, which the parameters window checks before saving. lineIpi is the one calculation
 * here, called back by the Lumbrena form for its lines.
 */
#include "invoices_out/printlayouts.h"

namespace fat::invoices_out {

using documents::Compnota;
using printing::InvoiceForm;

namespace {

// For plain ASCII names only: an accented UTF-8 literal would be read byte by byte and give wrong
// letters, which is why the captions use QStringLiteral.
QString f(const char *s) { return QString::fromLatin1(s); }

// Partnota::formFirms repeats these three names, so a firm added here must be added there too
// before it can be chosen.
const QString Lumbrena = QStringLiteral("lumbrena");
const QString Zambrelito = QStringLiteral("zambrelito");
const QString Dolmesan = QStringLiteral("dolmesan");

// The outgoing window's forms: the exit box, the installments, every line in the block or
// no form at all.
const InvoiceForm LumbrenaForm{
    .sheet = InvoiceForm::Sheet::Lumbrena,
    .name = QStringLiteral("lumbrena_comprimido"),
    .box = {7, 111},
    .boxFor = QStringLiteral("S"),
    .price = {124, u"999,999.999"},
    .lineIpi = lineIpi,
};

const InvoiceForm ZambrelitoForm{
    .sheet = InvoiceForm::Sheet::Zambrelito,
    .name = QStringLiteral("zambrelito_comprimido"),
    .box = {3, 94},
    .boxFor = QStringLiteral("S"),
    .price = {110, {}}, // ends at column 110 whatever its decimals
};

// The slip's sub-total and discount are the invoice's own.
const InvoiceForm DolmesanForm{
    .sheet = InvoiceForm::Sheet::Slip,
    .name = QStringLiteral("dolmesan_comprimido"),
    .slipTotals = [](const documents::Nota &n) { return printing::SlipTotals{n.totprod, n.valodesc, !n.valodesc.isZero()}; },
};

// The rows, the registration and the pages all take this one declaration, so a change to its
// columns reaches the three together.
const printing::InvoiceSheet Notafolha{
    .name = QStringLiteral("Notafolha"),
    .title = QStringLiteral("NOTA FISCAL"),
    .columns = {f("empr"), f("nota"), f("entsaida"), f("nato"), f("nato2"), f("clie"), f("emissao"), f("dsaida"),
                f("item"), f("nomeitem"), f("qtde"), f("punit"), f("icms"), f("peso"), f("unid"), f("ipi"),
                f("baseicms"), f("toticms"), f("totprod"), f("frete"), f("seguro"), f("totipi"), f("totnota"),
                f("transp"), f("rfret"), f("qtdevolume"), f("especie"), f("marca"), f("volume"), f("pesoliq"),
                f("pesobrut"), f("mensagem"), f("observa"), f("despaces"), f("hsaida"), f("cfis"), f("basesub"),
                f("icmssub")},
    .partner = f("clientes"),
    .partnerCaption = QStringLiteral("Destinatário: "),
};

} // namespace

QString formLayoutOf(const QString &cliente) { return printing::firmLayout(cliente, {Lumbrena, Zambrelito, Dolmesan}); }

// The First and Last rows both hold an item, hence the + 1: a block from row 10 to row 12 has 3
// lines.
int formItemRows(const QString &cliente)
{
    const QString c = printing::formName(cliente);
    if (c == Lumbrena)
        return printing::LumbrenaLast - printing::LumbrenaFirst + 1;
    if (c == Zambrelito)
        return printing::ZambrelitoLast - printing::ZambrelitoFirst + 1;
    // SlipItemRows equals the highest number the Tnproduto box accepts, so the check in
    // Partnota::commit lets every count from that box through for the slip.
    if (c == Dolmesan)
        return SlipItemRows;
    // Partnota::commit takes 0 as no limit, not as a form without lines.
    return 0;
}

Decimal lineIpi(const PrintInput &in, int lineIndex)
{
    // lineIndex must be a valid position in in.lines.
    const Compnota &l = in.lines.at(lineIndex);
    // The discount the totals took for the line: the first line that counts carries a
    // per-invoice amount.
    bool first = true;
    for (int k = 0; k < lineIndex; ++k)
        if (in.material(in.lines.at(k).item))
            first = false;
    documents::TaxEngine engine(in.parametr, documents::TaxOptions::outgoing(true));
    // lineDiscount reports through this flag, but the result is not needed for the IPI.
    bool writes = false;
    const Decimal v = l.ptotal;
    const WideDecimal d = engine.lineDiscount(in.nota, l, v, first, &writes);
    // With a line total of 200.00, a discount of 20.00 and 10% IPI this gives 18.00. Rounding to
    // two decimals comes last, so the discount enters unrounded.
    return documents::percentOf(v - d, l.ipi).rounded(2);
}

LayoutResult lumbrena_comprimido(const PrintInput &in) { return printing::printInvoiceForm(LumbrenaForm, in); }
LayoutResult zambrelito_comprimido(const PrintInput &in) { return printing::printInvoiceForm(ZambrelitoForm, in); }
LayoutResult dolmesan_comprimido(const PrintInput &in) { return printing::printInvoiceForm(DolmesanForm, in); }

LayoutResult runFormLayout(const QString &layout, const PrintInput &in)
{
    // The match is on the full layout name, so a bare firm name such as "lumbrena" falls through
    // to the refusal.
    for (const InvoiceForm *form : {&LumbrenaForm, &ZambrelitoForm, &DolmesanForm})
        if (layout == form->name)
            return printing::printInvoiceForm(*form, in);
    return printing::unknownLayout(layout);
}

reports::Dataset notafolhaRows(const PrintInput &in, int nproduto)
{
    return printing::invoiceSheetRows(Notafolha, in, nproduto);
}

void registerNotafolha() { printing::registerInvoiceSheet(Notafolha); }

reports::ReportPages notafolhaPages(const PrintInput &in, int nproduto, const QString &programDir, VetFiscal *vetfiscal)
{
    return printing::invoiceSheetPages(Notafolha, in, nproduto, programDir, vetfiscal);
}

} // namespace fat::invoices_out
