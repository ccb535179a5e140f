#pragma once

#include "ui/recordwindow.h"

namespace fat::lookup {

// Lines of business. This window never locks a row; after a move the focus stays on the button.
class Pramosat : public ui::TelaCadastro
{
    Q_OBJECT
public:
    explicit Pramosat(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();
};

} // namespace fat::lookup
