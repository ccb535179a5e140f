#pragma once

#include "core/decimal.h"

#include <QDialog>

class QLineEdit;

namespace fat::shell {

// The program's own small calculator, shown when the desktop has none.
class Calculator : public QDialog
{
    Q_OBJECT
public:
    explicit Calculator(QWidget *parent = nullptr);

    // Shows the one calculator window of the run, making it when needed.
    static Calculator *showShared(QWidget *parent);
    static Calculator *shared();

    QLineEdit *display() const { return display_; }
    // Feeds one key as its button does: digits, ",", "+", "-", "*", "/", "=", "C".
    void key(const QString &k);

private:
    Decimal current() const;
    void showValue(const Decimal &value);
    bool apply();

    QLineEdit *display_;
    Decimal accumulator_;
    QString pending_;
    bool fresh_ = true;
    bool error_ = false;
};

} // namespace fat::shell
