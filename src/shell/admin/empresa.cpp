/*
 * Runs the company register window on top of TelaCadastro, whose hooks are overridden here. The
 * constructor creates the boxes from a table and then wraps the read and write functions of some
 * bindings, so that values reach the checks in their stored form. The company shown also becomes
 * the session's selected company, through atualiza_campos, but not before the first show has moved
 * the window to the one already selected. CompanyRules makes the decisions; this class supplies
 * the values and shows the messages.
 */
#include "shell/admin/empresa.h"

#include "data/database.h"
#include "shell/admin/companyrules.h"
#include "shell/admin/userrules.h"
#include "ui/format.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace fat::admin {

using fat::data::Row;
using fat::data::WriteResult;
using fat::ui::RecordBox;

namespace {

fat::ui::RecordDeclaration empresaSpec()
{
    fat::ui::RecordDeclaration s;
    s.window = QStringLiteral("empresa");
    s.table = EmpresaTable;
    s.key = RecordBox(QStringLiteral("numero"), QStringLiteral("Empresa"));
    s.key.box = QStringLiteral("Tempre");
    s.key.labelName = QStringLiteral("Lempre");
    s.name = RecordBox(QStringLiteral("razao"), QStringLiteral("Razão"));
    s.name.box = QStringLiteral("Trazao");
    s.name.labelName = QStringLiteral("Lrazao");
    s.singular = QStringLiteral("Empresa");
    s.gender = fat::ui::Gender::Feminine;
    s.plural = QStringLiteral("Empresas");
    s.keyEnding = fat::ui::Gender::Masculine;
    s.duplicateText = QStringLiteral("Empresa %1 já cadastrado.");
    s.duplicateTrimmed = false;
    s.deleteRefusedText = QStringLiteral("Empresa %1 não pode ser excluida. A mesma possui movimentação.");
    s.deleteRefusedArg = fat::ui::RecordDeclaration::RefusedArg::Code;
    s.networkLetter = u'S';
    // Entering any box starts the edit, and only the edit button takes a lock.
    s.editStart = fat::ui::RecordDeclaration::EditStart::Enter;
    s.lockOnFocus = false;
    // No test of a changed code of its own: the unique key decides (checkBox keeps the emptied-box tests).
    s.boxChecks = false;
    s.deleteQuestionField = QStringLiteral("fantasia");
    const auto trimmed = [](const QVariant &v) { return v.toString().trimmed(); };
    s.listColumns = {{QStringLiteral("numero"), QStringLiteral("Empresa"), {}, false},
                     {QStringLiteral("razao"), QStringLiteral("Razão Social"), trimmed, false},
                     {QStringLiteral("fantasia"), QStringLiteral("Fantasia"), trimmed, false},
                     {QStringLiteral("tipoplano"), QStringLiteral("Tipo de Plano"), {}, false}};
    return s;
}

// One text box: the stored field, the object name by which box() can find it, and the label.
// Entries that stop early get an empty mask and upper = false.
struct BoxDef
{
    const char *field;
    const char *box;
    const char *label;
    const char *mask = "";
    bool upper = false;
};

// In the page's order; the type of inscription follows the trade name.
const BoxDef Boxes[] = {
    {"fantasia", "Tfanta", "Fantasia"},       {"cgc", "Tcgc", "Nº de Inscrição", "99.999.999/9999-99"},
    {"municipal", "Timuni", "Inscrição Municipal"}, {"estadual", "Tiesta", "Inscrição Estadual"},
    {"logradouro", "Tlogra", "Logradouro"},   {"nume", "Tnume", "Número"},
    {"compl", "Tcompl", "Complemento"},       {"bairro", "Tbair", "Bairro"},
    {"cidade", "Tcida", "Cidade"},            {"ufempresa", "Testa", "UF", "", true},
    {"cep", "Tcep", "CEP", "99.999-999"},     {"codimuni", "Tcodimuni", "Código do município", "9999999"},
    {"fone", "Tfone", "Fone"}, {"fax", "Tfax", "Fax"},
    {"email", "Temail", "E-Mail"},            {"homepage", "Thome", "HomePage"},
    {"respons", "Trespon", "Responsável"},    {"cargo", "Tcargo", "Cargo"},
    {"cpfrespons", "Tcpf", "CPF", "999.999.999-99"},
};

// How phone and fax are shown: four places of area code and eight of number.
const QString PhoneMask = QStringLiteral("(####)-(####-####)");

} // namespace

Empresa::Empresa(QWidget *parent) : TelaCadastro(empresaSpec(), parent)
{
    pages()->setTabText(1, QStringLiteral("&Dados principais"));
    // These bindings must exist before the code below looks them up with form().find. Labels hold
    // accents and are read as UTF-8; the other texts are plain ASCII.
    for (const BoxDef &b : Boxes) {
        const QString field = QString::fromLatin1(b.field);
        RecordBox def(field, QString::fromUtf8(b.label), QString::fromLatin1(b.mask), b.upper);
        def.box = QString::fromLatin1(b.box);
        addTextBox(def);
        if (field == u"fantasia")
            addTypeList();
    }

    // The code is aligned as it is stored; the boxes keep what was typed,
    // so an empty box stays empty and open to typing.
    const auto aligned = [this](const char *field, QString (*align)(const QString &)) {
        fat::ui::FieldBinding *b = form().find(QString::fromLatin1(field));
        // A copy of the present reader, taken before it is replaced. Using b->read inside the new
        // function would make it call itself.
        const auto typed = b->read;
        b->read = [typed, align]() -> QVariant {
            const QString t = typed().toString();
            // Blank text comes back empty instead of aligned, so the checks see it as missing; "7"
            // comes back as "  7".
            return t.trimmed().isEmpty() ? QString() : align(t);
        };
    };
    aligned("numero", &CompanyRules::alignCode);
    // The taxpayer number is stored as its digits, whatever marks came with them.
    aligned("cgc", &CompanyRules::taxpayerDigits);
    // Phone and fax are shown through their mask but typed freely: a mark typed into a masked
    // slot would push a digit out, so only the digits of what was typed count.
    for (const char *field : {"fone", "fax"}) {
        fat::ui::FieldBinding *b = form().find(QString::fromLatin1(field));
        auto *edit = static_cast<QLineEdit *>(b->widget);
        edit->setMaxLength(PhoneMask.size() + 4);
        // Up to twelve digits, the width that alignPhone fills, with the listed marks around them.
        // The masked text has to pass as well, since editing starts from it.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[ ()+./-]*([0-9][ ()+./-]*){0,12}")), edit));
        b->read = [edit]() -> QVariant {
            const QString t = edit->text();
            return t.trimmed().isEmpty() ? QString() : CompanyRules::alignPhone(t);
        };
        b->write = [edit](const QVariant &v) {
            const QString stored = v.toString();
            // The twelve stored places fill the twelve # of the mask: "  1143219876" is shown as
            // "(  11)-(4321-9876)". setText leaves the cursor at the end, so it is moved back to
            // the start.
            edit->setText(stored.trimmed().isEmpty() ? QString() : fat::ui::applyMask(stored, PhoneMask));
            edit->setCursorPosition(0);
        };
    }

    // The pages of the sibling systems are shown, never entered here.
    for (const QString &caption : {QStringLiteral("&Contabilide"), QStringLiteral("&Folha de pagamento")}) {
        auto *page = new QWidget(pages());
        auto *layout = new QVBoxLayout(page);
        auto *heading = new QLabel(page);
        // Both pages use this name, by which atualiza_campos finds the headings to fill.
        heading->setObjectName(QStringLiteral("Lheading"));
        layout->addWidget(heading);
        layout->addStretch();
        pages()->addTab(page, caption);
        pages()->setTabEnabled(pages()->count() - 1, false);
    }

    search_ = new QLineEdit(listPage());
    search_->setObjectName(QStringLiteral("Tpesquisa"));
    auto *searchLabel = new QLabel(QStringLiteral("Pesquisa Rápida"), listPage());
    searchLabel->setBuddy(search_);
    if (auto *l = qobject_cast<QBoxLayout *>(listPage()->layout())) {
        l->addWidget(searchLabel);
        l->addWidget(search_);
    }
    // textEdited is sent for the user's typing and not for setText, so a change made by code
    // starts no search.
    connect(search_, &QLineEdit::textEdited, this, &Empresa::pesquisa);
}

QLineEdit *Empresa::box(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

void Empresa::addTypeList()
{
    // The type of taxpayer number: a list bound by hand, so that no choice stores a blank.
    // It stays enabled while browsing: entering it starts the edit like the boxes.
    tipo_ = new QComboBox(editPage());
    tipo_->setObjectName(QStringLiteral("Ttipo"));
    tipo_->addItem(QStringLiteral("1- CNPJ"), QStringLiteral("1"));
    tipo_->addItem(QStringLiteral("2- CEI"), QStringLiteral("2"));
    // Adding the first item to an empty list selects it; without this line CNPJ would appear as
    // chosen from the start.
    tipo_->setCurrentIndex(-1);
    auto *tipoLabel = new QLabel(QStringLiteral("Tipo de Inscrição"), editPage());
    tipoLabel->setBuddy(tipo_);
    addEditRow(tipoLabel, tipo_);
    // With no choice, currentData is invalid and reads as empty text. The other way, findData
    // gives -1 for a value that is not in the list, which clears the choice. The last function
    // does nothing, so the list stays enabled.
    form().bind({QStringLiteral("tipoinscr"), tipo_, [this]() -> QVariant { return tipo_->currentData().toString(); },
                 [this](const QVariant &v) { tipo_->setCurrentIndex(tipo_->findData(v.toString())); },
                 [](bool) {}});
    tipo_->installEventFilter(this);
    // A choice made while browsing (no edit could start) is not kept.
    connect(tipo_, &QComboBox::activated, this, [this](int) {
        // activated comes from the user's choice alone, so the index that atua_tipo sets does not
        // lead back here.
        if (browsing())
            atua_tipo();
    });
}

bool Empresa::eventFilter(QObject *watched, QEvent *event)
{
    // Delete is the way back to a blank type. The key is consumed while browsing too, where it
    // changes nothing.
    if (watched == tipo_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        if (!browsing())
            tipo_->setCurrentIndex(-1); // tipoinscr becomes blank
        return true;
    }
    return TelaCadastro::eventFilter(watched, event);
}

void Empresa::stateChanged()
{
    button(QStringLiteral("Primeiro"))->setToolTip(QStringLiteral("Primeira Empresa"));
    button(QStringLiteral("Ultimo"))->setToolTip(QStringLiteral("Ultima Empresa"));
}

void Empresa::showEvent(QShowEvent *event)
{
    TelaCadastro::showEvent(event);
    if (positioned_)
        return;
    // The window opens on the selected company.
    positioned_ = true;
    auto &session = fat::ui::Session::instance();
    // If the selected company is not in the list, the current row stays and atualiza_campos makes
    // it the selected one.
    if (session.hasCompany())
        for (int i = 0; i < rowCount(); ++i)
            if (const auto r = rowAt(i); r && r->text(QStringLiteral("numero")) == session.companyNumero()) {
                setCurrent(i);
                break;
            }
    atualiza_campos();
}

void Empresa::atualiza_campos()
{
    atua_tipo();
    // Before the window is positioned, the row it starts on would replace the session's company.
    // During an insertion the current row is not the company being typed.
    if (!positioned_ || incluindo())
        return;
    auto &session = fat::ui::Session::instance();
    if (const auto row = currentRow()) {
        // A company already selected is not selected again. Without a current row, the session is
        // cleared when the list is empty and otherwise left as it is.
        if (session.companyNumero() != row->text(QStringLiteral("numero")))
            session.selectCompany(row->text(QStringLiteral("numero")));
    } else if (rowCount() == 0) {
        session.clearCompany();
    }
    const auto row = currentRow();
    for (QLabel *heading : findChildren<QLabel *>(QStringLiteral("Lheading")))
        heading->setText(row ? row->text(QStringLiteral("numero")) + QStringLiteral(" - ") + row->text(QStringLiteral("razao"))
                             : QString());
}

void Empresa::atua_tipo()
{
    const auto row = currentRow();
    // An insertion takes the type from buffer_, as the current row is another company. Without a
    // row the text is empty, findData gives -1 and no choice is shown.
    const QString t = incluindo() ? buffer_.text(QStringLiteral("tipoinscr")) : row ? row->text(QStringLiteral("tipoinscr")) : QString();
    tipo_->setCurrentIndex(tipo_->findData(t));
}

void Empresa::pesquisa(const QString &text)
{
    // The search moves the current row, so it is ignored while a record is being typed.
    if (!browsing())
        return;
    const auto found = CompanyRules::quickSearch(db(), text);
    if (!found)
        return;
    reload(found->id());
    setCurrent(currentIndex());
    troca_figura();
    // Returns the focus to the search box, so that the next letter continues the search.
    search_->setFocus(Qt::OtherFocusReason);
}

bool Empresa::presalva()
{
    Row typed;
    form().collect(typed);
    const QString code = CompanyRules::alignCode(typed.text(QStringLiteral("numero")));
    // The lookup uses the aligned code, the form in which codes are stored. A blank code is not
    // looked up; the missing-code message covers it.
    bool held = false;
    if (!code.trimmed().isEmpty())
        held = table().first(fat::data::Filter().equal(QStringLiteral("numero"), code)).has_value();
    const auto failed = CompanyRules::presalva(typed, held);
    // The failed checks are shown one by one, in their order, and a single one stops the save.
    for (const auto &m : failed)
        fat::ui::messages().message(this, m.title, m.text, fat::ui::Messages::Icon::Critical);
    return failed.isEmpty();
}

// Tests one box of a stored company; a new one is checked as a whole by presalva. False means that
// the stored value was put back and the box has the focus again.
bool Empresa::checkBox(const fat::ui::FieldBinding &binding)
{
    if (incluindo())
        return true;
    const auto row = currentRow();
    if (!row)
        return true;
    const auto refuse = [&](const QString &message) {
        // The type comes back only when one was stored.
        binding.write(row->value(binding.field));
        fat::ui::messages().message(this, QStringLiteral("Atenção !!!"), message, fat::ui::Messages::Icon::Critical);
        binding.widget->setFocus(Qt::OtherFocusReason);
        return false;
    };
    const QString value = binding.read().toString();
    // The type on the screen decides, not the stored one. A blank number passes this test and is
    // caught by the emptied-box message below.
    if (binding.field == u"cgc")
        if (const QString refused = CompanyRules::taxpayerRefusal(value, tipo_->currentData().toString());
            !refused.isEmpty())
            return refuse(refused);
    const QString message = CompanyRules::emptiedMessage(binding.field);
    if (message.isEmpty() || !value.trimmed().isEmpty())
        return true;
    return refuse(message);
}

// Refuses a changed code while other tables hold the old one, since their rows would no longer
// match a company. An empty result raises no objection.
WriteResult Empresa::writeRelated(const Row &saved, const Row *old, SaveKind kind)
{
    if (kind != SaveKind::Update || !old)
        return {};
    const QString was = old->text(QStringLiteral("numero"));
    // The codes are compared first, so the holder tables are read just when the code changed. The
    // search uses the old code, the one that existing movements carry.
    if (saved.text(QStringLiteral("numero")) == was || !CompanyRules::hasMovements(db(), was))
        return {};
    fat::ui::messages().message(this, QStringLiteral("ATENÇÃO !!!"), CompanyRules::codeChangeRefusedText(was),
                                fat::ui::Messages::Icon::Critical);
    // Reported here; erro_update shows nothing for this kind.
    return WriteResult::refused(WriteResult::Kind::Other, CompanyRules::codeChangeRefusedText(was));
}

// Uses the same test as a changed code: one row in a holder table is enough to refuse the
// deletion.
WriteResult Empresa::deleteRelated(const Row &row)
{
    if (CompanyRules::hasMovements(db(), row.text(QStringLiteral("numero"))))
        return WriteResult::refused(WriteResult::Kind::DeleteRefused, QStringLiteral("movimentação"));
    return {};
}

} // namespace fat::admin
