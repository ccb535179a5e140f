/*
 * Edits invoice messages on a single page, with a memo of several lines in place of the one-line
 * name box. The static declaration describes the table, the boxes and the texts, and the
 * constructor hands it to the base before it hides what the single page does not need and binds
 * the memo. Before a save presalva tests the code and the text, while stateChanged holds the
 * window on its one visible page.
 */
#include "lookup/cadmensa.h"

#include "core/text.h"
#include "ui/messages.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace fat::lookup {

ui::RecordDeclaration Cadmensa::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("cadmensa");
    s.table = QStringLiteral("fatura.mensagem");
    s.key = {QStringLiteral("codigo"), QStringLiteral("Código")};
    s.key.box = QStringLiteral("Tcodigo");
    s.key.labelName = QStringLiteral("Lcodigo");
    // The code is shown and named as two characters, right-aligned.
    s.key.digits = 2;
    // The number 7 becomes a blank followed by 7, while 12 fills both places.
    s.key.numberText = [](qint64 n) { return alignRight(QString::number(n), 2); };
    s.name = {QStringLiteral("mensagem"), QStringLiteral("Descrição")};
    s.name.box = QStringLiteral("TmensagemLinha");
    s.name.labelName = QStringLiteral("LmensagemLinha");
    s.singular = QStringLiteral("Mensagem");
    s.gender = ui::Gender::Feminine;
    s.plural = QStringLiteral("Mensagens");
    s.keyEnding = ui::Gender::Masculine;
    s.duplicateText = QStringLiteral("Mensagem %1 já cadastrada.");
    s.duplicateTrimmed = false;
    s.deleteRefusedText = QStringLiteral("Mensagem %1 não pode ser excluida. Nota fiscal utilizando esta mensagem.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::CodeAsShown;
    s.duplicateRefusedText = QStringLiteral(
        "Campo Código NÃO INFORMADO   ou   CADASTRADO ANTERIORMENTE.Esta operação será desfeita.   ");
    s.deleteQuestion = ui::RecordDeclaration::DeleteQuestion::KeyOnly;
    s.deleteQuestionKeyTrimmed = false;
    s.focusGridAfterMove = false;
    return s;
}

Cadmensa::Cadmensa(QWidget *parent) : LookupWindow(declaration(), parent)
{
    // One page, no list; the text is a memo of several lines with no handlers of its own.
    pages()->setTabVisible(0, false);
    pages()->setTabText(1, QStringLiteral("Mensagens"));
    // This one-line box is declared for the field mensagem, which the memo below edits as well;
    // box and label are hidden so the text does not appear twice.
    nameBox()->hide();
    if (QWidget *l = findChild<QLabel *>(QStringLiteral("LmensagemLinha")))
        l->hide();
    auto *label = new QLabel(QStringLiteral("Descrição"), editPage());
    label->setObjectName(QStringLiteral("Ldescricao"));
    texto_ = new QPlainTextEdit(editPage());
    texto_->setObjectName(QStringLiteral("Tmensagem"));
    texto_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Read-only from the start; typing becomes possible once setEditable is called with true.
    texto_->setReadOnly(true);
    const int row = editLayout()->rowCount();
    editLayout()->addWidget(label, row, 0);
    editLayout()->addWidget(texto_, row, 1);
    ui::FieldBinding b;
    b.field = QStringLiteral("mensagem");
    b.widget = texto_;
    b.read = [this]() -> QVariant { return texto_->toPlainText(); };
    b.write = [this](const QVariant &v) { texto_->setPlainText(v.toString()); };
    b.setEditable = [this](bool e) { texto_->setReadOnly(!e); };
    form().bind(b);
}

bool Cadmensa::presalva()
{
    bool ok = true;
    // Shows the message and clears ok without leaving presalva, so a record with neither code nor
    // text gives two messages in a row.
    const auto stop = [this, &ok](const QString &text) {
        ui::messages().message(this, QStringLiteral("Atenção ..."), text, ui::Messages::Icon::Critical);
        ok = false;
    };
    const QString code = typedKey();
    if (code.isEmpty())
        stop(QStringLiteral("Código - não informado."));
    else if (duplicateAtSave(code))
        stop(declared().duplicateText.arg(code));
    // Trimming removes line breaks too, so a text of nothing but blanks and empty lines counts as
    // not informed.
    if (texto_->toPlainText().trimmed().isEmpty())
        stop(QStringLiteral("Descrição - não informado."));
    return ok;
}

// The constructor hides page 0, so a change of state that selected it is turned back to page 1
// here.
void Cadmensa::stateChanged()
{
    if (pages()->currentIndex() != 1)
        pages()->setCurrentIndex(1);
}

} // namespace fat::lookup
