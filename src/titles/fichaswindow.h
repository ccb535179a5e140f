#pragma once

#include "titles/titlewindow.h"

namespace fat::titles {

// fichas: the bank slips.
class Fichas : public TitleWindow
{
    Q_OBJECT
public:
    explicit Fichas(QWidget *parent = nullptr) : TitleWindow(documents::TitleKind::Ficha, parent) {}
};

} // namespace fat::titles
