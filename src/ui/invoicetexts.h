#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace fat::ui {
class PagedRowModel;
}

// The message and observation dialogs of the invoice windows. They hold no table of their
// own: they edit the caller's current invoice, whose unsaved header keeps what they write
// until the caller saves or undoes it.
namespace fat::ui {

enum class InvoiceText { Mensagem, Observa };

class InvoiceTextHost
{
public:
    virtual ~InvoiceTextHost() = default;
    virtual QString invoiceText(InvoiceText which) const = 0;
    virtual void setInvoiceText(InvoiceText which, const QString &text) = 0;
    // The caller is disabled while a dialog is open and enabled again at its return.
    virtual void setHostEnabled(bool enabled) = 0;
};

// Base of both: untitled, centred, no close box; left only through its return button Final.
class InvoiceTextDialog : public QDialog
{
    Q_OBJECT
public:
    InvoiceTextDialog(InvoiceTextHost &host, InvoiceText which, const QString &caller, QWidget *parent);
    // The name of the window that opened it ("pnota").
    QString caller() const { return caller_; }
    QPlainTextEdit *text() const { return text_; }
    QPushButton *finalButton() const { return final_; }
    // Shows it modeless, the caller disabled.
    void open() override;

protected:
    void reject() override; // Escape leaves through Final too
    void finish();
    void textEdited();

    InvoiceTextHost &host_;
    InvoiceText which_;
    QString caller_;
    QPlainTextEdit *text_ = nullptr;
    QPushButton *final_ = nullptr;
    bool finished_ = false;
};

class Pobserva : public InvoiceTextDialog
{
    Q_OBJECT
public:
    Pobserva(InvoiceTextHost &host, const QString &caller, QWidget *parent);
};

// The invoice message, with the standard messages to append.
class PMensage : public InvoiceTextDialog
{
    Q_OBJECT
public:
    PMensage(InvoiceTextHost &host, const QString &caller, QWidget *parent);
    QTableView *picks() const { return picks_; }
    QPushButton *confirm() const { return confirm_; }
    // Appends the standard message of the picked row, whole, and a line break.
    void tconfirmaMensagem();

private:
    QTableView *picks_ = nullptr;
    ui::PagedRowModel *model_ = nullptr;
    QPushButton *confirm_ = nullptr;
};

} // namespace fat::ui
