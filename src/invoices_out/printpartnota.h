#pragma once

#include "ui/recordconfig.h"

class QComboBox;
class QSpinBox;

namespace fat::shell {
class WindowRegistry;
}

namespace fat::invoices_out {

// partnota: the one record of invoice print parameters, on the configuration variant. The
// record is locked in network mode "S" however its edit starts, and the item lines are
// refused above what the form of the installed layout holds.
class Partnota : public ui::ConfigRecordWindow
{
    Q_OBJECT
public:
    explicit Partnota(QWidget *parent = nullptr);

    QSpinBox *nproduto() const { return nproduto_; }
    QSpinBox *linExtenso() const { return linExtenso_; }
    QSpinBox *colExtenso() const { return colExtenso_; }
    // The firm's form, chosen among the layouts the program holds.
    QComboBox *cliente() const { return cliente_; }
    // Those layouts' names, as the record stores them.
    static QStringList formFirms();

protected:
    QWidget *firstControl() const override;
    bool editStarting(const data::Row &row, bool fromControl) override;
    data::WriteResult commit(data::Row &row) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSpinBox *addSpin(const QString &name, const QString &field, const QString &label, int max, QWidget *into);
    void showStored();

    QSpinBox *nproduto_ = nullptr;
    QSpinBox *linExtenso_ = nullptr;
    QSpinBox *colExtenso_ = nullptr;
    QComboBox *cliente_ = nullptr;
    QString storedCliente_; // a stored name the list does not hold, kept as it is
};

// Registers the print windows of the outgoing invoices (partnota) and the report layout Notafolha.
void registerPrintWindows(shell::WindowRegistry &registry);

} // namespace fat::invoices_out
