#pragma once

#include "ui/recordwindow.h"

namespace fat::lookup {

// Stock-movement types of the sibling stock system: codes in upper case, and the save's
// duplicate test compares the full three characters.
class Ptipomov : public ui::TelaCadastro
{
    Q_OBJECT
public:
    explicit Ptipomov(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();
};

} // namespace fat::lookup
