/*
 * Compares the invoice about to be saved with the open order balances and puts every excess line
 * into a single question. The answer travels two ways: the return value says whether to go on, and
 * a Yes is also recorded in the lines of `saving`.
 */
#include "invoices_out/overopen.h"

#include "data/error.h"
#include "documents/orderbalance.h"
#include "ui/messages.h"

namespace fat::invoices_out {

bool confirmOverOpen(QWidget *parent, data::Database &db, const documents::Invoice *stored,
                     documents::Invoice &saving)
{
    QList<documents::OrderBalance::ShortLine> over;
    try {
        over = documents::OrderBalance(db).shortLines(stored, saving);
    } catch (const data::DataError &) {
        return true; // the save reads again under its locks and says what it finds
    }
    if (over.isEmpty())
        return true;
    QString q = QStringLiteral("A quantidade excede o saldo do pedido:");
    for (const auto &l : over)
        q += QStringLiteral("\nPedido %1, item %2 %3: quantidade %4, saldo %5")
                 .arg(l.nped.trimmed(), l.item.trimmed(), l.nomeitem.trimmed(), l.qtde.toBrazilian(3),
                      l.open.toBrazilian(3));
    q += QStringLiteral("\nConfirma?");
    // Any answer other than Yes leaves `saving` unchanged.
    if (ui::messages().question(parent, QStringLiteral("Atenção !!!"), q, ui::Messages::Buttons::YesNo,
                                ui::Messages::Answer::No)
        != ui::Messages::Answer::Yes)
        return false;
    // l.index ties a named line back to the invoice; lines that were not named keep their
    // openAccepted.
    for (const auto &l : over)
        saving.lines[l.index].openAccepted = l.open;
    return true;
}

} // namespace fat::invoices_out
