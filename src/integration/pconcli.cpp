/*
 * Shows one customer's receivable account in a modeless window. A customer comes from the caller,
 * from a pick in the list or from typed text; each way ends in showCustomer(), which sets or
 * clears chosen_. runQuery() then reads the lines of chosen_ through the accounts gateway into the
 * grid's model and adds them up. A pick or typing empties the lines and totals first, so that one
 * customer's figures do not stay beside another's name. The constructor disables the caller and
 * holds the main toolbar, and finish() undoes both.
 */
#include "integration/pconcli.h"

#include "core/dates.h"
#include "data/database.h"
#include "data/error.h"
#include "data/table.h"
#include "documents/handoff.h"
#include "ui/format.h"
#include "ui/pagedmodel.h"
#include "ui/workwindow.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace fat::integration {

namespace {

const QString Clientes = QStringLiteral("geral.clientes");

// The code is padded with zeros to six digits: code 42 with the name Ana gives "000042 - Ana".
// typed() reads the part before the first hyphen back as the code, so the two must change
// together.
QString customerShown(const data::Row &r)
{
    return QStringLiteral("%1 - %2")
        .arg(r.decimal(QStringLiteral("clie")).toInteger(), 6, 10, QLatin1Char('0'))
        .arg(r.text(QStringLiteral("nome")));
}

QLineEdit *readOnly(QWidget *parent, bool amount = false)
{
    auto *box = new QLineEdit(parent);
    box->setReadOnly(true);
    if (amount)
        box->setAlignment(Qt::AlignRight);
    return box;
}

// An editable list shows and matches the edit role: the customers give it their display text.
class ShownAsEdited : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        return QIdentityProxyModel::data(index, role == Qt::EditRole ? Qt::DisplayRole : role);
    }
};

} // namespace

// The lines of the last query: open lines in red, received ones in blue.
class AccountLinesModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    // A grid row is an index into this list. Replace the contents through reset(), or the views
    // are not told of the change.
    QList<data::AccountLine> lines;

    void reset(QList<data::AccountLine> l)
    {
        // The begin and end calls make attached views drop their old indexes and selection; the
        // list may only change between them.
        beginResetModel();
        lines = std::move(l);
        endResetModel();
    }
    // The table is flat: a valid parent is a cell, and cells have no children.
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(lines.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 6; }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const QStringList h{QStringLiteral("Número"), QStringLiteral("Nota"),  QStringLiteral("Duplicata"),
                                   QStringLiteral("Vcto"),   QStringLiteral("Valor"), QStringLiteral("Pagto")};
        return h.value(s);
    }
    QVariant data(const QModelIndex &i, int role) const override
    {
        // Keeps lines.at() within its bounds, as at() must not be given a row past the end.
        if (!i.isValid() || i.row() >= lines.size())
            return {};
        const data::AccountLine &l = lines.at(i.row());
        // The colour does not depend on the column, so the whole line takes it.
        if (role == Qt::ForegroundRole)
            return QBrush(l.received() ? QColor(0, 0, 255) : QColor(255, 0, 0));
        if (role == Qt::TextAlignmentRole && (i.column() == 0 || i.column() == 4))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        switch (i.column()) {
        case 0: return QString::number(l.nume);
        case 1: return l.nota;
        case 2: return l.dp;
        case 3: return fat::formatDate(l.nvcto);
        case 4: return ui::formatAmount(l.valo, 2);
        case 5: return fat::formatDate(l.data);
        }
        return {};
    }
};

Pconcli::Pconcli(data::Database &db, const QString &empresa, documents::AccountConsultCaller *caller,
                 QWidget *parent)
    : QDialog(parent), db_(db), empresa_(empresa), caller_(caller)
{
    setObjectName(QStringLiteral("Pconcli"));
    setWindowTitle(caption());
    setModal(false);
    // The title bar gets no close box, and with reject() empty Esc does not close the window
    // either.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui::useBrazilianMarks(this);

    auto *pages = new QTabWidget(this);
    auto *page = new QWidget(pages);
    pages->addTab(page, caption());

    // The customers are read as the list scrolls, never the whole table at once.
    customers_ = new ui::PagedRowModel({ui::GridColumn{QStringLiteral("clie"), QStringLiteral("Cliente"), {}, false,
                                                       customerShown}},
                                       this);
    cliente_ = new QComboBox(page);
    cliente_->setEditable(true);
    // Without this, Enter in the box would try to add the typed text to the list as a new entry.
    cliente_->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box has a completer by default, which would alter what is typed; here
    // typed() alone interprets the text.
    cliente_->setCompleter(nullptr);
    // The width comes from the 30 characters set below, not from measuring the entries, which
    // would mean going through the paged customers.
    cliente_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cliente_->setMinimumContentsLength(30);
    // Without the customers table, or when it cannot be read, the list is empty but the window
    // still opens.
    if (db_.dictionary().contains(Clientes)) {
        customers_->setSource(Clientes, data::Filter());
        try {
            customers_->refresh();
        } catch (const data::DataError &) {
            customers_->clear();
        }
    }
    auto *shown = new ShownAsEdited(this);
    shown->setSourceModel(customers_);
    cliente_->setModel(shown);
    // Setting a model makes the combo box select its first entry; this takes that back, as no
    // customer is chosen yet.
    cliente_->setCurrentIndex(-1);
    nome_ = readOnly(page);
    query_ = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), page);
    query_->setToolTip(QStringLiteral("Executa Pesquisa"));
    query_->setAccessibleName(QStringLiteral("Executa Pesquisa"));
    // Keeps Enter in a box from pressing the button, which a dialog otherwise does with
    // auto-default buttons.
    query_->setAutoDefault(false);

    model_ = new AccountLinesModel(this);
    grid_ = new QTableView(page);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();

    areceber_ = readOnly(page, true);
    recebido_ = readOnly(page, true);
    desde_ = readOnly(page);
    limite_ = readOnly(page, true);
    close_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), page);
    close_->setToolTip(QStringLiteral("Fecha esta janela"));
    close_->setAccessibleName(QStringLiteral("Fecha esta janela"));
    close_->setAutoDefault(false);

    auto *grid = new QGridLayout(page);
    auto label = [page](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, page);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(QStringLiteral("Cliente"), cliente_), 0, 0);
    grid->addWidget(cliente_, 0, 1);
    grid->addWidget(nome_, 0, 2);
    grid->addWidget(query_, 0, 3);
    grid->addWidget(grid_, 1, 0, 1, 4);
    grid->addWidget(label(QStringLiteral("A Receber"), areceber_), 2, 0);
    grid->addWidget(areceber_, 2, 1);
    grid->addWidget(label(QStringLiteral("Recebido"), recebido_), 2, 2);
    grid->addWidget(recebido_, 2, 3);
    grid->addWidget(label(QStringLiteral("Cliente desde"), desde_), 3, 0);
    grid->addWidget(desde_, 3, 1);
    grid->addWidget(label(QStringLiteral("Limite de Crédito"), limite_), 3, 2);
    grid->addWidget(limite_, 3, 3);
    grid->addWidget(close_, 4, 0, 1, 4, Qt::AlignRight);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);

    // activated comes only from the user's pick, not from setCurrentIndex(), so choose() does not
    // pass through here. If the row cannot be read, r stays empty and showCustomer() clears the
    // choice.
    connect(cliente_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        clearAccount();
        std::optional<data::Row> r;
        try {
            r = customers_->rowAt(index);
        } catch (const data::DataError &) {
        }
        showCustomer(r);
    });
    // textEdited is not sent for text set by the program, so the setEditText() in choose() does
    // not start a second lookup.
    connect(cliente_->lineEdit(), &QLineEdit::textEdited, this, &Pconcli::typed);
    connect(query_, &QPushButton::clicked, this, &Pconcli::runQuery);
    connect(close_, &QPushButton::clicked, this, &Pconcli::close);

    resize(sizeHint().expandedTo(QSize(640, 400)));
    // Taking off half the window's size turns the screen's centre into a top-left corner: a
    // 640x400 window on a 1920x1080 area goes to (640, 340).
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    if (caller_)
        caller_->setConsultCallerEnabled(false);
    ui::WorkWindows::instance().hold(ui::Target::MainToolbar);
    // A customer of 0 means the caller names none, and the consult opens empty. Otherwise the
    // query runs at once, provided the code was found.
    if (caller_ && caller_->consultCustomer() != 0) {
        choose(caller_->consultCustomer());
        if (chosen_)
            runQuery();
    }
}

// Covers a consult deleted without being closed; after a close finish() returns at once.
Pconcli::~Pconcli() { finish(); }

const QList<data::AccountLine> &Pconcli::lines() const { return model_->lines; }

// Reads the customer from the table by code, so the choice does not depend on the list: if its
// position cannot be read, the index is -1 and the customer is still chosen.
void Pconcli::choose(int code)
{
    std::optional<data::Row> r;
    if (db_.dictionary().contains(Clientes))
        r = data::Table(db_, Clientes).first(data::Filter().equal(QStringLiteral("clie"), QVariant::fromValue(Decimal(code))));
    showCustomer(r);
    if (r) {
        int at = -1;
        try {
            at = customers_->positionOf(*r);
        } catch (const data::DataError &) {
        }
        cliente_->setCurrentIndex(at);
        // Comes after setCurrentIndex(), which overwrites the edit text and empties it for -1.
        cliente_->setEditText(customerShown(*r));
    }
}

// The one place that writes chosen_, so the code that runQuery() uses and the boxes shown always
// belong to the same customer.
void Pconcli::showCustomer(const std::optional<data::Row> &customer)
{
    if (!customer) {
        chosen_.reset();
        nome_->clear();
        desde_->clear();
        limite_->clear();
        return;
    }
    chosen_ = int(customer->decimal(QStringLiteral("clie")).toInteger());
    nome_->setText(customer->text(QStringLiteral("nome")));
    desde_->setText(fat::formatDate(customer->date(QStringLiteral("dinc"))));
    limite_->setText(ui::formatAmount(customer->decimal(QStringLiteral("credito")), 2));
}

void Pconcli::typed(const QString &text)
{
    // What is typed is a code, or a code followed by the name as the list shows it.
    clearAccount();
    // "000042 - Ana" gives "000042" and then 42, since toInt() reads base ten despite the leading
    // zeros. A bare name is no number and leaves no customer chosen.
    const QString code = text.section(u'-', 0, 0).trimmed();
    bool ok = false;
    const int n = code.toInt(&ok);
    std::optional<data::Row> r;
    // Runs at every keystroke: typing 12 looks up customer 1 first and then customer 12.
    if (ok && n > 0 && db_.dictionary().contains(Clientes))
        r = data::Table(db_, Clientes).first(data::Filter().equal(QStringLiteral("clie"), QVariant::fromValue(Decimal(n))));
    showCustomer(r);
}

void Pconcli::clearAccount()
{
    model_->reset({});
    areceber_->clear();
    recebido_->clear();
}

void Pconcli::runQuery()
{
    // Done before the check, so that without a chosen customer the grid and totals end up empty.
    clearAccount();
    if (!chosen_)
        return;
    QList<data::AccountLine> lines;
    try {
        lines = data::AccountsGateway(db_).customerAccount(empresa_, *chosen_);
    } catch (const data::DataError &) {
        // A failed read looks like a customer without lines: an empty grid and zero totals.
        lines.clear();
    }
    Decimal open;
    Decimal received;
    // Each line counts in exactly one total: open lines of 100 and 50 with a received one of 30
    // give 150 to receive and 30 received.
    for (const data::AccountLine &l : lines)
        (l.received() ? received : open) += l.valo;
    model_->reset(lines);
    areceber_->setText(ui::formatAmount(open, 2));
    recebido_->setText(ui::formatAmount(received, 2));
    if (!lines.isEmpty())
        grid_->setCurrentIndex(model_->index(0, 0));
    grid_->setFocus();
}

// Both closeEvent() and the destructor come here; the flag keeps the release paired with the
// constructor's single hold, and the caller is enabled once.
void Pconcli::finish()
{
    if (finished_)
        return;
    finished_ = true;
    ui::WorkWindows::instance().release(ui::Target::MainToolbar);
    if (caller_)
        caller_->setConsultCallerEnabled(true);
}

void Pconcli::closeEvent(QCloseEvent *event)
{
    // Not QDialog's close, which would go through reject(): the close button, and the shell
    // at the end of the run, close the consult.
    finish();
    // QDialog would ignore the event here, because the empty reject() leaves the dialog visible,
    // and the window could not be closed.
    event->accept();
}

} // namespace fat::integration
