#pragma once

#include <QComboBox>

namespace fat::invoices_out {

// The outgoing invoice window's order box: a drop-down of the company's open orders that also
// takes a typed number. Read-only it neither opens its list nor takes keys (Tab still moves
// on). The window's members that fill and check it are in pnotaorder.cpp.
class OrderCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit OrderCombo(QWidget *parent);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool readOnly_ = true;
};

} // namespace fat::invoices_out
