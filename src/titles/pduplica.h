/*
 * Feeds a fixed duplicata declaration to the shared installment dialog base, which reads its title
 * kind and columns from there.
 */
#pragma once

#include "titles/installmentdialog.h"

namespace fat::titles {

class Pduplica : public InstallmentDialogBase
{
    Q_OBJECT
public:
    static InstallmentDialogDeclaration declaration();
    explicit Pduplica(documents::InstallmentContext &context, QWidget *parent = nullptr)
        : InstallmentDialogBase(declaration(), context, parent) {}
};

} // namespace fat::titles
