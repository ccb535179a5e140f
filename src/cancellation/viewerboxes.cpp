/*
 * Describes the labelled boxes of the invoice viewers as data: a caption, an object name and a
 * function that turns a header row into the text shown. The single-box builders differ in the
 * formatting they apply, and volumeBoxes and totalBoxes string them together into lists. Nothing
 * is read when a box is built, except that totalBoxes consults the session's parameters for the
 * discount; field values and looked-up names are fetched when a box's function is called with a
 * row.
 */
#include "cancellation/viewerboxes.h"

#include "ui/codetexts.h"
#include "ui/itemgridshape.h"
#include "ui/session.h"

namespace fat::cancellation {

using data::Row;

// The function keeps its own copy of the field name, so the box can outlive the arguments it was
// built from. The other builders do the same.
ViewBox fieldBox(const QString &caption, const QString &name, const QString &field)
{
    return {caption, name, [field](const Row &r) { return plainText(r, field); }};
}

ViewBox dateBox(const QString &caption, const QString &name, const QString &field)
{
    return {caption, name, [field](const Row &r) { return dateText(r, field); }};
}

ViewBox amountBox(const QString &caption, const QString &name, const QString &field, int decimals)
{
    return {caption, name, [field, decimals](const Row &r) { return amountText(r, field, decimals); }};
}

ViewBox codeNameBox(const QString &caption, const QString &name, const QString &field, int width,
                    const QString &table, const QString &codeField)
{
    // The code is cut down to a whole number for display, then wrapped as a Decimal again for the
    // lookup. The lookup runs on each call of this function, so showing another row fetches that
    // row's name.
    return {caption, name, [=](const Row &r) {
                const qint64 code = r.decimal(field).toInteger();
                return ui::codeText(code, width,
                                              lookupName(table, codeField, QVariant::fromValue(Decimal(code))));
            }};
}

QList<ViewBox> volumeBoxes()
{
    // The weights ask for three decimals instead of the default two. The box named Tnumero shows
    // the field volume.
    return {fieldBox(QStringLiteral("Quantidade"), QStringLiteral("Tqtde"), QStringLiteral("qtdevolume")),
            fieldBox(QStringLiteral("Espécie"), QStringLiteral("Tespecie"), QStringLiteral("especie")),
            fieldBox(QStringLiteral("Volume"), QStringLiteral("Tnumero"), QStringLiteral("volume")),
            fieldBox(QStringLiteral("Marca"), QStringLiteral("Tmarca"), QStringLiteral("marca")),
            amountBox(QStringLiteral("Peso Bruto"), QStringLiteral("Tpesobrut"), QStringLiteral("pesobrut"), 3),
            amountBox(QStringLiteral("Peso Líquido"), QStringLiteral("Tpesoliq"), QStringLiteral("pesoliq"), 3)};
}

// The boxes come in a fixed order with the invoice total last, whichever optional groups are
// switched on.
QList<ViewBox> totalBoxes(bool withFreightAndExpenses, bool discount)
{
    QList<ViewBox> out{amountBox(QStringLiteral("Total de produtos"), QStringLiteral("Ttotprod"), QStringLiteral("totprod")),
                       amountBox(QStringLiteral("Base ICMS"), QStringLiteral("Tbaseicms"), QStringLiteral("baseicms")),
                       amountBox(QStringLiteral("ICMS"), QStringLiteral("Ttoticms"), QStringLiteral("toticms")),
                       amountBox(QStringLiteral("Base ICMS substituição"), QStringLiteral("Tbasesubs"), QStringLiteral("basesub")),
                       amountBox(QStringLiteral("ICMS substituição"), QStringLiteral("Ticmssubs"), QStringLiteral("icmssub")),
                       amountBox(QStringLiteral("Base IPI"), QStringLiteral("Tbaseipi"), QStringLiteral("baseipi")),
                       amountBox(QStringLiteral("Total IPI"), QStringLiteral("Ttotalipi"), QStringLiteral("totipi"))};
    if (withFreightAndExpenses)
        out << amountBox(QStringLiteral("Frete"), QStringLiteral("Tfrete"), QStringLiteral("frete"))
            << amountBox(QStringLiteral("Seguro"), QStringLiteral("Tseguro"), QStringLiteral("seguro"))
            << amountBox(QStringLiteral("Despesas acessórias"), QStringLiteral("Tdespesas"), QStringLiteral("despaces"));
    if (discount) {
        // The parameters are read while the list is built, so a list already made keeps its
        // discount box if they change later. The box shows either percdesc or valodesc, never
        // both, and a shape that asks for neither adds none.
        const ui::GridShape shape = ui::montagrid(ui::Session::instance().parametr());
        if (shape.header == ui::GridShape::HeaderDiscount::Percent)
            out << amountBox(QStringLiteral("% Desconto"), QStringLiteral("Tpercdesc"), QStringLiteral("percdesc"));
        else if (shape.header == ui::GridShape::HeaderDiscount::Value)
            out << amountBox(QStringLiteral("Desconto"), QStringLiteral("Tdesconto"), QStringLiteral("valodesc"));
    }
    out << amountBox(QStringLiteral("Total da nota"), QStringLiteral("Ttotnota"), QStringLiteral("totnota"));
    return out;
}

} // namespace fat::cancellation
