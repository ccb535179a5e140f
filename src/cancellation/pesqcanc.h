#pragma once

#include "cancellation/cancelledqueries.h"
#include "ui/workwindow.h"

#include <QColor>

class QComboBox;
class QPushButton;
class QTableView;
class QLineEdit;

namespace fat::ui {
class DateBox;
}

namespace fat::cancellation {

class TelnfcanModel;

// telnfcan: the result of one pesqcanc query, read-only, its columns arranged by the order.
class Telnfcan : public ui::WorkWindow
{
    Q_OBJECT
public:
    Telnfcan(reports::Dataset rows, PesqcancOrder order, QWidget *parent = nullptr);

    QTableView *grid1() const { return grid_; }
    const reports::Dataset &rows() const { return rows_; }
    // The result row the grid stands on (-1 with none).
    int currentRow() const;
    // The fields of the grid's columns, in their order.
    QStringList columnFields() const;
    // The background of a result row: odd rows pale yellow, even rows white.
    static QColor rowColour(int row);

    void anterior();
    void posterior();
    void primeiro();
    void ultimo();

private:
    void go(int row);

    reports::Dataset rows_;
    PesqcancOrder order_;
    QTableView *grid_ = nullptr;
    TelnfcanModel *model_ = nullptr;
};

// pesqcanc: the selection of the cancelled-invoice screen list.
class Pesqcanc : public ui::WorkWindow
{
    Q_OBJECT
public:
    explicit Pesqcanc(QWidget *parent = nullptr);

    QComboBox *selecao() const { return selecao_; }
    QComboBox *cliente() const { return cliente_; }
    QComboBox *forneced() const { return forneced_; }
    QComboBox *ordenar() const { return ordenar_; }
    ui::DateBox *dataini() const { return dataini_; }
    ui::DateBox *datafim() const { return datafim_; }
    QPushButton *video() const { return video_; }
    QPushButton *relatorio() const { return relatorio_; }

    // The selection shown; false (after saying why) when a date box holds no date.
    bool criteria(PesqcancCriteria &out);
    void resetLists();
    // opcao_impressao: the query, then a new result screen over it; nullptr when it failed.
    Telnfcan *opcaoImpressao();

protected:
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    QComboBox *selecao_, *cliente_, *forneced_, *ordenar_;
    ui::DateBox *dataini_, *datafim_;
    QPushButton *video_, *relatorio_, *final_;
};

} // namespace fat::cancellation
