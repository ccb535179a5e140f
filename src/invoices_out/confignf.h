#pragma once

#include "data/table.h"
#include "ui/recordbase.h"

class QCheckBox;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace fat::invoices_out {

// confignf: the invoice position table. Only row, column and print flag of its fixed rows
// change; moving during an edit saves the row left and stays editing, and a refused save is
// reported and keeps the edit. Rows are locked in network mode "S".
class Confignf : public ui::RecordWindowBase
{
    Q_OBJECT
public:
    explicit Confignf(QWidget *parent = nullptr);

    bool alterando() const { return alterando_; }
    int current() const { return current_; }
    QTabWidget *tabs() const { return tabs_; }
    QTableWidget *grid() const { return grid_; }
    QLineEdit *numero() const { return numero_; }
    QLineEdit *campo() const { return campo_; }
    QLineEdit *linha() const { return linha_; }
    QLineEdit *coluna() const { return coluna_; }
    QCheckBox *imprimir() const { return imprimir_; }

public slots:
    void alterarSalvar();
    void desistir();
    void move(int to); // -1 previous, +1 next, 0 first, 2 last
    void imprimirConfiguracao();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *e) override;

private:
    void load();
    void showRow();
    void fillGrid();
    void setButtons();
    void startEdit(bool fromControl);
    bool saveCurrent();

    QTabWidget *tabs_;
    QTableWidget *grid_;
    QLineEdit *numero_, *campo_, *linha_, *coluna_;
    QCheckBox *imprimir_;
    QList<data::Row> rows_;
    int current_ = -1;
    bool alterando_ = false;
    bool fromControl_ = false;
};

// The listing Confignf: the rows of parpnota in the window's order.
void registerConfignfLayout();

} // namespace fat::invoices_out
