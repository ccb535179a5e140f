/*
 * Edits cost centres whose code must hang from an existing parent row. The tree rules come from
 * CustoTree; this window supplies the table lookup and shows the refusals. The parent is tested at
 * two moments: checksAtSave does it at the save, checkKey on leaving the key box while an existing
 * row is being edited.
 */
#include "lookup/pcustos.h"

#include "core/text.h"
#include "lookup/custostree.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace fat::lookup {

ui::RecordDeclaration Pcustos::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("pcustos");
    s.table = QStringLiteral("geral.custos");
    s.key = {QStringLiteral("custo"), QStringLiteral("Centro de Custos"), QStringLiteral("99999.999.999")};
    // Eleven zeros count as an empty code, just like blanks, so typedKey can be tested with
    // isEmpty in the checks below.
    s.key.blankWhen = [](const QString &code) { return CustoTree::isBlank(code); };
    s.name = {QStringLiteral("nome"), QStringLiteral("Nome")};
    s.singular = QStringLiteral("Centro de Custo");
    s.gender = ui::Gender::Masculine;
    s.plural = QStringLiteral("Centro de Custos"); // the notices at the ends of the table
    s.keyHeader = QStringLiteral("Centro de Custos");
    s.keyEnding = ui::Gender::Masculine;
    s.duplicateText = QStringLiteral("Centro de Custos %1 já cadastrada.");
    s.deleteRefusedText =
        QStringLiteral("Centro de Custos %1 não pode ser excluida. Funcionário utilizando este Centro de Custos.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::NameUpper;
    s.networkLetter = u'S';
    s.openOnEditPageWhenEmpty = true;
    return s;
}

Pcustos::Pcustos(QWidget *parent) : LookupWindow(declaration(), parent)
{
    pages()->setTabText(0, QStringLiteral("&Centros de Custo"));

    // Shown but never enabled, bound to nothing.
    auto *tomadorLabel = new QLabel(QStringLiteral("Tomador/Construção Civil"), editPage());
    auto *tomador = new QComboBox(editPage());
    tomador->setObjectName(QStringLiteral("Tomador"));
    // Disabled here and given no field binding, so neither control takes input or reaches the
    // record.
    tomador->setEnabled(false);
    auto *recolhimentoLabel = new QLabel(QStringLiteral("Código de Recolhimento"), editPage());
    auto *recolhimento = new QLineEdit(editPage());
    recolhimento->setObjectName(QStringLiteral("Recolhimento"));
    recolhimento->setEnabled(false);
    addEditRow(tomadorLabel, tomador);
    addEditRow(recolhimentoLabel, recolhimento);

    // Entering the name box by any means starts the edit of the shown row.
    watchControl(nameBox());
}

// Asks the table itself and not the loaded rows; the code arrives as the full eleven characters
// built by CustoTree::parent.
bool Pcustos::parentExists(const QString &code) const
{
    data::Filter f;
    f.equal(QStringLiteral("custo"), code);
    return table().first(f).has_value();
}

bool Pcustos::checksAtSave()
{
    const QString code = typedKey();
    // Without a code there is no level to test, so this check passes and leaves the missing code
    // to the others.
    if (code.isEmpty())
        return true;
    const auto result = CustoTree::check(code, [this](const QString &c) { return parentExists(c); });
    if (result == CustoTree::Result::Ok)
        return true;
    // For 00001002003 without a row 00001002000 the text is "Código - Não existe departamento e
    // setor para esta seção".
    ui::messages().message(this, QStringLiteral("Atenção !!!"), CustoTree::text(result, QStringLiteral("Código")),
                           ui::Messages::Icon::Critical);
    return false;
}

bool Pcustos::checkKey()
{
    // While an existing row is edited the tree is tested whether or not the code changed.
    if (!alterando())
        return true;
    const QString code = typedKey();
    if (code.isEmpty())
        return true; // the protocol's test reports it
    const auto result = CustoTree::check(code, [this](const QString &c) { return parentExists(c); });
    if (result == CustoTree::Result::Ok)
        return true;
    // The same refusal as at the save, but opened with the key's label, "Centro de Custos";
    // returning false makes runCheckKey put the focus back in the key box.
    ui::messages().message(this, QStringLiteral("Atenção !!!"), CustoTree::text(result, declared().key.label),
                           ui::Messages::Icon::Critical);
    return false;
}

} // namespace fat::lookup
