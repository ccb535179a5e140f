#pragma once

#include "ui/recordwindow.h"

namespace fat::lookup {

// The states: abbreviation, name, ICMS and ISS rates. It leaves the main toolbar enabled
// and stays above the other windows.
class Pestados : public ui::TelaCadastro
{
    Q_OBJECT
public:
    explicit Pestados(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();

    QLineEdit *icmsBox() const { return icms_; }
    QLineEdit *issBox() const { return iss_; }

private:
    QLineEdit *addRateBox(const QString &field, const QString &box, const QString &label);
    QLineEdit *icms_ = nullptr;
    QLineEdit *iss_ = nullptr;
};

} // namespace fat::lookup
