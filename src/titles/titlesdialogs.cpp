/*
 * Ties three installment dialog kinds to factories that build their windows, so that the documents
 * code can open them by kind. Each factory passes on the caller's context by reference, along with
 * the parent widget.
 */
#include "titles/duplica2.h"
#include "titles/pduplica.h"
#include "titles/pfichas.h"

namespace fat::titles {

void registerInstallmentDialogs()
{
    using documents::InstallmentDialog;
    documents::registerInstallmentDialog(InstallmentDialog::Pduplica, [](documents::InstallmentContext &c, QWidget *p) {
        return new Pduplica(c, p);
    });
    documents::registerInstallmentDialog(InstallmentDialog::Duplica2, [](documents::InstallmentContext &c, QWidget *p) {
        return new Duplica2(c, p);
    });
    documents::registerInstallmentDialog(InstallmentDialog::Pfichas, [](documents::InstallmentContext &c, QWidget *p) {
        return new Pfichas(c, p);
    });
}

} // namespace fat::titles
