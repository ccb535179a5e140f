/*
 * Shows issued outgoing invoices with their header, freight, volumes, totals and items, and lets
 * the user cancel the current one. The constructor lays out the boxes and an item grid shaped by
 * the session's parameters, then connects the button to cancela. That method confirms, locks the
 * row, calls cancelInvoice and keeps the outcome in last_, which decides the message and whether
 * the viewer refreshes in place or moves on.
 */
#include "cancellation/cancelanf.h"

#include "cancellation/viewerboxes.h"
#include "data/database.h"
#include "data/error.h"
#include "data/lockmanager.h"
#include "ui/itemgridshape.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QPushButton>

namespace fat::cancellation {

using data::Row;

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }

const QString NotaTable = QStringLiteral("fatura.nota");

} // namespace

Cancelanf::Cancelanf(QWidget *parent)
    : InvoiceViewer({f("cancelanf"), documents::Saida, false, QStringLiteral("Nota fiscal"),
                     QStringLiteral("Não existem notas fiscais emitidas.")},
                    parent)
{
    addBoxes(QString(),
             {fieldBox(QStringLiteral("Nota Fiscal nº"), f("Tnota"), f("nota")),
              fieldBox(QStringLiteral("Série"), f("Tserie"), f("serie")),
              fieldBox(QStringLiteral("Pedido nº"), f("Tpedido"), f("nped")),
              dateBox(QStringLiteral("Emissão"), f("Temissao"), f("emissao")),
              dateBox(QStringLiteral("Data saída"), f("Tdsaida"), f("dsaida")),
              fieldBox(QStringLiteral("Hora"), f("Thsaida"), f("hsaida"))},
             3);
    addBoxes(QString(),
             {codeNameBox(QStringLiteral("Natureza da operação"), f("Tnatura"), f("nato"), 5, f("geral.natopera"), f("nato")),
              codeNameBox(QStringLiteral("Cliente"), f("Tcliente"), f("clie"), 6, f("geral.clientes"), f("clie")),
              codeNameBox(QStringLiteral("Vendedor"), f("Tcomissio"), f("vend"), 4, f("geral.comissio"), f("vend")),
              codeNameBox(QStringLiteral("Transportadora"), f("Ttransporta"), f("transp"), 3, f("fatura.transpor"),
                          f("transp")),
              fieldBox(QStringLiteral("Placa do veículo"), f("Tplaca"), f("placa")),
              fieldBox(QStringLiteral("UF"), f("Tufplaca"), f("ufplaca"))},
             2);
    addFreight();
    addBoxes(QString(), volumeBoxes(), 6);
    addBoxes(QString(), totalBoxes(true, true), 4);

    // The session's parameters set the decimals of the unit price and whether the two discount
    // columns appear: the grid has five columns with neither and seven with both.
    const ui::GridShape shape = ui::montagrid(ui::Session::instance().parametr());
    QList<ui::GridColumn> columns{{f("item"), QStringLiteral("Material")},
                                  {f("nomeitem"), QStringLiteral("Nome")},
                                  amountColumn(f("qtde"), QStringLiteral("Quantidade"), 3),
                                  amountColumn(f("punit"), QStringLiteral("Preço unitário"), shape.priceDecimals)};
    if (shape.percentColumn)
        columns << amountColumn(f("percdesc"), QStringLiteral("% Desconto"), 2);
    if (shape.valueColumn)
        columns << amountColumn(f("valodesc"), QStringLiteral("Desconto"), 2);
    // Appended after the optional columns so that the total stays rightmost.
    columns << amountColumn(f("ptotal"), QStringLiteral("Total"), 2);
    addItemGrid(columns);

    QPushButton *cancel = addCommand(f("Cancela"), f("wzdelete.bmp"), QStringLiteral("Cancela nota fiscal"));
    connect(cancel, &QPushButton::clicked, this, &Cancelanf::cancela);
    atuacampos();
}

// Control leaves early when there is no current invoice, when the user declines or when the lock
// is not obtained; last_ then keeps the outcome of the previous attempt.
void Cancelanf::cancela()
{
    if (!hasCurrent())
        return;
    // A copy, not a reference: the row is still needed for the lock, the key and moveNear, after
    // the cancellation may have taken the invoice out of the list.
    const Row shown = *current();
    if (ui::messages().question(this, QStringLiteral("Atenção !!!"), QStringLiteral("Deseja cancelar esta nota fiscal?"),
                                ui::Messages::Buttons::YesNo, ui::Messages::Answer::No)
        != ui::Messages::Answer::Yes) {
        // Any answer other than Yes ends here, before a lock is taken or data changed.
        atuacampos();
        return;
    }
    // The header stays locked for the whole cancellation in network mode.
    if (!lockRow(shown.id()))
        return;
    // Built from the copied row, so the invoice cancelled is the one the user was asked about; the
    // direction is fixed to outgoing, as in the constructor.
    const documents::InvoiceKey key{shown.text(f("empr")), documents::Saida, shown.text(f("nota"))};
    last_ = cancelInvoice(db(), key);
    // Released before the message box opens, so the lock is not held while the user reads it.
    releaseLocks();
    // A completed cancellation shows no message. A refusal gets the critical icon and any other
    // unfinished outcome a warning, yet only the refusal keeps the viewer on this invoice below.
    if (!last_->done())
        ui::messages().message(this, QStringLiteral("Atenção !!!"), outcomeText(*last_),
                               last_->kind == CancelOutcome::Kind::Refused ? ui::Messages::Icon::Critical
                                                                           : ui::Messages::Icon::Warning);
    // A cancelled (or vanished) invoice leaves the list: the next one, else the last one left.
    if (last_->kind == CancelOutcome::Kind::Refused)
        atuacampos();
    else
        moveNear(shown);
}

} // namespace fat::cancellation
