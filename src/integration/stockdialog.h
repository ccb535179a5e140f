#pragma once

#include "data/stockgateway.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fat::data {
class Database;
}

namespace fat::integration {

// The layout and the posting scheme that Estoque and Baixaped share: the document's date,
// number, types and partner, all read-only (the posting writes the document's own values and
// the fixed codes whatever a box would show), and one button that asks and posts.
class StockDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Posting { InvoiceExit, Entry, OrderExit };

    StockDialog(data::Database &db, Posting posting, const data::StockDocument &doc, const QString &partnerName,
                QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("Integração Gerência de Materiais"); }
    static QString question() { return QStringLiteral("Confirma a integração com Gerência de Materiais?"); }

    QLineEdit *dateBox() const { return date_; }
    QLineEdit *numberBox() const { return number_; }
    QComboBox *documentTypeList() const { return tdoc_; }
    QComboBox *movementTypeList() const { return tmov_; }
    QLabel *partnerLabel() const { return partnerLabel_; }
    QLineEdit *partnerBox() const { return partner_; }
    QPushButton *confirmButton() const { return confirm_; }

    // What the confirmation posted (numero 0 when nothing was).
    const data::StockPosting &result() const { return result_; }

    // Stages the document before the question is asked, so that a station that stops with
    // the dialog open leaves it for the staged transfer; the posting takes it back, a No
    // removes it. False when it could not be staged (the dialog goes on without).
    bool stageFirst();
    // The staging number of the document's staged copy; 0 when none is left.
    qint64 staged() const { return staged_; }

private:
    void confirm();
    data::StockGateway::Direction direction() const;
    void fillList(QComboBox *list, const QList<data::StockType> &types, const QString &current);

    data::Database &db_;
    Posting posting_;
    data::StockDocument doc_;
    data::StockPosting result_;
    qint64 staged_ = 0;
    QLineEdit *date_ = nullptr;
    QLineEdit *number_ = nullptr;
    QComboBox *tdoc_ = nullptr;
    QComboBox *tmov_ = nullptr;
    QLabel *partnerLabel_ = nullptr;
    QLineEdit *partner_ = nullptr;
    QPushButton *confirm_ = nullptr;
};

// The invoice hand-off: an exit for "pnota" and "pnotaped", an entry for "pnotaent".
class Estoque : public StockDialog
{
    Q_OBJECT
public:
    Estoque(data::Database &db, const QString &callerName, const data::StockDocument &invoice,
            const QString &partnerName, QWidget *parent = nullptr);
};

// The sales-order write-off: an exit without parts that makes no balance row.
class Baixaped : public StockDialog
{
    Q_OBJECT
public:
    Baixaped(data::Database &db, const data::StockDocument &order, const QString &partnerName,
             QWidget *parent = nullptr);
};

} // namespace fat::integration
