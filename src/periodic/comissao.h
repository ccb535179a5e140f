#pragma once

#include "periodic/commissions.h"
#include "periodic/periodframe.h"

class QButtonGroup;
class QComboBox;
class QRadioButton;

namespace fat::periodic {

// comissao: the commission statement ("Demonstrativo de comissões") through the layout
// Comissao, of every company. The main toolbar stays enabled while it is open.
class Comissao : public SelectionWindow
{
    Q_OBJECT
public:
    explicit Comissao(QWidget *parent = nullptr);

    QComboBox *cliente() const { return cliente_; }
    QComboBox *comissionado() const { return comissio_; }
    QComboBox *tipo() const { return tipo_; }
    DateBox *dataini() const { return dataini_; }
    DateBox *datafim() const { return datafim_; }
    QRadioButton *option(int k) const; // 1 Pagas, 2 Não pagas, 3 Todas

    bool selection(StatementSelection &s);
    void opcao_impressao(bool preview) override;
    void resetLists() override;

private:
    QComboBox *cliente_, *comissio_, *tipo_;
    DateBox *dataini_, *datafim_;
    QButtonGroup *payment_;
};

} // namespace fat::periodic
