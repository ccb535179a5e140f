#include "documents/installmentcontext.h"

#include <QHash>
#include <QWidget>

namespace fat::documents {

namespace {

QHash<int, InstallmentDialogFactory> &factories()
{
    static QHash<int, InstallmentDialogFactory> f;
    return f;
}

} // namespace

void registerInstallmentDialog(InstallmentDialog which, InstallmentDialogFactory factory)
{
    factories().insert(int(which), std::move(factory));
}

bool hasInstallmentDialog(InstallmentDialog which) { return factories().contains(int(which)); }

QWidget *openInstallmentDialog(InstallmentDialog which, InstallmentContext &context, QWidget *parent)
{
    const auto it = factories().constFind(int(which));
    if (it == factories().constEnd() || !*it)
        return nullptr;
    QWidget *dialog = (*it)(context, parent);
    if (dialog)
        dialog->show();
    return dialog;
}

void clearInstallmentDialogs() { factories().clear(); }

} // namespace fat::documents
