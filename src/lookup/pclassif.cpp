#include "lookup/pclassif.h"

namespace fat::lookup {

ui::RecordDeclaration Pclassif::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("pclassif");
    s.table = QStringLiteral("geral.classifi");
    s.key = {QStringLiteral("clas"), QStringLiteral("Classificação"), QStringLiteral("XX.XX.XX.XX")};
    s.name = {QStringLiteral("nome"), QStringLiteral("Nome")};
    s.singular = QStringLiteral("Classificação");
    s.gender = ui::Gender::Feminine;
    s.plural = QStringLiteral("Classificações");
    s.keyEnding = ui::Gender::Feminine;
    s.duplicateText = QStringLiteral("Classificação %1 já cadastrada.");
    s.deleteRefusedText = QStringLiteral("Classificação %1 não pode ser excluida.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::NameUpper;
    return s;
}

Pclassif::Pclassif(QWidget *parent) : ui::TelaCadastro(declaration(), parent)
{
}

} // namespace fat::lookup
