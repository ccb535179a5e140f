/*
 * Builds the window that keeps the rows of geral.natopera and adds to the inherited form a combo
 * of the codes in geral.tributac. The current row's code lives in shownCode_, not in the combo:
 * the binding's write puts it there and atuacampos() selects the matching entry, while picked()
 * and the Delete key change it and the binding's read hands it back to the form.
 */
#include "lookup/pnatoper.h"

#include "data/database.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace fat::lookup {

ui::RecordDeclaration Pnatoper::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("pnatoper");
    s.table = QStringLiteral("geral.natopera");
    s.key = {QStringLiteral("nato"), QStringLiteral("Código")};
    s.key.box = QStringLiteral("Tcodi");
    s.key.digits = 5;
    s.name = {QStringLiteral("nome"), QStringLiteral("Nome ")};
    s.singular = QStringLiteral("Natureza da Operação");
    s.gender = ui::Gender::Feminine;
    s.plural = QStringLiteral("Natureza da Operação");
    s.keyHeader = QStringLiteral("Código");
    s.keyEnding = ui::Gender::Masculine;
    s.duplicateText = QStringLiteral("Código %1 já cadastrado.");
    s.deleteRefusedText =
        QStringLiteral("Código %1 não pode ser excluido.   Arquivo XXX utilizando esta NATUREZA DA OPERAÇÃO.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::Code;
    s.duplicateRefusedText = QStringLiteral(
        "Campo Código NÃO INFORMADO  ou   CADASTRADO ANTERIORMENTE.Esta operação será desfeita.   ");
    s.deleteQuestion = ui::RecordDeclaration::DeleteQuestion::NounOnly;
    s.focusGridAfterMove = false;
    return s;
}

Pnatoper::Pnatoper(QWidget *parent) : LookupWindow(declaration(), parent)
{
    setDisables(ui::Target::MenuBar);

    auto *caption = new QLabel(QStringLiteral("Código da tributação"), editPage());
    codtrib_ = new QComboBox(editPage());
    codtrib_->setObjectName(QStringLiteral("Tcodtrib"));
    caption->setBuddy(codtrib_);
    addEditRow(caption, codtrib_);
    fillCombo();

    ui::FieldBinding b;
    b.field = QStringLiteral("codtrib");
    b.widget = codtrib_;
    // Reads the kept code rather than the combo, so a code that matches no entry is returned
    // unchanged instead of blank.
    b.read = [this]() -> QVariant { return shownCode_; };
    b.write = [this](const QVariant &v) {
        shownCode_ = v.toString();
        atuacampos();
    };
    form().bind(b);
    watchControl(codtrib_);
    connect(codtrib_, &QComboBox::activated, this, &Pnatoper::picked);
}

void Pnatoper::fillCombo()
{
    // Clearing and refilling move the current index, so the combo's signals are held back until
    // the selection is restored from shownCode_.
    const QSignalBlocker block(codtrib_);
    codtrib_->clear();
    for (const data::Row &r : data::Database::current().table(QStringLiteral("geral.tributac")).rows()) {
        const QString trib = r.text(QStringLiteral("trib"));
        codtrib_->addItem(trib + QStringLiteral(" - ") + r.text(QStringLiteral("nome")), trib);
    }
    atuacampos();
}

void Pnatoper::atuacampos()
{
    const QSignalBlocker block(codtrib_);
    // A blank code, or one that findData() does not find, gives index -1 and an empty combo. The
    // code must equal trib exactly, padding included.
    codtrib_->setCurrentIndex(shownCode_.trimmed().isEmpty() ? -1 : codtrib_->findData(shownCode_));
}

void Pnatoper::atualiza_campos()
{
    atuacampos();
}

void Pnatoper::picked(int index)
{
    // The combo has already changed when this slot runs; a pick made while browsing goes to
    // revertIfBrowsing() and does not reach shownCode_.
    if (browsing()) {
        revertIfBrowsing();
        return;
    }
    shownCode_ = index < 0 ? QString() : codtrib_->itemData(index).toString();
}

// ActivationChange arrives on losing activation as well, hence the isActiveWindow() test; the list
// is left alone while a row is being changed.
void Pnatoper::changeEvent(QEvent *event)
{
    // The list offers what tributac holds whenever the window is activated.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && browsing())
        fillCombo();
    LookupWindow::changeEvent(event);
}

bool Pnatoper::eventFilter(QObject *watched, QEvent *event)
{
    // Delete blanks the code with three spaces, which atuacampos() shows as no selection. The key
    // is swallowed while browsing too, but changes nothing there.
    if (watched == codtrib_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        if (!browsing()) {
            shownCode_ = QStringLiteral("   ");
            atuacampos();
        }
        return true;
    }
    return LookupWindow::eventFilter(watched, event);
}

} // namespace fat::lookup
