#pragma once

#include "documents/titles.h"
#include "ui/lookupwindow.h"
#include "titles/pesqtitles.h"
#include "ui/customerconsult.h"

#include <QComboBox>
#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>
#include <memory>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QAbstractItemModel;
class QTableView;

namespace fat::shell {
class WindowRegistry;
}

namespace fat::titles {

// A drop-down list of codes ("<code> - <name>", the code right-aligned). It holds the code it
// was given even when the list lacks it, and then shows code 0 with no name; Delete holds 0.
class TitleCodePicker : public QComboBox
{
    Q_OBJECT
public:
    TitleCodePicker(const QString &objectName, int digits, QWidget *parent = nullptr);
    using Entries = QList<std::pair<int, QString>>;
    void setEntries(const Entries &entries);
    // A long list is read when the user first opens or enters it; until then the held code
    // alone is shown, its name read by `nameOf` (none: no such row).
    void setLoader(std::function<Entries()> loader, std::function<std::optional<QString>(int)> nameOf);
    // The list is read again when next needed.
    void invalidate();
    void ensureLoaded();
    void setCode(int code);
    int code() const { return code_; }

    void showPopup() override;

signals:
    // The user picked an entry, or pressed Delete.
    void codePicked(int code);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void showCode();
    QString entryText(int code, const QString &name) const;
    int digits_;
    int code_ = 0;
    bool loaded_ = true;
    std::function<Entries()> loader_;
    std::function<std::optional<QString>(int)> nameOf_;
};

// The duplicata and bank-slip windows: the selected company's titles of one kind, kept one by
// one on the record-window protocol, with the invoice link, the customer and bank pickers, the
// print block, the search pop-up and the customer account consult.
// The customers' trade names by code, read as the list and the invoice picker ask; a missing
// customer reads as a null text.
struct TradeNames
{
    QString of(int clie);
    void clear() { names.clear(); }
    QHash<int, QString> names;
};

class TitleWindow : public ui::LookupWindow, public ui::CustomerConsultCaller, public TitleSearchCaller
{
    Q_OBJECT
public:
    TitleWindow(documents::TitleKind kind, QWidget *parent = nullptr);
    ~TitleWindow() override;
    static ui::RecordDeclaration declaration(documents::TitleKind kind, std::shared_ptr<TradeNames> names = {});

    documents::TitleKind kind() const { return kind_; }
    QLineEdit *box(const QString &field) const;
    TitleCodePicker *customerPicker() const { return customer_; }
    TitleCodePicker *bankPicker() const { return bank_; }
    QGroupBox *printBlock() const { return printBlock_; }
    QRadioButton *blankSheet() const { return blank_; }
    QPushButton *printButton() const { return print_; }
    QPushButton *searchButton() const { return searchButton_; }
    QPushButton *consultButton() const { return consultButton_; }
    QComboBox *modelList() const { return models_; }
    QAbstractItemModel *invoiceList() const;
    QTableView *invoicePopup() const { return invoicePopup_; }
    PesqTitles *searchWindow() const { return search_; }

    bool presalva() override;
    bool keyTakenAtCommit() override;
    void imprime();
    void pesquisa();
    void consulta();

    // The consult and the search.
    int consultCustomer() const override;
    void setConsultCallerEnabled(bool enabled) override { setEnabled(enabled); }
    bool searchMoveTo(qint64 id) override;
    void searchMoveFirst() override;
    void searchRefresh() override;
    void setSearchCallerEnabled(bool enabled) override { setEnabled(enabled); }

protected:
    void novoRegistro(data::Row &row) override;
    bool checkBox(const ui::FieldBinding &binding) override;
    void stateChanged() override;
    void atualiza_campos() override;
    void actionEnded() override;
    void inclusionStarted() override;
    void closing() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *addDateBox(const QString &field, const QString &label);
    QLineEdit *addAmountBox(const QString &field, const QString &label);
    TitleCodePicker *addPicker(const QString &name, const QString &field, const QString &label, int digits);
    void fillCustomers();
    void fillBanks();
    void fillInvoices();
    void showInvoiceList();
    void invoicePicked(const QModelIndex &index);
    TitleWindow(documents::TitleKind kind, std::shared_ptr<TradeNames> names, QWidget *parent);
    QString fantaOf(int clie) const { return names_->of(clie); }
    QString numberTyped() const;
    bool numberTaken(const QString &aligned) const;
    void companyChanged();

    documents::TitleKind kind_;
    QString numberField_;
    QHash<QString, QLineEdit *> boxes_;
    TitleCodePicker *customer_ = nullptr;
    TitleCodePicker *bank_ = nullptr;
    QGroupBox *printBlock_ = nullptr;
    QRadioButton *continuous_ = nullptr;
    QRadioButton *blank_ = nullptr;
    QPushButton *print_ = nullptr;
    QPushButton *searchButton_ = nullptr;
    QPushButton *consultButton_ = nullptr;
    QComboBox *models_ = nullptr;
    class InvoicePicks;
    InvoicePicks *invoices_ = nullptr;
    QTableView *invoicePopup_ = nullptr;
    QPointer<PesqTitles> search_;
    bool invoicesFilled_ = false;
    bool customerLoader_ = false;
    bool companyStale_ = false;
    std::shared_ptr<TradeNames> names_;
};

// duplicat and fichas, each opened only for a user with its right.
void registerTitleWindows(shell::WindowRegistry &registry);

} // namespace fat::titles
