/*
 * Gives the hand-off its do-nothing base behaviour and keeps the single process-wide pointer that
 * decides which object the document windows reach. Calls go through instance(), which falls back
 * to a static default, so callers never test for a missing hand-off. Only afterInvoiceSaved has
 * logic of its own, chaining two overridable steps. receivablesKind reads the stored titles to
 * choose the word passed as `kind`.
 */
#include "documents/handoff.h"

#include "documents/titles.h"

namespace fat::documents {

namespace {
// Not owned: an installed object must outlive its use here, or be replaced through install()
// before it is destroyed.
Handoff *installed = nullptr;
}

qint64 Handoff::afterInvoiceIncluded(QWidget *, const QString &, const data::StockDocument &, const QString &)
{
    return 0;
}

void Handoff::afterOrderIncluded(QWidget *, const data::StockDocument &, const QString &) {}

data::WriteResult Handoff::invoiceRemoving(data::Database &, const QString &, const QString &, qint64)
{
    return {};
}

data::WriteResult Handoff::invoiceLineRemoving(data::Database &, const QString &, qint64, const QString &)
{
    return {};
}

void Handoff::afterInvoiceAccounts(QWidget *, const QString &, qint64, const QString &) {}

qint64 Handoff::afterInvoiceSaved(QWidget *caller, const QString &callerName, const data::StockDocument &invoice,
                                  const QString &partnerName, const QString &kind)
{
    // The stock number is held back because the accounts step returns nothing and is not given it.
    const qint64 nsaida = afterInvoiceIncluded(caller, callerName, invoice, partnerName);
    afterInvoiceAccounts(caller, callerName, invoice.notaId, kind);
    return nsaida;
}

data::WriteResult Handoff::invoiceTitlesRemoving(data::Database &, const QString &, const QString &, const QString &)
{
    return {};
}

QWidget *Handoff::openAccountConsult(AccountConsultCaller &, QWidget *) { return nullptr; }

QString receivablesKind(data::Database &db, const QString &empr, const QString &nota, int nparc)
{
    if (nparc == 0)
        return QStringLiteral("Nota");
    const TitlesService titles(db);
    const documents::TitlesKey key{empr, nota};
    if (titles.hasTitles(TitleKind::Ficha, key))
        return QStringLiteral("fichas");
    if (titles.hasTitles(TitleKind::Duplicata, key))
        return QStringLiteral("Duplicat");
    return QString();
}

Handoff &Handoff::instance()
{
    static Handoff none;
    return installed ? *installed : none;
}

void Handoff::install(Handoff *h) { installed = h; }

} // namespace fat::documents
