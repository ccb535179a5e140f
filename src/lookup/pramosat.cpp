/*
 * Describes the table geral.ramoativ, its key and name fields and its message texts in one
 * declaration, and hands it to the inherited record window, which does the rest. The class adds no
 * controls or checks of its own.
 */
#include "lookup/pramosat.h"

namespace fat::lookup {

ui::RecordDeclaration Pramosat::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("pramosat");
    s.table = QStringLiteral("geral.ramoativ");
    s.key = {QStringLiteral("codigo"), QStringLiteral("Código")};
    s.name = {QStringLiteral("descr"), QStringLiteral("Nome")};
    s.singular = QStringLiteral("Ramo de Atividade");
    s.gender = ui::Gender::Feminine;
    s.plural = QStringLiteral("Ramos de Atividade");
    s.keyHeader = QStringLiteral("Código");
    s.keyEnding = ui::Gender::Feminine;
    s.duplicateText = QStringLiteral("Ramo de atividade %1 já cadastrado.");
    s.deleteRefusedText = QStringLiteral("Ramo de Atividade %1 não pode ser excluida.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::NameUpper;
    s.networkLetter = QChar(); // never locks
    s.focusGridAfterMove = false;
    return s;
}

// declaration() has to stay static: it is called here before the base object exists.
Pramosat::Pramosat(QWidget *parent) : ui::TelaCadastro(declaration(), parent)
{
}

} // namespace fat::lookup
