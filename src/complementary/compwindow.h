#pragma once

#include "docwindow/invoicewindow.h"
#include "docwindow/storeddocument.h"
#include "complementary/complementary.h"
#include "documents/invoice.h"
#include "ui/invoicesearch.h"
#include "ui/partnersearch.h"

#include <QHash>
#include <QPointer>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace fat::ui {
class PagedCombo;
}

namespace fat::complementary {

// The complementary invoice window of one direction: the company's unprinted, uncancelled
// invoices of the direction, one at a time on one panel of header fields typed by hand, the
// command groups OitoBotoes and Botoes2, the searches and the print button. Invoices another
// window included are shown read-only.
class ComplementaryWindow : public docwindow::InvoiceWindow, public ui::PartnerSearchClient, public ui::InvoiceSearchClient
{
    Q_OBJECT
public:
    ComplementaryWindow(const Direction &direction, QWidget *parent = nullptr);
    ~ComplementaryWindow() override;

    QString caption() const override;
    const Direction &direction() const { return direction_; }

    // The invoice shown (as typed while including or editing).
    bool foreignInvoice() const;

    // The protocol's methods (the state's in DocumentWindow).
    void atuacampos();
    bool presalva();
    void anterior();
    void posterior();
    void primeiro() override;
    void ultimo();
    // Impressora: the form chosen in Opformulario.
    void print();
    QWidget *openSearch();

    void companyChosen() override;

    ui::PagedCombo *combo(const QString &name) const;
    QPlainTextEdit *obs() const { return obs_; }

    // ui::PartnerSearchClient: Atualiza_Busca.
    void partnerChosen(const ui::PartnerChoice &choice) override;
    void partnerSearchClosed() override;

    // ui::InvoiceSearchClient
    ui::InvoiceSearchScope invoiceSearchScope() const override;
    void invoiceMoved(const documents::InvoiceKey &key) override;
    void invoiceMoveFirst() override;
    void invoiceChosen(const documents::InvoiceKey &key) override;
    void invoiceSearchClosed() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildWidgets();
    QLineEdit *addAmount(const QString &name, int decimals);
    void open();

    // The state machine's hooks (DocumentWindow).
    void boxLeft(QWidget *w) override;
    void stateShown() override;
    void afterAction() override;
    void refusal(const data::WriteResult &result) override;
    QWidget *include() override;
    std::optional<documents::Invoice> toSave() override;
    void savedShown() override;
    void editEnded() override;
    void removed() override;
    // No lines of their own.
    std::optional<documents::Invoice> itemsToSave() override { return std::nullopt; }
    bool focusStarts(QWidget *w, Qt::FocusReason why) const override;
    bool focusLocks(const QString &name) const override;
    bool showRow(const std::optional<data::Row> &row) override;
    void showInvoice(qint64 id);
    void showEmpty();
    void showHeader();
    void collectHeader();
    bool typedValuesFit();
    void setHeaderEditable(bool editable);
    void refreshShown();
    void showListed(const documents::InvoiceKey &key);
    // The next listed invoice after the one shown, else the last; empty when none is left.
    void showNextOrLast();
    // After a refused action: the invoice as stored when it is still in the view, else the next.
    void showAsStored(const std::optional<documents::Invoice> &now);

    void leaveBox(QWidget *w);
    void setHostEnabled(bool enabled);
    data::Filter view() const;

    const Direction &direction_;
    QString proposal_; // the number the inclusion was proposed, while it is kept
    bool opened_ = false;
    bool showing_ = false;
    int hostDisabled_ = 0;
    QPointer<QWidget> search_;

    QPlainTextEdit *obs_ = nullptr;
    QRadioButton *emitente_ = nullptr;
    QRadioButton *destinatario_ = nullptr;
    QRadioButton *continuo_ = nullptr;
};

} // namespace fat::complementary
