#pragma once

#include "data/accountsgateway.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace fat::data {
class Database;
}
namespace fat::documents {
class AccountConsultCaller;
}
namespace fat::ui {
class PagedRowModel;
}

namespace fat::integration {

class AccountLinesModel;

// The customer account consult: one customer's open receivable titles (red) and the receipts
// of his settled titles (blue) in the company, with what is still to be received and what was
// received. Modeless; while it is open its caller and the main toolbar are disabled, so the
// close button is the way back. It reads the accounts database itself and changes nothing.
class Pconcli : public QDialog
{
    Q_OBJECT
public:
    // `caller` (may be null) names the first customer and is disabled while the consult is
    // open; it must outlive the consult or close it.
    Pconcli(data::Database &db, const QString &empresa, documents::AccountConsultCaller *caller,
            QWidget *parent = nullptr);
    ~Pconcli() override;

    static QString caption() { return QStringLiteral("Consulta Clientes"); }

    QComboBox *clienteList() const { return cliente_; }
    QLineEdit *nameBox() const { return nome_; }
    QPushButton *queryButton() const { return query_; }
    QTableView *grid() const { return grid_; }
    QLineEdit *aReceberBox() const { return areceber_; }
    QLineEdit *recebidoBox() const { return recebido_; }
    QLineEdit *desdeBox() const { return desde_; }
    QLineEdit *limiteBox() const { return limite_; }
    QPushButton *closeButton() const { return close_; }

    // The chosen customer's code; none before a choice.
    std::optional<int> chosenCustomer() const { return chosen_; }
    const QList<data::AccountLine> &lines() const;
    // Chooses the customer of `code` (none when there is no such customer).
    void choose(int code);
    // The query for the chosen customer.
    void runQuery();

    void reject() override {} // the close button is the way out

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showCustomer(const std::optional<data::Row> &customer);
    void typed(const QString &text);
    void clearAccount();
    void finish();

    data::Database &db_;
    QString empresa_;
    documents::AccountConsultCaller *caller_;
    std::optional<int> chosen_;
    bool finished_ = false;
    QComboBox *cliente_ = nullptr;
    ui::PagedRowModel *customers_ = nullptr;
    QLineEdit *nome_ = nullptr;
    QPushButton *query_ = nullptr;
    QTableView *grid_ = nullptr;
    AccountLinesModel *model_ = nullptr;
    QLineEdit *areceber_ = nullptr;
    QLineEdit *recebido_ = nullptr;
    QLineEdit *desde_ = nullptr;
    QLineEdit *limite_ = nullptr;
    QPushButton *close_ = nullptr;
};

} // namespace fat::integration
