/*
 * Lets the user choose direction, partner, period and order for a list of cancelled invoices, then
 * shows the matching rows in a grid of their own. A run button leads to opcaoImpressao, which has
 * criteria read the controls, passes the result to pesqcancRows and moves the returned rows into a
 * new Telnfcan. That screen owns the rows, while its model only refers to them and formats each
 * cell when asked. The selection window goes back to the first entry of its lists whenever it
 * becomes active, but keeps the dates.
 */
#include "cancellation/pesqcanc.h"

#include "data/database.h"
#include "reports/selectionlists.h"
#include "ui/datebox.h"
#include "ui/format.h"
#include "ui/layoutfit.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace fat::cancellation {

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }

QString header(const QString &field)
{
    // Built once, on the first call. A field not listed here gets an empty heading, so a new
    // column needs an entry here as well.
    static const QHash<QString, QString> headers{
        {f("nota"), QStringLiteral("Nota fiscal")},
        {f("nome"), QStringLiteral("Cliente/Fornecedor")},
        {f("emissao"), QStringLiteral("Emissão")},
        {f("hsaida"), QStringLiteral("Hora saída")},
        {f("baseicms"), QStringLiteral("Base Icms")},
        {f("toticms"), QStringLiteral("ICMS")},
        {f("basesub"), QStringLiteral("Base ICMS substituição")},
        {f("icmssub"), QStringLiteral("ICMS substituição")},
        {f("baseipi"), QStringLiteral("Base IPI")},
        {f("totipi"), QStringLiteral("Total IPI")},
        {f("totprod"), QStringLiteral("Total de produtos")},
        {f("totnota"), QStringLiteral("Total da nota")}};
    return headers.value(field);
}

} // namespace

// The result rows as the grid shows them: display only, rows coloured by position.
class TelnfcanModel : public QAbstractTableModel
{
public:
    // Keeps a reference to the rows, not a copy: the Dataset must stay in place for as long as the
    // model is asked for cells. The order of the field names fixes the order of the columns.
    TelnfcanModel(const reports::Dataset &rows, QStringList fields, QObject *parent)
        : QAbstractTableModel(parent), rows_(rows), fields_(std::move(fields))
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows_.size(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(fields_.size()); }
    // Picks the format by field name, so the columns can come in any order without a change here.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        // Answered before the display check below, because the colour depends on the row alone.
        if (role == Qt::BackgroundRole)
            return Telnfcan::rowColour(index.row());
        if (role != Qt::DisplayRole)
            return {};
        const QString &field = fields_.at(index.column());
        const QVariant v = rows_.rows.at(index.row()).value(field);
        // An invalid or missing date leaves the cell blank.
        if (field == u"emissao") {
            const QDate d = v.toDate();
            return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        }
        // Keeps the first five characters, so 14:35:20 shows as 14:35.
        if (field == u"hsaida")
            return v.toString().left(5);
        // Padded on the left to ten characters: 1234 gets six spaces before it. A longer number is
        // not cut.
        if (field == u"nota")
            return v.toString().rightJustified(10, u' ');
        if (field == u"nome")
            return v.toString().left(50);
        // Every field not handled above is taken as an amount with two decimals. A new text column
        // needs its own branch before this line.
        return ui::formatAmount(v.value<Decimal>(), 2);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // Row headers get no text.
        if (role != Qt::DisplayRole || o != Qt::Horizontal)
            return {};
        return header(fields_.value(section));
    }
    const QStringList &fields() const { return fields_; }

private:
    const reports::Dataset &rows_;
    QStringList fields_;
};

// Takes over the rows and builds the grid over them. The order decides which columns appear,
// through telnfcanFields.
Telnfcan::Telnfcan(reports::Dataset rows, PesqcancOrder order, QWidget *parent)
    : ui::WorkWindow(f("telnfcan"), parent), rows_(std::move(rows)), order_(order)
{
    // Its selection window holds the menu bar; so does the screen while it is open.
    setDisables(ui::Target::MenuBar);
    ui::useBrazilianMarks(this);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *empresa = new QLineEdit(this);
    empresa->setObjectName(f("Tempresa"));
    empresa->setEnabled(false);
    empresa->setFocusPolicy(Qt::NoFocus);
    // With no company selected the box stays empty.
    if (const std::optional<data::Row> c = ui::Session::instance().company())
        empresa->setText(c->text(f("razao")));
    top->addWidget(new QLabel(QStringLiteral("Empresa"), this));
    top->addWidget(empresa, 1);
    layout->addLayout(top);
    // The model must be given the member rows_, since the parameter was already moved from and
    // ends with the constructor.
    model_ = new TelnfcanModel(rows_, telnfcanFields(order_), this);
    grid_ = new QTableView(this);
    grid_->setObjectName(f("Grid1"));
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setVisible(true); // the record marker
    // One share per column, in the model's field order. The numbers follow what the model's data
    // method produces: ten characters for the padded number and 50 for the name as weights, then
    // fixed widths of 10 for dd/MM/yyyy, 5 for the time and 16 for amounts. Changing a format
    // there means changing its width here.
    QList<ui::ColumnShare> shares;
    for (const QString &field : model_->fields()) {
        ui::ColumnShare share;
        if (field == u"nota" || field == u"nome") {
            share.weight = field == u"nome" ? 50 : 10;
        } else {
            share.text = false;
            share.valueChars = field == u"emissao" ? 10 : field == u"hsaida" ? 5 : 16;
        }
        shares << share;
    }
    ui::fitColumns(grid_, shares);
    layout->addWidget(grid_, 1);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(f(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(button("Anterior", QStringLiteral("Anterior"), QStringLiteral("Nota anterior")), &QPushButton::clicked, this,
            &Telnfcan::anterior);
    connect(button("Posterior", QStringLiteral("Posterior"), QStringLiteral("Próxima nota")), &QPushButton::clicked,
            this, &Telnfcan::posterior);
    connect(button("Primeiro", QStringLiteral("Primeiro"), QStringLiteral("Primeira nota")), &QPushButton::clicked,
            this, &Telnfcan::primeiro);
    connect(button("Ultimo", QStringLiteral("Último"), QStringLiteral("Última nota")), &QPushButton::clicked, this,
            &Telnfcan::ultimo);
    buttons->addStretch(1);
    connect(button("final", QStringLiteral("Fechar"), QStringLiteral("Fecha esta janela")), &QPushButton::clicked, this,
            &QWidget::close);
    layout->addLayout(buttons);
    if (!rows_.isEmpty())
        grid_->selectRow(0);
    grid_->setFocus();
}

// Takes the model's row, counted from zero: rows 0 and 2 are pale yellow, row 1 is white.
QColor Telnfcan::rowColour(int row)
{
    // The first row counts as row 1: odd.
    return row % 2 == 0 ? QColor(255, 255, 219) : QColor(255, 255, 255);
}

// Without a current cell it falls back to the first row, and gives -1 only for an empty list,
// which anterior and posterior treat as being at the end.
int Telnfcan::currentRow() const
{
    const QModelIndex i = grid_->currentIndex();
    return i.isValid() ? i.row() : (rows_.isEmpty() ? -1 : 0);
}

QStringList Telnfcan::columnFields() const { return model_->fields(); }

// The row must exist; callers check that first. Setting the current index matters because
// currentRow reads it, not the selection. The focus returns to the grid from the button that was
// clicked.
void Telnfcan::go(int row)
{
    grid_->selectRow(row);
    grid_->setCurrentIndex(model_->index(row, 0));
    grid_->setFocus();
}

void Telnfcan::anterior()
{
    const int row = currentRow();
    if (row <= 0) {
        ui::messages().notice(this, QStringLiteral("Início - Notas canceladas"), 2);
        grid_->setFocus();
        return;
    }
    go(row - 1);
}

void Telnfcan::posterior()
{
    const int row = currentRow();
    // With three rows, row 1 still moves on to row 2, while row 2 gives the notice. The test for a
    // negative row covers the empty list.
    if (row < 0 || row >= rows_.size() - 1) {
        ui::messages().notice(this, QStringLiteral("Fim - Notas canceladas"), 2);
        grid_->setFocus();
        return;
    }
    go(row + 1);
}

// An empty list gives no notice here, unlike anterior and posterior; only the focus moves.
void Telnfcan::primeiro()
{
    if (!rows_.isEmpty())
        go(0);
    grid_->setFocus();
}

void Telnfcan::ultimo()
{
    if (!rows_.isEmpty())
        go(rows_.size() - 1);
    grid_->setFocus();
}

Pesqcanc::Pesqcanc(QWidget *parent) : ui::WorkWindow(f("pesqcanc"), parent)
{
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    data::Database &db = data::Database::current();
    auto *outer = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Notas fiscais canceladas"));
    outer->addWidget(tabs);
    auto *grid = new QGridLayout(page);
    const auto combo = [page](const char *name, const QStringList &items) {
        auto *c = new QComboBox(page);
        c->setObjectName(f(name));
        c->addItems(items);
        return c;
    };
    // The position counts, not the text: criteria reads entry 1 as incoming and anything else as
    // outgoing.
    selecao_ = combo("Tselecao", {QStringLiteral("Notas de saída"), QStringLiteral("Notas de entrada")});
    cliente_ = combo("Tcliente", reports::partnerEntries(db, f("geral.clientes"), f("clie"), reports::allCustomers()));
    forneced_ = combo("Tforneced", reports::partnerEntries(db, f("geral.forneced"), f("forn"), reports::allSuppliers()));
    // The entries must stay in the order of the PesqcancOrder values, because criteria casts the
    // position straight to that type.
    ordenar_ = combo("Tordenar", {QStringLiteral("Número de nota fiscal"), QStringLiteral("Data de emissão"),
                                  QStringLiteral("Cliente/Fornecedor"), QStringLiteral("Centro de Custo")});
    const QDate today = QDate::currentDate();
    dataini_ = new ui::DateBox(page);
    dataini_->setObjectName(f("Tdataini"));
    // The period starts as the last 30 days up to today, so on 31 March it begins on 1 March. It
    // is set only here; resetLists leaves it alone.
    dataini_->setDate(today.addDays(-30));
    datafim_ = new ui::DateBox(page);
    datafim_->setObjectName(f("Tdatafim"));
    datafim_->setDate(today);
    const auto label = [page](const QString &text) { return new QLabel(text, page); };
    grid->addWidget(label(QStringLiteral("Selecionar")), 0, 0);
    grid->addWidget(selecao_, 0, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Cliente")), 1, 0);
    grid->addWidget(cliente_, 1, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Fornecedor")), 2, 0);
    grid->addWidget(forneced_, 2, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Período de")), 3, 0);
    grid->addWidget(dataini_, 3, 1);
    grid->addWidget(label(QStringLiteral("até")), 3, 2);
    grid->addWidget(datafim_, 3, 3);
    grid->addWidget(label(QStringLiteral("Ordenar por:")), 4, 0);
    grid->addWidget(ordenar_, 4, 1, 1, 3);
    grid->setRowStretch(5, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(f(name));
        b->setToolTip(tip);
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch(1);
    video_ = button("Video", QStringLiteral("Vídeo"), QStringLiteral("Relatório no video"));
    relatorio_ = button("Relatorio", QStringLiteral("Imprimir"), QStringLiteral("Imprime relatório"));
    final_ = button("final", QStringLiteral("Fechar"), QStringLiteral("Fecha esta janela"));
    outer->addLayout(buttons);
    // Both run buttons open the result screen: nothing of this list is printed.
    connect(video_, &QPushButton::clicked, this, [this] { opcaoImpressao(); });
    connect(relatorio_, &QPushButton::clicked, this, [this] { opcaoImpressao(); });
    connect(final_, &QPushButton::clicked, this, &QWidget::close);
    resetLists();
}

void Pesqcanc::changeEvent(QEvent *event)
{
    ui::WorkWindow::changeEvent(event);
    // This event also arrives when the window loses activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        resetLists();
}

bool Pesqcanc::event(QEvent *event)
{
    // Inside the work area the window's frame tells it that it became the active one.
    if (event->type() == QEvent::WindowActivate)
        resetLists();
    return ui::WorkWindow::event(event);
}

// Choices made before the user went to another window, such as a result screen, are gone on
// return. Running it twice for one activation does no harm.
void Pesqcanc::resetLists()
{
    for (QComboBox *c : {selecao_, cliente_, forneced_, ordenar_})
        c->setCurrentIndex(0);
}

// Checks both dates before writing anything, so on false the caller's criteria are untouched, the
// message has been shown and the focus is on the faulty box.
bool Pesqcanc::criteria(PesqcancCriteria &out)
{
    for (ui::DateBox *box : {dataini_, datafim_}) {
        bool ok = true;
        box->date(&ok);
        if (!ok) {
            ui::messages().message(this, QStringLiteral("Atenção!!!"), QStringLiteral("Data inválida: %1").arg(box->text()));
            box->setFocus();
            return false;
        }
    }
    out = PesqcancCriteria();
    out.dataini = dataini_->date();
    out.datafim = datafim_->date();
    out.entsaida = selecao_->currentIndex() == 1 ? u'E' : u'S';
    // The first entry, or an empty list, gives code 0 without reading the entry's text; later
    // entries have their number taken from the text. The supplier below works the same way.
    out.clie = cliente_->currentIndex() > 0 ? reports::entryNumber(cliente_->currentText(), 6) : 0;
    out.forn = forneced_->currentIndex() > 0 ? reports::entryNumber(forneced_->currentText(), 6) : 0;
    out.order = PesqcancOrder(ordenar_->currentIndex());
    return true;
}

// Returns the opened screen, or null after a message when a date is invalid or the rows can't be
// read. An empty result still opens a screen.
Telnfcan *Pesqcanc::opcaoImpressao()
{
    PesqcancCriteria c;
    if (!criteria(c))
        return nullptr;
    reports::Dataset rows;
    QString error;
    if (!pesqcancRows(data::Database::current(), c, rows, &error)) {
        ui::messages().message(this, QStringLiteral("Atenção !!!"),
                               QStringLiteral("As notas fiscais canceladas não puderam ser lidas.\n") + error,
                               ui::Messages::Icon::Warning);
        return nullptr;
    }
    // Each run its own screen over its own rows; this window stays open behind it.
    auto *screen = new Telnfcan(std::move(rows), c.order);
    screen->openWork();
    // Inside a work area this window's parent is its MDI frame, and the new screen goes into the
    // same area. Otherwise it opens as a window of its own.
    QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub && sub->mdiArea()) {
        QMdiSubWindow *own = sub->mdiArea()->addSubWindow(screen, Qt::FramelessWindowHint);
        // Closing the frame deletes it together with the screen inside, so the returned pointer
        // must not be used after that.
        own->setAttribute(Qt::WA_DeleteOnClose);
        // Covers the other direction: if the screen is destroyed first, its empty frame goes too.
        // The deletion is deferred because the signal comes in the middle of the screen's
        // destruction.
        connect(screen, &QObject::destroyed, own, &QObject::deleteLater);
        own->show();
    } else {
        screen->show();
    }
    return screen;
}

} // namespace fat::cancellation
