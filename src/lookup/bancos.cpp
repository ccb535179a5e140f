/*
 * Sets up the bank account window on top of LookupWindow: the declaration describes table, texts
 * and list, and the constructor adds the remaining boxes and rearranges the edit page. Signal
 * handlers then reload the list when the company or the page changes, but only while browsing.
 * Before a save, presalva() and checkKey() pass what is typed, gathered by typedRow(), to
 * ContasBancarias and show each text it returns.
 */
#include "lookup/bancos.h"

#include "lookup/contasbancarias.h"
#include "ui/format.h"
#include "ui/gridmodel.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace fat::lookup {

// Called for the argument of the base class constructor, before the window exists, so it must not
// use any state of the window.
ui::RecordDeclaration Bancos::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("bancos");
    s.table = ContasBancarias::table();
    s.key = {QStringLiteral("codigo"), QStringLiteral("Código")};
    s.key.box = QStringLiteral("Text1");
    s.key.labelName = QStringLiteral("Label12");
    s.key.digits = 3;
    s.name = {QStringLiteral("nome"), QStringLiteral("Nome")};
    s.name.box = QStringLiteral("Text3");
    s.singular = QStringLiteral("Bancos");
    s.gender = ui::Gender::Masculine;
    s.plural = QStringLiteral("Banco");
    s.keyHeader = QStringLiteral("Código");
    s.deleteNoun = QStringLiteral("Banco");
    s.keyEnding = ui::Gender::Masculine;
    s.duplicateText = QStringLiteral("Banco %1 já cadastrado p/esta Empresa.");
    s.deleteRefusedText = QStringLiteral("Banco %1 não pode ser excluida.   Arquivo CONTAS utilizando este Banco.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::NameUpper;
    s.duplicateRefusedText = QStringLiteral(
        "Campo Banco NÃO INFORMADO   ou   CADASTRADO ANTERIORMENTE.Esta operação será desfeita.   ");
    s.deleteQuestion = ui::RecordDeclaration::DeleteQuestion::KeyOnly;
    s.boxChecks = false; // the code checks of an edit are the window's own (checkKey)
    s.editButtonsOnEditPage = true;
    s.standardWidth = false;
    // Shows the balance in the list with two decimals.
    const auto amount = [](const QVariant &v) { return ui::formatAmount(v.value<Decimal>(), 2); };
    s.listColumns = {{QStringLiteral("codigo"), QStringLiteral("Código"), {}, false},
                     {QStringLiteral("numero"), QStringLiteral("Banco"), {}, false},
                     {QStringLiteral("nome"), QStringLiteral("Nome"), {}, false},
                     {QStringLiteral("agenciaconta"), QStringLiteral("Agência/Conta"), {}, false,
                      &ContasBancarias::agenciaConta},
                     {QStringLiteral("saldo"), QStringLiteral("Saldo"), amount, false}};
    s.networkLetter = QChar(); // no locks in any mode
    s.companyField = QStringLiteral("empresa");
    return s;
}

Bancos::Bancos(QWidget *parent) : LookupWindow(declaration(), parent)
{
    setDisables(ui::Target::MenuBar);
    pages()->setTabText(0, QStringLiteral("&Bancos"));

    // Adds a bound text box under a fixed object name. The label "-" belongs to the check digits,
    // which end up beside their numbers.
    const auto add = [this](const char *field, const char *boxName, const QString &label) {
        ui::RecordBox b{QString::fromLatin1(field), label};
        b.box = QString::fromLatin1(boxName);
        return addTextBox(b);
    };
    QLineEdit *numero = add("numero", "Text2", QStringLiteral("Número"));
    QLineEdit *numagen = add("numagen", "Text4", QStringLiteral("Número"));
    QLineEdit *digagen = add("digagen", "Text5", QStringLiteral("-"));
    QLineEdit *nomeagen = add("nomeagen", "Text6", QStringLiteral("Nome"));
    QLineEdit *ccorrente = add("ccorrente", "Text7", QStringLiteral("Conta Corrente"));
    QLineEdit *dcorrente = add("dcorrente", "Text8", QStringLiteral("-"));
    QLineEdit *ccontabil = add("ccontabil", "Text9", QStringLiteral("Conta Contábil"));

    auto *saldoLabel = new QLabel(QStringLiteral("Saldo"), editPage());
    saldoLabel->setObjectName(QStringLiteral("Label2"));
    auto *saldo = new QLineEdit(editPage());
    saldo->setObjectName(QStringLiteral("Text10"));
    // The balance is shown but never typed: the binding's setEditable is cleared and the box
    // disabled. A new account gets its zero from novoRegistro().
    form().bindAmount(*tableDef().field(QStringLiteral("saldo")), saldo).setEditable = nullptr;
    saldo->setEnabled(false);
    addEditRow(saldoLabel, saldo);

    // The page laid out anew: each label before its box, the bank's and the agency's boxes
    // under their headings, the check digits beside the numbers they check.
    QGridLayout *layout = editLayout();
    // Finds a box's label as the widget in column 0 of the same row, or null if there is none. It
    // relies on the arrangement addTextBox() and addEditRow() made, so it works only before the
    // boxes are moved.
    const auto labelOf = [layout](QWidget *box) {
        int row = 0, col = 0, rs = 0, cs = 0;
        layout->getItemPosition(layout->indexOf(box), &row, &col, &rs, &cs);
        QLayoutItem *item = layout->itemAtPosition(row, 0);
        return item && item->widget() != box ? item->widget() : nullptr;
    };
    // The column is that of the box; its label goes one column to the left, so the column must be
    // at least 1. For digagen at row 5, column 3, the "-" lands in column 2, right after the
    // numagen box in column 1.
    struct Cell
    {
        QWidget *box;
        int row;
        int column;
        int span = 1; // the names and the balance reach past the check digits
    };
    // Rows 1 and 4 stay free for the two headings set further down.
    const QList<Cell> cells = {{keyBox(), 0, 1},     {numero, 2, 1},     {nameBox(), 3, 1, 3}, {numagen, 5, 1},
                               {digagen, 5, 3},      {nomeagen, 6, 1, 3}, {ccorrente, 7, 1},    {dcorrente, 7, 3},
                               {ccontabil, 8, 1},    {saldo, 9, 1, 3}};
    // All labels are looked up before anything is removed, because labelOf() reads the positions
    // that the next loop clears.
    QList<std::pair<QWidget *, QWidget *>> placed;
    for (const Cell &c : cells)
        placed.append(std::make_pair(labelOf(c.box), c.box));
    for (const auto &[label, box] : placed) {
        if (label)
            layout->removeWidget(label);
        // removeWidget() only takes the box out of the layout; it keeps its parent and can be
        // added again.
        layout->removeWidget(box);
    }
    // placed was filled in the order of cells, so one index serves both lists.
    for (int i = 0; i < cells.size(); ++i) {
        const Cell &c = cells.at(i);
        if (QWidget *label = placed.at(i).first)
            layout->addWidget(label, c.row, c.column - 1);
        layout->addWidget(c.box, c.row, c.column, 1, c.span, Qt::AlignLeft);
    }
    const auto heading = [this, layout](const char *name, const QString &text, int row) {
        auto *label = new QLabel(text, editPage());
        if (name)
            label->setObjectName(QString::fromLatin1(name));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        layout->addWidget(label, row, 0, 1, 2);
    };
    heading("Label1", QStringLiteral("Banco"), 1);
    heading(nullptr, QStringLiteral("Agência"), 4);
    // Boxes as wide as what they take; the room left over stays at the right.
    for (const Cell &c : cells) {
        auto *box = qobject_cast<QLineEdit *>(c.box);
        // A limit of 1000 or more counts as no limit and gets room for 20 characters; the balance
        // gets 16. Short boxes have a minimum of 3: a one-character check digit is sized for 3 + 2
        // = 5 zeros plus 12 pixels.
        const int chars = box == saldo ? 16 : std::max(3, box->maxLength() < 1000 ? box->maxLength() : 20);
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(chars + 2, u'0')) + 12);
    }
    // Column 4 lies beyond the last one used, since a span of 3 from column 1 ends at column 3.
    layout->setColumnStretch(4, 1);

    search_ = addQuickSearch(&ContasBancarias::quickSearch);

    // A company chosen in the company bar shows its accounts at once, so that an inclusion
    // started next is stamped with the company the list shows.
    connect(&ui::Session::instance(), &ui::Session::companyChanged, this, [this] {
        if (!browsing())
            return; // the change in progress keeps its company; the save reloads the list
        reload();
        // A company without accounts leaves no row to select, hence -1.
        setCurrent(rowCount() == 0 ? -1 : 0);
        troca_figura();
    });

    // Entering the list page shows the accounts as stored now, the grid holding the focus.
    connect(pages(), &QTabWidget::currentChanged, this, [this](int index) {
        // Page 0 is the list. During a change nothing is reloaded, so the row being edited stays
        // as it is.
        if (index != 0 || !browsing())
            return;
        // The id is taken before the reload so that the same account can be selected again
        // afterwards; 0 stands for no current row.
        const auto row = currentRow();
        reload(row ? row->id() : 0);
        showCurrent();
        troca_figura();
        grid()->setFocus(Qt::OtherFocusReason);
    });
}

// Reached from the frame's signal in the work area and from changeEvent() for a window of its own.
// The grid takes the focus only on the list page, so a box on the edit page does not lose it.
void Bancos::activated()
{
    troca_figura();
    if (pages()->currentIndex() == 0)
        grid()->setFocus(Qt::ActiveWindowFocusReason);
}

void Bancos::showEvent(QShowEvent *event)
{
    LookupWindow::showEvent(event);
    // In the work area the frame is activated, not the window.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()); frame && !frameWatched_) {
        // The frame is looked for when the window is shown, as it need not be the parent yet
        // during construction. The flag keeps a later show from connecting again, which would run
        // activated() several times per activation.
        frameWatched_ = true;
        connect(frame, &QMdiSubWindow::aboutToActivate, this, &Bancos::activated);
    }
}

void Bancos::changeEvent(QEvent *event)
{
    // This event also comes when the window loses activation, so isActiveWindow() picks out the
    // gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activated();
    LookupWindow::changeEvent(event);
}

// Returns null if the field has no binding or its widget is not a line edit; callers must test for
// it.
QLineEdit *Bancos::box(const QString &field) const
{
    const ui::FieldBinding *b = form().find(field);
    return b ? qobject_cast<QLineEdit *>(b->widget) : nullptr;
}

// The balance box is disabled, so the opening value of a new account has to be set here.
void Bancos::novoRegistro(data::Row &row)
{
    row.setDecimal(QStringLiteral("saldo"), Decimal());
}

// Collects the form into a fresh row, leaving the current one untouched. The code is set after
// collect() so that typedNumber() decides its value, and the id of the current row, if there is
// one, goes along for the checks.
data::Row Bancos::typedRow() const
{
    data::Row row;
    form().collect(row);
    row.set(QStringLiteral("codigo"), QVariant::fromValue(Decimal(typedNumber())));
    if (const auto current = currentRow())
        row.setId(current->id());
    return row;
}

bool Bancos::presalva()
{
    data::Table bancos = table();
    const QStringList failed =
        ContasBancarias::presalva(bancos, ui::Session::instance().companyNumero(), typedRow());
    // Every failed check is shown in its own message, one after the other; the result is true only
    // when there was none.
    for (const QString &text : failed)
        ui::messages().message(this, QStringLiteral("Atenção ..."), text, ui::Messages::Icon::Critical);
    return failed.isEmpty();
}

bool Bancos::checkKey()
{
    // The code checks apply to an edit as well, so an account never gets code 0 or a code
    // another account of the company holds.
    if (!alterando())
        return true;
    data::Table bancos = table();
    const QStringList failed =
        ContasBancarias::codeMessages(bancos, ui::Session::instance().companyNumero(), typedRow());
    for (const QString &text : failed)
        ui::messages().message(this, QStringLiteral("Atenção !!!"), text, ui::Messages::Icon::Critical);
    return failed.isEmpty();
}

void Bancos::stateChanged()
{
    // This window's tooltip reads "Ultimo", without the accent.
    QPushButton *last = button(QStringLiteral("Ultimo"));
    // Only an enabled button is given the text, which comes out as "Ultimo Bancos" with the
    // declared singular.
    if (last->isEnabled())
        last->setToolTip(QStringLiteral("Ultimo ") + declared().singular);
}

} // namespace fat::lookup
