#pragma once

#include "lookup/lookupwindow.h"

namespace fat::lookup {

// The bank accounts of the selected company, with a quick search by code. Opening it
// leaves the selected company as it is. Takes no locks; leaves the main toolbar enabled.
class Bancos : public LookupWindow
{
    Q_OBJECT
public:
    explicit Bancos(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();

    QLineEdit *search() const { return search_; }
    QLineEdit *box(const QString &field) const;

    bool presalva() override;

protected:
    void novoRegistro(data::Row &row) override;
    bool checkKey() override;
    void stateChanged() override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Each activation: the buttons brought up to date, the grid given the focus.
    void activated();
    data::Row typedRow() const;

    QLineEdit *search_ = nullptr;
    bool frameWatched_ = false;
};

} // namespace fat::lookup
