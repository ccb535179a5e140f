#pragma once

#include "documents/installmentcontext.h"
#include "documents/titles.h"

#include <QDialog>
#include <QList>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace fat::titles {

class TitleGridModel;

// The columns a dialog's grid may show.
enum class TitleColumn { Documento, Dias, Vencimento, Valor, Desconto, Dlim, Cesp };

// What tells the installment dialogs apart; the protocol and the regeneration are shared.
struct InstallmentDialogDeclaration
{
    QString name;    // "pduplica"
    QString caption; // "Duplicatas"
    documents::TitleKind kind = documents::TitleKind::Duplicata;
    documents::DueRule rule = documents::DueRule::RunningDays;
    bool boundByParameter = true;   // the count box stops at parametr.nparcela
    bool countZeroToOne = false;    // a count of 0 becomes 1 at opening
    bool regenerateAtOpening = true;
    bool masksDocument = true;      // "Documento" masked while the caller's number is a placeholder
    bool placeBox = false;          // Tpraca, for duplicatas
    bool intervalBoxes = false;     // Tnumedias and Tpparc
    QString intervalLabel;          // "Vcto a cada"
    int daysMaximum = 99;           // of the grid's days column
    QList<TitleColumn> columns;
    QList<TitleColumn> editable;
};

// An installment dialog: splits the context's invoice into titles of one kind and lets the
// user adjust them. Modeless, no close box: the only way out is Retorno. Every change of a
// term regenerates the titles at once into the caller's draft, and a grid edit goes there
// when its cell is left; the caller's save writes them. `parent` must not be the caller itself, since disabling the caller
// would disable the dialog with it.
class InstallmentDialogBase : public QDialog
{
    Q_OBJECT
public:
    InstallmentDialogBase(const InstallmentDialogDeclaration &declaration, documents::InstallmentContext &context,
                          QWidget *parent = nullptr);
    ~InstallmentDialogBase() override;

    const InstallmentDialogDeclaration &declared() const { return declared_; }
    // The code of the current bank account (0 when none).
    int currentBank() const { return bank_; }
    QString paymentPlace() const;
    QList<documents::Title> shownTitles() const;

    // The regeneration of the dialog's rule with the terms as they stand now.
    void regenerate();
    // Retorno: ends any pending grid edit, re-enables the caller and closes.
    void retorno();

    void reject() override {} // Escape does not leave: Retorno is the way out

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void opening();
    void fillBanks();
    void showBank();
    void reload();
    bool leftWithin() const;
    void countLeft();
    void daysLeft();
    void placeLeft();
    void modeChosen(int modopag);
    void cashToggled(bool on);
    void bankChosen(int index);
    documents::Regeneration regeneration() const;
    void reportRefusal(const data::WriteResult &w);
    friend class TitleGridModel;
    bool editRow(int row, TitleColumn column, const QString &text);

    InstallmentDialogDeclaration declared_;
    documents::InstallmentContext &context_;
    documents::TitlesService service_;
    bool feriado_ = false;
    bool masked_ = false;
    int bank_ = 0;
    bool returning_ = false;
    bool centred_ = false;

    QComboBox *banco_ = nullptr;
    QSpinBox *nparc_ = nullptr;
    QSpinBox *numedias_ = nullptr;
    QCheckBox *pparc_ = nullptr;
    QButtonGroup *modo_ = nullptr;
    QLineEdit *praca_ = nullptr;
    QTableView *grid_ = nullptr;
    TitleGridModel *model_ = nullptr;
    QPushButton *retorno_ = nullptr;
};

// Registers Pduplica, Duplica2 and Pfichas with the invoice windows' dialog registry.
void registerInstallmentDialogs();

} // namespace fat::titles
