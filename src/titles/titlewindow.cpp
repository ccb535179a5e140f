/*
 * Shows, edits, searches and prints duplicatas and fichas in one window class, where the TitleKind
 * picks the table, the number field and the kind's own controls. The constructor binds date,
 * amount and code controls to the record form with their own read and write; checkBox and presalva
 * then test what was typed, and atualiza_campos puts the codes back on show. Customers and
 * invoices are read only when a list needs them and dropped once they may be stale, while banks
 * are reread whole. A company change that arrives during an edit waits in companyStale_ until
 * actionEnded.
 */
#include "titles/titlewindow.h"

#include "titles/duplicatwindow.h"
#include "titles/fichaswindow.h"

#include "core/text.h"
#include "data/database.h"
#include "data/error.h"
#include "shell/windowregistry.h"
#include "titles/printcontrol.h"
#include "titles/titlesearch.h"
#include "ui/format.h"
#include "ui/icons.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

namespace fat::titles {

using data::Filter;
using data::Row;
using documents::TitleKind;

namespace {
const QString AtencaoDots = QStringLiteral("Atenção ...");
const QString AtencaoExcl = QStringLiteral("Atenção !!!");
const QString Clientes = QStringLiteral("geral.clientes");
const QString Bancos = QStringLiteral("geral.bancos");
const QString Nota = QStringLiteral("fatura.nota");
// Stored numbers are right-aligned to these widths, so a typed number must be aligned the same way
// before an equality filter can find it.
const int NumberWidth = 11;
const int NotaWidth = 10;

// An invalid date gives an empty string, which empties a masked box and leaves a picker cell
// blank.
QString dateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The digits of a masked date box as a date; null when incomplete or impossible.
QDate typedDate(const QString &text)
{
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits += c;
    // Eight digits mean day, month and year are all there: 05/03/2024 gives 05032024, read as year
    // 2024 from position 4, month 03 from 2 and day 05. An impossible day such as 31/02 passes
    // this test, and QDate then makes it invalid.
    if (digits.size() != 8)
        return {};
    return QDate(digits.mid(4, 4).toInt(), digits.mid(2, 2).toInt(), digits.left(2).toInt());
}

// Looks for digits because the mask leaves its slashes in the text, so an untouched box is not an
// empty string. The date refusal uses this to accept a blank date yet stop a half-typed one.
bool dateBlank(const QString &text)
{
    for (QChar c : text)
        if (c.isDigit())
            return false;
    return true;
}
} // namespace

// The invoice picker's lines, read a page at a time as the list scrolls to them.
class TitleWindow::InvoicePicks : public QAbstractTableModel
{
public:
    // Also serves as the end test: a page shorter than this means no invoice follows.
    static constexpr int PageSize = 64;
    using QAbstractTableModel::QAbstractTableModel;

    void restart(const QString &empr)
    {
        beginResetModel();
        empr_ = empr;
        picks_.clear();
        // Must be set before fetchMore, which returns without reading while more_ is false.
        more_ = true;
        endResetModel();
        fetchMore({});
    }
    // Counts the lines read so far, not the company's invoices; it grows with each fetched page.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(picks_.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    // The number is trimmed only here, for show and for invoicePicked, which reads column 0
    // through this method. picks_ keeps the stored form that paging needs.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const InvoicePick &p = picks_.at(index.row());
        switch (index.column()) {
        case 0: return p.nota.trimmed();
        case 1: return dateText(p.emissao);
        default: return p.fanta;
        }
    }
    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && more_; }
    void fetchMore(const QModelIndex &parent) override
    {
        if (!canFetchMore(parent))
            return;
        QList<InvoicePick> page;
        try {
            // The last line's number, untrimmed, is where the next page continues; with no lines
            // yet the reading starts at the first invoice.
            page = pickableInvoices(data::Database::current(), empr_, picks_.isEmpty() ? QString() : picks_.last().nota,
                                    PageSize);
        } catch (const data::DataError &) {
            // An unreadable table lists nothing more.
        }
        // A failed read leaves the page empty and so also ends the list until the next restart.
        // With exactly 128 invoices the second page is still full, and a third, empty read is what
        // ends it.
        more_ = page.size() == PageSize;
        if (page.isEmpty())
            return;
        // The last row is inclusive: with 64 lines held and 10 read, rows 64 to 73 are announced.
        // The announcement has to come before picks_ grows.
        beginInsertRows({}, int(picks_.size()), int(picks_.size() + page.size()) - 1);
        picks_ += page;
        endInsertRows();
    }

private:
    QString empr_;
    QList<InvoicePick> picks_;
    bool more_ = false;
};


TitleCodePicker::TitleCodePicker(const QString &objectName, int digits, QWidget *parent)
    : QComboBox(parent), digits_(digits)
{
    setObjectName(objectName);
    setEditable(false);
    // QComboBox emits activated only for the user's own choice, so showCode can move the index
    // without raising codePicked.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index <= 0)
            return;
        code_ = itemData(index).toInt();
        emit codePicked(code_);
    });
    setEntries({});
}

QString TitleCodePicker::entryText(int code, const QString &name) const
{
    return alignRight(QString::number(code), digits_) + QStringLiteral(" - ") + name;
}

// Replaces the lines but not code_, so a list can be reread without losing the value the picker
// stands for.
void TitleCodePicker::setEntries(const Entries &entries)
{
    // Set before showCode, which would otherwise wipe the new lines and rebuild the short,
    // unloaded form.
    loaded_ = true;
    clear();
    // The first line stands for a code the list lacks (0 included).
    addItem(entryText(0, {}), -1);
    for (const auto &[code, name] : entries)
        addItem(entryText(code, name), code);
    showCode();
}

// Makes the picker lazy: nameOf fetches just the held code's name until focus or the popup calls
// for the whole list from the loader.
void TitleCodePicker::setLoader(std::function<Entries()> loader, std::function<std::optional<QString>(int)> nameOf)
{
    loader_ = std::move(loader);
    nameOf_ = std::move(nameOf);
    invalidate();
}

void TitleCodePicker::invalidate()
{
    // With a loader the list counts as unread again; without one the lines in hand are all there
    // is, so they stay valid.
    loaded_ = !loader_;
    showCode();
}

void TitleCodePicker::ensureLoaded()
{
    if (!loaded_ && loader_)
        setEntries(loader_());
}

// Emits nothing, so showing a record's code does not reach the handlers of a user's pick.
void TitleCodePicker::setCode(int code)
{
    code_ = code;
    showCode();
}

void TitleCodePicker::showCode()
{
    // Until the list is read, the combo holds the placeholder and at most the held code, so moving
    // between records costs one name lookup rather than a read of the whole table.
    if (!loaded_) {
        clear();
        addItem(entryText(0, {}), -1);
        const std::optional<QString> name = code_ != 0 && nameOf_ ? nameOf_(code_) : std::nullopt;
        if (name)
            addItem(entryText(code_, *name), code_);
        // The last line is the held code if its name was found, and the placeholder if not.
        setCurrentIndex(count() - 1);
        return;
    }
    const int at = code_ == 0 ? -1 : findData(code_);
    setCurrentIndex(at > 0 ? at : 0);
}

// The lines must be in place before Qt sizes and opens the popup.
void TitleCodePicker::showPopup()
{
    ensureLoaded();
    QComboBox::showPopup();
}

// Focus loads the list too, since the arrow keys and type-ahead move through the lines without
// opening the popup.
void TitleCodePicker::focusInEvent(QFocusEvent *event)
{
    ensureLoaded();
    QComboBox::focusInEvent(event);
}

void TitleCodePicker::keyPressEvent(QKeyEvent *event)
{
    // Delete is how the user sets code 0, and it is reported like a pick; other keys keep the
    // combo's own behaviour.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        setCode(0);
        emit codePicked(0);
        return;
    }
    QComboBox::keyPressEvent(event);
}

// Answers from the cache or with one query, and stores the result even when the customer is
// missing or the read failed, so a long grid does not repeat the query for each line.
QString TradeNames::of(int clie)
{
    if (const auto it = names.constFind(clie); it != names.constEnd())
        return *it;
    QString fanta;
    if (data::Database::hasCurrent()) {
        try {
            Filter f;
            f.equal(QStringLiteral("clie"), QVariant::fromValue(Decimal(clie)));
            // A customer found with a null trade name gets a non-null string; null is left to mean
            // not found or not readable.
            if (const auto r = data::Database::current().table(Clientes).first(f))
                fanta = r->text(QStringLiteral("fanta")).isNull() ? QStringLiteral("") : r->text(QStringLiteral("fanta"));
        } catch (const data::DataError &) {
        }
    }
    names.insert(clie, fanta);
    return fanta;
}

// Runs in the constructor's initializer list before any member is set, so everything it needs
// comes in as a parameter.
ui::RecordDeclaration TitleWindow::declaration(TitleKind kind, std::shared_ptr<TradeNames> names)
{
    const bool dupl = kind == TitleKind::Duplicata;
    ui::RecordDeclaration s;
    s.window = dupl ? QStringLiteral("duplicat") : QStringLiteral("fichas");
    s.table = documents::titleTable(kind);
    const QString number = documents::titleNumberField(kind);
    s.key = {number, dupl ? QStringLiteral("Duplicata nº") : QStringLiteral("Ficha nº"), {}, !dupl};
    // The invoice number stands where the protocol puts the name.
    s.name = {QStringLiteral("nota"), QStringLiteral("Nota Fiscal nº")};
    s.singular = dupl ? QStringLiteral("Duplicata") : QStringLiteral("Ficha");
    s.gender = ui::Gender::Masculine;
    s.plural = dupl ? QStringLiteral("Duplicatas") : QStringLiteral("Fichas");
    s.keyHeader = dupl ? QStringLiteral("Duplicata") : QStringLiteral("Fichas");
    s.deleteNoun = dupl ? QStringLiteral("Duplicata") : QStringLiteral("Fichas");
    s.deleteQuestion = ui::RecordDeclaration::DeleteQuestion::KeyOnly;
    s.deleteQuestionKeyTrimmed = true;
    s.deleteRefusedText = QStringLiteral("Código %1 não pode ser excluido.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::CodeAsShown;
    s.duplicateText = QStringLiteral("Código %1 já cadastrado.");
    s.duplicateRefusedText = QStringLiteral("Campo ") + s.key.label
                             + QStringLiteral(" NÃO INFORMADO  ou   CADASTRADO ANTERIORMENTE.Esta operação será desfeita.   ");
    s.companyField = QStringLiteral("empr");
    s.boxChecks = false;
    s.networkLetter = u'R';
    const auto money = [](const QVariant &v) { return ui::formatAmount(v.value<Decimal>(), 2); };
    ui::GridColumn fanta{QStringLiteral("fanta"), QStringLiteral("Cliente"), {}, false, {}};
    // The trade name is looked up by the row's clie. The lambda shares ownership of the cache with
    // the window, so clearing names_ also renews what this column shows; without a cache the
    // column gets no lookup.
    if (names)
        fanta.fromRow = [names](const Row &r) { return names->of(int(r.decimal(QStringLiteral("clie")).toInteger())); };
    s.listColumns = {{number, s.keyHeader, {}, false, {}},
                     {QStringLiteral("emissao"), QStringLiteral("Emissão"), {}, false, {}},
                     fanta,
                     {QStringLiteral("valor"), QStringLiteral("Valor"), money, false, {}},
                     {QStringLiteral("nota"), QStringLiteral("Nota Fiscal"), {}, false, {}}};
    return s;
}

// Delegates so that a single TradeNames exists before the base is built and can be shared by the
// declaration and names_.
TitleWindow::TitleWindow(TitleKind kind, QWidget *parent) : TitleWindow(kind, std::make_shared<TradeNames>(), parent) {}

// The base is built first, so the declaration copies the shared pointer before names_ takes it by
// move.
TitleWindow::TitleWindow(TitleKind kind, std::shared_ptr<TradeNames> names, QWidget *parent)
    : LookupWindow(declaration(kind, names), parent), kind_(kind), numberField_(documents::titleNumberField(kind)),
      names_(std::move(names))
{
    const bool dupl = kind == TitleKind::Duplicata;
    // The toolbar button holds the toolbar before it opens the window; from the menu it stays on.
    setDisables(ui::Target::MenuBar);
    setEnablesOnClose(ui::Target::MainToolbar);
    if (!dupl)
        pages()->setTabText(0, QStringLiteral("&Fichas de compensação"));

    // These two boxes come from the base; listing them here lets box() find them by field like the
    // ones added below.
    boxes_.insert(numberField_, keyBox());
    boxes_.insert(QStringLiteral("nota"), nameBox());
    keyBox()->setAlignment(Qt::AlignLeft);
    nameBox()->setMaxLength(NotaWidth);

    ui::useBrazilianMarks(grid());

    addDateBox(QStringLiteral("emissao"), QStringLiteral("Emissão"));
    addDateBox(QStringLiteral("vcto"), QStringLiteral("Vencimento"));
    addAmountBox(QStringLiteral("valor"), QStringLiteral("Valor"));
    customer_ = addPicker(QStringLiteral("Tclie"), QStringLiteral("clie"), QStringLiteral("Cliente"), 6);
    bank_ = addPicker(QStringLiteral("Tbanc"), QStringLiteral("banc"), QStringLiteral("Banco"), 3);
    if (dupl) {
        addAmountBox(QStringLiteral("desconto"), QStringLiteral("% desconto"));
        addDateBox(QStringLiteral("dlim"), QStringLiteral("Data limite"));
        boxes_.insert(QStringLiteral("praca"), addTextBox({QStringLiteral("praca"), QStringLiteral("Praça de pagamento")}));
        boxes_.insert(QStringLiteral("cesp"), addTextBox({QStringLiteral("cesp"), QStringLiteral("Condições especiais")}));
    } else {
        // The models are shown, no choice made; the print picks its own by the bank's name.
        models_ = new QComboBox(editPage());
        models_->setObjectName(QStringLiteral("Tmodelo"));
        models_->addItems(ui::Session::tabbloqueto());
        models_->setCurrentIndex(-1);
        addEditRow(new QLabel(QStringLiteral("Modelo"), editPage()), models_);
    }

    // The invoice picker: the box's list of the company's outgoing invoices that have a
    // customer; a pick puts the number in the box, which links it when left.
    invoices_ = new InvoicePicks(this);
    invoicePopup_ = new QTableView(this);
    invoicePopup_->setObjectName(QStringLiteral("ListaNotas"));
    // As a popup the table floats over the form and closes on a click outside it, while this
    // window still owns it.
    invoicePopup_->setWindowFlags(Qt::Popup);
    invoicePopup_->setModel(invoices_);
    invoicePopup_->horizontalHeader()->hide();
    invoicePopup_->verticalHeader()->hide();
    invoicePopup_->setSelectionBehavior(QAbstractItemView::SelectRows);
    invoicePopup_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QAction *list = nameBox()->addAction(ui::commandIcon({QStringLiteral("go-down")}, QStyle::SP_ArrowDown),
                                         QLineEdit::TrailingPosition);
    connect(list, &QAction::triggered, this, &TitleWindow::showInvoiceList);
    invoicePopup_->installEventFilter(this);
    // Where one click also activates, both signals can arrive for a single pick; the second call
    // only writes the same number again.
    connect(invoicePopup_, &QTableView::activated, this, &TitleWindow::invoicePicked);
    connect(invoicePopup_, &QTableView::clicked, this, &TitleWindow::invoicePicked);

    // The print block, the search and the consult.
    printBlock_ = new QGroupBox(QStringLiteral("Formulário"), editPage());
    printBlock_->setObjectName(QStringLiteral("Formulario"));
    auto *pl = new QHBoxLayout(printBlock_);
    continuous_ = new QRadioButton(QStringLiteral("Contínuo"), printBlock_);
    continuous_->setObjectName(QStringLiteral("Continuo"));
    // Qt keeps radio buttons with the same parent exclusive, and one is checked from the start, so
    // imprime need only ask blank_.
    continuous_->setChecked(true);
    blank_ = new QRadioButton(QStringLiteral("Em branco"), printBlock_);
    blank_->setObjectName(QStringLiteral("EmBranco"));
    print_ = new QPushButton(printBlock_);
    print_->setObjectName(QStringLiteral("Imprime"));
    print_->setIcon(ui::commandIcon({QStringLiteral("document-print")}, QStyle::SP_FileIcon));
    pl->addWidget(continuous_);
    pl->addWidget(blank_);
    pl->addWidget(print_);
    searchButton_ = new QPushButton(editPage());
    searchButton_->setObjectName(QStringLiteral("Pesquisa"));
    searchButton_->setIcon(ui::commandIcon({QStringLiteral("edit-find")}, QStyle::SP_FileDialogContentsView));
    consultButton_ = new QPushButton(editPage());
    consultButton_->setObjectName(QStringLiteral("Consulta"));
    consultButton_->setIcon(ui::commandIcon({QStringLiteral("x-office-address-book")}, QStyle::SP_FileDialogInfoView));
    auto *row = new QWidget(editPage());
    auto *rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(printBlock_);
    rl->addStretch();
    rl->addWidget(searchButton_);
    rl->addWidget(consultButton_);
    addEditRow(nullptr, row);
    connect(print_, &QPushButton::clicked, this, &TitleWindow::imprime);
    connect(searchButton_, &QPushButton::clicked, this, &TitleWindow::pesquisa);
    connect(consultButton_, &QPushButton::clicked, this, &TitleWindow::consulta);

    // Coming back to the edit page shows the current title's customer and bank afresh.
    connect(pages(), &QTabWidget::currentChanged, this, [this](int page) {
        // The pickers are refilled before the record is shown, so that its codes meet fresh lists.
        // The final atualiza_campos runs during an edit too, where it keeps the codes chosen so
        // far.
        if (page == 1) {
            fillCustomers();
            fillBanks();
            if (browsing()) {
                // Read again: another station may have changed the codes meanwhile.
                const auto row = currentRow();
                // The id is taken from the row before the list is read again, so that the reload
                // can aim at the same title; 0 stands for no current title.
                reload(row ? row->id() : 0);
                showCurrent();
            }
            atualiza_campos();
        }
    });
    connect(&ui::Session::instance(), &ui::Session::companyChanged, this, &TitleWindow::companyChanged);
    // The first call only installs the customer loaders; the customer list itself is not read
    // until the picker needs it.
    fillCustomers();
    fillBanks();
}

TitleWindow::~TitleWindow()
{
    // The search window was built on a reference to this one and must not outlive it.
    delete search_;
}

// Gives null for a field that has no box here, such as praca in the fichas window.
QLineEdit *TitleWindow::box(const QString &field) const { return boxes_.value(field); }

QLineEdit *TitleWindow::addDateBox(const QString &field, const QString &label)
{
    QLineEdit *edit = addTextBox({field, label});
    // Back to QLineEdit's default length, so that the mask alone decides how much fits.
    edit->setMaxLength(32767);
    edit->setInputMask(QStringLiteral("99/99/9999"));
    ui::FieldBinding *b = form().find(field);
    // A blank box and a faulty date both read as a null date; only the refusal below tells them
    // apart.
    b->read = [edit]() -> QVariant { return typedDate(edit->text()); };
    b->write = [edit](const QVariant &v) {
        edit->setText(dateText(v.toDate()));
        // setText leaves the cursor at the end, where the mask has no room for typing.
        edit->setCursorPosition(0);
    };
    // An empty answer accepts the box. A blank date passes, while 31/02/2024 or a lone 12 is
    // refused with the label.
    b->refusal = [edit, label](const QString &) {
        return dateBlank(edit->text()) || typedDate(edit->text()).isValid() ? QString()
                                                                              : label + QStringLiteral(" - data inválida.");
    };
    boxes_.insert(field, edit);
    return edit;
}

QLineEdit *TitleWindow::addAmountBox(const QString &field, const QString &label)
{
    QLineEdit *edit = addTextBox({field, label});
    // The field must exist in the table's definition, whose width and decimals govern the rounding
    // and the refusal.
    const data::FieldDef f = *tableDef().field(field);
    // The length is not limited by characters, since separators take up room too; amountRefusal
    // gets the field's width and decimals instead.
    edit->setMaxLength(32767);
    ui::useBrazilianMarks(edit);
    edit->setAlignment(Qt::AlignRight);
    ui::FieldBinding *b = form().find(field);
    const int decimals = f.decimals, width = f.width;
    // An empty box and text that does not parse both read as zero; any other amount is rounded to
    // the field's decimals.
    b->read = [edit, decimals]() -> QVariant {
        try {
            const auto d = ui::parseAmount(edit->text());
            return QVariant::fromValue(d ? d->rounded(decimals) : Decimal());
        } catch (const DecimalError &) {
            return QVariant::fromValue(Decimal());
        }
    };
    b->write = [edit, decimals](const QVariant &v) { edit->setText(ui::formatAmount(v.value<Decimal>(), decimals)); };
    b->refusal = [edit, width, decimals, label](const QString &) {
        return ui::amountRefusal(edit->text(), width, decimals, label);
    };
    boxes_.insert(field, edit);
    return edit;
}

// A combo does not come from addTextBox, so its label, its binding and the watching of its changes
// are set up by hand.
TitleCodePicker *TitleWindow::addPicker(const QString &name, const QString &field, const QString &label, int digits)
{
    auto *picker = new TitleCodePicker(name, digits, editPage());
    auto *caption = new QLabel(label, editPage());
    caption->setBuddy(picker);
    addEditRow(caption, picker);
    ui::FieldBinding b;
    b.field = field;
    b.widget = picker;
    b.read = [picker]() -> QVariant { return QVariant::fromValue(Decimal(picker->code())); };
    b.write = [picker](const QVariant &v) {
        // A record's code arrives as a Decimal; any other value goes through toInt, which makes a
        // null 0.
        picker->setCode(v.metaType() == QMetaType::fromType<Decimal>() ? int(v.value<Decimal>().toInteger())
                                                                        : v.toInt());
    };
    form().bind(b);
    watchControl(picker);
    // Only picks and Delete come this way, because setCode emits nothing; a record being shown
    // does not trigger it.
    connect(picker, &TitleCodePicker::codePicked, this, [this] { revertIfBrowsing(); });
    return picker;
}

void TitleWindow::fillCustomers()
{
    // A flag, not the loader itself: the functions are installed once, and later calls just drop
    // what was read.
    if (!customerLoader_) {
        customerLoader_ = true;
        customer_->setLoader(
            [this] {
                TitleCodePicker::Entries entries;
                try {
                    Filter f;
                    f.orderBy({QStringLiteral("clie")});
                    for (const Row &r : db().table(Clientes).rows(f))
                        entries.append({int(r.decimal(QStringLiteral("clie")).toInteger()),
                                        r.text(QStringLiteral("nome")).trimmed()});
                } catch (const data::DataError &) {
                }
                // After a failed read this holds the customers gathered so far, possibly none, and
                // the picker still works with its placeholder.
                return entries;
            },
            [this](int clie) -> std::optional<QString> {
                // Stays without a value for an unknown customer or a failed read, which makes the
                // picker fall back to its placeholder.
                std::optional<QString> name;
                try {
                    Filter f;
                    f.equal(QStringLiteral("clie"), QVariant::fromValue(Decimal(clie)));
                    if (const auto r = db().table(Clientes).first(f))
                        name = r->text(QStringLiteral("nome")).trimmed();
                } catch (const data::DataError &) {
                }
                return name;
            });
    }
    // The picker's list and the trade names both come from the customer table, so they are dropped
    // together.
    customer_->invalidate();
    names_->clear();
}

void TitleWindow::fillBanks()
{
    QList<std::pair<int, QString>> entries;
    try {
        Filter f;
        // Bank codes belong to a company, so the list has to follow the session's company.
        f.equal(QStringLiteral("empresa"), ui::Session::instance().companyNumero());
        f.orderBy({QStringLiteral("codigo")});
        for (const Row &r : db().table(Bancos).rows(f))
            entries.append({int(r.decimal(QStringLiteral("codigo")).toInteger()), r.text(QStringLiteral("nome")).trimmed()});
    } catch (const data::DataError &) {
    }
    // The held code belongs to the title and has to survive the refill, even if the new list lacks
    // that bank.
    const int held = bank_->code();
    bank_->setEntries(entries);
    bank_->setCode(held);
}

QAbstractItemModel *TitleWindow::invoiceList() const { return invoices_; }

void TitleWindow::fillInvoices()
{
    invoices_->restart(ui::Session::instance().companyNumero());
    // Keeps the pages read so far when the list is reopened; the flag falls when an inclusion
    // starts or an action ends.
    invoicesFilled_ = true;
}

QString TitleWindow::numberTyped() const
{
    QString typed = keyBox()->text().trimmed();
    // Fichas compare in upper case, so ab1 and AB1 are one number; a duplicata's number stays as
    // typed.
    if (kind_ == TitleKind::Ficha)
        typed = typed.toUpper();
    return typed;
}

void TitleWindow::novoRegistro(Row &row)
{
    row.set(QStringLiteral("emissao"), QDate::currentDate());
}

void TitleWindow::inclusionStarted()
{
    // The next opening of the picker reads again and so includes invoices issued since the last
    // one.
    invoicesFilled_ = false;
}

// Acts on two boxes only: the number, which it aligns, and the invoice, which it looks up and uses
// to fill the title. False means the invoice was refused.
bool TitleWindow::checkBox(const ui::FieldBinding &binding)
{
    if (binding.field == numberField_) {
        // Right-aligned to the field's width, as stored.
        if (incluindo()) {
            const QString typed = numberTyped();
            // An empty box stays empty here instead of being aligned; presalva is what refuses a
            // missing number.
            keyBox()->setText(typed.isEmpty() ? QString() : alignRight(typed, NumberWidth));
        }
        return true;
    }
    if (binding.field != u"nota" || (!incluindo() && !alterando()))
        return true;
    const QString typed = nameBox()->text().trimmed();
    if (typed.isEmpty())
        return true; // a title need not belong to an invoice
    const QString nota = alignRight(typed, NotaWidth);
    std::optional<Row> invoice;
    try {
        // All three conditions are needed: the same number may exist in another company or with
        // another entsaida value.
        Filter f;
        f.equal(QStringLiteral("empr"), ui::Session::instance().companyNumero());
        f.equal(QStringLiteral("entsaida"), QStringLiteral("S"));
        f.equal(QStringLiteral("nota"), nota);
        invoice = db().table(Nota).first(f);
    } catch (const data::DataError &) {
    }
    // A failed read also ends here, since the invoice is still unset, and is refused like an
    // unknown number.
    if (!invoice) {
        ui::messages().message(this, AtencaoDots, QStringLiteral("Não encontrei a nota fiscal informada."),
                               ui::Messages::Icon::Critical);
        nameBox()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    nameBox()->setText(nota);
    // The invoice's total and customer replace whatever the title held, including values typed
    // before the number.
    form().find(QStringLiteral("valor"))->write(QVariant::fromValue(invoice->decimal(QStringLiteral("totnota"))));
    customer_->setCode(int(invoice->decimal(QStringLiteral("clie")).toInteger()));
    atualiza_campos();
    return true;
}

void TitleWindow::showInvoiceList()
{
    // Entering the picker while browsing starts the edit, as entering the box does.
    nameBox()->setFocus(Qt::MouseFocusReason);
    // If the edit does not start, the list stays shut, so a pick cannot change a title that is
    // only being browsed.
    if (browsing() && !startEditFrom(nameBox()))
        return;
    if (!invoicesFilled_)
        fillInvoices();
    invoicePopup_->resizeColumnsToContents();
    invoicePopup_->resize(std::max(nameBox()->width(), 360), 200);
    // A popup is placed in screen coordinates, so the point below the box has to be mapped from
    // the box's own.
    invoicePopup_->move(nameBox()->mapToGlobal(QPoint(0, nameBox()->height())));
    invoicePopup_->show();
}

bool TitleWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Escape closes the invoice list without a pick.
    if (watched == invoicePopup_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        invoicePopup_->hide();
        // The popup had the keyboard; focus goes back to the box so that typing can continue
        // there.
        nameBox()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // F4 or Alt+Down opens the invoice list from the keyboard.
    if (watched == nameBox() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier)) {
            showInvoiceList();
            return true;
        }
    }
    return LookupWindow::eventFilter(watched, event);
}

void TitleWindow::invoicePicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    invoicePopup_->hide();
    // Whichever column was clicked, the number is read from column 0 of that row. Only the text is
    // set here; checkBox later aligns it and brings in the value and customer.
    nameBox()->setText(index.sibling(index.row(), 0).data().toString());
    nameBox()->setFocus(Qt::OtherFocusReason);
}

bool TitleWindow::numberTaken(const QString &aligned) const
{
    // Any live title of any company with that number refuses it.
    try {
        Filter f;
        f.equal(numberField_, aligned);
        return table().first(f).has_value();
    } catch (const data::DataError &) {
        // When the table cannot be read the number counts as taken, so no title is stored without
        // the uniqueness test.
        return true;
    }
}

// Aligns the number just as presalva does, so both tests look for the same stored form.
bool TitleWindow::keyTakenAtCommit()
{
    return numberTaken(alignRight(numberTyped(), NumberWidth));
}

bool TitleWindow::presalva()
{
    const QString typed = numberTyped();
    const QString label = declared().key.label;
    if (typed.isEmpty()) {
        ui::messages().message(this, AtencaoDots, label + QStringLiteral(" - não informada."),
                               ui::Messages::Icon::Critical);
        return false;
    }
    const QString aligned = alignRight(typed, NumberWidth);
    // The box receives the stored form before the test, while the message below quotes the number
    // as the user typed it.
    keyBox()->setText(aligned);
    if (numberTaken(aligned)) {
        ui::messages().message(this, AtencaoDots, declared().duplicateText.arg(typed), ui::Messages::Icon::Critical);
        return false;
    }
    return true;
}

void TitleWindow::stateChanged()
{
    const bool changing = !browsing();
    // The number can be typed only while a title is being included; an existing title keeps its
    // own.
    keyBox()->setReadOnly(!incluindo());
    // Printing works from the stored row, so it needs a current title and no edit under way.
    const bool shown = !changing && currentRow().has_value();
    printBlock_->setEnabled(shown);
    searchButton_->setEnabled(!changing);
    // The consult stays available during an edit as well; consulta itself decides whether it may
    // open.
    consultButton_->setEnabled(true);
}

void TitleWindow::atualiza_campos()
{
    // The pickers show the held codes: the list's entry, or code 0 with no name.
    if (const ui::FieldBinding *b = form().find(QStringLiteral("clie")); b && !incluindo() && browsing()) {
        // While browsing, the stored row decides the codes, and without a row both pickers go to
        // 0.
        const auto row = currentRow();
        customer_->setCode(row ? int(row->decimal(QStringLiteral("clie")).toInteger()) : 0);
        bank_->setCode(row ? int(row->decimal(QStringLiteral("banc")).toInteger()) : 0);
    } else {
        // During an edit the picker's own code is the newest value. Setting it to itself only
        // redraws the line; reading the row here would undo the user's choice.
        customer_->setCode(customer_->code());
        bank_->setCode(bank_->code());
    }
}

void TitleWindow::actionEnded()
{
    invoicesFilled_ = false;
    names_->clear();
    // Carries out the company change that came in during the edit just ended.
    if (companyStale_)
        companyChanged();
    posiciona_cursor();
}

void TitleWindow::companyChanged()
{
    // Followed at the next move; an edit in progress finishes on its own company first.
    if (!isOpen())
        return;
    if (!browsing()) {
        // Only noted: switching now would replace the banks and titles under the edit.
        companyStale_ = true;
        return;
    }
    companyStale_ = false;
    // The banks are reread before the titles, so that the first title shown finds its bank in the
    // new company's list.
    fillBanks();
    reload();
    // Index -1 stands for no current title when the new company has none.
    setCurrent(rowCount() == 0 ? -1 : 0);
    troca_figura();
}

void TitleWindow::imprime()
{
    const auto row = currentRow();
    if (!browsing() || !row)
        return;
    const bool blank = blank_->isChecked();
    if (kind_ == TitleKind::Duplicata) {
        printDuplicataSingle(db(), row->id(), blank, this);
    } else {
        QString accountName;
        try {
            Filter f;
            // The bank is sought by the title's own company rather than the session's. If it is
            // not found, the account name stays empty and the slip is still printed with the
            // picker's text.
            f.equal(QStringLiteral("empresa"), row->text(QStringLiteral("empr")));
            f.equal(QStringLiteral("codigo"), QVariant::fromValue(row->decimal(QStringLiteral("banc"))));
            if (const auto b = db().table(Bancos).first(f))
                accountName = b->text(QStringLiteral("nome")).trimmed();
        } catch (const data::DataError &) {
        }
        printSlipSingle(db(), row->id(), accountName, bank_->currentText(), blank, this);
    }
    // The issued mark was stored by the print: the row is read again.
    reload(row->id());
    showCurrent();
    troca_figura();
}

void TitleWindow::pesquisa()
{
    // One search window at a time, and none during an edit, because the search moves this window's
    // current title.
    if (!browsing() || search_)
        return;
    if (kind_ == TitleKind::Duplicata)
        search_ = new Pesqdp(*this);
    else
        search_ = new Pesqfich(*this);
    // The window frees itself when the user closes it; closing and the destructor deal with one
    // still open.
    search_->setAttribute(Qt::WA_DeleteOnClose);
    search_->show();
}

// Takes the code from the picker, so during an edit it is the customer just chosen, not the stored
// one.
int TitleWindow::consultCustomer() const { return customer_->code(); }

void TitleWindow::consulta()
{
    // The button does nothing unless the integrarec parameter is on.
    if (!ui::Session::instance().parametr().logical(QStringLiteral("integrarec")))
        return;
    ui::openCustomerConsult(*this, this);
}

// True only when the requested title really is the current one afterwards; an edit in progress
// refuses the move.
bool TitleWindow::searchMoveTo(qint64 id)
{
    if (!browsing())
        return false;
    // The id is compared after the move, since an index counted earlier may by now point at
    // another title.
    if (setCurrentRow(id) && currentRow() && currentRow()->id() == id)
        return true;
    // Another station's changes moved it: the list is counted again.
    reload(id);
    setCurrent(currentIndex());
    return currentRow() && currentRow()->id() == id;
}

void TitleWindow::searchMoveFirst()
{
    // An edit in progress or an empty list leaves the position alone.
    if (browsing() && rowCount() > 0)
        setCurrent(0);
}

void TitleWindow::searchRefresh()
{
    showCurrent();
    troca_figura();
}

void TitleWindow::closing()
{
    // The search goes first, while the window it refers to is still open.
    delete search_;
    LookupWindow::closing();
}

void registerTitleWindows(shell::WindowRegistry &registry)
{
    const auto add = [&registry](const char *name, auto make) {
        // One name serves as both the registry key and the user right: opening fichas requires the
        // right fichas.
        const QString right = QString::fromLatin1(name);
        // The right is checked however the window is opened.
        registry.add(right, [right, make](QWidget *parent) -> ui::WorkWindow * {
            if (!ui::Session::instance().right(right)) {
                ui::messages().message(parent, AtencaoExcl, QStringLiteral("Usuário sem permissão para acessar esta opção."),
                                       ui::Messages::Icon::Information);
                // Null tells the caller that no window was made; the user has already seen why.
                return nullptr;
            }
            return make(parent);
        });
    };
    add("duplicat", [](QWidget *parent) -> ui::WorkWindow * { return new Duplicat(parent); });
    add("fichas", [](QWidget *parent) -> ui::WorkWindow * { return new Fichas(parent); });
}

} // namespace fat::titles
