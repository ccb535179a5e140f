#pragma once

#include "data/accountsgateway.h"

#include <QDialog>
#include <QList>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;

namespace fat::data {
class Database;
}

namespace fat::integration {

class PayableGridModel;

// The receivables hand-off: the installments of a newly saved outgoing invoice, classified by
// the user, become open titles of the accounts system. Modal, no close box: its one button
// asks, and either answer closes it.
class Contarec : public QDialog
{
    Q_OBJECT
public:
    // `kind` ("fichas", "Duplicat" or "Nota", any letter case) says where the installments
    // come from: the invoice's bank slips, its duplicatas, or the invoice as one title.
    Contarec(data::Database &db, const data::AccountsInvoice &invoice, const QString &kind,
             QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("Integração Contas a receber"); }
    static QString question() { return QStringLiteral("Confirma a integração com Contas a Receber?"); }
    // The installments of `kind`: every title of the kind in key order, or the whole invoice.
    static QList<data::AccountsInstallment> installmentsOf(data::Database &db, const data::AccountsInvoice &invoice,
                                                           const QString &kind);

    QComboBox *tipoList() const { return tipo_; }
    QComboBox *refeList() const { return refe_; }
    QLineEdit *numrBox() const { return numr_; }
    QComboBox *cobrList() const { return cobr_; }
    QLineEdit *descrBox() const { return descr_; }
    QLineEdit *grupBox() const { return grup_; }
    QLineEdit *cctpBox() const { return cctp_; }
    QTableView *grid() const { return grid_; }
    QPushButton *confirmButton() const { return confirm_; }

    const QList<data::AccountsInstallment> &installments() const { return rows_; }
    data::AccountsClassification classification() const;
    // What the confirmation wrote (ok false and no numbers when nothing was).
    const data::AccountsPosting &result() const { return result_; }

    void reject() override {} // Escape does not leave: the button is the way out

    // Stages the installments before the question is asked (intreceb), so that a station that
    // stops with the dialog open leaves them for the transfer; the posting takes them back, a
    // No removes them. False when they could not be staged.
    bool stageFirst();
    const data::AccountsGateway::StagedTitles &stagedTitles() const { return stagedTitles_; }

private:
    void confirm();

    data::Database &db_;
    data::AccountsInvoice invoice_;
    QString kind_;
    QList<data::AccountsInstallment> rows_;
    data::AccountsPosting result_;
    data::AccountsGateway::StagedTitles stagedTitles_;
    QComboBox *tipo_ = nullptr;
    QComboBox *refe_ = nullptr;
    QLineEdit *numr_ = nullptr;
    QComboBox *cobr_ = nullptr;
    QLineEdit *descr_ = nullptr;
    QLineEdit *grup_ = nullptr;
    QLineEdit *cctp_ = nullptr;
    QTableView *grid_ = nullptr;
    QStandardItemModel *model_ = nullptr;
    QPushButton *confirm_ = nullptr;
};

// One row of the payables split.
struct PayableRow
{
    QString ndoc;
    int days = 0;
    QDate vcto;
    Decimal valor;
};

// The payables hand-off: a newly saved incoming invoice split into installments, each with its
// days and amount, written to the accounts system or, while it is absent, staged in intpagar.
class Contapag : public QDialog
{
    Q_OBJECT
public:
    // `staged`: the accounts database is absent, the titles go to intpagar and the three
    // accounts pick lists become number boxes. `feriado`: weekend dates move to Monday.
    Contapag(data::Database &db, const data::AccountsInvoice &invoice, bool staged, bool feriado,
             QWidget *parent = nullptr);
    ~Contapag() override;

    static QString caption() { return QStringLiteral("Integração  Entradas/Contas a pagar"); }
    static QString question() { return QStringLiteral("Confirma a integração com Contas a Pagar?"); }
    static QString sumMessage()
    {
        return QStringLiteral("A soma dos valores das parcelas não coincide com o total do pedido");
    }

    bool isStaged() const { return staged_; }
    // Direct mode: the lists; staged mode: the number boxes.
    QComboBox *tipoList() const { return tipo_; }
    QComboBox *refeList() const { return refe_; }
    QComboBox *cobrList() const { return cobr_; }
    QSpinBox *tipoNumber() const { return tipoN_; }
    QSpinBox *refeNumber() const { return refeN_; }
    QSpinBox *cobrNumber() const { return cobrN_; }
    QLineEdit *numrBox() const { return numr_; }
    QComboBox *bancoList() const { return banco_; }
    QLineEdit *descrBox() const { return descr_; }
    QLineEdit *grupBox() const { return grup_; }
    QLineEdit *cctpBox() const { return cctp_; }
    QSpinBox *countBox() const { return count_; }
    QRadioButton *modeButton(int modopag) const; // 1 "DD", 2 "DFS", 3 "DFQ"
    QTableView *grid() const { return grid_; }
    QPushButton *confirmButton() const { return confirm_; }

    const QList<PayableRow> &rows() const;
    data::AccountsClassification classification() const;
    const data::AccountsPosting &result() const { return result_; }

    // The split of the invoice total over the count, by the chosen mode (every typed day and
    // amount is dropped).
    void split();

    void reject() override {}

    // As Contarec's: the split as it opens staged in intpagar until the posting or a No.
    bool stageFirst();
    const data::AccountsGateway::StagedTitles &stagedTitles() const { return stagedTitles_; }

private:
    void confirm();
    QList<data::AccountsInstallment> installments() const;
    int mode() const;
    QDate dueDate(int days) const;
    friend class PayableGridModel;

    data::Database &db_;
    data::AccountsInvoice invoice_;
    bool staged_;
    bool feriado_;
    data::AccountsPosting result_;
    data::AccountsGateway::StagedTitles stagedTitles_;
    QComboBox *tipo_ = nullptr;
    QComboBox *refe_ = nullptr;
    QComboBox *cobr_ = nullptr;
    QSpinBox *tipoN_ = nullptr;
    QSpinBox *refeN_ = nullptr;
    QSpinBox *cobrN_ = nullptr;
    QLineEdit *numr_ = nullptr;
    QComboBox *banco_ = nullptr;
    QLineEdit *descr_ = nullptr;
    QLineEdit *grup_ = nullptr;
    QLineEdit *cctp_ = nullptr;
    QSpinBox *count_ = nullptr;
    QButtonGroup *modes_ = nullptr;
    QTableView *grid_ = nullptr;
    PayableGridModel *model_ = nullptr;
    QPushButton *confirm_ = nullptr;
};

} // namespace fat::integration
