/*
 * Sets up the window that edits materials and their suppliers. Two static declarations describe
 * the tables and messages to the base window; the constructor then adds the edit boxes, lists and
 * option buttons and binds them to fields through form(). Handlers look at browsing() before they
 * move the list or show the record again, so an edit in progress is left alone. Duplicate
 * suppliers are caught by workEdited while a new material is typed and again by the two presalva
 * checks.
 */
#include "masters/pmateria.h"

#include "core/text.h"
#include "data/database.h"
#include "masters/mastercontrols.h"
#include "masters/masterrules.h"
#include "masters/supplierbox.h"
#include "ui/format.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

namespace fat::masters {

using data::Filter;
using data::Row;

namespace {
const QString Material = QStringLiteral("geral.material");
const QString Forneced = QStringLiteral("geral.forneced");
const QString AtencaoExcl = QStringLiteral("Atenção !!!");
const QString AtencaoDots = QStringLiteral("Atenção ...");
} // namespace

ui::RecordDeclaration Pmateria::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("pmateria");
    s.table = Material;
    s.key = {QStringLiteral("item"), QStringLiteral("Item"), {}, true};
    s.name = {QStringLiteral("nome"), QStringLiteral("Nome")};
    s.singular = QStringLiteral("Material");
    s.gender = ui::Gender::Masculine;
    s.plural = QStringLiteral("Materiais");
    s.keyHeader = QStringLiteral("Item");
    s.keyTakenText = QStringLiteral("Registro já cadastrado.");
    s.keyMissingText = QStringLiteral("Registro não informado.");
    s.deleteRefusedText = QStringLiteral("Código %1 não pode ser excluido.   Arquivo XXX utilizando este MATERIAL.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::Code;
    s.duplicateRefusedText = QStringLiteral(
        "Campo Item NÃO INFORMADO  ou   CADASTRADA ANTERIORMENTE.Esta operação será desfeita.   ");
    s.deleteQuestion = ui::RecordDeclaration::DeleteQuestion::KeyOnly;
    s.openOnEditPageWhenEmpty = true;
    // Typing in a box of a browsed material starts its edit.
    s.editStart = ui::RecordDeclaration::EditStart::Keystroke;
    return s;
}

ui::ItemListDeclaration Pmateria::supplierList()
{
    ui::ItemListDeclaration l;
    l.table = QStringLiteral("geral.fornmate");
    l.linkFields = {QStringLiteral("item")};
    l.mainFields = {QStringLiteral("item")};
    // A zero code is shown as an empty cell, so an unfilled supplier line has no 0 in it; 12 is
    // shown as 12.
    const auto code = [](const QVariant &v) {
        const qint64 n = v.value<Decimal>().toInteger();
        return n == 0 ? QString() : QString::number(n);
    };
    // forn has to stay first, because the delegate and workEdited address it as column 0. fanta is
    // filled by lookupDisplay from forn.
    l.columns = {{QStringLiteral("forn"), QStringLiteral("Fornecedor"), code, true},
                 {QStringLiteral("fanta"), QStringLiteral("Nome"), {}, false},
                 {QStringLiteral("ref"), QStringLiteral("Referência"), {}, true}};
    l.codeField = QStringLiteral("forn");
    l.nameField = QStringLiteral("fanta");
    l.rows = 15;
    l.tipNoun = QStringLiteral("fornecedor");
    l.questionNoun = QStringLiteral("Fornecedor");
    return l;
}

Pmateria::Pmateria(QWidget *parent) : ItemListRecordWindow(declaration(), supplierList(), parent)
{
    // Amounts are shown and typed with the decimal comma while the window is open.
    ui::useBrazilianMarks(this);

    // The code is aligned when the box is left, in every state, and read aligned.
    if (ui::FieldBinding *key = const_cast<ui::FieldBinding *>(form().find(QStringLiteral("item")))) {
        QLineEdit *box = keyBox();
        // A copy of the reader taken before it is replaced. The new reader calls this copy;
        // calling key->read there would call itself without end.
        const auto plain = key->read;
        key->read = [this, plain]() -> QVariant { return alinhaItem(plain().toString(), alinhamat()); };
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            const QString aligned = alinhaItem(box->text(), alinhamat());
            if (box->text() != aligned)
                box->setText(aligned);
        });
    }

    struct Lookup
    {
        const char *field, *label, *box, *table, *code;
    };
    const Lookup lookups[] = {{"clas", "Classificação", "Tclas", "geral.classifi", "clas"},
                              {"cate", "Categoria", "Tcate", "geral.categori", "cate"},
                              {"unid", "Unidade Medida", "Tunid", "geral.unidade", "unid"},
                              {"emba", "Embalagem", "Temba", "geral.embalage", "emba"}};
    // Used for the four lists above and once more for trib, so that its row is added after the
    // account box. lists_ keeps the combos for changeEvent and lookupList.
    const auto addList = [this](const Lookup &l) {
        auto *label = new QLabel(QString::fromUtf8(l.label), editPage());
        auto *combo = new CodeCombo(QString::fromLatin1(l.box), QString::fromLatin1(l.table),
                                    QString::fromLatin1(l.code), QStringLiteral("nome"), editPage());
        combo->clearsOnDelete = true;
        label->setBuddy(combo);
        addEditRow(label, combo);
        combo->bindTo(form(), QString::fromLatin1(l.field));
        combo->installEventFilter(this); // the lock when it gets the focus
        startEditOnEntry(this, combo);
        connect(combo, &CodeCombo::codePicked, this, [this] {
            if (browsing())
                showCurrent(); // a pick that started no edit is taken back
        });
        lists_ << combo;
    };
    for (const Lookup &l : lookups)
        addList(l);

    addTextBox({QStringLiteral("ccon"), QStringLiteral("Conta Contábil")})->setObjectName(QStringLiteral("Tccon"));
    addList({"trib", "Código da Tributação", "Ttrib", "geral.tributac", "trib"});

    ui::RecordBox cfis{QStringLiteral("cfis"), QStringLiteral("Classificação Fiscal"),
                       QStringLiteral("XX.XX.XX.XX.XX")};
    cfis.box = QStringLiteral("Tcfisc");
    addTextBox(cfis);
    ui::RecordBox redfis{QStringLiteral("redfis"), QStringLiteral("-"), {}, true};
    addTextBox(redfis);

    // Rates and weight, blank when zero.
    for (const auto &[field, label, box] : {std::tuple{"ipi", "% IPI", "Tipi"}, std::tuple{"icms", "% ICMS", "Ticms"},
                                            std::tuple{"peso", "Peso", "Tpeso"}}) {
        auto *caption = new QLabel(QString::fromUtf8(label), editPage());
        auto *edit = new QLineEdit(editPage());
        edit->setObjectName(QString::fromLatin1(box));
        caption->setBuddy(edit);
        addEditRow(caption, edit);
        // The binding comes back by reference, so its write function can be replaced in place. The
        // three fields must exist in the table definition, since the result of field() is
        // dereferenced.
        ui::FieldBinding &b = form().bindAmount(*tableDef().field(QString::fromLatin1(field)), edit);
        const int decimals = tableDef().field(QString::fromLatin1(field))->decimals;
        b.write = [edit, decimals](const QVariant &v) {
            const Decimal d = v.value<Decimal>();
            edit->setText(d.isZero() ? QString() : ui::formatAmount(d, decimals));
        };
        edit->setReadOnly(true);
        edit->installEventFilter(this);
    }

    // Situation: 1 active, 2 inactive.
    auto *situacao = new QWidget(editPage());
    situacao->setObjectName(QStringLiteral("OpSituacao"));
    auto *sl = new QHBoxLayout(situacao);
    sl->setContentsMargins(0, 0, 0, 0);
    ativo_ = new QRadioButton(QStringLiteral("Ativo"), situacao);
    inativo_ = new QRadioButton(QStringLiteral("Inativo"), situacao);
    ativo_->setObjectName(QStringLiteral("Option1"));
    inativo_->setObjectName(QStringLiteral("Option2"));
    auto *group = new QButtonGroup(situacao);
    group->addButton(ativo_, 1);
    group->addButton(inativo_, 2);
    sl->addWidget(ativo_);
    sl->addWidget(inativo_);
    sl->addStretch();
    addEditRow(new QLabel(QStringLiteral("Situação"), editPage()), situacao);
    ui::FieldBinding situation;
    situation.field = QStringLiteral("ativo");
    situation.widget = situacao;
    // Gives 2 when Inativo is checked and 1 otherwise, also when neither button is checked.
    situation.read = [this]() -> QVariant { return QVariant::fromValue(Decimal(inativo_->isChecked() ? 2 : 1)); };
    situation.write = [this](const QVariant &v) {
        const qint64 n = v.value<Decimal>().toInteger();
        (n == 2 ? inativo_ : ativo_)->setChecked(true);
        if (n != 1 && n != 2)
            ativo_->setChecked(false);
    };
    // While browsing, the buttons stay enabled even if the form is not editable, because a click
    // on one may start the edit.
    situation.setEditable = [this](bool e) {
        ativo_->setEnabled(e || browsing());
        inativo_->setEnabled(e || browsing());
    };
    form().bind(situation);
    for (QRadioButton *b : {ativo_, inativo_}) {
        startEditOnEntry(this, b);
        // If browsing() still holds after the click, no edit was begun, and showing the record
        // again puts the buttons back to the stored value.
        connect(b, &QRadioButton::clicked, this, [this] {
            if (browsing())
                showCurrent();
        });
    }

    // The headings "Item" and "Nome" set the list's order.
    orderOnHeadings(grid(), QStringLiteral("nome"), this, [this](const QStringList &fields) { setListOrder(fields); });

    // The quick searches beside the list.
    const QList<QLineEdit *> boxes = addSearchArea(
        listPage(), {{QStringLiteral("Nome"), QStringLiteral("Tnome_pesq")}, {QStringLiteral("Código"), QStringLiteral("Tcodi_pesq")}});
    searchName_ = boxes.value(0);
    searchCode_ = boxes.value(1);
    // Runs on every change of the text, so the list follows the typing. Outside browsing the text
    // is ignored, which keeps a search from leaving a record under edit.
    connect(searchName_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (browsing())
            goToFound(Busca::porInicio(db(), Material, QStringLiteral("nome"), text), searchName_);
    });
    connect(searchCode_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (browsing())
            goToFound(Busca::materialPorCodigo(db(), text, alinhamat()), searchCode_);
    });

    // The supplier column is picked from suppliers fetched as they are typed.
    workGrid()->setItemDelegateForColumn(0, new SupplierDelegate(workGrid()));

    // A supplier chosen twice while a material is being included is refused at once.
    connect(workList(), &QAbstractItemModel::dataChanged, this, &Pmateria::workEdited);
}

QString Pmateria::alinhamat() const
{
    return ui::Session::instance().parcomum().text(QStringLiteral("alinhamat")).trimmed();
}

// Finds the list through its binding, not its object name: unid gives the combo bound to that
// field, and a field without a list gives nullptr.
CodeCombo *Pmateria::lookupList(const QString &field) const
{
    for (CodeCombo *c : lists_)
        if (const ui::FieldBinding *b = form().find(c); b && b->field == field)
            return c;
    return nullptr;
}

// Without an id, when the search matched nothing, the list goes to its first record. Otherwise the
// move counts only if setCurrentRow succeeds and the record now current has that very id; failing
// either, the list is loaded again for the id.
void Pmateria::goToFound(std::optional<qint64> id, QLineEdit *box)
{
    // Found by its key: the list is counted again only when another station's changes
    // moved the row from where the count puts it.
    if (!id)
        primeiro();
    else if (!setCurrentRow(*id) || !currentRow() || currentRow()->id() != *id) {
        reload(*id);
        setCurrent(currentIndex());
    }
    // The box gets the focus back after the move, so the next character typed goes on with the
    // search.
    box->setFocus(Qt::OtherFocusReason);
}

void Pmateria::novoRegistro(Row &row)
{
    // 1 is the value the situation binding uses for Ativo, so a new material begins as active.
    row.setDecimal(QStringLiteral("ativo"), Decimal(1));
}

// ActivationChange comes both when the window gains activation and when it loses it, hence the
// isActiveWindow test. During an edit the lists are not refilled.
void Pmateria::changeEvent(QEvent *event)
{
    // The lists offer what their tables hold whenever the window is activated.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && browsing()) {
        for (CodeCombo *c : lists_) {
            // The code shown is taken before the refill and set again after it, to keep the
            // choice.
            const QString held = c->code();
            c->fill();
            c->setCode(held);
        }
    }
    ItemListRecordWindow::changeEvent(event);
}

// Fills the name shown beside the supplier code. A zero code is not looked up; both it and a code
// missing from the supplier table give an empty name, so an old name does not stay beside a
// changed code.
void Pmateria::lookupDisplay(Row &row)
{
    const Decimal forn = row.decimal(QStringLiteral("forn"));
    QString fanta;
    if (!forn.isZero())
        if (const auto s = db().table(Forneced).first(
                Filter().equal(QStringLiteral("forn"), QVariant::fromValue(forn)).limit(1)))
            fanta = s->text(QStringLiteral("fanta"));
    row.set(QStringLiteral("fanta"), fanta);
}

// True means a duplicate was found and the user has been told, so callers refuse without a message
// of their own.
bool Pmateria::duplicateSupplierMessage()
{
    const QString dup = firstDuplicateCode();
    if (dup.isEmpty())
        return false;
    ui::messages().message(this, AtencaoDots, QStringLiteral("Código de fornecedor %1 já cadastrado.").arg(dup),
                           ui::Messages::Icon::Critical);
    return true;
}

// Clears a supplier just entered if another line already has it. checkingWork_ stops re-entry: the
// setValue calls below can raise dataChanged again, which would lead back here.
void Pmateria::workEdited(const QModelIndex &from, const QModelIndex &to)
{
    if (checkingWork_ || !incluindo())
        return;
    // A change may span several columns and matters only if it takes in column 0: one from 0 to 2
    // is checked, one in column 2 alone is not.
    const int fornColumn = 0;
    if (from.column() > fornColumn || to.column() < fornColumn)
        return;
    checkingWork_ = true;
    for (int r = from.row(); r <= to.row(); ++r) {
        const Decimal forn = workList()->row(r).decimal(QStringLiteral("forn"));
        // Lines without a supplier hold zero and would otherwise count as duplicates of one
        // another.
        if (forn.isZero())
            continue;
        // If supplier 7 stands in row 1 and is chosen again in row 4, r is 4, the scan stops at
        // other = 1, and row 4 is the one cleared.
        for (int other = 0; other < workList()->size(); ++other) {
            if (other == r || workList()->row(other).decimal(QStringLiteral("forn")) != forn)
                continue;
            ui::messages().message(this, AtencaoDots,
                                   QStringLiteral("Código de fornecedor %1 já cadastrado.").arg(forn.toString(0)),
                                   ui::Messages::Icon::Critical);
            // The second choice is not kept: the box asks again.
            workList()->setValue(r, QStringLiteral("forn"), QVariant::fromValue(Decimal()));
            workList()->setValue(r, QStringLiteral("fanta"), QString());
            workGrid()->setCurrentIndex(workList()->index(r, fornColumn));
            workGrid()->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    // Has to be reached once the flag is set; a return inside the loop would turn this check off
    // for good.
    checkingWork_ = false;
}

// The tests do not stop at the first failure: a blank code and a blank name give two messages
// before the save is refused.
bool Pmateria::presalva()
{
    bool ok = true;
    // Read through the binding, so the code compared with the table is the aligned one even if the
    // box has not been left yet.
    const QString item = form().find(QStringLiteral("item"))->read().toString();
    // A blank code is not searched for. The search finds any row with this code, the record's own
    // included, so the test suits a material being included and not one already stored.
    if (item.trimmed().isEmpty()) {
        ui::messages().message(this, AtencaoExcl, QStringLiteral("Material não informado."),
                               ui::Messages::Icon::Critical);
        ok = false;
    } else if (table().first(Filter().equal(QStringLiteral("item"), item).limit(1))) {
        ui::messages().message(this, AtencaoExcl, QStringLiteral("Já existe um material com este código."),
                               ui::Messages::Icon::Critical);
        ok = false;
    }
    if (typedName().trimmed().isEmpty()) {
        ui::messages().message(this, AtencaoDots, QStringLiteral("Nome - não informado."),
                               ui::Messages::Icon::Critical);
        ok = false;
    }
    // The list typed with the new material holds each supplier once.
    if (duplicateSupplierMessage())
        ok = false;
    return ok;
}

bool Pmateria::presalva_item()
{
    return !duplicateSupplierMessage();
}

} // namespace fat::masters
