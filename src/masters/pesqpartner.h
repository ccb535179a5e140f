#pragma once

#include "ui/partnersearch.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace fat::data {
class Row;
}
namespace fat::ui {
class PagedRowModel;
}

namespace fat::masters {

// The customer (Pesqclie) and supplier (Pesqforn) searches: every row of the table in code
// order in a drop-down list, a search box that finds on every keystroke by code (the number
// the text begins with) or by the beginning of the name, and a confirm button that hands
// the row shown back to the window that opened the search. Closing the search without
// confirming hands nothing back. While it is open the caller takes no input and the main
// toolbar is off.
class PartnerSearch : public QDialog
{
    Q_OBJECT
public:
    enum class Kind { Code, Name };

    PartnerSearch(ui::PartnerKind kind, ui::PartnerSearchClient &client, QWidget *parent = nullptr);
    ~PartnerSearch() override;

    ui::PartnerKind partnerKind() const { return kind_; }
    QComboBox *list() const { return list_; }
    QLineEdit *searchBox() const { return search_; }
    QToolButton *codeButton() const { return byCode_; }
    QToolButton *nameButton() const { return byName_; }
    QToolButton *confirmButton() const { return confirm_; }
    Kind searchKind() const { return searchKind_; }
    void setSearchKind(Kind kind);
    // The row shown now (none on an empty table).
    std::optional<ui::PartnerChoice> current() const;

    // Hands the shown row back and closes.
    void confirm();

    // Registers Pesqclie and Pesqforn as the partner searches of the run.
    static void registerSearches();

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void find(const QString &text);
    void showRow(int index);
    int rowsOr0() const;
    QString table() const;
    QString codeField() const;

    ui::PartnerKind kind_;
    ui::PartnerSearchClient *client_;
    ui::PagedRowModel *model_ = nullptr;
    QComboBox *list_ = nullptr;
    QLineEdit *search_ = nullptr;
    QToolButton *byCode_ = nullptr;
    QToolButton *byName_ = nullptr;
    QToolButton *confirm_ = nullptr;
    Kind searchKind_ = Kind::Name;
    bool done_ = false;
    bool toolbarHeld_ = false;
};

} // namespace fat::masters
