#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace fat::orders {

class Pedidos;

// "Condições de pagamento": the current order's terms and the planned installments that
// follow from them, rebuilt in condicao when it opens and after every change of a term.
// Modeless; the order window is disabled while it is open and its return button is the
// only way out. The terms change only while the order is included or edited.
class Condpag : public QDialog
{
    Q_OBJECT
public:
    explicit Condpag(Pedidos &window);
    ~Condpag() override;

    // atualiza_parcela: the order's rows rebuilt from the terms shown.
    void atualiza_parcela();
    QSpinBox *nparc() const { return nparc_; }
    QSpinBox *ndias() const { return ndias_; }
    QRadioButton *mode(int modopag) const; // 1 DD, 2 DFS, 3 DFQ
    QCheckBox *avista() const { return avista_; }
    QTableWidget *grid() const { return grid_; }
    void retorno();

protected:
    void reject() override { retorno(); }

private:
    int chosenMode() const;
    void termsChanged();

    Pedidos &window_;
    QSpinBox *nparc_ = nullptr;
    QSpinBox *ndias_ = nullptr;
    QRadioButton *modes_[3] = {};
    QCheckBox *avista_ = nullptr;
    QTableWidget *grid_ = nullptr;
    bool loading_ = false;
    bool done_ = false;
};

// "Observações": the current order's observations, kept or dropped with the order.
class Pedidobs : public QDialog
{
    Q_OBJECT
public:
    explicit Pedidobs(Pedidos &window);
    ~Pedidobs() override;

    QPlainTextEdit *text() const { return text_; }
    void retorno();

protected:
    void reject() override { retorno(); }

private:
    Pedidos &window_;
    QPlainTextEdit *text_ = nullptr;
    bool done_ = false;
};

} // namespace fat::orders
