#pragma once

#include "ui/workwindow.h"

#include <QDate>
#include <QLineEdit>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QPushButton;
class QTabWidget;

namespace fat::data {
class Database;
}

// The frame of the period reports and queries: date boxes, pick lists, the selection window
// with its screen, printer and close buttons, and the opening of a result screen.
namespace fat::periodic {

// A date typed as dd/mm/yyyy; an empty box is the empty date.
class DateBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);
    void setDate(const QDate &date);
    // The date typed; a null date when the box is empty. `ok` false for a text that is no date.
    QDate date(bool *ok = nullptr) const;
};

// Reads the boxes into `dates`; on a text that is no date says "Data inválida: <text>",
// puts the focus there and answers false.
bool readDates(QWidget *parent, const QList<DateBox *> &boxes, QList<QDate> &dates);

// Pick lists: a first entry meaning all, then one entry per row in code order.
QStringList natureEntries(data::Database &db);                          // "  512 - name", no "all" entry
QStringList categoryEntries(data::Database &db);                        // "<Todas as categorias>", "CAT01 - name"
QStringList customerEntries(data::Database &db);                        // "<Todos os clientes>", "    15 - name"
QStringList agentEntries(data::Database &db);                           // "<Todos os comissionados>", "  12 - name"
QStringList agentTypeEntries(data::Database &db);                       // "<Todos os tipos>", "REP - name"
// The whole number in the first `width` characters of an entry (0 for none).
int entryNumber(const QString &entry, int width);

// A selection window of the frame: no title (so no frame of its own and no close box), one
// page titled as the window, its controls in `form()`, and the buttons `Video` ("Relatório no
// video"), `Relatorio` ("Imprime relatório", when asked for) and `final` ("Fecha esta janela").
// Amounts show the Brazilian marks on its own widgets. Each time it becomes the active
// window again its pick lists go back to their first entries (resetLists).
class SelectionWindow : public ui::WorkWindow
{
    Q_OBJECT
public:
    SelectionWindow(const QString &name, const QString &title, bool printButton, QWidget *parent = nullptr);
    QString caption() const override { return title_; }

    QTabWidget *tabs() const { return tabs_; }
    QWidget *page() const { return page_; }
    QGridLayout *form() const { return form_; }
    QPushButton *video() const { return video_; }
    QPushButton *relatorio() const { return relatorio_; } // nullptr without a print button
    QPushButton *finalButton() const { return final_; }

    // opcao_impressao: the run of one press; `preview` for the screen button.
    virtual void opcao_impressao(bool preview) = 0;
    // Puts the pick lists back to their defaults; the typed dates stay.
    virtual void resetLists() {}

protected:
    void changeEvent(QEvent *event) override;
    // A combo box of the page named `name`.
    QComboBox *pickList(const char *name, const QStringList &entries);

private:
    QString title_;
    QTabWidget *tabs_;
    QWidget *page_;
    QGridLayout *form_;
    QPushButton *video_;
    QPushButton *relatorio_ = nullptr;
    QPushButton *final_;
};

// Shows a result screen over the selection window that opened it (in the same work area
// when there is one), taking its holds; it is deleted when it closes.
void openResultScreen(QWidget *selection, ui::WorkWindow *screen);

} // namespace fat::periodic
