#include "titles/duplica2.h"

namespace fat::titles {

// The duplicatas of the invoice-from-orders window: the interval rule, its days and cash
// first installment edited here, the titles shown as they stand until a term changes.
InstallmentDialogDeclaration Duplica2::declaration()
{
    InstallmentDialogDeclaration s;
    s.name = QStringLiteral("duplica2");
    s.caption = QStringLiteral("Duplicatas");
    s.kind = documents::TitleKind::Duplicata;
    s.rule = documents::DueRule::Interval;
    s.boundByParameter = false;
    s.regenerateAtOpening = false;
    s.masksDocument = false;
    s.placeBox = true;
    s.intervalBoxes = true;
    s.intervalLabel = QStringLiteral("Vcto a cada");
    s.columns = {TitleColumn::Documento, TitleColumn::Vencimento, TitleColumn::Valor,
                 TitleColumn::Desconto,  TitleColumn::Dlim,       TitleColumn::Cesp};
    return s;
}

} // namespace fat::titles
