#pragma once

#include "cancellation/cancelledqueries.h"
#include "ui/workwindow.h"

class QComboBox;
class QPushButton;

namespace fat::ui {
class DateBox;
}

namespace fat::cancellation {

// rnotcanc: the selection window of the cancelled-invoice report; it writes nothing and
// leaves the main toolbar enabled.
class Rnotcanc : public ui::WorkWindow
{
    Q_OBJECT
public:
    explicit Rnotcanc(QWidget *parent = nullptr);

    QComboBox *natini() const { return natini_; }
    QComboBox *natfim() const { return natfim_; }
    ui::DateBox *dataini() const { return dataini_; }
    ui::DateBox *datafim() const { return datafim_; }
    QComboBox *selecao() const { return selecao_; }
    QComboBox *ordenar() const { return ordenar_; }
    QPushButton *video() const { return video_; }
    QPushButton *relatorio() const { return relatorio_; }

    // The selection shown; false (after saying why) when a date box holds no date.
    bool criteria(RnotcancCriteria &out);
    void resetLists();
    // opcao_impressao: the report of the selection into a preview, or to the printer.
    void opcaoImpressao(bool preview);

protected:
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    QComboBox *natini_, *natfim_, *selecao_, *ordenar_;
    ui::DateBox *dataini_, *datafim_;
    QPushButton *video_, *relatorio_, *final_;
};

} // namespace fat::cancellation
