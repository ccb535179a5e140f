/*
 * Describes the packaging window to the general record window, which does the work. Table, key,
 * name, grammatical gender and message texts are all set in the static declaration, which the
 * constructor hands to the base; no method is overridden.
 */
#include "lookup/pembalag.h"

namespace fat::lookup {

ui::RecordDeclaration Pembalag::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("pembalag");
    s.table = QStringLiteral("geral.embalage");
    s.key = {QStringLiteral("emba"), QStringLiteral("Embalagem")};
    s.name = {QStringLiteral("nome"), QStringLiteral("Nome")};
    s.singular = QStringLiteral("Embalagem");
    s.gender = ui::Gender::Feminine;
    s.plural = QStringLiteral("Embalagens");
    s.keyEnding = ui::Gender::Feminine;
    s.duplicateText = QStringLiteral("Embalagem %1 já cadastrada.");
    s.deleteRefusedText = QStringLiteral("Embalagem %1 não pode ser excluida.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::NameUpper;
    return s;
}

Pembalag::Pembalag(QWidget *parent) : ui::TelaCadastro(declaration(), parent)
{
}

} // namespace fat::lookup
