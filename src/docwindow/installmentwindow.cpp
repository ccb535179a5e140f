/*
 * Links the invoice on screen to the installment dialogs and gives the store its number step.
 * Opening a dialog first starts an edit if needed, then collects the header and runs the refusals,
 * and only then passes the window to the dialog as its context. The dialog reads the key and terms
 * from that context and writes terms back into shown_, which stays unsaved until the window's own
 * save.
 */
#include "docwindow/installmentwindow.h"

#include "documents/invoicesave.h"
#include "ui/messages.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace fat::docwindow {

void InstallmentWindow::installOutgoingSteps(std::function<bool(const documents::Nota &)> placeholder)
{
    documents::installInvoiceSteps(store_);
    // The callable moves into the step because store_ keeps the step after this call has returned.
    store_.setNumberStep([placeholder = std::move(placeholder)](data::Database &db, documents::Nota &nota) {
        // A nota of another direction gets a default result and takes no number here.
        if (nota.entsaida != documents::Saida)
            return data::WriteResult{};
        return documents::takeInvoiceNumber(db, nota, placeholder(nota));
    });
}

QString InstallmentWindow::maskedNumber(const QString &nota, bool placeholder)
{
    // One asterisk for each character, so a six-character number shows as ******.
    return placeholder ? QString(nota.size(), u'*') : nota;
}

QString InstallmentWindow::typedNumber(const QString &text, const QString &current, bool placeholder)
{
    // Under a placeholder the box holds only asterisks, so the number already in the header is
    // returned in place of the text.
    return placeholder ? current : documents::alignedNumber(text);
}

QWidget *InstallmentWindow::openInstallments(documents::InstallmentDialog which)
{
    if (!shown_)
        return nullptr;
    // The dialog writes into the header: a browsed invoice enters its edit first.
    if (browsing() && !editFromBox())
        return nullptr;
    // Collected before the refusals, so that they and the dialog work from the header as typed.
    collectHeader();
    if (refusesInstallments(which))
        return nullptr;
    // Only an inclusion is checked here; an invoice already stored goes straight to the dialog.
    if (incluindo()) {
        // The dialogs number their titles under the typed number: a blank one or a stored
        // invoice's is refused first, as the save would.
        if (const QString text = numberRefusal(); !text.isEmpty()) {
            ui::messages().message(this, QStringLiteral("Atenção ..."), text, ui::Messages::Icon::Critical);
            box(QStringLiteral("Tnota"))->setFocus();
            return nullptr;
        }
    }
    return documents::openInstallmentDialog(which, *this, this);
}

void InstallmentWindow::addDialogButtons(QBoxLayout *row, documents::InstallmentDialog duplicatas)
{
    InvoiceWindow::addDialogButtons(row);
    connect(addCommandButton(row, QStringLiteral("Tfichas"), QStringLiteral("Fichas de compensação"), QStringLiteral("Fichas")),
            &QPushButton::clicked, this, [this] { openInstallments(documents::InstallmentDialog::Pfichas); });
    connect(addCommandButton(row, QStringLiteral("Tduplicat"), QStringLiteral("Duplicatas"), QStringLiteral("Duplicatas")),
            &QPushButton::clicked, this, [this, duplicatas] { openInstallments(duplicatas); });
}

data::Database &InstallmentWindow::database() const { return db(); }

documents::TitlesKey InstallmentWindow::invoice() const
{
    if (!shown_)
        return {};
    // The titles carry company and number only; an inclusion's as typed, unless it still
    // holds its placeholder.
    documents::TitlesKey key{shown_->nota.empr, shown_->nota.nota};
    if (incluindo() && !numberIsPlaceholder())
        key.nota = documents::alignedNumber(box(QStringLiteral("Tnota"))->text());
    return key;
}

// A copy by value: a later setNparc or setBanc does not reach the fields already handed out, so a
// caller must ask again.
documents::InstallmentFields InstallmentWindow::fields() const
{
    documents::InstallmentFields f;
    if (!shown_)
        return f;
    const documents::Nota &n = shown_->nota;
    f.nparc = n.nparc;
    f.ndias = n.ndias;
    f.modopag = n.modopag;
    f.avista = n.avista;
    f.banc = n.banc;
    f.totnota = n.totnota;
    f.emissao = n.emissao;
    f.clie = n.clie;
    return f;
}

// Into the unsaved header only: an invoice merely browsed is not changed.
void InstallmentWindow::setNparc(int v) { if (shown_ && !browsing()) shown_->nota.nparc = v; }
void InstallmentWindow::setNdias(int v) { if (shown_ && !browsing()) shown_->nota.ndias = v; }
void InstallmentWindow::setModopag(int v) { if (shown_ && !browsing()) shown_->nota.modopag = v; }
void InstallmentWindow::setAvista(bool v) { if (shown_ && !browsing()) shown_->nota.avista = v; }
void InstallmentWindow::setBanc(int v) { if (shown_ && !browsing()) shown_->nota.banc = v; }

} // namespace fat::docwindow
