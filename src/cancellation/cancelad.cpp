/*
 * Builds one viewer of cancelled invoices for both directions: entsaida picks the window name, the
 * partner's field and the table the partner's name comes from. The constructor hands these
 * settings to InvoiceViewer, adds the header boxes, then the totals, and ends with atuacampos. The
 * box helpers return lambdas that work out their text from the row given to them, so names are
 * looked up at that moment.
 */
#include "cancellation/cancelad.h"

#include "cancellation/viewerboxes.h"

namespace fat::cancellation {

using data::Row;

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }

// "<name> (<code>)": the partner looked up by its six-digit code, the name blank when missing.
ViewBox partnerBox(bool incoming)
{
    // Copied into the lambda by value, because the box is used after this function has returned.
    const QString field = incoming ? f("forn") : f("clie");
    const QString table = incoming ? f("geral.forneced") : f("geral.clientes");
    return {incoming ? QStringLiteral("Fornecedor") : QStringLiteral("Cliente"), incoming ? f("Tfornece") : f("Tcliente"),
            [=](const Row &r) {
                // Code 0 is not skipped here as it is in natureBox: such a row still ends in
                // "(0)".
                const qint64 code = r.decimal(field).toInteger();
                return lookupName(table, field, QVariant::fromValue(Decimal(code))).trimmed() + QStringLiteral(" (")
                       + QString::number(code) + u')';
            }};
}

// The code is right-aligned to five places, so 512 gives two spaces, "512 - " and the name; code 0
// leaves the box empty. Only Tnatura gets a caption, so Tnato2 reads as its continuation.
ViewBox natureBox(const QString &name, const QString &field)
{
    return {name == u"Tnatura" ? QStringLiteral("Natureza da operação") : QString(), name, [field](const Row &r) {
                const qint64 code = r.decimal(field).toInteger();
                if (code == 0)
                    return QString();
                return QString::number(code).rightJustified(5, u' ') + QStringLiteral(" - ")
                       + lookupName(f("geral.natopera"), f("nato"), QVariant::fromValue(Decimal(code))).trimmed();
            }};
}

} // namespace

Cancelad::Cancelad(const QString &entsaida, QWidget *parent)
    : InvoiceViewer({entsaida == documents::Entrada ? f("cancelen") : f("cancelad"), entsaida, true,
                     QStringLiteral("Nota fiscal"), QStringLiteral("Não existem notas fiscais canceladas.")},
                    parent)
{
    addBoxes(QString(),
             {fieldBox(QStringLiteral("Nota Fiscal nº"), f("Tnota"), f("nota")),
              fieldBox(QStringLiteral("Série"), f("Tserie"), f("serie")),
              dateBox(QStringLiteral("Emissão"), f("Temissao"), f("emissao")),
              dateBox(QStringLiteral("Data saída"), f("Tdsaida"), f("dsaida")),
              fieldBox(QStringLiteral("Hora"), f("Thsaida"), f("hsaida")),
              partnerBox(entsaida == documents::Entrada), natureBox(f("Tnatura"), f("nato")),
              natureBox(f("Tnato2"), f("nato2"))},
             3);
    addBoxes(QStringLiteral("T   O   T   A   I   S"), totalBoxes(false, false), 4);
    atuacampos();
}

} // namespace fat::cancellation
