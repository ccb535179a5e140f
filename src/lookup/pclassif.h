#pragma once

#include "ui/recordwindow.h"

namespace fat::lookup {

// Material classifications. The code is typed and listed with dots that are not stored.
class Pclassif : public ui::TelaCadastro
{
    Q_OBJECT
public:
    explicit Pclassif(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();
};

} // namespace fat::lookup
