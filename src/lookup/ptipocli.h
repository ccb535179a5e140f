#pragma once

#include "ui/recordwindow.h"

namespace fat::lookup {

// Customer and supplier types. After a move the focus stays on the button.
class Ptipocli : public ui::TelaCadastro
{
    Q_OBJECT
public:
    explicit Ptipocli(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();
};

} // namespace fat::lookup
