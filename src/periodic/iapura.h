#pragma once

#include "ui/workwindow.h"

#include <functional>

class QPushButton;

namespace fat::periodic {

class DateBox;

// iapura: writes the fiscal file of the selected company's invoices of a period to a file
// the user chooses. It writes to no table.
class Iapura : public ui::WorkWindow
{
    Q_OBJECT
public:
    explicit Iapura(QWidget *parent = nullptr);
    QString caption() const override { return QStringLiteral("Apuração em Disquete"); }

    DateBox *dataini() const { return dataini_; }
    DateBox *datafim() const { return datafim_; }
    QPushButton *confirma() const { return confirma_; }
    QPushButton *finalButton() const { return final_; }

    // Where the file goes: the file dialog unless tests set another chooser (an empty answer
    // is a cancelled dialog).
    void setFileChooser(std::function<QString()> chooser) { chooser_ = std::move(chooser); }

    // One generation; true when a file was written.
    bool generate();

private:
    QString chooseFile();

    DateBox *dataini_;
    DateBox *datafim_;
    QPushButton *confirma_;
    QPushButton *final_;
    std::function<QString()> chooser_;
};

} // namespace fat::periodic
