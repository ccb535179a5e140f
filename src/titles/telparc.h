#pragma once

#include "titles/parcelas.h"
#include "ui/workwindow.h"

#include <QHash>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace fat::titles {

// Telparc: the result screen of one run, stepping through its invoices in ascending number.
// It holds its own result, so a later run or the closing of the selection window leaves it
// as it is.
class Telparc : public ui::WorkWindow
{
    Q_OBJECT
public:
    explicit Telparc(InstallmentResult result, QWidget *parent = nullptr);
    QString caption() const override { return QStringLiteral("Parcelas de nota fiscal"); }

    const InstallmentResult &result() const { return result_; }
    int currentInvoice() const { return current_; }
    QString currentNota() const { return result_.invoices.value(current_); }
    QTableWidget *grid() const { return grid_; }
    // The boxes by label: "Nota fiscal", "Emissão", ..., "Banco".
    QLineEdit *box(const QString &label) const { return boxes_.value(label); }
    QPushButton *button(const QString &name) const;

    // Botoes2 over the invoices: 1 Anterior, 2 Posterior, 3 Primeiro, 4 Ultimo.
    void move(int button);

    // The colours of a title row by its place in the sorted result (from 1).
    static QColor rowColour(int recordNumber);

private:
    void showInvoice();

    InstallmentResult result_;
    int current_ = 0;
    QTableWidget *grid_;
    QHash<QString, QLineEdit *> boxes_;
    QHash<QString, QPushButton *> buttons_;
};

} // namespace fat::titles
