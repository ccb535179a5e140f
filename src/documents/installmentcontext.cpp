/*
 * Keeps the registry of installment dialog factories and works out the titles an invoice shows.
 * Titles come from the unsaved draft if it holds the kind, otherwise from the title tables, and
 * either way leave here stamped with the invoice's current key and number.
 */
#include "documents/installmentcontext.h"

#include "data/error.h"
#include "documents/invoice.h"

#include <QHash>
#include <QWidget>

namespace fat::documents {

namespace {

// A function-local static is built at first use, so registration does not depend on the order of
// static initialisation.
QHash<int, InstallmentDialogFactory> &factories()
{
    static QHash<int, InstallmentDialogFactory> f;
    return f;
}

} // namespace

QList<Title> InstallmentContext::titlesOf(TitleKind kind) const
{
    if (!hasInvoice())
        return {};
    const TitlesKey key = invoice();
    QList<Title> out;
    if (draft_.holds(kind)) {
        out = draft_.titles(kind);
    } else {
        // Only a stored invoice has stored titles: what lies under a number no invoice
        // holds belongs to no one.
        data::Database &db = database();
        if (key.nota.trimmed().isEmpty() || !InvoiceStore(db).exists({key.empr, Saida, key.nota}))
            return {};
        out = TitlesService(db).titles(kind, key);
        const InstallmentFields f = fields();
        // The stored values give way to shares of the current total: 10.00 over three stored
        // titles gives 3.33, 3.33 and 3.34. With nparc 0 they stay as stored.
        if (f.nparc != 0) {
            // No title of nothing: a total below a cent per title leaves them as stored.
            if (const std::optional<QList<Decimal>> values = titleShares(f.totnota, int(out.size())))
                for (int k = 0; k < out.size(); ++k)
                    out[k].valor = values->at(k);
        }
    }
    for (int k = 0; k < out.size(); ++k) {
        out[k].empr = key.empr;
        out[k].nota = key.nota;
        out[k].numero = titleNumber(key.nota, k + 1);
    }
    return out;
}

void registerInstallmentDialog(InstallmentDialog which, InstallmentDialogFactory factory)
{
    factories().insert(int(which), std::move(factory));
}

bool hasInstallmentDialog(InstallmentDialog which) { return factories().contains(int(which)); }

QWidget *openInstallmentDialog(InstallmentDialog which, InstallmentContext &context, QWidget *parent)
{
    const auto it = factories().constFind(int(which));
    // An empty std::function counts as no dialog, since calling one would throw.
    if (it == factories().constEnd() || !*it)
        return nullptr;
    QWidget *dialog = (*it)(context, parent);
    if (dialog)
        dialog->show();
    return dialog;
}

void clearInstallmentDialogs() { factories().clear(); }

} // namespace fat::documents
