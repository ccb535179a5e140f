#pragma once

#include "titles/printselection.h"
#include "ui/datebox.h"
#include "ui/workwindow.h"

#include <QDate>
#include <QLineEdit>

class QComboBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace fat::shell {
class WindowRegistry;
}

namespace fat::titles {

// The selection windows' date box, shared with the other report windows.
using PrintDateBox = ui::DateBox;

// The selection form the two batch windows share.
class PrintSelectionForm : public QWidget
{
    Q_OBJECT
public:
    explicit PrintSelectionForm(const QStringList &orders, QWidget *parent = nullptr);

    QComboBox *customers() const { return customers_; }
    QComboBox *orders() const { return orders_; }
    PrintDateBox *emissaoFrom() const { return dates_[0]; }
    PrintDateBox *emissaoTo() const { return dates_[1]; }
    PrintDateBox *vctoFrom() const { return dates_[2]; }
    PrintDateBox *vctoTo() const { return dates_[3]; }

    void fillCustomers();
    // The selection typed; false, after saying why, when a date is not a date.
    bool selection(TitleSelection &s, QWidget *parent) const;

private:
    QComboBox *customers_;
    QComboBox *orders_;
    PrintDateBox *dates_[4];
};

// Impdupli: the duplicatas of a selection on the pre-printed form or a blank sheet.
class Impdupli : public ui::WorkWindow
{
    Q_OBJECT
public:
    explicit Impdupli(QWidget *parent = nullptr);

    PrintSelectionForm *form() const { return form_; }
    QComboBox *banks() const { return banks_; }
    QRadioButton *continuous() const { return continuous_; }
    QRadioButton *blankSheet() const { return blank_; }
    QPushButton *screenButton() const { return screen_; }
    QPushButton *printButton() const { return print_; }
    QPushButton *closeButton() const { return close_; }

    // opcao_impressao.
    void opcao_impressao();

protected:
    void changeEvent(QEvent *event) override;
    void closing() override;

private:
    void resetLists();

    QTabWidget *tabs_;
    PrintSelectionForm *form_;
    QComboBox *banks_;
    QRadioButton *continuous_;
    QRadioButton *blank_;
    QPushButton *screen_;
    QPushButton *print_;
    QPushButton *close_;
};

// Bloqueto: the unissued bank slips of one account on the bank's form, and the texts
// every bank slip carries.
class Bloqueto : public ui::WorkWindow
{
    Q_OBJECT
public:
    explicit Bloqueto(QWidget *parent = nullptr);
    ~Bloqueto() override;

    QTabWidget *tabs() const { return tabs_; }
    PrintSelectionForm *form() const { return form_; }
    QComboBox *banks() const { return banks_; }
    QComboBox *models() const { return models_; }
    QPushButton *printButton() const { return print_; }
    QPushButton *closeButton() const { return close_; }
    // The boxes of "Dados p/ impressão": locpag, instruc1..5, percdesc, dlimite, permanenc.
    QLineEdit *textBox(const QString &field) const;

    void opcao_impressao();

protected:
    void changeEvent(QEvent *event) override;
    void closing() override;

private:
    void loadTexts();
    void storeText(const QString &field);

    QTabWidget *tabs_;
    PrintSelectionForm *form_;
    QComboBox *banks_;
    QComboBox *models_;
    QPushButton *print_;
    QPushButton *close_;
    QHash<QString, QLineEdit *> texts_;
    bool closed_ = false; // the boxes' texts were stored at closing; later focus changes store nothing
};

void registerTitlePrintWindows(shell::WindowRegistry &registry);

} // namespace fat::titles
