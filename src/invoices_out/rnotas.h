/*
 * Declares the window that collects the selection of the issued-invoice report and starts it. The
 * accessors expose the controls themselves, criteria() reads their present state without changing
 * it, and opcaoImpressao() runs the report from that state.
 */
#pragma once

#include "invoices_out/rnotasreport.h"
#include "ui/workwindow.h"

class QComboBox;
class QDateEdit;
class QPushButton;

namespace fat::data {
class Database;
}

namespace fat::invoices_out {

// rnotas: the selection window of the issued-invoice report; it writes nothing.
class Rnotas : public ui::WorkWindow
{
    Q_OBJECT
public:
    explicit Rnotas(data::Database &db, QWidget *parent = nullptr);

    QComboBox *naturini() const { return naturini_; }
    QComboBox *naturfim() const { return naturfim_; }
    QDateEdit *dataini() const { return dataini_; }
    QDateEdit *datafim() const { return datafim_; }
    QComboBox *selecionar() const { return selecionar_; }
    QComboBox *cliente() const { return cliente_; }
    QComboBox *fornecedor() const { return fornecedor_; }
    QComboBox *custo() const { return custo_; }
    QComboBox *ordem() const { return ordem_; }
    QPushButton *video() const { return video_; }
    QPushButton *relatorio() const { return relatorio_; }

    RnotasCriteria criteria() const;
    // Resets the combo boxes only, not the two dates; event() calls it on every activation.
    void resetLists();

public slots:
    // opcao_impressao: the report into a preview, or to the printer.
    void opcaoImpressao(bool preview);

protected:
    bool event(QEvent *e) override;

private:
    // Held by reference and used again at each report, so the database must outlive the window.
    data::Database &db_;
    // The constructor sets these pointers; the widgets belong to their Qt parents and go with the
    // window.
    QComboBox *naturini_, *naturfim_, *selecionar_, *cliente_, *fornecedor_, *custo_, *ordem_;
    QDateEdit *dataini_, *datafim_;
    QPushButton *video_, *relatorio_, *final_;
};

} // namespace fat::invoices_out
