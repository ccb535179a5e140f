/*
 * Lays out duplicatas as a plain-text report named "Duplicat". duplicatDataset flattens each
 * title, its customer, bank and company into one row, and the registered layout passes such a row
 * to block, which returns the lines of one duplicata. The two are tied only by the column names,
 * so a name must be changed in both. The acceptance message and the switch for the amount in words
 * come from one shared set of values, which must be set before the report is laid out and stays in
 * force until it is replaced or released.
 */
#include "titles/printreport.h"

#include "core/extenso.h"
#include "data/table.h"
#include "printing/masks.h"
#include "reports/layout.h"
#include "reports/registry.h"
#include "titles/configpos.h"

#include <QDir>
#include <QFileInfo>

namespace fat::titles {

namespace {

// The one shared set, built on first use with its type's defaults; block reads it while laying
// out, so a change shows in the next layout.
DuplicatValues &values()
{
    static DuplicatValues v;
    return v;
}

QString picture(const QString &programFolder, const QString &stored)
{
    // Keeps only the file name of the stored path and looks for it in the program folder:
    // "C:\old\logo.bmp" with folder "/app" gives "/app/logo.bmp". Backslashes are turned first,
    // because outside Windows QFileInfo does not treat them as separators. A blank path, or one
    // ending in a slash, gives an empty result.
    const QString base = QFileInfo(stored.trimmed().replace(u'\\', u'/')).fileName();
    return base.isEmpty() ? QString() : QDir(programFolder).filePath(base);
}

// Returns the text untrimmed, which the postal code and cgc masks receive as stored; t is the
// trimmed form for running text.
QString s(const reports::Row &r, const char *f) { return r.value(QString::fromLatin1(f)).toString(); }
QString t(const reports::Row &r, const char *f) { return s(r, f).trimmed(); }
// Works because duplicatDataset stores a Decimal in the cell; a cell of a type that cannot be
// converted would read as a default Decimal.
Decimal dec(const reports::Row &r, const char *f) { return r.value(QString::fromLatin1(f)).value<Decimal>(); }
QDate date(const reports::Row &r, const char *f) { return r.value(QString::fromLatin1(f)).toDate(); }

QStringList block(const reports::BandContext &ctx)
{
    // The row pointer is used untested, so this function fits only a band that is given a row.
    const reports::Row &r = *ctx.row;
    const int w = ctx.format.width;
    QStringList out;
    out << QString(w, u'-');
    out << reports::spread(QStringLiteral("DUPLICATA Nº %1").arg(t(r, "dupl")),
                           QStringLiteral("Emissão: %1").arg(datePattern(date(r, "emissao"))), w);
    out << QStringLiteral("Nota fiscal: %1    Valor: R$ %2    Vencimento: %3")
               .arg(t(r, "nota"), moneyPattern(dec(r, "valor")).trimmed(), datePattern(date(r, "vcto")));
    // Either a discount or a limit date brings in the line, so one half may be empty: a date with
    // a zero discount prints a bare percent sign before it.
    if (!dec(r, "desconto").isZero() || date(r, "dlim").isValid())
        out << QStringLiteral("Desconto: %1%    Até: %2")
                   .arg(percentPattern(dec(r, "desconto")).trimmed(),
                        date(r, "dlim").isValid() ? datePattern(date(r, "dlim")) : QString());
    if (!t(r, "cesp").isEmpty())
        out << QStringLiteral("Condições especiais: %1").arg(t(r, "cesp"));
    out << QString();
    // Printed with or without a customer found; without one the code stands alone before the dash.
    out << QStringLiteral("Sacado: %1 - %2").arg(r.value(QStringLiteral("clie")).toString(), t(r, "nome"));
    if (r.value(QStringLiteral("found")).toBool()) {
        QString address = t(r, "logra");
        // The comma depends on the number here, unlike in zambrelitoJob: a street with only a
        // complement reads "Rua A/Sala 3".
        if (!t(r, "nume").isEmpty())
            address += QStringLiteral(", ") + t(r, "nume");
        if (!t(r, "compl").isEmpty())
            address += u'/' + t(r, "compl");
        out << QStringLiteral("Endereço: %1").arg(address);
        out << QStringLiteral("Cidade: %1    Estado: %2    CEP: %3").arg(t(r, "cida"), t(r, "esta"), cepPattern(s(r, "cep")));
        const QString insc = t(r, "insc").isEmpty() ? t(r, "inscm") : t(r, "insc");
        out << QStringLiteral("CNPJ: %1    Inscrição: %2").arg(cnpjPattern(s(r, "cgc")), insc);
    }
    out << QStringLiteral("Praça de pagamento: %1").arg(t(r, "praca"));
    out << QStringLiteral("Banco: %1 - %2").arg(r.value(QStringLiteral("banc")).toString(), t(r, "banco"));
    if (values().impextenso) {
        // Two lines over the full width of the block, against up to three on the pre-printed
        // forms.
        const ExtensoLines words = Extenso(dec(r, "valor"), w, w, 2);
        out << words.line(1) << words.line(2);
    }
    out << QString();
    const QString razao = t(r, "razao");
    // A title's own company name takes precedence over the shared message, so titles of different
    // companies can stand in one report. The fixed wording alone runs past 150 characters, more
    // than either figure of the layout's format, hence the wrapping.
    out += reports::wrapToWidth({razao.isEmpty() ? values().mensagemdup : acceptanceText(razao)}, w);
    out << QString();
    out << reports::spread(QString(), QStringLiteral("_______________________________"), w);
    out << reports::spread(QString(), QStringLiteral("Assinatura do sacado"), w);
    return out;
}

} // namespace

QString acceptanceText(const QString &razao)
{
    // The name is trimmed and set between the two halves of the sentence. A blank name would leave
    // a gap there, which is why block tests for one before calling.
    return QStringLiteral("Reconheço(emos) a exatidão desta duplicata de venda mercantil na importância acima que "
                          "pagarei(emos) à ")
        + razao.trimmed() + QStringLiteral(", ou à sua ordem na praça e vencimento acima indicados.");
}

DuplicatValues duplicatValues(const QString &razao, const QString &programFolder, const data::Row &parametr)
{
    // Only builds the values; they have no effect until they are passed to setDuplicatValues.
    DuplicatValues v;
    v.mensagemdup = acceptanceText(razao);
    v.logotipo = picture(programFolder, parametr.text(QStringLiteral("logotipo")));
    v.cabecnota = picture(programFolder, parametr.text(QStringLiteral("cabec")));
    // Values built here leave the amount in words out of the report unless the caller switches it
    // on before setting them.
    v.impextenso = false;
    return v;
}

void setDuplicatValues(const DuplicatValues &v) { values() = v; }
void releaseDuplicatValues() { values() = DuplicatValues(); }
// Hands out the shared object itself, so a reference kept by a caller shows later changes,
// including a release.
const DuplicatValues &currentDuplicatValues() { return values(); }

reports::Dataset duplicatDataset(const QList<PrintTitle> &titles)
{
    reports::Dataset d;
    d.columns = {QStringLiteral("dupl"),  QStringLiteral("nota"),  QStringLiteral("emissao"), QStringLiteral("vcto"),
                 QStringLiteral("valor"), QStringLiteral("clie"),  QStringLiteral("banc"),    QStringLiteral("desconto"),
                 QStringLiteral("dlim"),  QStringLiteral("praca"), QStringLiteral("cesp"),    QStringLiteral("found"),
                 QStringLiteral("nome"),  QStringLiteral("logra"), QStringLiteral("nume"),    QStringLiteral("compl"),
                 QStringLiteral("cida"),  QStringLiteral("esta"),  QStringLiteral("cep"),     QStringLiteral("cgc"),
                 QStringLiteral("insc"),  QStringLiteral("inscm"), QStringLiteral("banco"),   QStringLiteral("razao")};
    for (const PrintTitle &pt : titles) {
        const documents::Title &x = pt.title;
        const PrintCustomer &c = pt.customer;
        // The amounts are wrapped with fromValue because QVariant has no constructor for Decimal;
        // dec unwraps them. The customer's complemento travels as "compl", the name block asks
        // for.
        d.rows.append(reports::Row{
            {QStringLiteral("dupl"), x.numero},     {QStringLiteral("nota"), x.nota},
            {QStringLiteral("emissao"), x.emissao}, {QStringLiteral("vcto"), x.vcto},
            {QStringLiteral("valor"), QVariant::fromValue(x.valor)}, {QStringLiteral("clie"), x.clie},
            {QStringLiteral("banc"), x.banc},       {QStringLiteral("desconto"), QVariant::fromValue(x.desconto)},
            {QStringLiteral("dlim"), x.dlim},       {QStringLiteral("praca"), x.praca},
            {QStringLiteral("cesp"), x.cesp},       {QStringLiteral("found"), c.found},
            {QStringLiteral("nome"), c.nome},       {QStringLiteral("logra"), c.logra},
            {QStringLiteral("nume"), c.nume},       {QStringLiteral("compl"), c.complemento},
            {QStringLiteral("cida"), c.cida},       {QStringLiteral("esta"), c.esta},
            {QStringLiteral("cep"), c.cep},         {QStringLiteral("cgc"), c.cgc},
            {QStringLiteral("insc"), c.insc},       {QStringLiteral("inscm"), c.inscm},
            {QStringLiteral("banco"), pt.bankName}, {QStringLiteral("razao"), pt.companyName}});
    }
    return d;
}

void registerTitleLayouts()
{
    // A function-local static runs its initializer once per process, even with several threads
    // calling, so print steps may call this each time without adding the layouts twice.
    static const bool done = [] {
        registerTitleReports(reports::ReportRegistry::instance());
        registerTitleConfigReports(reports::ReportRegistry::instance());
        return true;
    }();
    Q_UNUSED(done);
}

void registerTitleReports(reports::ReportRegistry &registry)
{
    // The registry receives a function that builds a fresh layout, not a finished one. The shared
    // values are not captured in it: block reads them when the lines are made.
    registry.add(QStringLiteral("Duplicat"), [] {
        reports::ReportLayout l;
        l.name = QStringLiteral("Duplicat");
        l.title = QStringLiteral("Duplicatas");
        l.format = {66, 100};
        l.pageHeader = [](const reports::BandContext &ctx) { return reports::ReportLayout::standardHeading(ctx); };
        l.detail = block;
        return l;
    });
}

} // namespace fat::titles
