/*
 * Fits the shared partner search to suppliers: one description of the supplier table, its key and
 * its name width serves both the search function and the window, while the searching itself is
 * done in ui.
 */
#include "invoices_in/pesqnote.h"

namespace fat::invoices_in {

namespace {

// searchIncoming casts the kind by its numeric value, so both enums must keep the same order; the
// build stops if Fornecedor and Partner drift apart.
static_assert(int(SearchKind::Fornecedor) == int(ui::PartnerSearchKind::Partner));

// forneced.fanta is 20 wide.
ui::InvoicePartner supplier() { return {QStringLiteral("geral.forneced"), QStringLiteral("forn"), 20}; }

ui::PartnerSearchLook look()
{
    return {supplier(),
            QStringLiteral("pesqnote"),
            QStringLiteral("Tpesquisa"),
            QStringLiteral("Tinforma"),
            QStringLiteral("Posterior"),
            QStringLiteral("Nome fantasia de fornecedor"),
            QStringLiteral("Código de fornecedor"),
            QStringLiteral("Fornecedor")};
}

} // namespace

bool searchIncoming(data::Database &db, const ui::InvoiceSearchScope &scope, SearchKind kind, const QString &text,
                    QList<IncomingHit> &hits, QString *error, bool all)
{
    return ui::searchPartnerInvoices(db, supplier(), scope, ui::PartnerSearchKind(kind), text, hits, error, all);
}

Pesqnote::Pesqnote(data::Database &db, ui::InvoiceSearchClient &client, QWidget *parent)
    : ui::PartnerInvoiceSearch(db, client, look(), parent)
{
}

} // namespace fat::invoices_in
