/*
 * Builds the window of issued invoices on top of InvoiceViewer, which does the moving, reading and
 * refreshing. The constructor only describes what to show: boxes that turn the invoice row into
 * text, the freight choice and the columns of the item grid. The order of the calls is the order
 * from top to bottom, and the closing atuacampos() fills what they added. Nothing here writes to
 * the database.
 */
#include "cancellation/emitidas.h"

#include "cancellation/viewerboxes.h"
#include "data/database.h"
#include "ui/codetexts.h"
#include "ui/itemgridshape.h"
#include "ui/session.h"

namespace fat::cancellation {

using data::Row;

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }

} // namespace

// The false selects issuedFilter() in the base, and the last text is what the base shows before it
// closes a window that has no invoice to show.
Emitidas::Emitidas(QWidget *parent)
    : InvoiceViewer({f("emitidas"), documents::Saida, false, QStringLiteral("Nota fiscal emitida"),
                     QStringLiteral("Não existem notas fiscais emitidas.")},
                    parent)
{
    // The row made first carries just the code, so customerText() still has the code when the
    // customer's table or record is missing; a record that is found replaces it whole.
    const ViewBox cliente{QStringLiteral("Cliente"), f("Tcliente"), [](const Row &r) {
                              const qint64 clie = r.decimal(f("clie")).toInteger();
                              Row c;
                              c.set(f("clie"), QVariant::fromValue(Decimal(clie)));
                              data::Database &db = data::Database::current();
                              if (db.dictionary().contains(f("geral.clientes")))
                                  if (std::optional<Row> found = db.table(f("geral.clientes"))
                                                                     .first(data::Filter()
                                                                                .equal(f("clie"), QVariant::fromValue(Decimal(clie)))
                                                                                .limit(1)))
                                      c = *found;
                              return ui::customerText(c);
                          }};
    const ViewBox custo{QStringLiteral("Centro de Custos"), f("Tncusto"), [](const Row &r) {
                            const QString code = r.text(f("custo"));
                            return ui::costCentreText(code, lookupName(f("geral.custos"), f("custo"), code.toUpper()));
                        }};
    addBoxes(QString(),
             {fieldBox(QStringLiteral("Nota Fiscal nº"), f("Tnota"), f("nota")),
              fieldBox(QStringLiteral("Série"), f("Tserie"), f("serie")),
              dateBox(QStringLiteral("Emissão"), f("Temissao"), f("emissao")),
              dateBox(QStringLiteral("Data saída"), f("Tdsaida"), f("dsaida")),
              fieldBox(QStringLiteral("Hora"), f("Thsaida"), f("hsaida")),
              fieldBox(QStringLiteral("Pedido nº"), f("Tpedido"), f("nped"))},
             3);
    // Nine boxes in rows of three. The box without a caption shows nato2 right after the nature of
    // operation, so the order of the list matters.
    addBoxes(QString(),
             {cliente, fieldBox(QStringLiteral("Natureza da operação"), f("Tnatura"), f("nato")),
              fieldBox(QString(), f("Tnato2"), f("nato2")),
              codeNameBox(QStringLiteral("Vendedor"), f("Tcomissio"), f("vend"), 4, f("geral.comissio"), f("vend")),
              amountBox(QStringLiteral("% comissão"), f("Tpcomi"), f("pcomi")), custo,
              codeNameBox(QStringLiteral("Transportadora"), f("Ttransporta"), f("transp"), 3, f("fatura.transpor"),
                          f("transp")),
              fieldBox(QStringLiteral("Placa do veículo"), f("Tplaca"), f("placa")),
              fieldBox(QStringLiteral("UF"), f("Tufplaca"), f("ufplaca"))},
             3);
    addFreight();
    addBoxes(QString(), volumeBoxes(), 6);
    addBoxes(QString(), totalBoxes(true, true), 4);

    // Read once, while the window is built: whether the discount columns exist depends on the
    // session's parameters at this moment.
    const ui::GridShape shape = ui::montagrid(ui::Session::instance().parametr());
    ui::GridColumn material{f("item"), QStringLiteral("Material")};
    // Pads or cuts the code to exactly 15 characters.
    material.format = [](const QVariant &v) { return v.toString().leftJustified(15, u' ', true); };
    QList<ui::GridColumn> columns{material,
                                  {f("nomeitem"), QStringLiteral("Nome")},
                                  {f("unid"), QStringLiteral("UN")},
                                  amountColumn(f("qtde"), QStringLiteral("Qtde"), 3),
                                  amountColumn(f("peso"), QStringLiteral("Peso"), 3)};
    // The true leaves the cell blank for a zero discount.
    if (shape.percentColumn)
        columns << amountColumn(f("percdesc"), QStringLiteral("%"), 2, true);
    if (shape.valueColumn)
        columns << amountColumn(f("valodesc"), QStringLiteral("Desconto"), 2, true);
    columns << amountColumn(f("punit"), QStringLiteral("Pr.Unitário"), 2)
            << amountColumn(f("ipi"), QStringLiteral("% IPI"), 2)
            << amountColumn(f("substrib"), QStringLiteral("% S.T."), 2)
            << amountColumn(f("ptotal"), QStringLiteral("Total"), 2);
    addItemGrid(columns);
    // The base constructor already chose the first invoice, but before these boxes and the grid
    // existed; without this call they would stay empty until the next move or refresh.
    atuacampos();
}

} // namespace fat::cancellation
