/*
 * Feeds the inherited record window with the description of geral.tipovend; the constructor only
 * passes it on, so the window's behaviour is set by the values below.
 */
#include "lookup/ptipoven.h"

namespace fat::lookup {

ui::RecordDeclaration Ptipoven::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("ptipoven");
    s.table = QStringLiteral("geral.tipovend");
    // The key field bears the table's own name without the schema, and its label differs from the
    // noun used in the messages.
    s.key = {QStringLiteral("tipovend"), QStringLiteral("Tipo de Vendedor")};
    s.name = {QStringLiteral("nome"), QStringLiteral("Nome")};
    s.singular = QStringLiteral("Tipo de Comissionado");
    s.gender = ui::Gender::Feminine;
    s.plural = QStringLiteral("Tipos de Comissionado");
    s.deleteNoun = QStringLiteral("Tipos de Comissionado");
    s.keyEnding = ui::Gender::Feminine;
    s.duplicateText = QStringLiteral("Tipo de Comissionado %1 já cadastrado.");
    s.deleteRefusedText = QStringLiteral("Tipo de Comissionado %1 não pode ser excluida.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::Code;
    return s;
}

Ptipoven::Ptipoven(QWidget *parent) : ui::TelaCadastro(declaration(), parent)
{
}

} // namespace fat::lookup
