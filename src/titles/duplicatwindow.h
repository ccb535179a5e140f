/*
 * Ties the shared title window to the Duplicata kind, adding no behaviour of its own.
 */
#pragma once

#include "titles/titlewindow.h"

namespace fat::titles {

// duplicat: the duplicatas.
class Duplicat : public TitleWindow
{
    Q_OBJECT
public:
    explicit Duplicat(QWidget *parent = nullptr) : TitleWindow(documents::TitleKind::Duplicata, parent) {}
};

} // namespace fat::titles
