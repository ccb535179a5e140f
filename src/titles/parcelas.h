#pragma once

#include "core/decimal.h"
#include "titles/printwindows.h"
#include "ui/workwindow.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace fat::data {
class Database;
}
namespace fat::shell {
class WindowRegistry;
}

// The installments query: a period's duplicatas and bank slips together, invoice by invoice.
namespace fat::titles {

enum class InstallmentOrder { Nota, Cliente, Emissao, Vencimento };

// What a run selects. The invoice bounds are compared right-aligned in ten characters (so
// in number order), a blank bound being open; an empty date bound is an open end, and a
// title whose date is empty passes only an open side. `clie` below 0: any customer.
struct InstallmentSelection
{
    QString empr;
    QString notaIni, notaFim;
    QDate vctoFrom, vctoTo, emisFrom, emisTo;
    int clie = -1;
    InstallmentOrder order = InstallmentOrder::Nota;
};

// One row of the title result.
struct InstallmentTitle
{
    QString nota;  // ten characters, right-aligned
    QString ndoc;  // the title number
    int clie = 0;
    QDate vcto;
    Decimal valor;
    int banc = 0;
    QDate emissao;
};

} // namespace fat::titles

// Moved in memory as a block when the result grows.
Q_DECLARE_TYPEINFO(fat::titles::InstallmentTitle, Q_RELOCATABLE_TYPE);

namespace fat::titles {

// The title result in its sorted order and its invoices in ascending number.
struct InstallmentResult
{
    QList<InstallmentTitle> titles;
    QStringList invoices;

    bool isEmpty() const { return invoices.isEmpty(); }
    // The places (from 0) in `titles` of the invoice's rows, in result order.
    QList<int> rowsOf(const QString &nota) const;
};

// An invoice bound as compared: trimmed, right-aligned in ten; empty when blank.
QString invoiceBound(const QString &typed);

// The statement (both kinds in one) and its bound values; the benchmark times it bare.
QString installmentSql(data::Database &db, const InstallmentSelection &s, QVariantList *bound);
// False, with the reason in `error`, when the rows could not be read.
bool selectInstallments(data::Database &db, const InstallmentSelection &s, InstallmentResult &out,
                        QString *error = nullptr);

class Telparc;

// Parcelas: the selection window of the query.
class Parcelas : public ui::WorkWindow
{
    Q_OBJECT
public:
    explicit Parcelas(QWidget *parent = nullptr);
    QString caption() const override { return QStringLiteral("Parcelas de nota fiscal"); }

    QLineEdit *notaIni() const { return notaIni_; }
    QLineEdit *notaFim() const { return notaFim_; }
    PrintDateBox *dataIni() const { return dates_[0]; }
    PrintDateBox *dataFim() const { return dates_[1]; }
    PrintDateBox *emitIni() const { return dates_[2]; }
    PrintDateBox *emitFim() const { return dates_[3]; }
    QComboBox *customers() const { return customers_; }
    QComboBox *orders() const { return orders_; }
    QPushButton *videoButton() const { return video_; }
    QPushButton *finalButton() const { return final_; }

    // The selection typed; false, after saying why, for a date that is none.
    bool selection(InstallmentSelection &s);
    // opcao_impressao: runs the query and opens a result screen, or says nothing was selected.
    // The screen opened, or nullptr.
    Telparc *opcao_impressao();

protected:
    void closing() override;

private:
    QLineEdit *notaIni_;
    QLineEdit *notaFim_;
    PrintDateBox *dates_[4];
    QComboBox *customers_;
    QComboBox *orders_;
    QPushButton *video_;
    QPushButton *final_;
};

void registerInstallmentWindows(shell::WindowRegistry &registry);

} // namespace fat::titles
