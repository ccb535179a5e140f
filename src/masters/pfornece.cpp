/*
 * Builds the supplier window on top of the general lookup window: a static declaration describes
 * the table, key, list and message texts, and the constructor adds the boxes, code lists, address
 * pages and quick searches. Edited boxes are bound to form fields, and the checks read their
 * values back through those bindings. Checks run in two places that complement each other:
 * checkBox when a box of an existing supplier is left, presalva for the whole record at the save.
 * boxes_ is the index from field name to box that the rest of the class uses to reach a control.
 */
#include "masters/pfornece.h"

#include "core/text.h"
#include "data/database.h"
#include "masters/mastercontrols.h"
#include "masters/masterrules.h"
#include "ui/format.h"
#include "ui/messages.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace fat::masters {

using data::Filter;
using data::Row;

namespace {
const QString Forneced = QStringLiteral("geral.forneced");
const QString AtencaoExcl = QStringLiteral("Atenção !!!");
const QString AtencaoDots = QStringLiteral("Atenção ...");
// Serves both the edit boxes and the phone columns of the list, so a number looks the same in
// both.
const QString FoneMask = QStringLiteral("(9999)-9999.9999");
const QString CpfMask = QStringLiteral("999 999 999-99");

QString codigo6(qint64 code) { return alignRight(QString::number(code), 6); }

// The balance column: 999,999,999,999.99.
QString saldoText(const QVariant &v)
{
    const Decimal d = v.value<Decimal>().rounded(2);
    QString whole = d.abs().toString(2);
    const QString cents = whole.mid(whole.size() - 2);
    // Drops the decimal separator and the two cents, three characters in all.
    whole.chop(3);
    // Works from right to left, so an insertion does not shift the positions still to come.
    // 1234567 has seven digits: commas go in at 4 and then at 1, giving 1,234,567. With three
    // digits or fewer the loop does not run.
    for (int at = int(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    return (d.isNegative() ? QStringLiteral("-") : QString()) + whole + u'.' + cents;
}
} // namespace

// Static because the constructor passes its result to the base class, before any member of this
// object exists.
ui::RecordDeclaration Pfornece::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("pfornece");
    s.table = Forneced;
    s.key = {QStringLiteral("forn"), QStringLiteral("Código")};
    s.key.box = QStringLiteral("Tcodi");
    s.key.labelName = QStringLiteral("Lcodi");
    s.key.digits = 6;
    s.key.numberText = &codigo6;
    // The trade name is the name of the list, of the delete question and of its box test.
    s.name = {QStringLiteral("fanta"), QStringLiteral("Nome Fantasia")};
    s.name.box = QStringLiteral("Tfanta");
    s.singular = QStringLiteral("Fornecedor");
    s.gender = ui::Gender::Masculine;
    s.plural = QStringLiteral("Fornecedores");
    s.keyHeader = QStringLiteral("Código");
    s.keyEnding = ui::Gender::Masculine;
    s.duplicateText = QStringLiteral("Código %1 já cadastrado.");
    s.deleteRefusedText = QStringLiteral("Código %1 não pode ser excluido.   Arquivo XXX utilizando este FORNECEDOR.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::CodeAsShown;
    s.duplicateRefusedText = QStringLiteral(
        "Campo Código NÃO INFORMADO  ou   CADASTRADO ANTERIORMENTE.Esta operação será desfeita.   ");
    s.deleteQuestionKeyTrimmed = false;
    // The mask is applied for display only; the row's value is left as it is.
    const auto fone = [](const QVariant &v) { return ui::applyMask(v.toString(), FoneMask); };
    s.listColumns = {{QStringLiteral("forn"), QStringLiteral("Código")},
                     {QStringLiteral("fanta"), QStringLiteral("Nome")},
                     {QStringLiteral("fone1"), QStringLiteral("Telefone"), fone},
                     {QStringLiteral("fax1"), QStringLiteral("Fax"), fone},
                     {QStringLiteral("contato"), QStringLiteral("Contato")},
                     {QStringLiteral("saldo"), QStringLiteral("Saldo"), &saldoText}};
    return s;
}

// Makes one captioned box in the grid, binds it to its field and enters it in boxes_. The address
// pages are built through this method. The object name is T plus the field, so logra becomes
// Tlogra. The field must exist in the table definition, because the lookup result is dereferenced
// unchecked. A maxLength of 0 sets no limit here.
QLineEdit *Pfornece::addBox(QWidget *page, QGridLayout *grid, int row, const QString &field, const QString &label,
                            const QString &mask, bool upper, int maxLength)
{
    auto *caption = new QLabel(label, page);
    auto *edit = new QLineEdit(page);
    edit->setObjectName(u'T' + field);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    form().bindText(*tableDef().field(field), edit, mask, upper);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    // Boxes start locked, since the window opens for browsing.
    edit->setReadOnly(true);
    edit->installEventFilter(this); // lock on focus, edit on a click, the checks when left
    boxes_.insert(field, edit);
    return edit;
}

Pfornece::Pfornece(QWidget *parent) : LookupWindow(declaration(), parent)
{
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    // The base class has already made the key and name boxes; they are entered here so that box()
    // finds them like the others.
    boxes_.insert(QStringLiteral("forn"), keyBox());
    boxes_.insert(QStringLiteral("fanta"), nameBox());

    ui::RecordBox razao{QStringLiteral("nome"), QStringLiteral("R.Social")};
    razao.box = QStringLiteral("Trazao");
    // Indexed by the field nome, although the control itself is called Trazao.
    boxes_.insert(QStringLiteral("nome"), addTextBox(razao));

    auto *rl = new QLabel(QStringLiteral("Ramo de Atividade"), editPage());
    ramo_ = new CodeCombo(QStringLiteral("Tramo"), QStringLiteral("geral.ramoativ"), QStringLiteral("codigo"),
                          QStringLiteral("descr"), editPage());
    addEditRow(rl, ramo_);
    auto *tl = new QLabel(QStringLiteral("Tipo de Fornecedor"), editPage());
    tipo_ = new CodeCombo(QStringLiteral("Ttipo"), QStringLiteral("geral.tipocf"), QStringLiteral("codigo"),
                          QStringLiteral("descr"), editPage());
    addEditRow(tl, tipo_);
    for (CodeCombo *c : {ramo_, tipo_}) {
        c->bindTo(form(), c == ramo_ ? QStringLiteral("ramo") : QStringLiteral("tipo"));
        watchControl(c);
        // The lists can be opened while browsing, so a pick made then has to be undone.
        connect(c, &CodeCombo::codePicked, this, [this] { revertIfBrowsing(); });
    }

    boxes_.insert(QStringLiteral("contato"), addTextBox({QStringLiteral("contato"), QStringLiteral("Contato")}));
    boxes_.insert(QStringLiteral("fone1"), addTextBox({QStringLiteral("fone1"), QStringLiteral("Telefones"), FoneMask}));
    boxes_.insert(QStringLiteral("fone2"), addTextBox({QStringLiteral("fone2"), QString(), FoneMask}));
    boxes_.insert(QStringLiteral("fax1"), addTextBox({QStringLiteral("fax1"), QStringLiteral("Fax"), FoneMask}));
    boxes_.insert(QStringLiteral("fax2"), addTextBox({QStringLiteral("fax2"), QString(), FoneMask}));
    QLineEdit *email = addTextBox({QStringLiteral("email"), QStringLiteral("E-Mail")});
    email->setMaxLength(55);
    boxes_.insert(QStringLiteral("email"), email);
    QLineEdit *home = addTextBox({QStringLiteral("home"), QStringLiteral("Home Page")});
    home->setMaxLength(55);
    boxes_.insert(QStringLiteral("home"), home);

    // The purchase statistics: shown, outside the tab order; the incoming invoices keep them.
    addEditRow(nullptr, addStatistics(editPage(), {QStringLiteral("Maior Compra"), QStringLiteral("Última Compra")},
                                       {QStringLiteral("Tdmco"), QStringLiteral("Tvmco"), QStringLiteral("Tduco"),
                                        QStringLiteral("Tvuco")},
                                       statistics_));

    // The three address pages; the CPF box of each edits the one field cpf.
    const AddressPages addresses = addAddressPages(
        this, QStringLiteral("CNPJ"),
        [this](QWidget *page, QGridLayout *grid, int row, const QString &field, const QString &label,
               const QString &mask, bool upper) { return addBox(page, grid, row, field, label, mask, upper); },
        [this](QLineEdit *cpf) { form().bindText(*tableDef().field(QStringLiteral("cpf")), cpf, CpfMask); });
    addresses_ = addresses.tabs;
    cpf_ = addresses.cpf;
    // The CPF has one box on each address page but a single entry here: box("cpf") gives the first
    // page's box, and the others are reached through cpfBox.
    boxes_.insert(QStringLiteral("cpf"), cpf_.first());
    addEditRow(nullptr, addresses_);

    // The headings of the code and the name set the list's order (by the corporate name for
    // suppliers, whatever the column shows).
    orderOnHeadings(grid(), QStringLiteral("nome"), this, [this](const QStringList &fields) { setListOrder(fields); });

    // The quick searches beside the list.
    const QList<QLineEdit *> search = addSearchArea(
        listPage(), {{QStringLiteral("Nome"), QStringLiteral("Tnome_pesq")}, {QStringLiteral("Código"), QStringLiteral("Tcodi_pesq")}});
    searchName_ = search.value(0);
    searchCode_ = search.value(1);
    // Typing moves the list only while browsing, so a record being edited is not left by a search.
    // The match is on the corporate name, while the list shows the trade name, so the row found
    // may show a name that begins differently.
    connect(searchName_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (browsing())
            goToFound(Busca::porInicio(db(), Forneced, QStringLiteral("nome"), text), searchName_);
    });
    connect(searchCode_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (browsing())
            goToFound(Busca::fornecedorPorCodigo(db(), text), searchCode_);
    });
}

QLineEdit *Pfornece::box(const QString &field) const
{
    // Gives a null pointer for a field that has no box.
    return boxes_.value(field);
}

// Moves the list to the row with this id, or to the first row when the search found nothing. The
// focus ends in the search box either way, so the user can go on typing.
void Pfornece::goToFound(std::optional<qint64> id, QLineEdit *searchBox)
{
    // Found by its key: the list is counted again only when another station's changes
    // moved the row from where the count puts it.
    if (!id)
        primeiro();
    else if (!setCurrentRow(*id) || !currentRow() || currentRow()->id() != *id) {
        reload(*id);
        setCurrent(currentIndex());
    }
    searchBox->setFocus(Qt::OtherFocusReason);
}

// Fills the purchase statistics from the current row. Without a row all four are blanked, so the
// figures of the previous supplier do not stay on screen; an invalid date is blank too.
void Pfornece::atualiza_campos()
{
    const auto row = currentRow();
    const auto date = [&](const char *f) {
        return row && row->date(QString::fromLatin1(f)).isValid() ? row->date(QString::fromLatin1(f)).toString(QStringLiteral("dd/MM/yyyy"))
                                                                 : QString();
    };
    const auto money = [&](const char *f) {
        return row ? ui::formatAmount(row->decimal(QString::fromLatin1(f)), 2) : QString();
    };
    // The indexes follow the order of the box names given to addStatistics in the constructor:
    // date and value of the largest purchase, then of the last one. Change both places together.
    statistics_[0]->setText(date("dmco"));
    statistics_[1]->setText(money("vmco"));
    statistics_[2]->setText(date("duco"));
    statistics_[3]->setText(money("vuco"));
}

bool Pfornece::eventFilter(QObject *watched, QEvent *event)
{
    // Tab from the type list goes on to the main address.
    if (watched == tipo_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        // The page is brought to the front first, as a box on a hidden page cannot take the focus.
        addresses_->setCurrentIndex(0);
        box(QStringLiteral("logra"))->setFocus(Qt::TabFocusReason);
        // Swallows the key, otherwise the normal Tab handling would move the focus once more.
        // Shift+Tab arrives as Key_Backtab and keeps its usual course.
        return true;
    }
    return LookupWindow::eventFilter(watched, event);
}

void Pfornece::actionEnded()
{
    posiciona_cursor();
}

// Tests one box of an existing supplier as it is left; true lets the user go on. The corporate
// name is required, while an empty CPF or CNPJ passes.
bool Pfornece::checkBox(const ui::FieldBinding &binding)
{
    // A new supplier is tested at the save.
    if (!alterando())
        return true;
    const QString value = binding.read().toString();
    if (binding.field == u"nome" && value.trimmed().isEmpty())
        return refuseBox(this, binding, AtencaoExcl, QStringLiteral("R.Social - não informado."));
    if (binding.field == u"cpf" && !value.trimmed().isEmpty() && !cpfAceito(value))
        return refuseBox(this, binding, QStringLiteral("Atenção!!!"), QStringLiteral("CPF inválido."));
    // The prefix covers each field whose name begins with cgc, such as cgce, so one rule serves
    // the CNPJ boxes of the address pages.
    if (binding.field.startsWith(u"cgc") && !value.trimmed().isEmpty()) {
        const QString cpf = form().find(QStringLiteral("cpf"))->read().toString();
        // Tested before the CNPJ's own validity, so with a CPF present even a valid CNPJ is
        // refused.
        if (!cpf.trimmed().isEmpty())
            return refuseBox(this, binding, AtencaoExcl, QStringLiteral("CNPJ não pode ser informado junto com CPF."));
        if (!cnpjAceito(value))
            return refuseBox(this, binding, AtencaoExcl, QStringLiteral("CNPJ inválido."));
    }
    return true;
}

// Checks the whole record before the save and goes on after a failure, so the user sees the key
// problem and the other messages in one attempt. False means that at least one check failed.
bool Pfornece::presalva()
{
    const auto show = [this](const QString &title, const QString &text) {
        ui::messages().message(this, title, text, ui::Messages::Icon::Critical);
    };
    bool ok = true;
    const QString key = typedKey();
    if (key.trimmed().isEmpty()) {
        show(AtencaoDots, QStringLiteral("Código - não informado."));
        // A blank code skips the duplicate test, so only one message is shown about the key.
        ok = false;
    } else if (duplicateAtSave(key)) {
        show(AtencaoDots, declared().duplicateText.arg(key.trimmed()));
        ok = false;
    }
    // Reads what stands in the form now, not the stored row, so the shared partner checks see the
    // values about to be saved.
    const auto text = [this](const char *f) { return form().find(QString::fromLatin1(f))->read().toString(); };
    if (!partnerChecksAtSave(text, show))
        ok = false;
    return ok;
}

} // namespace fat::masters
