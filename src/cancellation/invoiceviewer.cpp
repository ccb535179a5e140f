/*
 * Shows stored invoices one at a time, read-only, for windows that add their own boxes and grid.
 * Each move asks the database for a single row, and setCurrent() keeps it and has atuacampos()
 * paint it. Showing, activating and the refresh timer lead to reshow(), which reads the same
 * invoice again and goes to a neighbour when it has left the list. While a search window is open,
 * search_ holds these checks back and the search moves the viewer through invoiceMoved() and its
 * companions. A derived constructor must add its parts and then call atuacampos().
 */
#include "cancellation/invoiceviewer.h"

#include "cancellation/cancellation.h"
#include "data/database.h"
#include "data/error.h"
#include "data/refreshtimer.h"
#include "ui/format.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace fat::cancellation {

using data::Filter;
using data::Row;
using ui::Session;

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }

const QString NotaTable = QStringLiteral("fatura.nota");
const QString CompnotaTable = QStringLiteral("fatura.compnota");

} // namespace

QString amountText(const Row &r, const QString &field, int decimals)
{
    return ui::formatAmount(r.decimal(field), decimals);
}

QString dateText(const Row &r, const QString &field)
{
    const QDate d = r.date(field);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString plainText(const Row &r, const QString &field)
{
    const QVariant v = r.value(field);
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return QString::number(v.value<Decimal>().toInteger());
    return r.text(field);
}

ui::GridColumn amountColumn(const QString &field, const QString &header, int decimals, bool blankZero)
{
    ui::GridColumn c;
    c.field = field;
    c.header = header;
    c.format = [decimals, blankZero](const QVariant &v) {
        const Decimal d = v.value<Decimal>();
        if (blankZero && d.isZero())
            return QString();
        return ui::formatAmount(d, decimals);
    };
    return c;
}

// A missing table, an unknown code and a database error all give an empty name, so a box that uses
// this can still show the code alone.
QString lookupName(const QString &table, const QString &codeField, const QVariant &code)
{
    data::Database &db = data::Database::current();
    if (!db.dictionary().contains(table))
        return {};
    try {
        if (const std::optional<Row> r = db.table(table).first(Filter().equal(codeField, code).limit(1)))
            return r->text(f("nome"));
    } catch (const data::DataError &) {
    }
    return {};
}

// The base is initialised before the members, so options.window is read while options is still
// whole; the move into options_ comes after.
InvoiceViewer::InvoiceViewer(Options options, QWidget *parent)
    : ui::RecordWindowBase(options.window, NotaTable, u'R', parent), options_(std::move(options))
{
    // No caption and no close box: Final is the only way out.
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint);
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    setReleasesMainButton(true);
    ui::useBrazilianMarks(this);
    // Raised for as long as the window is open; closing() lowers it, and the destructor does so
    // for a window still open then.
    Session::instance().setTemnota(true);

    auto *outer = new QVBoxLayout(this);
    auto *content = new QWidget(this);
    content->setObjectName(f("content"));
    body_ = new QVBoxLayout(content);
    body_->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content, 1);

    commands_ = new QHBoxLayout;
    const std::pair<const char *, const char *> moves[] = {
        {"Primeiro", "wztop.bmp"}, {"Anterior", "wzback.bmp"}, {"Posterior", "wznext.bmp"}, {"Ultimo", "wzend.bmp"}};
    auto *botoes2 = new QButtonGroup(this);
    botoes2->setObjectName(f("Botoes2"));
    const QString &t = options_.recordTitle;
    const QStringList tips{QStringLiteral("Primeira ") + t, t + QStringLiteral(" anterior"), t + QStringLiteral(" posterior"),
                           QStringLiteral("Última ") + t};
    int n = 0;
    for (const auto &[name, picture] : moves) {
        QPushButton *b = makeButton(f(name));
        setPicture(b, f(picture));
        b->setToolTip(tips.at(n++));
        commands_->addWidget(b);
        botoes2->addButton(b);
    }
    connect(button(f("Primeiro")), &QPushButton::clicked, this, &InvoiceViewer::primeiro);
    connect(button(f("Anterior")), &QPushButton::clicked, this, &InvoiceViewer::anterior);
    connect(button(f("Posterior")), &QPushButton::clicked, this, &InvoiceViewer::posterior);
    connect(button(f("Ultimo")), &QPushButton::clicked, this, &InvoiceViewer::ultimo);
    QPushButton *busca = addCommand(f("Busca_Func"), QString(), QStringLiteral("Pesquisa nota fiscal"));
    busca->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(busca, &QPushButton::clicked, this, [this] { buscaFunc(); });
    commands_->addStretch(1);
    auto *fin = makeButton(f("Final"));
    setPicture(fin, f("wzclose.bmp"));
    fin->setToolTip(QStringLiteral("Fecha esta janela"));
    connect(fin, &QPushButton::clicked, this, &InvoiceViewer::final);
    commands_->addWidget(fin);
    outer->addLayout(commands_);

    auto *empresa = new QLineEdit(content);
    empresa->setObjectName(f("Tempresa"));
    empresa->setReadOnly(true);
    empresa->setFocusPolicy(Qt::NoFocus);
    if (const std::optional<Row> c = Session::instance().company())
        empresa->setText(c->text(f("razao")));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Empresa"), content));
    top->addWidget(empresa, 1);
    body_->addLayout(top);
    boxes_.insert(f("Tempresa"), empresa);

    connect(&data::RefreshTimer::instance(), &data::RefreshTimer::refresh, this, &InvoiceViewer::refreshShown);
    // Picks the first invoice although a derived class has added nothing yet; the tests in
    // atuacampos() skip the parts that are not built.
    primeiro();
}

InvoiceViewer::~InvoiceViewer()
{
    // Skipped for a window already closed, whose closing() has lowered the flag; lowering it again
    // could undo what another window has raised since.
    if (isOpen())
        Session::instance().setTemnota(false);
}

QPushButton *InvoiceViewer::addCommand(const QString &name, const QString &picture, const QString &tip)
{
    QPushButton *b = makeButton(name);
    if (!picture.isEmpty())
        setPicture(b, picture);
    b->setToolTip(tip);
    // Before the stretch and Final when these are there.
    const int at = commands_->count() >= 2 && commands_->itemAt(commands_->count() - 1)->widget() == button(f("Final"))
                       ? commands_->count() - 2
                       : commands_->count();
    // With four moves, the search button, the stretch and Final there are 7 items, so a new
    // command goes to index 5, just before the stretch. While the constructor is still filling the
    // row there is no Final, and the button goes to the end.
    commands_->insertWidget(at, b);
    return b;
}

// Registers each box twice: boxes_ finds the widget by name and views_ keeps how to fill it, so
// names must be unique within a window.
void InvoiceViewer::addBoxes(const QString &title, const QList<ViewBox> &boxes, int columns)
{
    QWidget *holder = body_->parentWidget();
    QWidget *frame = title.isEmpty() ? new QWidget(holder) : new QGroupBox(title, holder);
    auto *grid = new QGridLayout(frame);
    if (title.isEmpty())
        grid->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    for (const ViewBox &b : boxes) {
        auto *box = new QLineEdit(frame);
        box->setObjectName(b.name);
        box->setReadOnly(true);
        auto *label = new QLabel(b.caption, frame);
        label->setBuddy(box);
        // Each box takes two grid columns, label then field: with three to a row, box 4 (counting
        // from 0) lands in row 1, with its label in column 2 and its field in column 3.
        grid->addWidget(label, i / columns, (i % columns) * 2);
        grid->addWidget(box, i / columns, (i % columns) * 2 + 1);
        boxes_.insert(b.name, box);
        views_.append(b);
        ++i;
    }
    body_->addWidget(frame);
}

void InvoiceViewer::addFreight()
{
    QWidget *holder = body_->parentWidget();
    auto *frame = new QGroupBox(QStringLiteral("Frete por conta"), holder);
    auto *row = new QHBoxLayout(frame);
    emitente_ = new QRadioButton(QStringLiteral("Emitente"), frame);
    emitente_->setObjectName(f("Emitente"));
    destinatario_ = new QRadioButton(QStringLiteral("Destinatário"), frame);
    destinatario_->setObjectName(f("Destinatario"));
    auto *group = new QButtonGroup(frame);
    group->setExclusive(false); // an rfret of neither 1 nor 2 selects neither option
    for (QRadioButton *r : {emitente_, destinatario_}) {
        r->setAttribute(Qt::WA_TransparentForMouseEvents); // read-only
        r->setFocusPolicy(Qt::NoFocus);
        group->addButton(r);
        row->addWidget(r);
    }
    row->addStretch(1);
    body_->addWidget(frame);
}

void InvoiceViewer::addItemGrid(const QList<ui::GridColumn> &columns)
{
    items_ = new ui::RowListModel(columns, this);
    grid1_ = ui::readOnlyGrid(f("Grid1"), items_);
    grid1_->setParent(body_->parentWidget());
    grid1_->verticalHeader()->setVisible(true);
    // Amounts as wide as the amounts of an invoice line, rates as wide as a rate.
    QList<ui::ColumnShare> shares = ui::columnShares(db().dictionary().require(CompnotaTable), columns);
    for (int c = 0; c < shares.size(); ++c)
        if (!shares[c].text) {
            const QString &field = columns.at(c).field;
            shares[c].valueChars = field == u"percdesc" || field == u"ipi" || field == u"substrib" ? 6 : 12;
        }
    ui::fitColumns(grid1_, shares);
    // On a small screen the item grid scrolls sideways rather than widen the window.
    grid1_->setMinimumWidth(0);
    body_->addWidget(grid1_, 1);
}

Filter InvoiceViewer::listFilter() const
{
    // The company term reads the selected company at every move.
    const QString empr = Session::instance().companyNumero();
    return options_.cancelled ? cancelledFilter(empr, options_.entsaida) : issuedFilter(empr);
}

std::optional<Row> InvoiceViewer::find(const Filter &filter) const
{
    // A failed read counts as no row, so callers have a single empty case to deal with.
    try {
        return table().first(filter);
    } catch (const data::DataError &) {
        return std::nullopt;
    }
}

std::optional<Row> InvoiceViewer::rowOf(const documents::InvoiceKey &key) const
{
    // The list covers one company and one direction; a key outside them is turned down before nota
    // alone is used to find the row.
    if (key.empr != Session::instance().companyNumero() || key.entsaida != options_.entsaida)
        return std::nullopt;
    return find(listFilter().equal(f("nota"), key.nota).limit(1));
}

void InvoiceViewer::setCurrent(std::optional<Row> row)
{
    current_ = std::move(row);
    atuacampos();
}

void InvoiceViewer::primeiro() { setCurrent(find(listFilter().limit(1))); }

void InvoiceViewer::ultimo() { setCurrent(find(listFilter().descending().limit(1))); }

// Descending order makes the limit of one take the nearest earlier row: with 5, 7 and 9 listed and
// 9 shown it gives 7, where ascending order would give 5. At the start the shown invoice stays and
// a notice appears.
void InvoiceViewer::anterior()
{
    if (!current_)
        return primeiro();
    if (std::optional<Row> r = find(listFilter().before(*current_).descending().limit(1)))
        return setCurrent(r);
    ui::messages().notice(this, QStringLiteral("Início - ") + options_.recordTitle, 2);
    atuacampos();
}

void InvoiceViewer::posterior()
{
    if (!current_)
        return ultimo();
    if (std::optional<Row> r = find(listFilter().after(*current_).limit(1)))
        return setCurrent(r);
    ui::messages().notice(this, QStringLiteral("Fim - ") + options_.recordTitle, 2);
    atuacampos();
}

// The row need not be in the list any more. With 5, 7 and 9, losing 7 leads to 9 and losing 9
// leads to 7; when nothing is left the window goes blank.
void InvoiceViewer::moveNear(const Row &row)
{
    if (std::optional<Row> r = find(listFilter().after(row).limit(1)))
        return setCurrent(r);
    setCurrent(find(listFilter().before(row).descending().limit(1)));
}

void InvoiceViewer::final() { close(); }

// The shown invoice belongs to the former company, so the viewer starts again at the first of the
// new one; listFilter() picks up the change by itself.
void InvoiceViewer::companyChosen()
{
    const std::optional<Row> c = Session::instance().company();
    boxes_.value(f("Tempresa"))->setText(c ? c->text(f("razao")) : QString());
    primeiro();
}

// One search at a time: a second call returns the open one. Null means no search window was made,
// and the viewer stays enabled.
QWidget *InvoiceViewer::buscaFunc()
{
    if (search_)
        return search_;
    QWidget *w = ui::openInvoiceSearch(*this, this);
    if (!w)
        return nullptr;
    search_ = w;
    connect(w, &QObject::destroyed, this, [this] { search_ = nullptr; });
    setEnabledWhileSearching(false);
    w->show();
    return w;
}

void InvoiceViewer::setEnabledWhileSearching(bool on)
{
    // The content and the commands, not the window: the search is a window of its own.
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isWindow())
            w->setEnabled(on);
}

ui::InvoiceSearchScope InvoiceViewer::invoiceSearchScope() const
{
    // Company and direction travel as fields of their own, so they are left out of the filter: for
    // issued invoices impressa = true and cancela = false remain, for cancelled ones cancela =
    // true.
    ui::InvoiceSearchScope s;
    s.empr = Session::instance().companyNumero();
    s.entsaida = options_.entsaida;
    // What the list holds besides company and direction.
    for (const Filter::Condition &c : listFilter().conditions)
        if (c.field != u"empr" && c.field != u"entsaida")
            s.filter.conditions.append(c);
    return s;
}

// A key that is not in this window's list blanks the viewer, because rowOf() then returns nothing.
void InvoiceViewer::invoiceMoved(const documents::InvoiceKey &key) { setCurrent(rowOf(key)); }

void InvoiceViewer::invoiceMoveFirst() { primeiro(); }

void InvoiceViewer::invoiceChosen(const documents::InvoiceKey &key) { setCurrent(rowOf(key)); }

void InvoiceViewer::invoiceSearchClosed()
{
    setEnabledWhileSearching(true);
    // Back from the search: the activation rule, whether or not the window manager says so.
    QTimer::singleShot(0, this, [this] { activationRule(); });
}

// Returns false when the window is on its way out. While a search is open nothing is read again
// and the answer is true, even with no invoice shown.
bool InvoiceViewer::activationRule()
{
    if (closingDown_ || search_)
        return !closingDown_;
    reshow();
    if (current_)
        return true;
    // Set before the message, because a message box can make the window lose and regain
    // activation; a second run of this rule would then show the text again.
    closingDown_ = true;
    ui::messages().message(this, QStringLiteral("Atenção ..."), options_.emptyText, ui::Messages::Icon::Critical);
    close();
    return false;
}

void InvoiceViewer::reshow()
{
    if (!current_)
        return;
    // Shown again as stored now: another station's changes show, and an invoice that left the
    // list gives way to its neighbour.
    const Row before = *current_;
    // Number and id must both agree: an invoice deleted and entered again under the same number
    // but with another id is treated as gone.
    std::optional<Row> again = find(listFilter().equal(f("nota"), before.text(f("nota"))).limit(1));
    if (again && again->id() == before.id())
        setCurrent(again);
    else
        moveNear(before);
}

void InvoiceViewer::refreshShown()
{
    // Never under a message box or while the search moves the window.
    if (!checked_ || closingDown_ || search_ || !isVisible() || QApplication::activeModalWidget())
        return;
    // Calls reshow() and not activationRule(), so a list that has become empty blanks the window
    // here, and the message and the closing wait for the next activation.
    reshow();
}

void InvoiceViewer::atuacampos()
{
    const Row shown = current_.value_or(Row());
    if (options_.cancelled) {
        // troca_figura: the moves only while an invoice is shown, their tooltips with them.
        const QString &t = options_.recordTitle;
        const std::pair<const char *, QString> moves[] = {{"Primeiro", QStringLiteral("Primeira ") + t},
                                                         {"Anterior", t + QStringLiteral(" anterior")},
                                                         {"Posterior", t + QStringLiteral(" posterior")},
                                                         {"Ultimo", QStringLiteral("Última ") + t}};
        for (const auto &[name, tip] : moves)
            if (QPushButton *b = button(f(name)))
                setButton(b, current_.has_value(), QString(), tip);
    }
    // Tempresa is in boxes_ but not in views_, so the company name stays when the other boxes are
    // emptied.
    for (const ViewBox &b : views_)
        if (QLineEdit *box = boxes_.value(b.name))
            box->setText(current_ ? b.text(shown) : QString());
    if (emitente_) {
        const qint64 rfret = shown.decimal(f("rfret")).toInteger();
        emitente_->setChecked(current_ && rfret == 1);
        destinatario_->setChecked(current_ && rfret == 2);
    }
    if (items_) {
        // Stays empty when nothing is shown or the read fails, so the grid does not keep the lines
        // of the previous invoice.
        QList<Row> lines;
        if (current_) {
            try {
                lines = db().table(CompnotaTable)
                            .rows(Filter()
                                      .equal(f("empr"), shown.text(f("empr")))
                                      .equal(f("entsaida"), shown.text(f("entsaida")))
                                      .equal(f("nota"), shown.text(f("nota")))
                                      .orderBy({f("id")}));
            } catch (const data::DataError &) {
            }
        }
        items_->setRows(lines);
        if (!lines.isEmpty())
            grid1_->selectRow(0);
    }
}

// The first check waits for the event loop, so that showing is finished before a message about an
// empty list can appear. checked_ makes it run once; later checks come from activation.
void InvoiceViewer::showEvent(QShowEvent *event)
{
    ui::RecordWindowBase::showEvent(event);
    if (!checked_) {
        checked_ = true;
        QTimer::singleShot(0, this, [this] { activationRule(); });
    }
}

// Nothing is started before the first check or under a message box; the rule itself runs after
// this event has been dealt with.
bool InvoiceViewer::event(QEvent *event)
{
    // Inside the work area the window's frame tells it that it became the active one.
    if (event->type() == QEvent::WindowActivate && checked_ && !QApplication::activeModalWidget())
        QTimer::singleShot(0, this, [this] { activationRule(); });
    return ui::RecordWindowBase::event(event);
}

void InvoiceViewer::changeEvent(QEvent *event)
{
    ui::RecordWindowBase::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && checked_ && !QApplication::activeModalWidget())
        activationRule();
}

// The search window reports to this viewer, so it is closed before the viewer itself goes.
void InvoiceViewer::closing()
{
    if (search_)
        search_->close();
    Session::instance().setTemnota(false);
    ui::RecordWindowBase::closing();
}

} // namespace fat::cancellation
