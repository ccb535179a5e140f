/*
 * Fits the shared partner invoice search to customers by supplying the table, the key column and
 * the window's texts; the searching itself is done in ui.
 */
#include "invoices_out/pesqnota.h"

#include "data/database.h"

namespace fat::invoices_out {

namespace {

// searchInvoices() casts SearchKind straight to PartnerSearchKind, so the two must keep the same
// order; if this value moves, the build stops.
static_assert(int(SearchKind::Cliente) == int(ui::PartnerSearchKind::Partner));

ui::InvoicePartner customer() { return {QStringLiteral("geral.clientes"), QStringLiteral("clie"), 15}; }

ui::PartnerSearchLook look()
{
    return {customer(),
            QStringLiteral("pesqnota"),
            QStringLiteral("Combo1"),
            QStringLiteral("Informe"),
            QStringLiteral("Proximo"),
            QStringLiteral("Nome fantasia de cliente"),
            QStringLiteral("Código de cliente"),
            QStringLiteral("Cliente")};
}

} // namespace

bool searchInvoices(data::Database &db, const ui::InvoiceSearchScope &scope, SearchKind kind, const QString &text,
                    QList<InvoiceHit> &hits, QString *error, bool all)
{
    return ui::searchPartnerInvoices(db, customer(), scope, ui::PartnerSearchKind(kind), text, hits, error, all);
}

Pesqnota::Pesqnota(data::Database &db, ui::InvoiceSearchClient &client, QWidget *parent)
    : ui::PartnerInvoiceSearch(db, client, look(), parent)
{
}

void registerInvoiceSearchWindow()
{
    // The database is looked up when a window is created, not here, so registration does not need
    // a current one.
    ui::registerInvoiceSearch([](ui::InvoiceSearchClient &client, QWidget *parent) -> QWidget * {
        return new Pesqnota(data::Database::current(), client, parent);
    });
}

} // namespace fat::invoices_out
