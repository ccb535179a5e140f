#include "docwindow/invoicewindow.h"

#include "data/database.h"
#include "ui/icons.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fat::docwindow {

InvoiceWindow::InvoiceWindow(const QString &windowName, QWidget *parent)
    : DocumentWindow(windowName, QStringLiteral("fatura.nota"), u'R', parent), store_(data::Database::current())
{
}

// ---- Header dialogs and print block: the texts, the form choice and the print of the invoice shown

QString InvoiceWindow::invoiceText(ui::InvoiceText which) const
{
    if (!shown_)
        return {};
    return which == ui::InvoiceText::Mensagem ? shown_->nota.mensagem : shown_->nota.observa;
}

void InvoiceWindow::setInvoiceText(ui::InvoiceText which, const QString &text)
{
    // Written into the unsaved header only: an invoice merely browsed is not changed.
    if (!shown_ || browsing())
        return;
    (which == ui::InvoiceText::Mensagem ? shown_->nota.mensagem : shown_->nota.observa) = text;
}

QWidget *InvoiceWindow::openObserva()
{
    // The dialog writes into the header: a browsed invoice enters its edit first.
    if (browsing() && shown_ && !foreignInvoice())
        editFromBox();
    auto *d = new ui::Pobserva(*this, name(), this);
    d->text()->setReadOnly(browsing());
    d->open();
    return d;
}

QWidget *InvoiceWindow::openMensage()
{
    if (browsing() && shown_ && !foreignInvoice())
        editFromBox();
    auto *d = new ui::PMensage(*this, name(), this);
    d->text()->setReadOnly(browsing());
    d->confirm()->setEnabled(!browsing());
    d->open();
    return d;
}

void InvoiceWindow::addDialogButtons(QBoxLayout *row)
{
    connect(addCommandButton(row, QStringLiteral("Tobserva"), QStringLiteral("Observações"), QStringLiteral("Observações")),
            &QPushButton::clicked, this, &InvoiceWindow::openObserva);
    connect(addCommandButton(row, QStringLiteral("Tmensage"), QStringLiteral("Mensagens no corpo da nota"),
                             QStringLiteral("Mensagens")),
            &QPushButton::clicked, this, &InvoiceWindow::openMensage);
}

void InvoiceWindow::addPrintBlock(QBoxLayout *row)
{
    auto *form = new QGroupBox(QStringLiteral("Formulário"), body_);
    form->setObjectName(QStringLiteral("Opformulario"));
    auto *fo = new QHBoxLayout(form);
    continuo_ = new QRadioButton(QStringLiteral("Contínuo"), form);
    continuo_->setObjectName(QStringLiteral("Opformulario1"));
    auto *branco = new QRadioButton(QStringLiteral("Em branco"), form);
    branco->setObjectName(QStringLiteral("Opformulario2"));
    continuo_->setChecked(true);
    fo->addWidget(continuo_);
    fo->addWidget(branco);
    row->addWidget(form);
    QPushButton *impressora = makeButton(QStringLiteral("Impressora"));
    ui::setPrintButton(impressora);
    connect(impressora, &QPushButton::clicked, this, &InvoiceWindow::print);
    row->addWidget(impressora);
}

void InvoiceWindow::print()
{
    if (!browsing() || !shown_ || foreignInvoice())
        return;
    const documents::InvoiceKey key = documents::InvoiceKey::of(shown_->nota);
    const qint64 id = shown_->id;
    if (printLocks() && !lockRow(id)) // network mode: held while it prints, as an edit holds it
        return;
    const bool issued = printLayout(continuo_->isChecked(), id, key);
    if (printLocks())
        releaseLocks();
    printed(issued);
}

} // namespace fat::docwindow
