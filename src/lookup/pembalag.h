/*
 * Declares a record window that adds nothing to its base but a declaration.
 */
#pragma once

#include "ui/recordwindow.h"

namespace fat::lookup {

// Packagings.
class Pembalag : public ui::TelaCadastro
{
    Q_OBJECT
public:
    explicit Pembalag(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();
};

} // namespace fat::lookup
