#pragma once

#include "ui/recordwindow.h"

#include <QComboBox>
#include <QList>
#include <QString>

#include <functional>

class QDate;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QLineEdit;
class QTabWidget;
class QTableView;

namespace fat::reports {
class Dataset;
}

namespace fat::masters {

// A drop-down list of the rows of a code table, no typing, each row shown as "<code> -
// <name>" (the code without trailing blanks, or trimmed). It shows the code it holds even
// when the table has no such row ("<code> - "). Bound to a field, it reads back the held code.
class CodeCombo : public QComboBox
{
    Q_OBJECT
public:
    // `trimCode` false shows the code as stored ("  1" for a company).
    CodeCombo(const QString &objectName, const QString &table, const QString &codeField, const QString &nameField,
              QWidget *parent = nullptr, bool trimCode = true);

    // Re-reads the table's rows (code order).
    void fill();
    void setCode(const QString &code);
    QString code() const { return code_; }
    // Binds it to `field` of the window's form: the row's code shows, the held code is read.
    ui::FieldBinding &bindTo(ui::RecordForm &form, const QString &field);

signals:
    // The user picked a row, or cleared the list with Delete (when allowed).
    void codePicked(const QString &code);

public:
    // Delete clears the held code (the material's lists).
    bool clearsOnDelete = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showCode();

    QString table_;
    QString codeField_;
    QString nameField_;
    QString code_;
    bool trimCode_ = true;
};

// While the window browses a row, entering `control` by mouse or keyboard starts an edit of
// that row (the edit button's lock included) and leaves the focus in the control.
void startEditOnEntry(ui::TelaCadastro *window, QWidget *control);

// The quick-search area beside a list: a caption "Pesquisa" / "Rápida" and one labelled
// box per search, each named; returns the boxes in order.
QList<QLineEdit *> addSearchArea(QWidget *listPage, const QList<std::pair<QString, QString>> &labelsAndNames);

// The three address pages of a partner ("Principal", "Entrega", "Cobrança"; the fields of the
// last two end in "e" and "c"), on the window's edit page. `addBox` makes each labelled box
// of a page; `bindCpf` binds a CPF box to the one field cpf, which shows on all three pages,
// each box following the others. While including, turning to a page enters its first box.
struct AddressPages
{
    QTabWidget *tabs = nullptr;
    QList<QLineEdit *> cpf;
};
using AddressBoxMaker = std::function<QLineEdit *(QWidget *page, QGridLayout *grid, int row, const QString &field,
                                                  const QString &label, const QString &mask, bool upper)>;
AddressPages addAddressPages(ui::TelaCadastro *window, const QString &cnpjLabel, const AddressBoxMaker &addBox,
                             const std::function<void(QLineEdit *)> &bindCpf);

// Four shown boxes outside the tab order, a date and a value under each of two captions,
// named in that order; the incoming or outgoing invoices keep what they show.
QWidget *addStatistics(QWidget *parent, const QStringList &captions, const QStringList &names, QLineEdit *(&out)[4]);

// A click on the heading of the first column lists in key order, on the second in
// `nameField` order.
void orderOnHeadings(QTableView *grid, const QString &nameField, QObject *context,
                     const std::function<void(const QStringList &)> &setOrder);

// A box's value refused while editing: the message, the stored value back in the box (a
// blank one is left as typed) and the focus in it; always false.
bool refuseBox(ui::TelaCadastro *window, const ui::FieldBinding &binding, const QString &title, const QString &text);

// The save's checks of a customer's or supplier's names and documents, in order: the
// corporate and trade names, the CPF, then each CNPJ (beside a CPF; its check digits), each
// failure shown by `show` (title, text). `text` reads a field of the form. False when any failed.
bool partnerChecksAtSave(const std::function<QString(const char *field)> &text,
                         const std::function<void(const QString &title, const QString &text)> &show);

// The buttons of a listing window in a row: "Vídeo" (returned), "Imprime" and "Fecha";
// `run` is told whether to preview.
QHBoxLayout *addListingButtons(QWidget *window, const std::function<void(bool preview)> &run, QPushButton **video);
// Lays `rows` out by the named layout, dated `date` (today when not valid), and previews or
// prints the pages; false when no such layout is registered.
bool showListing(QWidget *parent, const QString &layoutName, const reports::Dataset &rows, const QDate &date,
                 bool preview);

// The registers open only for users with the cadastros right; a refusal is shown.
bool cadastrosPermitidos(QWidget *parent);

} // namespace fat::masters
