/*
 * Drives a two-page window over one table: a paged list and an edit page whose boxes are bound to
 * fields. The place in the list is current_, and currentRow() turns it into a row that showCurrent
 * puts in the boxes, remembering the values shown in shown_. From there incluindo_ and alterando_
 * say whether a new or a stored row is being changed, and troca_figura sets buttons, tabs and
 * boxes to match, so it has to run after those flags, the page or the rows change. A save goes
 * through the box checks, presalva for a new row, and commitBuffer, which writes the row and its
 * related rows in one transaction. Then reload finds the row again by id, and endAction goes back
 * to browsing and releases the locks.
 */
#include "ui/recordwindow.h"

#include "core/text.h"
#include "data/database.h"
#include "data/error.h"
#include "data/refreshtimer.h"
#include "ui/format.h"
#include "ui/layoutfit.h"
#include "ui/messages.h"
#include "ui/pagedmodel.h"
#include "ui/session.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace fat::ui {

using data::Filter;
using data::Row;
using data::WriteResult;

namespace {
const QString AtencaoExcl = QStringLiteral("Atenção !!!");
const QString AtencaoDots = QStringLiteral("Atenção ...");
const QString AtencaoUpper = QStringLiteral("ATENÇÃO !!!");
const QString PositionLost = QStringLiteral(
    "O registro posicionado anteriormente foi deletado por outro usuário. Você está sendo posicionado no "
    "começo da tabela");

// The widgets of a layout that Tab reaches, in the order they are laid out (a grid row by row).
void tabbable(QLayout *layout, QList<QWidget *> &out)
{
    // Each item carries a (row, column) pair to sort by. In a layout that is not a grid the pair
    // is (0, index), so its items keep the order they were added in.
    QList<std::pair<std::pair<int, int>, QLayoutItem *>> items;
    auto *grid = qobject_cast<QGridLayout *>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        std::pair<int, int> at{0, i};
        if (grid) {
            int r = 0, c = 0, rs = 0, cs = 0;
            grid->getItemPosition(i, &r, &c, &rs, &cs);
            at = {r, c};
        }
        items.append({at, layout->itemAt(i)});
    }
    // Only the positions are compared, and pairs compare row first: (0, 1) comes before (2, 0)
    // even when it was added later. The stable sort leaves items with equal positions in the order
    // they were added.
    std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[at, item] : items) {
        if (QLayout *inner = item->layout())
            tabbable(inner, out);
        else if (QWidget *w = item->widget()) {
            // A scroll page is opened up before the focus test, so the chain gets the boxes inside
            // it and not the scroll area itself.
            if (auto *page = qobject_cast<ScrollPage *>(w)) {
                if (page->widget() && page->widget()->layout())
                    tabbable(page->widget()->layout(), out);
            } else if (w->focusPolicy() & Qt::TabFocus)
                out.append(w);
            else if (w->layout())
                tabbable(w->layout(), out);
        }
    }
}
} // namespace

// The base class is built before declared_, so it reads the window, table and letter from the
// parameter before the move empties it. The body uses declared_ from then on.
TelaCadastro::TelaCadastro(RecordDeclaration declared, QWidget *parent)
    : RecordWindowBase(declared.window, declared.table, declared.networkLetter, parent), declared_(std::move(declared))
{
    // The two fallbacks come before buildWidgets, which reads keyHeader for the default list
    // columns.
    if (declared_.keyHeader.isEmpty())
        declared_.keyHeader = declared_.plural;
    if (declared_.deleteNoun.isEmpty())
        declared_.deleteNoun = declared_.singular;
    setDisables(Target::MenuBar | Target::MainToolbar);
    buildWidgets();
}

TelaCadastro::~TelaCadastro() = default;

void TelaCadastro::buildWidgets()
{
    setToolTipDuration(-1);
    if (declared_.standardWidth)
        resize(800, 420);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));

    listPage_ = new QWidget;
    listPage_->setObjectName(QStringLiteral("Page1"));
    auto *listLayout = new QVBoxLayout(listPage_);
    QList<GridColumn> cols = declared_.listColumns;
    if (cols.isEmpty())
        cols << GridColumn{declared_.key.field, declared_.keyHeader, {}, false}
             << GridColumn{declared_.name.field, QStringLiteral("Nome"), {}, false};
    // The key column is shown the way the key box shows it, as number text or through the mask. A
    // column that brings its own format or fromRow is left as declared. This has to happen before
    // the model is built from cols.
    for (GridColumn &c : cols) {
        if (c.field != declared_.key.field || c.format || c.fromRow)
            continue;
        if (numericKey())
            c.format = [this](const QVariant &v) { return keyText(v); };
        else if (const QString mask = declared_.key.mask; !mask.isEmpty())
            c.format = [mask](const QVariant &v) { return applyMask(v.toString(), mask); };
    }
    model_ = new PagedRowModel(cols, this);
    grid_ = readOnlyGrid(QStringLiteral("Grid1"), model_);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fitColumns(grid_, columnShares(tableDef(), cols));
    grid_->installEventFilter(this);
    listLayout->addWidget(grid_);
    // The grid's current row is the window's, whether a click or a key moved it.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                // The test against current_ ends the circle: showCurrent selects the row in the
                // grid, which may raise this signal again, but by then current_ already equals
                // that row. While a row is being changed, moving in the grid does not move the
                // window.
                if (browsing() && !heldByVariant() && i.isValid() && i.row() != current_ && i.row() < rowCount()) {
                    current_ = i.row();
                    showCurrent();
                }
            });

    // The boxes scroll inside the page when they are more than the screen holds; the
    // buttons below them stay in sight.
    editTab_ = new QWidget;
    editTab_->setObjectName(QStringLiteral("Page2Frame"));
    auto *editOuter = new QVBoxLayout(editTab_);
    editOuter->setContentsMargins(0, 0, 0, 0);
    editPage_ = new QWidget;
    editPage_->setObjectName(QStringLiteral("Page2"));
    auto *boxesLayout = new QVBoxLayout(editPage_);
    editLayout_ = new QGridLayout;
    boxesLayout->addLayout(editLayout_);
    boxesLayout->addStretch();
    editScroll_ = new ScrollPage(editPage_, editTab_);
    editOuter->addWidget(editScroll_, 1);
    auto *editButtons = new QHBoxLayout;
    const QMargins m = boxesLayout->contentsMargins();
    editButtons->setContentsMargins(m.left(), 0, m.right(), m.bottom());
    editOuter->addLayout(editButtons);

    pages_->addTab(listPage_, u'&' + declared_.plural);
    pages_->addTab(editTab_, QStringLiteral("&Atualização"));

    // These two boxes take rows 0 and 1 of the edit grid. Whatever addEditRow adds goes in row 2
    // or below, even if it is added first.
    keyBox_ = addTextBox(declared_.key);
    nameBox_ = addTextBox(declared_.name);

    auto *buttons = new QHBoxLayout;
    // The buttons are known by number from here on: 1, 2 and 3 in the order of this list.
    // oitoBotoes and troca_figura both rely on that order.
    oito_ = makeGroup(QStringLiteral("OitoBotoes"),
                      {QStringLiteral("IncluirSalvar"), QStringLiteral("AlterarDesistir"), QStringLiteral("Excluir")},
                      declared_.editButtonsOnEditPage ? editButtons : buttons);
    if (declared_.editButtonsOnEditPage)
        editButtons->addStretch();
    setPicture(oito_->button(1), QStringLiteral("wznew.bmp"));
    setPicture(oito_->button(2), QStringLiteral("wzedit.bmp"));
    setPicture(oito_->button(3), QStringLiteral("wzdelete.bmp"));
    connect(oito_, &QButtonGroup::idClicked, this, &TelaCadastro::oitoBotoes);
    buttons->addStretch();

    const std::pair<const char *, const char *> moves[] = {{"Anterior", "wzback.bmp"},
                                                           {"Posterior", "wznext.bmp"},
                                                           {"Primeiro", "wztop.bmp"},
                                                           {"Ultimo", "wzend.bmp"},
                                                           {"Final", "wzclose.bmp"}};
    for (const auto &[name, picture] : moves) {
        QPushButton *b = makeButton(QString::fromLatin1(name));
        setPicture(b, QString::fromLatin1(picture));
        buttons->addWidget(b);
    }
    connect(button(QStringLiteral("Anterior")), &QPushButton::clicked, this, &TelaCadastro::anterior);
    connect(button(QStringLiteral("Posterior")), &QPushButton::clicked, this, &TelaCadastro::posterior);
    connect(button(QStringLiteral("Primeiro")), &QPushButton::clicked, this, &TelaCadastro::primeiro);
    connect(button(QStringLiteral("Ultimo")), &QPushButton::clicked, this, &TelaCadastro::ultimo);
    connect(button(QStringLiteral("Final")), &QPushButton::clicked, this, &TelaCadastro::final);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);

    // The buttons depend on the page shown, so a change of page sets them again. Before open() has
    // run there are no rows to judge by, and the signal is ignored.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int) {
        if (opened_)
            troca_figura();
    });
    connect(&data::RefreshTimer::instance(), &data::RefreshTimer::refresh, this, &TelaCadastro::refreshRows);
}

void TelaCadastro::refreshRows()
{
    // Other stations' changes show while browsing; a row being changed is left alone. A
    // message box (this refresh's, or a question the user has not answered yet) runs the
    // event loop: no refresh meanwhile.
    if (!opened_ || !browsing() || heldByVariant() || !isVisible() || refreshing_ || QApplication::activeModalWidget())
        return;
    // Stays set until the message below has been answered, since the timer can fire again while
    // that message runs the event loop.
    refreshing_ = true;
    const auto row = currentRow();
    const qint64 shown = row ? row->id() : 0;
    reload(shown);
    const auto now = currentRow();
    // After the reload, current_ may point at another row in the same place. If row 7 stood at
    // index 3 and was deleted, index 3 may now hold row 9: the ids differ, so the window goes to
    // index 0 and tells the user. When the list is left empty there is no message.
    const bool gone = shown != 0 && (!now || now->id() != shown);
    if (gone && rowCount() > 0)
        current_ = 0;
    // The boxes always show the current row, so nothing typed later lands on another one.
    showCurrent();
    troca_figura();
    if (gone && rowCount() > 0)
        messages().message(this, AtencaoExcl, PositionLost, Messages::Icon::Information);
    refreshing_ = false;
}

// Makes the label and the box, binds the box to its table field and hooks it to the event filter
// that runs the checks. A field the table does not have throws DataError, so a wrong declaration
// shows up while the window is being built.
QLineEdit *TelaCadastro::addTextBox(const RecordBox &box)
{
    auto *label = new QLabel(box.label, editPage_);
    label->setObjectName(box.labelName);
    auto *edit = new QLineEdit(editPage_);
    edit->setObjectName(box.box);
    label->setBuddy(edit);
    const data::FieldDef *f = tableDef().field(box.field);
    if (!f)
        throw data::DataError(QStringLiteral("%1: no field %2").arg(tableName(), box.field));
    FieldBinding &binding = form_.bindText(*f, edit, box.mask, box.upperCase);
    // Only a key declared with digits gets this number handling, which replaces the read and write
    // the binding came with. With digits 4 the box takes up to four figures, "0042" reads as 42,
    // an empty box reads as 0, and 0 is written back as an empty box.
    if (box.field == declared_.key.field && box.digits > 0) {
        // The box holds the digits; the row holds the number.
        edit->setMaxLength(box.digits);
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(box.digits)), edit));
        binding.read = [edit]() -> QVariant { return QVariant::fromValue(Decimal(edit->text().toLongLong())); };
        binding.write = [edit](const QVariant &v) {
            const qint64 n = v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toInteger()
                                                                           : v.toString().trimmed().toLongLong();
            edit->setText(n == 0 ? QString() : QString::number(n));
        };
    }
    if (box.field == declared_.key.field || box.field == declared_.name.field) {
        const int row = box.field == declared_.key.field ? 0 : 1;
        editLayout_->addWidget(label, row, 0);
        editLayout_->addWidget(edit, row, 1);
    } else {
        addEditRow(label, edit);
    }
    edit->installEventFilter(this);
    // textEdited comes from the user's typing and not from setText, so filling the boxes in code
    // neither marks a check as pending nor starts an edit, and the showCurrent below does not call
    // this again.
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString &) {
        pendingCheck_ = edit;
        if (declared_.editStart == RecordDeclaration::EditStart::Keystroke && browsing() && current_ >= 0
            && edit->hasFocus() && !editFromBox()) {
            // The keystroke belongs to no edit: the stored row comes back.
            showCurrent();
        }
    });
    // Boxes start locked. setFieldsEditable, called from troca_figura, opens them when the state
    // allows typing.
    edit->setReadOnly(true);
    return edit;
}

// Puts a label and its control on the next free row and returns that row. Rows 0 and 1 are kept
// for the key and the name, hence the floor of 2. The label may be null, which leaves the first
// column empty.
int TelaCadastro::addEditRow(QWidget *label, QWidget *control)
{
    // Below whatever the page holds, boxes and members' controls alike.
    const int row = std::max(2, editLayout_->rowCount());
    // A label names its control in the framework's messages ("% Para Comissão").
    if (auto *l = qobject_cast<QLabel *>(label); l && !l->buddy())
        l->setBuddy(control);
    if (label)
        editLayout_->addWidget(label, row, 0);
    editLayout_->addWidget(control, row, 1);
    return row;
}

void TelaCadastro::showEvent(QShowEvent *event)
{
    if (!opened_) {
        // The members' boxes are all there by now: the window shows them all when the room
        // allows, and never grows past the room (the edit page scrolls instead).
        setMinimumSize(minimumSizeHint());
        // The page's own minimum leaves out what the scroll area hides, so the hidden height is
        // added. Then the order of the limits counts: a window of 800x420 that needs 700x600 in a
        // room of 1000x500 grows to 800x600, is cut to 800x500, and is last held to its minimum
        // size.
        const QSize whole = minimumSizeHint() + QSize(0, editScroll_->hiddenHeight());
        resize(size().expandedTo(whole).boundedTo(workRoom(this)).expandedTo(minimumSize()));
    }
    // The rows are read after the base class has handled the event. open() sets opened_, so later
    // shows skip both the sizing and the reading.
    RecordWindowBase::showEvent(event);
    if (!opened_)
        open();
}

void TelaCadastro::open()
{
    if (opened_)
        return;
    // Set before any work, so a second call returns at once and the page change further down
    // already goes through troca_figura.
    opened_ = true;
    orderEditTabs();
    openWork();
    reload();
    // -1 stands for no current row. The other methods test for current_ below 0 instead of asking
    // whether the list is empty.
    current_ = rowCount() == 0 ? -1 : 0;
    showCurrent();
    pages_->setCurrentIndex(rowCount() == 0 && declared_.openOnEditPageWhenEmpty ? 1 : 0);
    troca_figura();
    if (pages_->currentIndex() == 0)
        grid_->setFocus();
}

void TelaCadastro::orderEditTabs()
{
    // Members add boxes after the framework's buttons exist; Tab follows the page's layout instead.
    QList<QWidget *> chain;
    tabbable(editTab_->layout(), chain);
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Limits the rows to the session's company when the table has a company field, and otherwise sets
// no condition. startInclusion takes the first condition's value from here, so the company has to
// remain the first one.
Filter TelaCadastro::companyFilter() const
{
    Filter f;
    if (!declared_.companyField.isEmpty()) {
        f.equal(declared_.companyField, Session::instance().companyNumero());
    }
    return f;
}

QString TelaCadastro::readFailureText(const QString &detail) const
{
    QString text = QStringLiteral("Não foi possível ler os registros de %1.").arg(declared_.plural);
    if (!detail.isEmpty())
        text += u'\n' + detail;
    return text;
}

// Reads the list again and sets current_ without touching the boxes: callers follow it with
// showCurrent, moveTo or endAction. If keepId is not found, current_ stays in place but within the
// list: with 9 rows left, index 9 becomes 8, and an empty list gives -1. Clearing heldIndex_ makes
// currentRow read its row anew, even when the index has not changed.
void TelaCadastro::reload(qint64 keepId)
{
    // The list is counted again and read as it comes into view; the kept row is found by
    // its key, never by reading the rows before it.
    heldIndex_ = -1;
    try {
        model_->setSource(tableName(), listFilter());
        model_->refresh();
        if (const auto kept = model_->listedRow(keepId)) {
            current_ = model_->positionOf(*kept);
            return;
        }
    } catch (const data::DataError &e) {
        model_->clear();
        messages().message(this, AtencaoUpper, readFailureText(e.message()), Messages::Icon::Critical);
    }
    const int n = rowCount();
    if (current_ >= n)
        current_ = n - 1;
    if (current_ < 0 && n > 0)
        current_ = 0;
}

// Refused while a row or the variant's list is being changed, because the reload would move the
// window to the first row under the user's edit.
void TelaCadastro::setListOrder(const QStringList &fields)
{
    if (!browsing() || heldByVariant())
        return;
    listOrder_ = fields;
    reload();
    moveTo(rowCount() == 0 ? -1 : 0);
}

void TelaCadastro::setListConditions(const QList<Filter::Condition> &conditions)
{
    if (!browsing() || heldByVariant())
        return;
    // The new conditions replace the former ones. listFilter adds them to the company condition,
    // so they cannot lift that limit.
    listConditions_ = conditions;
    // Before the window opens, its opening reads the rows once.
    if (!opened_)
        return;
    reload();
    moveTo(rowCount() == 0 ? -1 : 0);
}

// The one place where the list's filter is put together, so the rows in the grid and those of
// listedRows are chosen and ordered alike.
Filter TelaCadastro::listFilter() const
{
    Filter f = companyFilter();
    f.conditions += listConditions_;
    if (!listOrder_.isEmpty())
        f.orderBy(listOrder_);
    return f;
}

int TelaCadastro::rowCount() const
{
    return model_->rowCount();
}

// A failed read gives the same answer as a row that is not there, so callers have a single case to
// handle.
std::optional<Row> TelaCadastro::rowAt(int index) const
{
    try {
        return model_->rowAt(index);
    } catch (const data::DataError &) {
        return std::nullopt;
    }
}

// Reads the whole list from the table in one go instead of through the paged model. An empty
// result can mean no rows or a failed read.
QList<Row> TelaCadastro::listedRows() const
{
    try {
        return table().rows(listFilter());
    } catch (const data::DataError &) {
        return {};
    }
}

// Finds the row by id within the list's own conditions. When it is not listed, or the read fails,
// the result is false and the window stays where it was.
bool TelaCadastro::setCurrentRow(qint64 id)
{
    try {
        if (const auto row = model_->listedRow(id)) {
            // The same index may now stand for another row, so the held copy is dropped before
            // current_ is set.
            heldIndex_ = -1;
            current_ = model_->positionOf(*row);
            showCurrent();
            return true;
        }
    } catch (const data::DataError &) {
    }
    return false;
}

// Looks in the table within the company and keeps the order given in the search. The row found
// must also pass the list's conditions, since setCurrentRow looks it up in the list; otherwise the
// result is false.
bool TelaCadastro::showFirst(const Filter &search)
{
    Filter f = search;
    f.conditions = companyFilter().conditions + search.conditions;
    try {
        if (const auto row = table().first(f))
            return setCurrentRow(row->id());
    } catch (const data::DataError &) {
    }
    return false;
}

std::optional<Row> TelaCadastro::currentRow() const
{
    // During an inclusion there is no current row, even though current_ keeps its value. Code that
    // needs the row has to read it before incluindo_ is set or after it is cleared.
    if (incluindo_ || current_ < 0 || current_ >= rowCount())
        return std::nullopt;
    // The current row is held apart from the list's pages, so it stays what the boxes show.
    if (heldIndex_ != current_) {
        held_ = rowAt(current_);
        heldIndex_ = current_;
    }
    return held_;
}

void TelaCadastro::setCurrent(int index)
{
    current_ = index;
    showCurrent();
}

// Fills the boxes from the new row's buffer, the current row or nothing, in that order of choice.
void TelaCadastro::showCurrent()
{
    if (incluindo_) {
        form_.show(buffer_);
    } else if (const auto row = currentRow()) {
        form_.show(*row);
        grid_->selectRow(current_);
    } else {
        form_.clear();
    }
    atualiza_campos();
    rowShown();
    // Taken last, after atualiza_campos and rowShown have had their turn, so values they put in
    // the boxes count as shown and not as typed. commitBuffer measures the user's changes against
    // this.
    shown_ = form_.shownValues();
}

void TelaCadastro::rereadLocked(const QWidget *keep)
{
    // In network mode an edit starts from the row as stored now, read under its lock: what
    // another station committed before the lock shows, and is not written back by this save.
    if (!networkMode() || !browsing() || current_ < 0)
        return;
    // This call also makes heldIndex_ equal to current_. The row assigned to held_ further down is
    // therefore the one currentRow returns from then on, without another read.
    const auto row = currentRow();
    if (!row)
        return;
    std::optional<Row> stored;
    try {
        stored = table().byId(row->id());
    } catch (const data::DataError &) {
        return;
    }
    if (!stored)
        return; // deleted meanwhile: the save says so
    // Every stored field is compared, not just those with a box. When nothing differs, the boxes
    // and shown_ are left alone.
    bool same = true;
    for (const QString &f : stored->fieldNames())
        same = same && stored->value(f) == row->value(f);
    if (same)
        return;
    held_ = *stored;
    form_.showExcept(*stored, keep, shown_);
    atualiza_campos();
    rowShown();
    // With a kept box the form already holds the user's first keystroke. Taking the shown values
    // now would make that keystroke look stored, and the save would leave it out.
    if (!keep)
        shown_ = form_.shownValues();
}

void TelaCadastro::setFieldsEditable(bool editable)
{
    form_.setEditable(editable);
}

// Sets buttons, tabs and boxes from the present state in layers: first by whether a row is being
// changed, then switched off again for the list page and for a variant that holds the window. The
// later layers win, so their order matters.
void TelaCadastro::troca_figura()
{
    const bool changing = incluindo_ || alterando_;
    const bool hasRows = rowCount() > 0;
    const bool held = heldByVariant();
    const bool feminine = declared_.gender == Gender::Feminine;
    const QString &s = declared_.singular;
    QAbstractButton *inc = oito_->button(1);
    QAbstractButton *alt = oito_->button(2);
    QAbstractButton *exc = oito_->button(3);
    if (changing) {
        setButton(inc, true, QStringLiteral("wzsave.bmp"), QStringLiteral("Grava ") + s);
        setButton(alt, true, QStringLiteral("wzundo.bmp"), QStringLiteral("Desiste"));
        setButton(exc, false, {}, {});
    } else {
        setButton(inc, true, QStringLiteral("wznew.bmp"),
                  (feminine ? QStringLiteral("Inclui nova ") : QStringLiteral("Inclui novo ")) + s);
        setButton(alt, hasRows, QStringLiteral("wzedit.bmp"),
                  (feminine ? QStringLiteral("Altera esta ") : QStringLiteral("Altera este ")) + s);
        setButton(exc, hasRows, {},
                  (feminine ? QStringLiteral("Exclui esta ") : QStringLiteral("Exclui este ")) + s + u' ');
    }
    const bool moves = !changing && hasRows && !held;
    setButton(button(QStringLiteral("Anterior")), moves, {}, s + QStringLiteral(" anterior "));
    setButton(button(QStringLiteral("Posterior")), moves, {}, s + QStringLiteral(" posterior "));
    setButton(button(QStringLiteral("Primeiro")), moves, {},
              (feminine ? QStringLiteral("Primeira ") : QStringLiteral("Primeiro ")) + s + u' ');
    setButton(button(QStringLiteral("Ultimo")), moves, {},
              (feminine ? QStringLiteral("Última ") : QStringLiteral("Último ")) + s);
    setButton(button(QStringLiteral("Final")), !changing && !held, {}, QStringLiteral("Fecha esta janela"));
    // The list cannot be opened during a change, which keeps the grid from being used to leave a
    // half-edited row, nor when there is nothing to list.
    pages_->setTabEnabled(0, !changing && hasRows && !held);

    // Include, edit and delete act only from the edit page.
    if (pages_->currentIndex() == 0)
        for (QAbstractButton *b : oito_->buttons())
            setButton(b, false, {}, {});
    if (held)
        for (QAbstractButton *b : oito_->buttons())
            setButton(b, false, {}, {});
    // A member whose edits start with the first keystroke keeps its boxes typable while browsing.
    setFieldsEditable(changing
                      || (declared_.editStart == RecordDeclaration::EditStart::Keystroke && hasRows && !held));
    // Called after the window's own settings, so what a variant sets here is not overwritten by
    // them.
    stateChanged();
    update();
}

void TelaCadastro::posiciona_cursor()
{
    keyBox_->setFocus(Qt::OtherFocusReason);
    keyBox_->selectAll();
    // Checked when left, even when it held the focus already (no focus-in then).
    pendingCheck_ = keyBox_;
}

// Gives the key as text in the form used by the checks and messages. A number 0 and any text that
// blankWhen accepts come back empty, so one test for blank covers all kinds of key.
QString TelaCadastro::typedKey() const
{
    const QString typed = keyText(form_.find(declared_.key.field)->read());
    if (declared_.key.blankWhen && declared_.key.blankWhen(typed))
        return QString();
    return typed;
}

// 0 means an empty box or a key that is not a number.
qint64 TelaCadastro::typedNumber() const
{
    return numericKey() ? keyBox_->text().toLongLong() : 0;
}

QString TelaCadastro::keyText(qint64 number) const
{
    if (number == 0)
        return QString();
    return declared_.key.numberText ? declared_.key.numberText(number) : QString::number(number);
}

// Accepts a number held as Decimal or as text, so a stored value and a typed one give the same
// text: Decimal 42 and " 42 " both become "42", and 0 becomes an empty text.
QString TelaCadastro::keyText(const QVariant &value) const
{
    if (!numericKey())
        return value.toString();
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return keyText(value.value<Decimal>().toInteger());
    return keyText(value.toString().trimmed().toLongLong());
}

QString TelaCadastro::typedName() const
{
    return form_.find(declared_.name.field)->read().toString();
}

// Builds the message from the box's label, with the participle agreeing with the gender passed in:
// "não informada" for feminine, "não informado" for masculine.
QString TelaCadastro::keyMessage(const QString &label, bool duplicate, Gender ending) const
{
    const bool f = ending == Gender::Feminine;
    if (duplicate)
        return label + (f ? QStringLiteral(" - já cadastrada.") : QStringLiteral(" - já cadastrado."));
    return label + (f ? QStringLiteral(" - não informada.") : QStringLiteral(" - não informado."));
}

// Tells whether a row of this company already holds the key. For a number key the value is taken
// from the box and typed is not used. The row being edited is not left out of the search, so
// commitBuffer asks only when the key is new or changed.
bool TelaCadastro::duplicateAtSave(const QString &typed)
{
    if (numericKey()) {
        Filter f = companyFilter();
        f.equal(declared_.key.field, QVariant::fromValue(Decimal(typedNumber())));
        return table().first(f).has_value();
    }
    if (!declared_.duplicateTrimmed) {
        Filter f = companyFilter();
        f.equal(declared_.key.field, typed);
        return table().first(f).has_value();
    }
    // Trailing blanks are never stored: the keys that trim to the typed one are it with
    // leading blanks, each found through the key's index.
    const QString wanted = typed.trimmed();
    const int width = tableDef().field(declared_.key.field)->width;
    // With a width of 5 and "AB" typed, this looks for "AB" with 0, 1, 2 and 3 blanks before it.
    // The upper limit is never less than the text's own length, so a text longer than the field is
    // still looked up once.
    for (int blanks = 0; blanks + wanted.size() <= std::max<qsizetype>(width, wanted.size()); ++blanks) {
        Filter f = companyFilter();
        f.equal(declared_.key.field, QString(blanks, u' ') + wanted);
        if (table().first(f))
            return true;
    }
    return false;
}

// Normalised by the table so that commitBuffer can compare it directly with the stored value.
QVariant TelaCadastro::typedKeyValue() const
{
    const FieldBinding *b = form_.find(declared_.key.field);
    return b ? table().normalised(declared_.key.field, b->read()) : QVariant();
}

bool TelaCadastro::keyTakenAtCommit()
{
    // A unique key of the table is the database's to keep; a code the window alone keeps
    // unique (legacy repeats allowed as stored) is looked up again under the lock.
    if (tableDef().uniqueKey)
        return false;
    return duplicateAtSave(typedKey());
}

// The checks before a new row is inserted; save() does not call this for an edit. A failed check
// does not stop the next ones, so the user can get a message for the key, one for the name and
// those of checksAtSave in one attempt.
bool TelaCadastro::presalva()
{
    tudo_ok_ = true;
    const QString key = typedKey();
    if (key.trimmed().isEmpty()) {
        messages().message(this, AtencaoDots, keyMessage(declared_.key.label, false, declared_.saveKeyEnding),
                           Messages::Icon::Critical);
        tudo_ok_ = false;
    } else if (duplicateAtSave(key)) {
        // The untrimmed test names the key with the field's full width, a number as shown.
        const int width = tableDef().field(declared_.key.field)->width;
        // The untrimmed text form is padded or cut to the field's width: "AB" in a field of 6 is
        // shown with four blanks after it.
        const QString shown = declared_.duplicateTrimmed ? key.trimmed()
                              : numericKey()         ? key
                                                     : key.leftJustified(width, u' ', true);
        messages().message(this, AtencaoDots, declared_.duplicateText.arg(shown), Messages::Icon::Critical);
        tudo_ok_ = false;
    }
    if (typedName().trimmed().isEmpty()) {
        messages().message(this, AtencaoDots, keyMessage(declared_.name.label, false, Gender::Masculine),
                           Messages::Icon::Critical);
        tudo_ok_ = false;
    }
    // Called on its own line because a joined && would skip the member's checks once tudo_ok_ is
    // false.
    const bool more = checksAtSave();
    tudo_ok_ = tudo_ok_ && more;
    return tudo_ok_;
}

// Turns a failed write into a message. It depends on incluindo_ and currentRow() as they were
// during the write, so callers run it before they clear the flag or reload. A row deleted
// elsewhere is reported first, whatever kind of failure came back.
void TelaCadastro::erro_update(const WriteResult &result)
{
    if (!incluindo_ && result.kind != WriteResult::Kind::Ok)
        if (const auto row = currentRow(); row && rowGone(row->id())) {
            // Deleted at another station: named as the user knows it, never by table or id.
            const QString code = keyText(numericKey() ? row->value(declared_.key.field)
                                                      : QVariant(row->text(declared_.key.field)));
            messages().message(this, AtencaoUpper, deletedElsewhereText(declared_.singular, declared_.gender, code),
                               Messages::Icon::Critical);
            return;
        }
    QString refused;
    if (result.kind == WriteResult::Kind::DeleteRefused) {
        const auto row = currentRow();
        const QString key = row ? keyText(row->value(declared_.key.field)) : typedKey();
        QString arg;
        // The argument put in the refusal text is the row's name or its key, as declared. With no
        // current row, the typed values stand in.
        switch (declared_.deleteRefusedArg) {
        case RecordDeclaration::RefusedArg::NameUpper:
            arg = (row ? row->text(declared_.name.field) : typedName()).trimmed().toUpper();
            break;
        case RecordDeclaration::RefusedArg::Code: arg = key.trimmed(); break;
        case RecordDeclaration::RefusedArg::CodeUpper: arg = key.trimmed().toUpper(); break;
        case RecordDeclaration::RefusedArg::CodeAsShown: arg = key; break;
        }
        refused = declared_.deleteRefusedText.arg(arg);
        // The text's placeholder names the table whose rows hold this one.
        if (row && refused.contains(QLatin1String("Arquivo XXX")))
            if (const QString holder = holderOf(*row); !holder.isEmpty())
                refused.replace(QLatin1String("Arquivo XXX"), QStringLiteral("Arquivo ") + holder);
    }
    QString text = refusalText(result, declared_.name.label, refused);
    // A declared text for duplicates takes the place of the general one.
    if (result.kind == WriteResult::Kind::DuplicateKey && !declared_.duplicateRefusedText.isEmpty())
        text = declared_.duplicateRefusedText;
    if (!text.isEmpty())
        messages().message(this, AtencaoUpper, text, Messages::Icon::Critical);
}

// Goes through the table's delete rules in order and returns the first child table that has a row
// pointing at this one, without its database: "fatura.fornmate" gives "fornmate". The result is
// empty when none is found.
QString TelaCadastro::holderOf(const Row &row) const
{
    const data::TableDef &def = tableDef();
    for (const data::DeleteRule &rule : def.deleteRules) {
        // A rule may name its table without a database, and then it is in the same database as
        // this table. The lookups that follow need the full name.
        const QString child = rule.table.contains(u'.') ? rule.table : def.database + u'.' + rule.table;
        if (!db().hasDatabase(child.section(u'.', 0, 0)) || !db().dictionary().contains(child))
            continue;
        Filter f;
        // fields and parentFields go together by index, the child's column with the column of this
        // table whose value it holds.
        for (int i = 0; i < rule.fields.size(); ++i)
            f.equal(rule.fields[i], row.value(rule.parentFields[i]));
        try {
            if (db().table(child).first(f.limit(1)))
                return child.section(u'.', 1);
        } catch (const data::DataError &) {
            // A holder that cannot be read names nothing; the text keeps its placeholder.
        }
    }
    return {};
}

// Returns true when the user may go on: the lock was taken, or none is needed because the row is
// new, there is no network mode or there is no current row. On false the edit is already off and
// the focus is on IncluirSalvar.
bool TelaCadastro::bloqueio()
{
    // A row being included is not in the table yet: there is nothing to lock.
    if (incluindo_ || !networkMode())
        return true;
    const auto row = currentRow();
    if (!row)
        return true;
    if (lockRow(row->id())) {
        rereadLocked(nullptr);
        return true;
    }
    oito_->button(1)->setFocus(Qt::OtherFocusReason);
    alterando_ = false;
    troca_figura();
    return false;
}

bool TelaCadastro::checkKeyBox()
{
    if (!incluindo_ && !alterando_)
        return true;
    const FieldBinding *binding = form_.find(declared_.key.field);
    const QVariant typed = binding->read();
    const auto row = currentRow();
    // A number is compared as a number, a text over the field's width as typed.
    const QVariant stored = !row ? QVariant() : numericKey() ? row->value(declared_.key.field)
                                                             : QVariant(row->text(declared_.key.field));
    // Number keys are compared by their text, so "0042" typed over a stored 42 counts as unchanged
    // and is not looked up as a duplicate of itself.
    const bool unchanged = numericKey() ? keyText(typed) == keyText(stored) : typed.toString() == stored.toString();
    if (!incluindo_ && unchanged)
        return true;
    // Puts the stored key back and returns the focus. With no stored row a text key is emptied,
    // and a number key gets an empty value, which its box shows as blank.
    const auto restore = [&] {
        binding->write(numericKey() || row ? stored : QVariant(QString()));
        keyBox_->setFocus(Qt::OtherFocusReason);
    };
    if (!typedKey().trimmed().isEmpty()) {
        if (incluindo_)
            return true; // presalva reports a live row at the save
        Filter f = companyFilter();
        f.equal(declared_.key.field, typed);
        if (table().first(f)) {
            messages().message(this, AtencaoExcl,
                               declared_.keyTakenText.isEmpty()
                                   ? keyMessage(declared_.key.label, true, declared_.keyEnding)
                                   : declared_.keyTakenText,
                               Messages::Icon::Critical);
            restore();
            return false;
        }
        return true;
    }
    if (alterando_) {
        messages().message(this, AtencaoExcl,
                           declared_.keyMissingText.isEmpty()
                               ? keyMessage(declared_.key.label, false, declared_.keyEnding)
                               : declared_.keyMissingText,
                           Messages::Icon::Critical);
        restore();
        return false;
    }
    // A blank key may be left while a new row is being typed; presalva asks for it at the save.
    return true;
}

// Works only during an edit. For a new row the name is checked by presalva, so the user can pass
// through the box and come back.
bool TelaCadastro::checkNameBox()
{
    if (!alterando_ || !typedName().trimmed().isEmpty())
        return true;
    messages().message(this, declared_.nameCheckTitle, keyMessage(declared_.name.label, false, Gender::Masculine),
                       Messages::Icon::Critical);
    const auto row = currentRow();
    form_.find(declared_.name.field)->write(row ? row->value(declared_.name.field) : QVariant());
    nameBox_->setFocus(Qt::OtherFocusReason);
    return false;
}

// The default accepts any value. It is called for the boxes with no check of their own here, and
// for the key and name boxes too when boxChecks is off.
bool TelaCadastro::checkBox(const FieldBinding &)
{
    return true;
}

bool TelaCadastro::checkLeaving(QWidget *box)
{
    if (checking_ || (!incluindo_ && !alterando_))
        return true;
    // The checks show messages and move the focus, which brings new focus events. While this is
    // set, a nested call returns at once and the event filter ignores a box gaining focus.
    checking_ = true;
    // A value its field cannot hold goes no further, whatever the box.
    const FieldBinding *typed = form_.find(box);
    // A new row is judged against its buffer, since currentRow gives nothing during an inclusion.
    const std::optional<Row> stored = incluindo_ ? std::optional<Row>(buffer_) : currentRow();
    bool ok = !typed || acceptsTyped(*typed, stored ? &*stored : nullptr);
    if (ok && box == keyBox_) {
        // checkKey runs only after the box's own check has passed, so a refused key gives one
        // refusal and not two.
        ok = declared_.boxChecks ? checkKeyBox() : !typed || checkBox(*typed);
        if (ok && !checkKey()) {
            keyBox_->setFocus(Qt::OtherFocusReason);
            ok = false;
        }
    } else if (ok && box == nameBox_) {
        ok = declared_.boxChecks ? checkNameBox() : !typed || checkBox(*typed);
    }
    else if (ok && typed)
        ok = checkBox(*typed);
    checking_ = false;
    return ok;
}

// Runs the check of the box last entered or typed in, once. Returns true when nothing is pending.
bool TelaCadastro::runPendingCheck()
{
    QWidget *box = pendingCheck_;
    if (!box)
        return true;
    // Cleared before the check, so that focus moving during its messages does not run it again. A
    // failed check puts the box back, and the next button press or focus change tests it again.
    pendingCheck_ = nullptr;
    if (checkLeaving(box))
        return true;
    pendingCheck_ = box;
    return false;
}

bool TelaCadastro::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        // A list of whole rows: Home and End go to the first and the last row.
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) && key->modifiers() == Qt::NoModifier
            && model_->rowCount() > 0) {
            const int row = key->key() == Qt::Key_Home ? 0 : model_->rowCount() - 1;
            // The column is kept, and 0 is used when the grid has no current cell, whose column is
            // -1. The change of current cell moves the window through the selection signal.
            grid_->setCurrentIndex(model_->index(row, std::max(0, grid_->currentIndex().column())));
            return true;
        }
    }
    auto *box = qobject_cast<QWidget *>(watched);
    if (!box || !form_.find(box))
        return RecordWindowBase::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!checking_) {
            pendingCheck_ = box;
            if (declared_.lockOnFocus)
                bloqueio();
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Only a user's way into the box counts: Tab, the mouse or a label's shortcut. Focus
            // set by this code carries OtherFocusReason, so posiciona_cursor or a restored box
            // does not start an edit.
            const bool entered = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                                 || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
            if (entered && declared_.editStart == RecordDeclaration::EditStart::Enter && browsing()
                && !heldByVariant() && current_ >= 0 && pages_->currentWidget() == editTab_)
                editFromBox();
        }
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A message box or a menu taking the focus is not the user leaving the box.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        // Another box may have become the pending one, or the check may have run already; then
        // leaving this box has nothing to test.
        if (pendingCheck_ == box)
            runPendingCheck();
        break;
    }
    case QEvent::MouseButtonPress:
        // A click in a box of a browsed row starts an edit, unless the lock taken when the
        // box got the focus failed (the focus has gone to IncluirSalvar then). The box may
        // have kept the focus since a save released the lock: the edit takes it again.
        if (declared_.editStart != RecordDeclaration::EditStart::Keystroke && browsing() && !heldByVariant()
            && current_ >= 0 && box->hasFocus())
            editFromBox();
        break;
    default: break;
    }
    return RecordWindowBase::eventFilter(watched, event);
}

void TelaCadastro::oitoBotoes(int number)
{
    // A button can be pressed while a box's check is still pending. If it fails, the button does
    // nothing, and that holds for Desiste as well.
    if (!runPendingCheck())
        return;
    // Buttons 1 and 2 have two meanings each, following the pictures set by troca_figura: include
    // or save, edit or undo.
    switch (number) {
    case 1:
        if (browsing())
            startInclusion();
        else
            save();
        break;
    case 2:
        if (browsing())
            startEdit();
        else
            undo();
        break;
    case 3:
        if (browsing() && current_ >= 0)
            remove();
        break;
    default: break;
    }
}

void TelaCadastro::novoRegistro(Row &)
{
}

void TelaCadastro::startInclusion()
{
    // Read before incluindo_ is set, because currentRow returns nothing after that. backToRegAtual
    // uses the id to return here if the inclusion is dropped or refused; 0 means there was no row.
    const auto row = currentRow();
    reg_atual_ = row ? row->id() : 0;
    incluindo_ = true;
    buffer_ = table().blankRow();
    // The new row belongs to the company whose rows are listed. novoRegistro comes after, so a
    // member's starting values go on top of the blank row and the company.
    if (!declared_.companyField.isEmpty())
        buffer_.set(declared_.companyField, companyFilter().conditions.first().value);
    novoRegistro(buffer_);
    showCurrent();
    inclusionStarted();
    troca_figura();
    posiciona_cursor();
}

// Locks the current row and returns it as stored under the lock. Nothing comes back when there is
// no row or the lock is refused, and callers then stop.
std::optional<Row> TelaCadastro::lockedCurrentRow(const QWidget *keep)
{
    const auto row = currentRow();
    if (!row || !lockRow(row->id()))
        return std::nullopt;
    rereadLocked(keep);
    return currentRow();
}

void TelaCadastro::endAction()
{
    // The flags go first, since showCurrent would otherwise show the buffer of the new row. A
    // pending check is dropped because the text it was meant for is about to be replaced.
    incluindo_ = alterando_ = false;
    pendingCheck_ = nullptr;
    showCurrent();
    actionEnded();
    troca_figura();
    releaseLocks();
}

// Takes the lock whatever lockOnFocus says, so a window whose boxes take no lock still gets one
// through the button.
void TelaCadastro::startEdit()
{
    if (!lockedCurrentRow())
        return;
    alterando_ = true;
    troca_figura();
    posiciona_cursor();
}

bool TelaCadastro::editFromBox()
{
    // Whatever starts the edit, the row is locked first in network mode (a window whose boxes
    // take no lock leaves it to its buttons); a refusal is bloqueio's: the notice, the focus
    // on IncluirSalvar and no edit.
    // A keystroke that starts the edit is in its box already: that box keeps it.
    const QWidget *typed = declared_.editStart == RecordDeclaration::EditStart::Keystroke ? QApplication::focusWidget() : nullptr;
    if (declared_.lockOnFocus && !lockedCurrentRow(typed)) {
        oito_->button(1)->setFocus(Qt::OtherFocusReason);
        alterando_ = false;
        troca_figura();
        return false;
    }
    // Reached with the row locked, or without a lock from here when lockOnFocus is off.
    alterando_ = true;
    troca_figura();
    return true;
}

// By default there is nothing related to write. The empty result counts as success, so the main
// row's write stands alone.
WriteResult TelaCadastro::writeRelated(const Row &, const Row *, SaveKind)
{
    return {};
}

// The empty result lets remove() go on and delete the main row.
WriteResult TelaCadastro::deleteRelated(const Row &)
{
    return {};
}

// Writes the new or changed row and then its related rows in one transaction, and returns the
// first refusal. old is null for an insert and must be given for an update, where its id is read.
WriteResult TelaCadastro::commitBuffer(const Row *old)
{
    return inTransaction([&] {
        data::Table t = table();
        // A new code, or a code changed by the edit: the test that no other row holds it and
        // the write are one step, so two stations saving the same code never both commit.
        const bool newKey = incluindo_ || !old || typedKeyValue() != old->value(declared_.key.field);
        if (newKey && !typedKey().trimmed().isEmpty()) {
            // Stations saving the same code wait for one another here, so this must come before
            // the lookup. The name is the table and the trimmed key, such as "fatura.fornmate:12";
            // keys that differ only in outer blanks share it.
            db().serialise(tableName() + u':' + typedKey().trimmed());
            if (keyTakenAtCommit())
                return WriteResult::refused(WriteResult::Kind::DuplicateKey, declared_.key.field);
        }
        if (incluindo_) {
            WriteResult r = t.insert(buffer_);
            return r ? writeRelated(buffer_, old, SaveKind::Insert) : r;
        }
        // Only the fields typed in this edit are written, over the row as stored now: what the
        // window merely shows (statistics, marks other steps set) is never put back from it.
        Row changes;
        changes.setId(old->id());
        form_.collectChanged(shown_, changes);
        // Read for update inside the transaction, so the row cannot change between this read and
        // the write below.
        const std::optional<Row> stored = t.byIdForUpdate(old->id());
        if (!stored)
            return t.update(changes); // reports the row as gone
        buffer_ = *stored;
        for (const QString &f : changes.fieldNames())
            buffer_.set(f, changes.value(f));
        // The other fields go back as just read under the row's lock: as stored.
        if (!changes.fieldNames().isEmpty())
            if (WriteResult r = t.update(buffer_); !r)
                return r;
        // Runs even when no field of the main row was changed, so an edit made only to the related
        // rows is written too. It gets the row as just read from the table, not the older copy the
        // window held.
        return writeRelated(buffer_, &*stored, SaveKind::Update);
    });
}

// Goes back to the row that was current before the inclusion. Callers clear incluindo_ first, or
// currentRow would give nothing and the row would be taken for lost.
void TelaCadastro::backToRegAtual(const QString &title)
{
    reload(reg_atual_);
    if (rowCount() == 0) {
        current_ = -1;
        return;
    }
    if (const auto row = currentRow(); row && row->id() == reg_atual_)
        return;
    // With 0 there was no row to lose, so the window goes to the first row without a message.
    if (reg_atual_ != 0)
        messages().message(this, title, PositionLost, Messages::Icon::Information);
    current_ = 0;
}

void TelaCadastro::save()
{
    {
        // Every box is tested again, not just the one last left, because the save can be asked for
        // from any of them. A refused value leaves the edit open with what was typed.
        const std::optional<Row> stored = incluindo_ ? std::optional<Row>(buffer_) : currentRow();
        if (!acceptsAllTyped(stored ? &*stored : nullptr))
            return;
    }
    if (incluindo_) {
        tudo_ok_ = presalva();
        if (!tudo_ok_) {
            posiciona_cursor();
            return;
        }
    }
    std::optional<Row> old;
    if (incluindo_) {
        form_.collect(buffer_);
    } else {
        // Read before the write, as its id is needed to find the row again if the write is
        // refused.
        old = currentRow();
        if (!old)
            return;
    }
    const WriteResult r = commitBuffer(old ? &*old : nullptr);
    if (!r) {
        // Comes before the flag is cleared and the list is reloaded, since the message depends on
        // both. A refused write ends the action all the same: endAction then shows stored values
        // in place of what was typed.
        erro_update(r);
        if (incluindo_) {
            incluindo_ = false;
            backToRegAtual(AtencaoExcl);
        } else {
            reload(old->id());
        }
    } else {
        incluindo_ = false;
        // Found by id, because a changed key or name may have moved the row to another place in
        // the list.
        reload(buffer_.id());
    }
    endAction();
    // Called last, with the window browsing again and the locks released.
    saveEnded();
}

void TelaCadastro::undo()
{
    if (incluindo_) {
        // Must be cleared before backToRegAtual looks for the current row.
        incluindo_ = false;
        backToRegAtual(QStringLiteral("Atenção"));
    } else {
        const auto row = currentRow();
        // The row is read again, so the user sees it as stored now and not as it was when the edit
        // began.
        reload(row ? row->id() : 0);
    }
    endAction();
}

void TelaCadastro::remove()
{
    // The member may refuse before any lock is taken or any question is asked.
    if (const auto shown = currentRow(); !shown || !deleteAllowed(*shown))
        return;
    // From here on the locked and reread row is used, so the question names the values stored now
    // and the delete acts on that same row.
    const auto row = lockedCurrentRow();
    if (!row)
        return;
    QString key = keyText(numericKey() ? row->value(declared_.key.field) : QVariant(row->text(declared_.key.field)));
    if (declared_.deleteQuestionKeyTrimmed)
        key = key.trimmed();
    QString q = QStringLiteral("Confirma exclusão - %1: ").arg(declared_.deleteNoun);
    if (declared_.deleteQuestion == RecordDeclaration::DeleteQuestion::KeyAndName)
        q += key + u'/'
             + row->text(declared_.deleteQuestionField.isEmpty() ? declared_.name.field : declared_.deleteQuestionField)
                   .trimmed();
    else if (declared_.deleteQuestion == RecordDeclaration::DeleteQuestion::KeyOnly)
        q += key;
    // No is the default answer, so a hasty Enter deletes nothing.
    if (messages().question(this, AtencaoExcl, q, Messages::Buttons::YesNo, Messages::Answer::No)
        == Messages::Answer::Yes) {
        const WriteResult r = inTransaction([&] {
            // Related rows go first, while the main row they point at still exists. If that is
            // refused, the main row is not touched and the refusal is returned.
            WriteResult d = deleteRelated(*row);
            return d ? table().remove(row->id()) : d;
        });
        if (!r) {
            erro_update(r);
            reload(row->id());
        } else {
            // The place is kept apart because reload may change current_. The next row moves up
            // into it: deleting index 4 of 5 rows leaves 4, and min(4, 3) selects the last one.
            const int at = current_;
            reload();
            current_ = rowCount() == 0 ? -1 : std::min(at, rowCount() - 1);
        }
        showCurrent();
        actionEnded();
        troca_figura();
    }
    // Reached after Yes and after No, so the lock does not outlive the question.
    releaseLocks();
    update();
}

// Does not test the index: callers pass a place within the list, or -1 for an empty one.
void TelaCadastro::moveTo(int index)
{
    current_ = index;
    afterMove();
}

void TelaCadastro::afterMove()
{
    showCurrent();
    update();
    if (declared_.focusGridAfterMove && pages_->currentIndex() == 0)
        grid_->setFocus(Qt::OtherFocusReason);
}

void TelaCadastro::anterior()
{
    if (!browsing() || rowCount() == 0)
        return;
    // At the first row the user gets a short notice, and the row is shown again instead of leaving
    // the list.
    if (current_ <= 0) {
        const QString &plural = declared_.startPlural.isEmpty() ? declared_.plural : declared_.startPlural;
        messages().notice(this, QStringLiteral("Início - ") + plural, 2);
        moveTo(0);
        return;
    }
    moveTo(current_ - 1);
}

void TelaCadastro::posterior()
{
    if (!browsing() || rowCount() == 0)
        return;
    // The same at the other end, and an index past the end is brought back to the last row.
    if (current_ >= rowCount() - 1) {
        messages().notice(this, QStringLiteral("Fim - ") + declared_.plural, 2);
        moveTo(rowCount() - 1);
        return;
    }
    moveTo(current_ + 1);
}

void TelaCadastro::primeiro()
{
    if (browsing() && rowCount() > 0)
        moveTo(0);
}

void TelaCadastro::ultimo()
{
    if (browsing() && rowCount() > 0)
        moveTo(rowCount() - 1);
}

// A change has to be saved or undone before the window can be closed from here.
void TelaCadastro::final()
{
    if (!browsing() || heldByVariant())
        return;
    closeWindow();
}

} // namespace fat::ui
