/*
 * Runs the shared installment dialog on the fixed settings of declaration(), which the base copies
 * before building its widgets.
 */
#pragma once

#include "titles/installmentdialog.h"

namespace fat::titles {

class Duplica2 : public InstallmentDialogBase
{
    Q_OBJECT
public:
    static InstallmentDialogDeclaration declaration();
    explicit Duplica2(documents::InstallmentContext &context, QWidget *parent = nullptr)
        : InstallmentDialogBase(declaration(), context, parent) {}
};

} // namespace fat::titles
