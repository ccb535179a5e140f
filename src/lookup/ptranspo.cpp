/*
 * Builds the carriers' window over fatura.transpor: text boxes, a combo of states and a quick
 * search beside the list. The rules for the CGC, the code's display and the search come from
 * Transportadoras, while this class ties them to the controls. The CGC is tested twice through
 * cgcRefused(), in checkBox() for its box and in checksAtSave() for the save.
 */
#include "lookup/ptranspo.h"

#include "data/database.h"
#include "lookup/transportadoras.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace fat::lookup {

namespace {
// Fourteen digit places, 2+3+3+4+2, the length that cnpjAceito() compares.
const QString CgcMask = QStringLiteral("99 999 999/9999 99");
}

ui::RecordDeclaration Ptranspo::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("ptranspo");
    s.table = QStringLiteral("fatura.transpor");
    s.key = {QStringLiteral("transp"), QStringLiteral("Código")};
    s.key.box = QStringLiteral("Tcodi");
    s.key.labelName = QStringLiteral("Lcodi");
    s.key.digits = 3;
    // Codes are shown three wide, so 7 becomes "  7".
    s.key.numberText = &Transportadoras::codigo3;
    s.name = {QStringLiteral("nome"), QStringLiteral("Nome ")};
    s.singular = QStringLiteral("transportadora");
    s.gender = ui::Gender::Feminine;
    s.plural = QStringLiteral("Transportadoras");
    s.startPlural = QStringLiteral("TRansportadoras"); // the first-row notice spells it so
    s.keyHeader = QStringLiteral("Transportadora");
    s.deleteNoun = QStringLiteral("Transportadora");
    s.keyEnding = ui::Gender::Masculine;
    s.duplicateText = QStringLiteral("Código %1 já cadastrado.");
    s.deleteRefusedText =
        QStringLiteral("Código %1 não pode ser excluido.   Arquivo XXX utilizando esta TRANSPORTADORA.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::CodeAsShown;
    s.duplicateRefusedText = QStringLiteral(
        "Campo Código NÃO INFORMADO  ou   CADASTRADO ANTERIORMENTE.Esta operação será desfeita.   ");
    s.deleteQuestionKeyTrimmed = false;
    s.focusGridAfterMove = false;
    return s;
}

Ptranspo::Ptranspo(QWidget *parent) : LookupWindow(declaration(), parent)
{
    setDisables(ui::Target::MenuBar);

    addTextBox({QStringLiteral("ende"), QStringLiteral("Endereço")});
    QLineEdit *muni = addTextBox({QStringLiteral("muni"), QStringLiteral("Município")});
    muni->setObjectName(QStringLiteral("Tbair"));

    auto *estaLabel = new QLabel(QStringLiteral("UF"), editPage());
    estaLabel->setObjectName(QStringLiteral("Lesta"));
    esta_ = new QComboBox(editPage());
    esta_->setObjectName(QStringLiteral("Combo3"));
    // The states are read once, here; a state added later is not offered by a window already
    // built.
    for (const data::Row &r : data::Database::current().table(QStringLiteral("geral.estados")).rows()) {
        const QString sigla = r.text(QStringLiteral("sigla"));
        // The item shows abbreviation and name, but carries the abbreviation alone as its data.
        esta_->addItem(sigla + u' ' + r.text(QStringLiteral("nome")), sigla);
    }
    addEditRow(estaLabel, esta_);
    form().bindChoice(QStringLiteral("esta"), esta_).setEditable = nullptr; // a click while browsing starts an edit
    watchControl(esta_);
    connect(esta_, &QComboBox::activated, this, [this] { revertIfBrowsing(); });

    ui::RecordBox cgc{QStringLiteral("cgc"), QStringLiteral("CGC"), CgcMask};
    cgc_ = addTextBox(cgc);
    ui::RecordBox insce{QStringLiteral("insce"), QStringLiteral("Inscrição estadual")};
    insce.box = QStringLiteral("Tinscest");
    insce.labelName = QStringLiteral("Linscest");
    addTextBox(insce);

    // The quick search by name beside the list.
    search_ = addQuickSearch(&Transportadoras::quickSearch);
}

bool Ptranspo::cgcRefused(const ui::FieldBinding &binding)
{
    return !Transportadoras::cnpjAceito(binding.read().toString());
}

// Boxes other than the CGC pass at once. A refused CGC gives a message, gets the focus back and
// returns false.
bool Ptranspo::checkBox(const ui::FieldBinding &binding)
{
    if (binding.widget != cgc_ || !cgcRefused(binding))
        return true;
    // Checked on an inclusion as well as on an edit, so no invalid CNPJ is stored.
    ui::messages().message(this, QStringLiteral("Atenção !!!"), QStringLiteral("CGC inválido."),
                           ui::Messages::Icon::Critical);
    const auto row = currentRow();
    const QString before = row ? row->text(QStringLiteral("cgc")) : QString();
    // With no current row, or a blank CGC in it, nothing is written back and the refused text
    // stays in the box to be corrected.
    if (!before.trimmed().isEmpty())
        binding.write(before);
    cgc_->setFocus(Qt::OtherFocusReason);
    return false;
}

bool Ptranspo::checksAtSave()
{
    // The dereference relies on the constructor having bound "cgc". Unlike checkBox(), a refusal
    // here leaves the text and the focus as they are.
    if (!cgcRefused(*form().find(QStringLiteral("cgc"))))
        return true;
    ui::messages().message(this, QStringLiteral("Atenção ..."), QStringLiteral("CGC inválido."),
                           ui::Messages::Icon::Critical);
    return false;
}

void Ptranspo::saveEnded()
{
    posiciona_cursor();
}

// Page Down on the state combo jumps to the IncluirSalvar button when a row is being changed. The
// key is swallowed while browsing as well, since the combo would otherwise move its own selection.
bool Ptranspo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == esta_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown) {
        if (!browsing())
            button(QStringLiteral("IncluirSalvar"))->setFocus(Qt::TabFocusReason);
        return true;
    }
    return LookupWindow::eventFilter(watched, event);
}

} // namespace fat::lookup
