#include "titles/pfichas.h"

namespace fat::titles {

// The bank slips of both invoice windows: running days, a count of 0 deletes them, the
// rows' days editable.
InstallmentDialogDeclaration Pfichas::declaration()
{
    InstallmentDialogDeclaration s;
    s.name = QStringLiteral("pfichas");
    s.caption = QStringLiteral("Fichas de Compensação");
    s.kind = documents::TitleKind::Ficha;
    s.rule = documents::DueRule::RunningDays;
    s.daysMaximum = 999;
    s.columns = {TitleColumn::Documento, TitleColumn::Dias, TitleColumn::Vencimento, TitleColumn::Valor};
    s.editable = {TitleColumn::Dias};
    return s;
}

} // namespace fat::titles
