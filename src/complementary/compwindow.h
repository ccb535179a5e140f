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
class ComplementaryWindow : public docwindow::InvoiceWindow, public ui::PartnerSearchClient
{
    Q_OBJECT
public:
    ComplementaryWindow(const Direction &direction, QWidget *parent = nullptr);
    ~ComplementaryWindow() override;

    QString caption() const override;
    const Direction &direction() const { return direction_; }

    // The invoice shown (as typed while including or editing).
    bool foreignInvoice() const override;

    // The protocol's methods (the state's in DocumentWindow).
    void atuacampos();
    bool presalva();

    QPlainTextEdit *obs() const { return obs_; }

    // ui::PartnerSearchClient: Atualiza_Busca.
    void partnerChosen(const ui::PartnerChoice &choice) override;
    void partnerSearchClosed() override;

protected:
    // The print block's hooks: the direction's forms; an issued invoice leaves the view.
    bool printLayout(bool continuo, qint64 id, const documents::InvoiceKey &key) override;
    void printed(bool issued) override;

private:
    void buildWidgets();
    void open() override;
    void reactivated() override;
    // The view: the company's unprinted, uncancelled invoices of the direction.
    data::Filter listFilter() const override;
    void showShown() override { showHeader(); }
    QString listedDirection() const override { return direction_.entsaida; }
    void afterMove() override { afterAction(); }
    bool dialogOpen() const override { return hostDisabled_ > 0; }

    // The state machine's hooks (DocumentWindow).
    void afterAction() override;
    void refusal(const data::WriteResult &result) override;
    QWidget *include() override;
    std::optional<documents::Invoice> toSave() override;
    void editEnded() override;
    void removed() override;
    bool focusStarts(QWidget *w, Qt::FocusReason why) const override;
    bool focusLocks(const QString &name) const override;

    void showHeader();
    void collectHeader();
    bool typedValuesFit();
    void setHeaderEditable(bool editable);

    void leaveBox(QWidget *w);
    void setHostEnabled(bool enabled) override;

    const Direction &direction_;
    QString proposal_; // the number the inclusion was proposed, while it is kept
    bool showing_ = false;

    QPlainTextEdit *obs_ = nullptr;
    QRadioButton *emitente_ = nullptr;
    QRadioButton *destinatario_ = nullptr;
};

} // namespace fat::complementary
