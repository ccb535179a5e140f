#pragma once

#include "complementary/compwindow.h"

namespace fat::complementary {

// The outgoing complementary invoice window.
class Pnotainf : public ComplementaryWindow
{
    Q_OBJECT
public:
    explicit Pnotainf(QWidget *parent = nullptr) : ComplementaryWindow(outgoingDirection(), parent) {}
};

} // namespace fat::complementary
