/*
 * Declares a record window whose whole setup comes from its static declaration().
 */
#pragma once

#include "ui/recordwindow.h"

namespace fat::lookup {

// Commissioned-agent types.
class Ptipoven : public ui::TelaCadastro
{
    Q_OBJECT
public:
    explicit Ptipoven(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();
};

} // namespace fat::lookup
