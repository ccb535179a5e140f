/*
 * Describes the material category window to the general record window, which does the work. The
 * declaration is static because the constructor passes it to the base before the object exists;
 * table, key, name and message texts are set there, and nothing is overridden.
 */
#include "lookup/pcategor.h"

namespace fat::lookup {

ui::RecordDeclaration Pcategor::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("pcategor");
    s.table = QStringLiteral("geral.categori");
    s.key = {QStringLiteral("cate"), QStringLiteral("Categoria")};
    s.name = {QStringLiteral("nome"), QStringLiteral("Nome")};
    s.singular = QStringLiteral("Categoria");
    s.gender = ui::Gender::Feminine;
    s.plural = QStringLiteral("Categorias");
    s.keyEnding = ui::Gender::Masculine;
    s.duplicateText = QStringLiteral("Categoria %1 já cadastrada.");
    s.deleteRefusedText = QStringLiteral("Categoria %1 não pode ser excluida.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::NameUpper;
    return s;
}

Pcategor::Pcategor(QWidget *parent) : ui::TelaCadastro(declaration(), parent)
{
}

} // namespace fat::lookup
