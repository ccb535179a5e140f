#pragma once

#include "core/decimal.h"
#include "documents/titles.h"

#include <QDate>
#include <functional>

class QWidget;

namespace fat::data {
class Database;
}

// What an invoice window hands to an installment dialog, and how it finds the dialog
// without knowing the titles subsystem: the dialogs register a factory at start.
namespace fat::documents {

// Which invoice window opened the dialog.
enum class InstallmentCaller {
    Pnota,   // the outgoing invoice window
    Pnotaped // the invoice-from-orders window
};

// The invoice's installment fields as the caller's unsaved header holds them now.
struct InstallmentFields
{
    int nparc = 0;
    int ndias = 0;
    int modopag = 0; // 1 "DD", 2 "DFS", 3 "DFQ", 0 none chosen
    bool avista = false;
    int banc = 0;
    Decimal totnota;
    QDate emissao;
    int clie = 0;
};

// The caller's side of the installment dialogs. The dialog writes the fields it edits into
// the caller's header through the setters and never commits the header: it is stored or
// discarded with the invoice. The titles it makes go into the caller's TitleDraft, which the
// caller hands to its save; nothing reaches the title tables before that save.
class InstallmentContext
{
public:
    virtual ~InstallmentContext() = default;

    virtual InstallmentCaller caller() const = 0;
    virtual data::Database &database() const = 0;

    // False with no current invoice: the dialog then finds no installments and writes no title.
    virtual bool hasInvoice() const = 0;
    virtual TitlesKey invoice() const = 0;
    virtual InstallmentFields fields() const = 0;
    // The invoice still carries the placeholder of an inclusion numbered automatically.
    virtual bool numberIsPlaceholder() const = 0;
    // Whether the dialogs show "Documento" masked with '*': only those of the outgoing
    // invoice window, while its number is a placeholder.
    virtual bool masksDocument() const { return caller() == InstallmentCaller::Pnota && numberIsPlaceholder(); }

    // Into the caller's unsaved header.
    virtual void setNparc(int nparc) = 0;
    virtual void setNdias(int ndias) = 0;
    virtual void setModopag(int modopag) = 0;
    virtual void setAvista(bool avista) = 0;
    virtual void setBanc(int banc) = 0;

    // The caller is disabled while a dialog is open, enabled again at its return, and
    // refreshed so that it shows the titles the dialog left.
    virtual void disableCaller() = 0;
    virtual void enableCaller() = 0;
    virtual void refreshCaller() = 0;

    // The titles of a kind as the invoice has them now: the draft's when the dialogs made
    // some since the inclusion or edit began, else the stored invoice's (their values the
    // shares of the current total). Numbered under the invoice's current number.
    QList<Title> titlesOf(TitleKind kind) const;
    void setTitles(TitleKind kind, const QList<Title> &titles) { draft_.set(kind, titles); }
    // What the caller hands to its save (Invoice::titles); the caller clears it when an
    // inclusion or edit begins or ends.
    TitleDraft &titleDraft() { return draft_; }
    const TitleDraft &titleDraft() const { return draft_; }

private:
    TitleDraft draft_;
};

enum class InstallmentDialog {
    Pduplica, // duplicatas of the outgoing invoice window, running-days rule
    Duplica2, // duplicatas of the invoice-from-orders window, interval rule
    Pfichas   // bank slips of both invoice windows
};

// Builds the dialog on `context` (which must outlive it) as a child of `parent`, not shown.
using InstallmentDialogFactory = std::function<QWidget *(InstallmentContext &context, QWidget *parent)>;

void registerInstallmentDialog(InstallmentDialog which, InstallmentDialogFactory factory);
bool hasInstallmentDialog(InstallmentDialog which);
// Builds and shows the dialog, modeless; nullptr when none is registered.
QWidget *openInstallmentDialog(InstallmentDialog which, InstallmentContext &context, QWidget *parent);
// Forgets every factory (tests).
void clearInstallmentDialogs();

} // namespace fat::documents
