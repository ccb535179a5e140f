#pragma once

#include "reports/dataset.h"
#include "titles/printselection.h"
#include "titles/printwindows.h"
#include "ui/workwindow.h"

class QComboBox;
class QPushButton;
class QTabWidget;

namespace fat::reports {
class ReportRegistry;
}
namespace fat::shell {
class WindowRegistry;
}

// The issued-title reports: a company's duplicatas or bank slips by issue and due period,
// customer and bank account, in four orders, each order with a layout of its own.
namespace fat::titles {

// The layout an order runs: Rduplica/Rdupemis/Rdupvcto/Rdupclie, Rfichas/Rficemis/...
QString titleReportLayout(documents::TitleKind kind, TitleOrder order);

// The statement of the work cursor and its bound values (the benchmark times it bare): the
// selection's titles with dupl (ficha), emissao, vcto, clie, valor, nota, banc, then the
// linked customer's name (the first customer of the code) and the name of the title's own
// company's account of its code.
QString titleReportSql(data::Database &db, const TitleSelection &s, QVariantList *bound);
// The work cursor; false, with the reason in `error`, when the rows could not be read.
bool readTitleReport(data::Database &db, const TitleSelection &s, reports::Dataset &out, QString *error = nullptr);

// Reads the selection in one statement and lays it out with the order's layout. False, with
// the reason in `error`, when the rows could not be read.
bool titleReportPages(data::Database &db, const TitleSelection &s, reports::ReportPages &pages,
                      QString *error = nullptr, QDate date = QDate::currentDate());

void registerTitleListReports(reports::ReportRegistry &registry);

// Rduplica / Rfichas: the selection window of the reports.
class Rduplica : public ui::WorkWindow
{
    Q_OBJECT
public:
    explicit Rduplica(documents::TitleKind kind, QWidget *parent = nullptr);

    documents::TitleKind kind() const { return kind_; }
    QString caption() const override;
    QTabWidget *tabs() const { return tabs_; }
    PrintSelectionForm *form() const { return form_; }
    QComboBox *banks() const { return banks_; }
    QPushButton *previewButton() const { return preview_; }
    QPushButton *printButton() const { return print_; }
    QPushButton *closeButton() const { return close_; }

    // The selection as the window holds it; false, after saying why, for a date that is none.
    bool selection(TitleSelection &s);
    // opcao_impressao: the selection, then the layout on screen or on the printer.
    void opcao_impressao(bool preview);

protected:
    void changeEvent(QEvent *event) override;

private:
    void resetLists();

    documents::TitleKind kind_;
    QTabWidget *tabs_;
    PrintSelectionForm *form_;
    QComboBox *banks_;
    QPushButton *preview_;
    QPushButton *print_;
    QPushButton *close_;
};

void registerTitleReportWindows(shell::WindowRegistry &registry);

} // namespace fat::titles
