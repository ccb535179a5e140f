/*
 * Edits the states with their ICMS and ISS rates beside the usual code and name. The declaration
 * names the boxes and turns off locking on focus; the constructor then adds two percent boxes to
 * the edit page, each tied to its field through the form.
 */
#include "lookup/pestados.h"

#include "lookup/rateboxes.h"

#include <QLineEdit>

namespace fat::lookup {

ui::RecordDeclaration Pestados::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("pestados");
    s.table = QStringLiteral("geral.estados");
    s.key = {QStringLiteral("sigla"), QStringLiteral("Sigla"), {}, true};
    s.key.box = QStringLiteral("Text1");
    s.key.labelName = QStringLiteral("nomecampo1");
    s.name = {QStringLiteral("nome"), QStringLiteral("Nome")};
    s.name.box = QStringLiteral("Text2");
    s.name.labelName = QStringLiteral("nomecampo2");
    s.singular = QStringLiteral("Estado");
    s.gender = ui::Gender::Feminine;
    s.plural = QStringLiteral("Estados");
    s.keyHeader = QStringLiteral("Sigla");
    s.keyEnding = ui::Gender::Feminine;
    s.duplicateText = QStringLiteral("Sigla %1 já cadastrada.");
    s.deleteRefusedText = QStringLiteral("Sigla %1 não pode ser excluida.   Arquivo XXX utilizando esta sigla.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::CodeUpper;
    s.saveKeyEnding = ui::Gender::Feminine;
    s.duplicateRefusedText = QStringLiteral(
        "Campo Sigla NÃO INFORMADA  ou   CADASTRADA ANTERIORMENTE.Esta operação será desfeita.   ");
    s.nameCheckTitle = QStringLiteral("Atenção ...");
    s.lockOnFocus = false; // only the edit and delete buttons lock
    s.standardWidth = false;
    return s;
}

Pestados::Pestados(QWidget *parent) : ui::TelaCadastro(declaration(), parent)
{
    setDisables(ui::Target::MenuBar);
    // Set while the window is still being built: Qt hides a visible window when its flags change,
    // and it would have to be shown again.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    icms_ = addRateBox(QStringLiteral("icms"), QStringLiteral("Text3"), QStringLiteral("% ICMS"));
    iss_ = addRateBox(QStringLiteral("iss"), QStringLiteral("Text4"), QStringLiteral("% ISS"));
}

// The field must exist in the table's definition, since the lookup result is dereferenced without
// a test. The base constructor has to be done first, as form, layout and page come from it.
QLineEdit *Pestados::addRateBox(const QString &field, const QString &box, const QString &label)
{
    QLineEdit *edit = addPercentBox(form(), *tableDef().field(field), editLayout(), editPage(), box, label);
    // Starts read-only, so the rate cannot be typed over while a row is merely being browsed.
    edit->setReadOnly(true);
    edit->installEventFilter(this); // a click while browsing starts an edit
    return edit;
}

} // namespace fat::lookup
