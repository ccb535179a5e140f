#pragma once

#include "ui/recordwindow.h"

#include <QComboBox>
#include <QList>
#include <QString>

class QLineEdit;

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

// The registers open only for users with the cadastros right; a refusal is shown.
bool cadastrosPermitidos(QWidget *parent);

} // namespace fat::masters
