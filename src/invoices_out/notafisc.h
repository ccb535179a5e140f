#pragma once

#include "invoices_out/batchprint.h"
#include "ui/workwindow.h"

class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

namespace fat::data {
class Database;
}
namespace fat::shell {
class WindowRegistry;
}

namespace fat::invoices_out {

// notafisc: prints a selection's invoices in one run, on the continuous form through the
// batch layout the print parameters name, or on blank sheets through Listnfolha. It changes
// no stored row and leaves no file behind: its rows live in memory.
class Notafisc : public ui::WorkWindow
{
    Q_OBJECT
public:
    explicit Notafisc(data::Database &db, QWidget *parent = nullptr);

    QComboBox *naturini() const { return naturini_; }
    QComboBox *naturfim() const { return naturfim_; }
    QDateEdit *dataini() const { return dataini_; }
    QDateEdit *datafim() const { return datafim_; }
    QComboBox *selecionar() const { return selecionar_; }
    QComboBox *cliente() const { return cliente_; }
    QRadioButton *continuo() const { return continuo_; }
    QRadioButton *folha() const { return folha_; }
    QPushButton *video() const { return video_; }
    QPushButton *relatorio() const { return relatorio_; }

    // The selection the boxes say.
    BatchCriteria criteria() const;
    // The lists back at their values at open; the period stays.
    void resetLists();

public slots:
    void formcontinuo();
    void folhabranco(bool preview);

protected:
    bool event(QEvent *e) override;

private:
    bool select(QList<documents::InvoiceKey> &keys);

    data::Database &db_;
    QComboBox *naturini_, *naturfim_, *selecionar_, *cliente_;
    QDateEdit *dataini_, *datafim_;
    QRadioButton *continuo_, *folha_;
    QPushButton *video_, *relatorio_, *final_;
};

// Registers notafisc, rnotas, confignf and the invoice search.
void registerBatchWindows(shell::WindowRegistry &registry);

} // namespace fat::invoices_out
