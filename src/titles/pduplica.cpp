#include "titles/pduplica.h"

namespace fat::titles {

// The duplicatas of the outgoing invoice window: running days, one title at least, the
// rows' days, discount, limit date and conditions editable.
InstallmentDialogDeclaration Pduplica::declaration()
{
    InstallmentDialogDeclaration s;
    s.name = QStringLiteral("pduplica");
    s.caption = QStringLiteral("Duplicatas");
    s.kind = documents::TitleKind::Duplicata;
    s.rule = documents::DueRule::RunningDays;
    s.countZeroToOne = true;
    s.placeBox = true;
    s.daysMaximum = 99;
    s.columns = {TitleColumn::Documento, TitleColumn::Dias,     TitleColumn::Vencimento, TitleColumn::Valor,
                 TitleColumn::Desconto,  TitleColumn::Dlim,     TitleColumn::Cesp};
    s.editable = {TitleColumn::Dias, TitleColumn::Desconto, TitleColumn::Dlim, TitleColumn::Cesp};
    return s;
}

} // namespace fat::titles
