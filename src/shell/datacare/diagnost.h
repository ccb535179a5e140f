#pragma once

#include "ui/workwindow.h"

#include <QList>

class QCheckBox;
class QPushButton;

namespace fat::datacare {

// The file recovery window: offers its choices and carries out none.
class Diagnost : public fat::ui::WorkWindow
{
    Q_OBJECT
public:
    explicit Diagnost(QWidget *parent = nullptr);

    QList<QCheckBox *> checks() const { return checks_; }
    QPushButton *inicia() const { return inicia_; }
    QPushButton *fecha() const { return fecha_; }

private:
    QList<QCheckBox *> checks_;
    QPushButton *inicia_ = nullptr;
    QPushButton *fecha_ = nullptr;
};

} // namespace fat::datacare
