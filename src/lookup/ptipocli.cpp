/*
 * Sets up a plain code-and-name window over geral.tipocf: the static declaration() fills in the
 * fields, titles and messages, and the constructor passes them to the inherited record window. A
 * change of wording or field belongs in the declaration.
 */
#include "lookup/ptipocli.h"

namespace fat::lookup {

ui::RecordDeclaration Ptipocli::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("ptipocli");
    s.table = QStringLiteral("geral.tipocf");
    s.key = {QStringLiteral("codigo"), QStringLiteral("Tipo")};
    s.name = {QStringLiteral("descr"), QStringLiteral("Nome")};
    s.singular = QStringLiteral("Tipo de Cliente/Fornecedor");
    s.gender = ui::Gender::Feminine;
    s.plural = QStringLiteral("Tipos de Cliente/Fornecedor");
    s.keyHeader = QStringLiteral("Tipos");
    s.deleteNoun = QStringLiteral("Tipos de Cliente/Fornecedor");
    s.keyEnding = ui::Gender::Feminine;
    s.duplicateText = QStringLiteral("Tipo de Cliente/Fornecedor %1 já cadastrado.");
    s.deleteRefusedText = QStringLiteral("Tipo de Cliente/Fornecedor %1 não pode ser excluida.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::Code;
    s.focusGridAfterMove = false;
    return s;
}

// The declaration is built anew for each window, so no state is shared between windows.
Ptipocli::Ptipocli(QWidget *parent) : ui::TelaCadastro(declaration(), parent)
{
}

} // namespace fat::lookup
