#pragma once

// The base of the two outgoing invoice windows that make duplicatas and bank slips (the
// outgoing invoice and the invoice from orders): the installment dialogs' side of the
// invoice shown. The dialogs write the terms into the unsaved header and hand their titles
// to the window's save; the window says which dialog it is and how it numbers.
#include "docwindow/invoicewindow.h"
#include "documents/installmentcontext.h"

#include <functional>

namespace fat::docwindow {

class InstallmentWindow : public InvoiceWindow, public documents::InstallmentContext
{
    Q_OBJECT
public:
    using InvoiceWindow::InvoiceWindow;

    // Tduplicat and Tfichas: a browsed invoice enters its edit first; an inclusion's typed
    // number is checked first, as the save would.
    QWidget *openInstallments(documents::InstallmentDialog which);

    // documents::InstallmentContext
    data::Database &database() const override;
    bool hasInvoice() const override { return hasCurrent(); }
    documents::TitlesKey invoice() const override;
    documents::InstallmentFields fields() const override;
    void setNparc(int nparc) override;
    void setNdias(int ndias) override;
    void setModopag(int modopag) override;
    void setAvista(bool avista) override;
    void setBanc(int banc) override;
    void disableCaller() override { setHostEnabled(false); }
    void enableCaller() override { setHostEnabled(true); }
    void refreshCaller() override { showHeader(); }

protected:
    // The outgoing save's steps (number, statistics, commission; the delete's give-backs) and
    // its numbering, told by `placeholder` whether the inclusion holds the number it was given.
    void installOutgoingSteps(std::function<bool(const documents::Nota &)> placeholder);
    // An inclusion's placeholder number shows masked; the box never gives it back as typed. A
    // typed number that merely looks like one is shown and taken as typed.
    static QString maskedNumber(const QString &nota, bool placeholder);
    static QString typedNumber(const QString &text, const QString &current, bool placeholder);
    // The header's dialog buttons: Tobserva, Tmensage, Tfichas (bank slips) and Tduplicat
    // (the window's duplicatas dialog), laid out in `row`.
    void addDialogButtons(QBoxLayout *row, documents::InstallmentDialog duplicatas);
    virtual void collectHeader() = 0;
    virtual void showHeader() = 0;
    // A refusal of the window's own before `which` opens, said to the user; false to go on.
    virtual bool refusesInstallments(documents::InstallmentDialog which)
    {
        Q_UNUSED(which);
        return false;
    }
    // The texts of an inclusion's number refused before the dialog opens.
    virtual QString numberRefusal() const = 0;
};

} // namespace fat::docwindow
