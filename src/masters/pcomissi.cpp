/*
 * Sets up the edit and list pages for commission agents kept in geral.comissio. The table, key,
 * texts and list columns from declaration() go to the LookupWindow constructor first, and the
 * constructor here then adds edit rows and a quick search to the pages that base provides. Values
 * travel between a row and its boxes through the form's bindings, and boxes_ keeps the text boxes
 * by field name. The password has its own binding, which turns typed text into a hash and shows
 * nothing back. The overrides hold the rules: the CPF is tested at its box and again at saving,
 * and an agent with commission rows can't be deleted.
 */
#include "masters/pcomissi.h"

#include "core/dates.h"
#include "core/password.h"
#include "core/text.h"
#include "data/database.h"
#include "masters/mastercontrols.h"
#include "masters/masterrules.h"
#include "ui/format.h"
#include "ui/messages.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

namespace fat::masters {

using data::Row;

namespace {
const QString Comissio = QStringLiteral("geral.comissio");
// Shared by the three phone boxes and the list's phone column, so a number looks the same on both
// pages.
const QString FoneMask = QStringLiteral("(9999)-9999.9999");

// Puts the code at the right of four places, so 7 takes the last place and 1234 fills them all.
// The width must stay equal to the key's digits in declaration().
QString codigo4(qint64 code) { return alignRight(QString::number(code), 4); }
} // namespace

ui::RecordDeclaration Pcomissi::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("pcomissi");
    s.table = Comissio;
    s.key = {QStringLiteral("vend"), QStringLiteral("Código")};
    s.key.box = QStringLiteral("Tcodi");
    s.key.labelName = QStringLiteral("Lcodi");
    s.key.digits = 4;
    s.key.numberText = &codigo4;
    s.name = {QStringLiteral("nome"), QStringLiteral("Nome ")}; // "Nome  - não informado."
    s.singular = QStringLiteral("Comissionado");
    s.gender = ui::Gender::Masculine;
    s.plural = QStringLiteral("Comissionados");
    s.keyHeader = QStringLiteral("Comissionado");
    s.keyEnding = ui::Gender::Masculine;
    s.duplicateText = QStringLiteral("Código %1 já cadastrado.");
    s.deleteRefusedText =
        QStringLiteral("Código %1 não pode ser excluido.   Arquivo XXX utilizando este COMISSIONADO.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::CodeAsShown;
    s.duplicateRefusedText = QStringLiteral(
        "Campo Código NÃO INFORMADO  ou   CADASTRADO ANTERIORMENTE.Esta operação será desfeita.   ");
    s.deleteQuestionKeyTrimmed = false;
    s.listColumns = {{QStringLiteral("vend"), QStringLiteral("Comissionado")},
                     {QStringLiteral("nome"), QStringLiteral("Nome")},
                     {QStringLiteral("fone"), QStringLiteral("Telefone"),
                      [](const QVariant &v) { return ui::applyMask(v.toString(), FoneMask); }}};
    return s;
}

// Makes a text box from its description and files it in boxes_ under the field's name. The date,
// percentage and password boxes don't come through here because they need bindings of their own,
// so the constructor repeats the read-only and event filter setup for them.
QLineEdit *Pcomissi::add(const QString &field, const QString &label, const QString &mask, bool upper)
{
    ui::RecordBox b{field, label, mask, upper};
    QLineEdit *e = addTextBox(b);
    boxes_.insert(field, e);
    return e;
}

Pcomissi::Pcomissi(QWidget *parent) : LookupWindow(declaration(), parent)
{
    // The menu bar only: the main toolbar stays as it is.
    setDisables(ui::Target::MenuBar);
    // The base has already made the key and name boxes; they are entered here so that boxes_ finds
    // them like the added ones.
    boxes_.insert(QStringLiteral("vend"), keyBox());
    boxes_.insert(QStringLiteral("nome"), nameBox());

    addEditRow(nullptr, new QLabel(QStringLiteral("Contato"), editPage()));
    add(QStringLiteral("fone"), QStringLiteral("Telefone"), FoneMask);
    add(QStringLiteral("fax"), QStringLiteral("Fax"), FoneMask);
    add(QStringLiteral("celular"), QStringLiteral("Celular"), FoneMask);

    auto *perc = new QLineEdit(editPage());
    perc->setObjectName(QStringLiteral("Tperc"));
    addEditRow(new QLabel(QStringLiteral("% Para Comissão"), editPage()), perc);
    // The field's definition is dereferenced without a test, so the table must have a perc field.
    form().bindAmount(*tableDef().field(QStringLiteral("perc")), perc);
    // The box starts locked, before the form has set any editing state.
    perc->setReadOnly(true);
    perc->installEventFilter(this);
    boxes_.insert(QStringLiteral("perc"), perc);

    tipo_ = new CodeCombo(QStringLiteral("Ttipo"), QStringLiteral("geral.tipovend"), QStringLiteral("tipovend"),
                          QStringLiteral("nome"), editPage());
    addEditRow(new QLabel(QStringLiteral("Tipo"), editPage()), tipo_);
    tipo_->bindTo(form(), QStringLiteral("tipo"));

    addEditRow(nullptr, new QLabel(QStringLiteral("Endereço"), editPage()));
    add(QStringLiteral("ende"), QStringLiteral("Rua"));
    add(QStringLiteral("bair"), QStringLiteral("Bairro"));
    add(QStringLiteral("cida"), QStringLiteral("Cidade"));
    add(QStringLiteral("esta"), QStringLiteral("UF"), {}, true);
    add(QStringLiteral("cep"), QStringLiteral("CEP"), QStringLiteral("99999-999"));

    addEditRow(nullptr, new QLabel(QStringLiteral("Documentação"), editPage()));
    auto *nasc = new QLineEdit(editPage());
    nasc->setObjectName(QStringLiteral("Tnasc"));
    nasc->setInputMask(QStringLiteral("99/99/9999"));
    addEditRow(new QLabel(QStringLiteral("Nascimento"), editPage()), nasc);
    ui::FieldBinding date;
    date.field = QStringLiteral("nasc");
    date.widget = nasc;
    // Text that parseDate() can't turn into a date, an empty box included, is read as a null
    // QDate, so the binding yields a date type in either case and not the typed text.
    date.read = [nasc]() -> QVariant {
        const auto d = parseDate(nasc->text());
        return d ? QVariant(*d) : QVariant(QDate());
    };
    date.write = [nasc](const QVariant &v) { nasc->setText(formatDate(v.toDate())); };
    date.setEditable = [nasc](bool e) { nasc->setReadOnly(!e); };
    form().bind(date);
    nasc->setReadOnly(true);
    nasc->installEventFilter(this);
    boxes_.insert(QStringLiteral("nasc"), nasc);
    add(QStringLiteral("ident"), QStringLiteral("Identidade"));
    add(QStringLiteral("cpf"), QStringLiteral("CPF"), QStringLiteral("999 999 999-99"));

    addEditRow(nullptr, new QLabel(QStringLiteral("Usuário"), editPage()));
    add(QStringLiteral("usuario"), QStringLiteral("Login")); // Tusuario, stored as typed

    // The password: typed only, never shown; the row keeps its hash.
    senha_ = new QLineEdit(editPage());
    // This object name belongs to the password box; the box labelled Login is the one bound to
    // usuario. Searches by object name depend on the difference.
    senha_->setObjectName(QStringLiteral("Tlogin"));
    ui::makePasswordBox(senha_);
    senha_->setMaxLength(8);
    addEditRow(new QLabel(QStringLiteral("Senha"), editPage()), senha_);
    ui::FieldBinding pw;
    pw.field = QStringLiteral("senha");
    pw.widget = senha_;
    // An empty box means "no change": the hash of the current row is returned, or an empty string
    // when there is no row. With text typed, two reads give different hashes because of the salt,
    // so results can't be compared to see whether the password changed.
    pw.read = [this]() -> QVariant {
        const auto row = currentRow();
        const QString kept = row ? row->text(QStringLiteral("senha")) : QString();
        if (senha_->text().isEmpty())
            return kept;
        // A fresh salt each time; a failed hash never replaces the stored one.
        const QString hash = hashPassword(senha_->text());
        return hash.isEmpty() ? kept : hash;
    };
    // The value is ignored on purpose: it is the stored hash, and writing a row to the form only
    // empties the box.
    pw.write = [this](const QVariant &) { senha_->clear(); };
    pw.setEditable = [this](bool e) { senha_->setReadOnly(!e); };
    form().bind(pw);
    senha_->setReadOnly(true);
    senha_->installEventFilter(this);

    empresa_ = new CodeCombo(QStringLiteral("Tempresa"), QStringLiteral("geral.empresa"), QStringLiteral("numero"),
                             QStringLiteral("razao"), editPage(), false);
    addEditRow(new QLabel(QStringLiteral("Empresa"), editPage()), empresa_);
    empresa_->bindTo(form(), QStringLiteral("empr"));

    for (CodeCombo *c : {tipo_, empresa_}) {
        watchControl(c);
        // Picking never moves the run's selected company; it sets the agent's field only.
        connect(c, &CodeCombo::codePicked, this, [this] { revertIfBrowsing(); });
    }

    // The quick search by name, a key query on the name's index.
    search_ = new QLineEdit(listPage());
    search_->setObjectName(QStringLiteral("Text1"));
    if (QLayout *l = listPage()->layout()) {
        l->addWidget(new QLabel(QStringLiteral("Pesquisa "), listPage()));
        l->addWidget(new QLabel(QStringLiteral("Rápida "), listPage()));
        l->addWidget(search_);
    }
    connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) {
        // An empty list stops here, since the fallback below selects row 0.
        if (!browsing() || rowCount() == 0)
            return;
        const auto id = Busca::porInicio(db(), Comissio, QStringLiteral("nome"), text);
        // With no match the list goes to its first row. A match that can't be made current, or
        // that leaves another row current, goes through a reload around its id.
        if (!id)
            setCurrent(0);
        else if (!setCurrentRow(*id) || !currentRow() || currentRow()->id() != *id) {
            reload(*id);
            // Applies the current position again, now that the reload has changed the rows.
            setCurrent(currentIndex());
        }
        // Moving in the list may take the focus; giving it back lets the user type the next
        // letter.
        search_->setFocus(Qt::OtherFocusReason);
    });
}

void Pcomissi::atualiza_campos()
{
    // Text left from one agent would be read as a new password for the next row shown.
    senha_->clear();
}

void Pcomissi::changeEvent(QEvent *event)
{
    // Types and companies may have changed in another window, so the lists are filled again on
    // return, but only while browsing, leaving an edit in progress alone.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && browsing())
        for (CodeCombo *c : {tipo_, empresa_}) {
            // The code is taken before fill() rebuilds the list and put back afterwards, so the
            // refresh doesn't change the selection.
            const QString held = c->code();
            c->fill();
            c->setCode(held);
        }
    LookupWindow::changeEvent(event);
}

bool Pcomissi::checkBox(const ui::FieldBinding &binding)
{
    // Boxes other than the CPF pass, and so does the CPF while alterando() is false;
    // checksAtSave() tests it without that condition.
    if (!alterando() || binding.field != u"cpf")
        return true;
    const QString cpf = binding.read().toString();
    if (cpfAceito(cpf))
        return true;
    return refuseBox(this, binding, QStringLiteral("Atenção!!!"), QStringLiteral("CPF inválido."));
}

bool Pcomissi::checksAtSave()
{
    // Reads the value through the form, so the cpf binding must exist: the result of find() is
    // used without a test.
    if (cpfAceito(form().find(QStringLiteral("cpf"))->read().toString()))
        return true;
    ui::messages().message(this, QStringLiteral("Atenção !!!"), QStringLiteral("CPF inválido."),
                           ui::Messages::Icon::Critical);
    return false;
}

// Decides by the code in the row it is given, not by what the boxes show, and gives a message only
// when it refuses.
bool Pcomissi::deleteAllowed(const Row &row)
{
    // Commission rows of any company keep the agent (not only those of his own company).
    if (!comissionadoComMovimento(db(), row.decimal(QStringLiteral("vend")).toInteger()))
        return true;
    ui::messages().message(this, QStringLiteral("Atenção!"),
                           QStringLiteral("Este vendedor possui movimentação. Não pode ser excluído"),
                           ui::Messages::Icon::Information);
    return false;
}

} // namespace fat::masters
