#pragma once

#include "complementary/compwindow.h"

namespace fat::complementary {

// The incoming complementary invoice window.
class Pnotinfe : public ComplementaryWindow
{
    Q_OBJECT
public:
    explicit Pnotinfe(QWidget *parent = nullptr) : ComplementaryWindow(incomingDirection(), parent) {}
};

} // namespace fat::complementary
