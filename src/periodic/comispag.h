#pragma once

#include "periodic/commissions.h"
#include "periodic/periodframe.h"

#include <QList>
#include <QPointer>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;

namespace fat::periodic {

class Telcomis;

// comispag: the commission settlement's selection window (screen only).
class Comispag : public SelectionWindow
{
    Q_OBJECT
public:
    explicit Comispag(QWidget *parent = nullptr);

    QComboBox *comissionado() const { return comissio_; }
    DateBox *emitini() const { return emitini_; }
    DateBox *emitfim() const { return emitfim_; }
    QRadioButton *option(int k) const; // 1 Pagas, 2 Não pagas, 3 Todas

    // The selection as the controls hold it (empty dates become 01/01/1990 and 31/12/2999,
    // and the boxes show them); false, after saying why, for a date that is none.
    bool selection(SettlementSelection &s);
    void opcao_impressao(bool preview) override;
    // atuacampos: the agent pick back on its first entry, and the open screens on their first agent.
    void resetLists() override;
    Telcomis *lastScreen() const { return screens_.isEmpty() ? nullptr : screens_.last().data(); }

private:
    QComboBox *comissio_;
    DateBox *emitini_, *emitfim_;
    QButtonGroup *payment_;
    QList<QPointer<Telcomis>> screens_;
};

// telcomis: one agent at a time, the commissions of the selection; "Emissão" and "Data pgto"
// are written to the stored row as soon as the cell is left. The list is read again after
// each write and on the refresh timer, so rows that no longer pass the selection leave it.
class Telcomis : public ui::WorkWindow
{
    Q_OBJECT
public:
    Telcomis(data::Database &db, const SettlementSelection &s, QWidget *parent = nullptr);
    QString caption() const override { return QStringLiteral("Comissões"); }

    QTableWidget *grid() const { return grid_; }
    QLineEdit *agentCode() const { return code_; }
    QLineEdit *agentName() const { return name_; }
    QPushButton *button(const QString &name) const;
    const QList<SettlementRow> &rows() const { return rows_; }
    int currentAgent() const { return current_; }
    int agentCount() const { return int(agents_.size()); }

    // Botoes2 over the agents: 1 Anterior, 2 Posterior, 3 Primeiro, 4 Ultimo.
    void move(int button);
    // Reads the current agent's rows again.
    void reread();

    static QColor rowColour(const QDate &datapag);

private:
    void showAgent();
    void cellEdited(QTableWidgetItem *item);

    data::Database &db_;
    SettlementSelection selection_;
    QList<Agent> agents_;
    int current_ = 0;
    QList<SettlementRow> rows_;
    QTableWidget *grid_;
    QLineEdit *code_, *name_;
    QHash<QString, QPushButton *> buttons_;
    bool filling_ = false;
};

} // namespace fat::periodic
