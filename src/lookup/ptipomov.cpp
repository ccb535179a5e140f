/*
 * Supplies the record window with the description of geral.tipomov, whose key is compared and
 * typed by stricter rules than a plain code.
 */
#include "lookup/ptipomov.h"

namespace fat::lookup {

ui::RecordDeclaration Ptipomov::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("ptipomov");
    s.table = QStringLiteral("geral.tipomov");
    // The initialisers go by position: the empty braces hold the third place so that true reaches
    // the fourth.
    s.key = {QStringLiteral("tmov"), QStringLiteral("Tipo de Movimento"), {}, true};
    s.name = {QStringLiteral("nome"), QStringLiteral("Nome")};
    s.singular = QStringLiteral("Tipo de Movimento");
    s.gender = ui::Gender::Masculine;
    s.plural = QStringLiteral("Tipos de Movimento");
    s.deleteNoun = QStringLiteral("Tipos de Movimento");
    s.keyEnding = ui::Gender::Feminine;
    s.duplicateText = QStringLiteral("Tipo de Movimento %1 já cadastrado.");
    // Blanks count in the duplicate test, so "A  " and "  A" are different codes.
    s.duplicateTrimmed = false;
    s.deleteRefusedText = QStringLiteral("Tipo de Movimento %1 não pode ser excluida. Movimento utilizando este tipo.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::Code;
    return s;
}

Ptipomov::Ptipomov(QWidget *parent) : ui::TelaCadastro(declaration(), parent)
{
}

} // namespace fat::lookup
