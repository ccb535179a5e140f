/*
 * Edits one text of the caller's current invoice in a modeless dialog, writing every change
 * straight back through the host interface. Opening disables the host, and the single exit,
 * finish, writes the text a last time, enables the host and disposes of the dialog. The
 * observation dialog adds only a layout, while the message dialog also offers a paged list of
 * stored messages to append. The host is held by reference and must outlive the dialog.
 */
#include "ui/invoicetexts.h"

#include "data/database.h"
#include "data/error.h"
#include "ui/gridmodel.h"
#include "ui/pagedmodel.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace fat::ui {

namespace {
const QString MensagemTable = QStringLiteral("fatura.mensagem");
constexpr int PickWidth = 200; // the pick list shows the first 200 characters
} // namespace

InvoiceTextDialog::InvoiceTextDialog(InvoiceTextHost &host, InvoiceText which, const QString &caller, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), host_(host), which_(which),
      caller_(caller)
{
    setWindowTitle(QString());
    setModal(false);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Tobs"));
    // Loaded before textChanged is connected, so filling the box does not write the text back to
    // the host.
    text_->setPlainText(host_.invoiceText(which_));
    connect(text_, &QPlainTextEdit::textChanged, this, &InvoiceTextDialog::textEdited);
    final_ = new QPushButton(this);
    final_->setObjectName(QStringLiteral("Final"));
    final_->setText(QStringLiteral("Retorna"));
    // Keeps the button from becoming the dialog's default, so Enter does not press it by accident.
    final_->setAutoDefault(false);
    connect(final_, &QPushButton::clicked, this, &InvoiceTextDialog::finish);
}

void InvoiceTextDialog::textEdited()
{
    host_.setInvoiceText(which_, text_->toPlainText());
}

void InvoiceTextDialog::open()
{
    host_.setHostEnabled(false);
    show();
    if (parentWidget()) {
        // The position is taken after show, from the parent's whole window rather than the parent
        // widget, which may be only a part of it.
        const QRect p = parentWidget()->window()->geometry();
        move(p.center() - rect().center());
    }
    raise();
    activateWindow();
}

void InvoiceTextDialog::reject() { finish(); }

// Reached from the return button and, through reject, from Escape. The flag lets only the first
// call through, so the host is written and enabled once even if another arrives before the
// deferred deletion.
void InvoiceTextDialog::finish()
{
    if (finished_)
        return;
    finished_ = true;
    host_.setInvoiceText(which_, text_->toPlainText());
    host_.setHostEnabled(true);
    hide();
    // The call may come from a click of the dialog's own button, so deletion waits for the event
    // loop.
    deleteLater();
}

Pobserva::Pobserva(InvoiceTextHost &host, const QString &caller, QWidget *parent)
    : InvoiceTextDialog(host, InvoiceText::Observa, caller, parent)
{
    setObjectName(QStringLiteral("Pobserva"));
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(final_, 0, Qt::AlignRight);
    resize(520, 260);
    text_->setFocus();
}

PMensage::PMensage(InvoiceTextHost &host, const QString &caller, QWidget *parent)
    : InvoiceTextDialog(host, InvoiceText::Mensagem, caller, parent)
{
    setObjectName(QStringLiteral("PMensage"));
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text_, 2);
    auto *label = new QLabel(QStringLiteral("Códigos"), this);
    label->setObjectName(QStringLiteral("Lcodigo"));
    layout->addWidget(label);

    // The standard messages in code order, read as they scroll into view.
    model_ = new ui::PagedRowModel(
        {{QStringLiteral("codigo"), QStringLiteral("Código")},
         {QStringLiteral("mensagem"), QStringLiteral("Mensagem"),
          [](const QVariant &v) { return v.toString().left(PickWidth); }}},
        this);
    picks_ = ui::readOnlyGrid(QStringLiteral("Tmensagem"), model_);
    // readOnlyGrid takes no parent, so the dialog takes ownership of the grid here.
    picks_->setParent(this);
    picks_->setToolTip(QStringLiteral("Seleção de mensagem"));
    layout->addWidget(picks_, 3);
    // The list is an aid only: with the table absent from the dictionary or unreadable it stays
    // empty, and the message can still be typed by hand.
    try {
        if (data::Database::current().dictionary().contains(MensagemTable)) {
            model_->setSource(MensagemTable, data::Filter());
            model_->refresh();
        }
    } catch (const data::DataError &) {
        model_->clear();
    }
    // Gives the Inclui button a row to work on from the start; an empty list has none, and the
    // button then does nothing.
    if (model_->rowCount() > 0)
        picks_->selectRow(0);

    confirm_ = new QPushButton(this);
    confirm_->setObjectName(QStringLiteral("Tconfirma_mensagem"));
    confirm_->setText(QStringLiteral("Inclui"));
    confirm_->setToolTip(QStringLiteral("Substituir mensagem"));
    confirm_->setAutoDefault(false);
    connect(confirm_, &QPushButton::clicked, this, &PMensage::tconfirmaMensagem);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(confirm_);
    buttons->addStretch();
    buttons->addWidget(final_);
    layout->addLayout(buttons);
    resize(620, 420);
    picks_->setFocus();
}

// Adds to the end of the text and puts no break before the addition: "A" with message "B" becomes
// "AB" and a line break, and a further "C" starts on the new line. The list cuts messages to 200
// characters for display, so the text comes from the stored row.
void PMensage::tconfirmaMensagem()
{
    const QModelIndex at = picks_->currentIndex();
    if (!at.isValid())
        return;
    try {
        const std::optional<data::Row> picked = model_->rowAt(at.row());
        if (!picked)
            return;
        // Sought again by its code: a message deleted meanwhile appends nothing.
        const std::optional<data::Row> stored = data::Database::current().table(MensagemTable).first(
            data::Filter().equal(QStringLiteral("codigo"), picked->value(QStringLiteral("codigo"))).limit(1));
        if (!stored)
            return;
        // Replacing the text fires textChanged, which passes the new text to the host at once. It
        // also sends the cursor to the start, hence the move to the end afterwards.
        text_->setPlainText(text_->toPlainText() + stored->text(QStringLiteral("mensagem")) + u'\n');
        text_->moveCursor(QTextCursor::End);
    } catch (const data::DataError &) {
        // An unreadable table appends nothing, as a missing message does.
    }
}

} // namespace fat::ui
