#pragma once

#include "data/table.h"
#include "ui/gridmodel.h"
#include "ui/invoicesearch.h"
#include "ui/recordbase.h"

#include <QHash>
#include <QList>
#include <functional>
#include <optional>

class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QRadioButton;
class QTableView;
class QVBoxLayout;

namespace fat::cancellation {

// A read-only box of a viewer: its caption, its control's name and what it shows of the
// invoice header (derived boxes read other tables).
struct ViewBox
{
    QString caption;
    QString name;
    std::function<QString(const data::Row &nota)> text;
};

// What the invoice viewers share (the cancellation window, the issued- and the cancelled-
// invoice viewers): one invoice of the selected company at a time, in number order, the
// navigation group Botoes2, the invoice search, the close button Final and the activation
// rule (no current invoice: the message, then the window closes). Nothing is ever written
// here; the boxes and the item grid are read-only and show amounts with the Brazilian marks.
class InvoiceViewer : public ui::RecordWindowBase, public ui::InvoiceSearchClient
{
    Q_OBJECT
public:
    struct Options
    {
        QString window;       // "emitidas"
        QString entsaida;     // the direction listed
        bool cancelled = false; // cancelled invoices; else the printed, uncancelled ones
        QString recordTitle;  // "Nota fiscal emitida": the notices at both ends
        QString emptyText;    // the activation rule's message
    };

    InvoiceViewer(Options options, QWidget *parent = nullptr);
    ~InvoiceViewer() override;

    QString caption() const override { return options_.recordTitle; }

    bool hasCurrent() const { return current_.has_value(); }
    // The listed nota row shown, as read when it was shown.
    const std::optional<data::Row> &current() const { return current_; }
    QLineEdit *box(const QString &name) const { return boxes_.value(name); }
    QTableView *grid1() const { return grid1_; }
    ui::RowListModel *itemModel() const { return items_; }
    QRadioButton *emitente() const { return emitente_; }
    QRadioButton *destinatario() const { return destinatario_; }

    // Botoes2, the search and Final.
    void anterior();
    void posterior();
    void primeiro();
    void ultimo();
    void final();
    QWidget *buscaFunc();
    // With no current invoice: the message, and the window closes. False then.
    bool activationRule();

    // The company bar chose another company: its name, and its first invoice.
    void companyChosen() override;

    // ui::InvoiceSearchClient
    ui::InvoiceSearchScope invoiceSearchScope() const override;
    void invoiceMoved(const documents::InvoiceKey &key) override;
    void invoiceMoveFirst() override;
    void invoiceChosen(const documents::InvoiceKey &key) override;
    void invoiceSearchClosed() override;

protected:
    // The company's invoices the window lists, in key order.
    data::Filter listFilter() const;
    // A group of boxes laid out `columns` to a row under `title` (none: no frame).
    void addBoxes(const QString &title, const QList<ViewBox> &boxes, int columns);
    // The freight payer as its two options (rfret 1 and 2; any other value selects neither).
    void addFreight();
    // The item grid Grid1 over the current invoice's lines.
    void addItemGrid(const QList<ui::GridColumn> &columns);
    // Where a member adds its own command buttons, before Final.
    QHBoxLayout *commands() const { return commands_; }
    QPushButton *addCommand(const QString &name, const QString &picture, const QString &tip);

    // Member: the current invoice shown again (boxes, grid, derived names). Members call it
    // once their boxes are built.
    virtual void atuacampos();
    // Moves to the listed invoice after `row` in key order, else the one before, else none.
    void moveNear(const data::Row &row);
    void setCurrent(std::optional<data::Row> row);
    // The current invoice read again; one that left the list gives way to its neighbour.
    void reshow();
    // The refresh timer: other stations' changes show.
    void refreshShown();

    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closing() override;

private:
    std::optional<data::Row> find(const data::Filter &filter) const;
    std::optional<data::Row> rowOf(const documents::InvoiceKey &key) const;
    void setEnabledWhileSearching(bool on);

    Options options_;
    std::optional<data::Row> current_;
    QVBoxLayout *body_ = nullptr;
    QHBoxLayout *commands_ = nullptr;
    QHash<QString, QLineEdit *> boxes_;
    QList<ViewBox> views_;
    QRadioButton *emitente_ = nullptr;
    QRadioButton *destinatario_ = nullptr;
    QTableView *grid1_ = nullptr;
    ui::RowListModel *items_ = nullptr;
    QWidget *search_ = nullptr;
    bool checked_ = false;
    bool closingDown_ = false;
};

// Texts the viewers show.
QString amountText(const data::Row &r, const QString &field, int decimals);
QString dateText(const data::Row &r, const QString &field);
QString plainText(const data::Row &r, const QString &field);
// An amount column of a grid, with the Brazilian marks; `blankZero` leaves zero blank.
ui::GridColumn amountColumn(const QString &field, const QString &header, int decimals, bool blankZero = false);
// A name looked up by code in `table` ("" when the table or the row is missing).
QString lookupName(const QString &table, const QString &codeField, const QVariant &code);

} // namespace fat::cancellation
