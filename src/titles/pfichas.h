#pragma once

#include "titles/installmentdialog.h"

namespace fat::titles {

class Pfichas : public InstallmentDialogBase
{
    Q_OBJECT
public:
    static InstallmentDialogDeclaration declaration();
    explicit Pfichas(documents::InstallmentContext &context, QWidget *parent = nullptr)
        : InstallmentDialogBase(declaration(), context, parent) {}
};

} // namespace fat::titles
