/*
 * Declares a record window whose whole behaviour comes from its static declaration.
 */
#pragma once

#include "ui/recordwindow.h"

namespace fat::lookup {

// Material categories.
class Pcategor : public ui::TelaCadastro
{
    Q_OBJECT
public:
    explicit Pcategor(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();
};

} // namespace fat::lookup
