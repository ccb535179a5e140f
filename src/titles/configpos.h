#pragma once

#include "reports/layout.h"
#include "ui/recordconfig.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace fat::reports {
class ReportRegistry;
}
namespace fat::shell {
class WindowRegistry;
}

// Configdp and Confbloq: where each item of the duplicata form and of each bank model's slip
// prints. They move over the installed rows, never adding, deleting or renumbering one.
namespace fat::titles {

class PositionConfig : public ui::ConfigRecordWindow
{
    Q_OBJECT
public:
    enum class Form { Duplicata, Ficha };
    explicit PositionConfig(Form which, QWidget *parent = nullptr);

    Form formKind() const { return kind_; }
    // The list tab's caption, also the title of the move notices.
    QString listCaption() const;
    QString caption() const override { return listCaption(); }

    QTabWidget *tabs() const { return tabs_; }
    QTableWidget *grid() const { return grid_; }
    QComboBox *modelo() const { return modelo_; } // Confbloq only
    QLineEdit *numero() const { return numero_; }
    QLineEdit *descricao() const { return descricao_; }
    QLineEdit *linha() const { return linha_; }
    QLineEdit *coluna() const { return coluna_; }
    QCheckBox *imprimir() const { return imprimir_; }
    QPushButton *printButton() const { return print_; }

    // Botoes2's moves with their notices at either end: 1 Anterior, 2 Posterior, 3 Primeiro, 4 Ultimo.
    void botoes2(int button);
    // The listing: the layout over the rows shown, previewed.
    void printListing();
    // The listing's rows: every duplicata item, or the model's items.
    reports::Dataset listingData() const;
    reports::ReportPages listingPages(QDate date = QDate::currentDate()) const;

protected:
    QList<data::Row> readRows() override;
    void rowShown() override;
    void saved(const data::Row &row) override;
    void buttonsSet() override;
    QWidget *firstControl() const override;
    bool editStarting(const data::Row &row, bool fromControl) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillGrid();
    void modelChosen(int index);
    void tabButtons();
    // bloqueio: the network lock when the row or the column field gets the focus.
    void bloqueio();

    Form kind_;
    QTabWidget *tabs_ = nullptr;
    QTableWidget *grid_ = nullptr;
    QComboBox *modelo_ = nullptr;
    QLineEdit *numero_ = nullptr;
    QLineEdit *descricao_ = nullptr;
    QLineEdit *linha_ = nullptr;
    QLineEdit *coluna_ = nullptr;
    QCheckBox *imprimir_ = nullptr;
    QPushButton *print_ = nullptr;
    int model_ = 0;
    bool filling_ = false;
    bool focusRefused_ = false;
    bool shown_ = false;
};

// The listing layouts Configdp and Confbloq, and the issued-title report layouts.
void registerTitleConfigReports(reports::ReportRegistry &registry);
// Configdp, Confbloq, the title reports and the installments query.
void registerTitleConfigWindows(shell::WindowRegistry &registry);

} // namespace fat::titles
