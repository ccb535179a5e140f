/*
 * Builds the selection window behind two order reports and turns its controls into report pages.
 * The constructor fills the lists and the default period. Both print buttons end in
 * opcaoImpressao, which has selection() check the dates and copy the controls into an
 * OrderReportSelection, lets orderReportPages build the pages from it, and sends them to the
 * preview or the printer. The kind given at construction picks the window key, the caption and the
 * report. The state and sort lists are read by position, not by text, so their entries must stay
 * in step with the mapping in selection().
 */
#include "orderviews/rpedidos.h"

#include "data/database.h"
#include "data/table.h"
#include "reports/output.h"
#include "ui/datebox.h"
#include "ui/format.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fat::orderviews {

using ui::Session;

namespace {

const QString Attention = QStringLiteral("Atenção !!!");
const QString AllCustomers = QStringLiteral("<Todos os clientes>");
const QString AllOrders = QStringLiteral("<Todos os pedidos>");

// Null when the session has no database: the constructor then leaves the customer list with its
// first entry alone, and opcaoImpressao returns without a report.
data::Database *database() { return Session::instance().database(); }

// The code in the first six characters of a customer entry; -1 for "<Todos os clientes>".
int customerCode(const QString &entry)
{
    bool ok = false;
    const int n = entry.left(6).trimmed().toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

} // namespace

OrderReportWindow::OrderReportWindow(OrderReportKind kind, QWidget *parent)
    : ui::WorkWindow(kind == OrderReportKind::Relacao ? QStringLiteral("rpedidos") : QStringLiteral("rpedetal"), parent),
      kind_(kind)
{
    // No title: the shell gives it no frame, so the close button is the only way out.
    // The menu bar alone is off while it is open; closing turns the toolbar on as well.
    setEnablesOnClose(ui::Target::MainToolbar);
    ui::useBrazilianMarks(this);

    tabs_ = new QTabWidget(this);
    auto *page = new QWidget(tabs_);
    cliente_ = new QComboBox(page);
    cliente_->setObjectName(QStringLiteral("Tcliente"));
    cliente_->addItem(AllCustomers);
    // Without the table in the dictionary nothing is read, and index 0, meaning no particular
    // customer, is the one choice left.
    if (data::Database *db = database(); db && db->dictionary().contains(QStringLiteral("geral.clientes"))) {
        data::Filter f;
        f.orderBy({QStringLiteral("clie")});
        // Every customer, active or not.
        for (const data::Row &r : db->table(QStringLiteral("geral.clientes")).rows(f))
            cliente_->addItem(QStringLiteral("%1 - %2")
                                  .arg(r.decimal(QStringLiteral("clie")).toInteger(), 6)
                                  .arg(r.text(QStringLiteral("nome")).trimmed()));
    }
    dataini_ = new ui::DateBox(page);
    dataini_->setObjectName(QStringLiteral("Tdataini"));
    datafim_ = new ui::DateBox(page);
    datafim_->setObjectName(QStringLiteral("Tdatafim"));
    const QDate today = QDate::currentDate();
    // The period opens on the last thirty days, both ends shown: on 31 March it runs from 1 March
    // to 31 March.
    dataini_->setDate(today.addDays(-30));
    datafim_->setDate(today);
    situacao_ = new QComboBox(page);
    situacao_->setObjectName(QStringLiteral("Tsituacao"));
    // The entries must keep the order A, P, N after the first one, because selection() turns the
    // index into a letter through its own array.
    situacao_->addItems({AllOrders, situacaoLabel(QStringLiteral("A")), situacaoLabel(QStringLiteral("P")),
                         situacaoLabel(QStringLiteral("N"))});
    ordenar_ = new QComboBox(page);
    ordenar_->setObjectName(QStringLiteral("Tordenar"));
    // The index is cast straight to OrderReportOrder in selection(), so moving an entry here
    // changes the sort it asks for.
    ordenar_->addItems({QStringLiteral("Número de pedido"), QStringLiteral("Data de emissão"), QStringLiteral("Cliente")});

    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Cliente"), page), 0, 0);
    grid->addWidget(cliente_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Período de"), page), 1, 0);
    grid->addWidget(dataini_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("até"), page), 1, 2);
    grid->addWidget(datafim_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Situação do pedido"), page), 2, 0);
    grid->addWidget(situacao_, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Ordenar por:"), page), 3, 0);
    grid->addWidget(ordenar_, 3, 1, 1, 3);
    grid->setRowStretch(4, 1);
    // Inside the constructor this virtual call runs this class's own caption(), which needs kind_;
    // the initializer list has already set it.
    tabs_->addTab(page, caption());

    const auto makeButton = [this](const char *name, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        return b;
    };
    video_ = makeButton("Video", QStringLiteral("Vídeo"), QStringLiteral("Relatório no video"));
    relatorio_ = makeButton("Relatorio", QStringLiteral("Imprime"), QStringLiteral("Imprime relatório"));
    final_ = makeButton("final", QStringLiteral("Fecha"), QStringLiteral("Fecha esta janela"));
    connect(video_, &QPushButton::clicked, this, [this] { opcaoImpressao(true); });
    connect(relatorio_, &QPushButton::clicked, this, [this] { opcaoImpressao(false); });
    connect(final_, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(video_);
    buttons->addWidget(relatorio_);
    buttons->addWidget(final_);
    auto *box = new QVBoxLayout(this);
    box->addWidget(tabs_);
    box->addLayout(buttons);
    resetLists();
}

QString OrderReportWindow::caption() const
{
    return kind_ == OrderReportKind::Relacao ? QStringLiteral("Relação de pedidos") : QStringLiteral("Pedido detalhado");
}

void OrderReportWindow::resetLists()
{
    cliente_->setCurrentIndex(0);
    situacao_->setCurrentIndex(0);
    ordenar_->setCurrentIndex(0);
}

// Qt sends ActivationChange on losing activation as well as on gaining it; the isActiveWindow()
// test lets just the gain through. A customer picked before switching to another window is
// therefore back on the first entry on return.
void OrderReportWindow::changeEvent(QEvent *event)
{
    ui::WorkWindow::changeEvent(event);
    // Each activation (a preview closing too) brings the lists back; the period stays.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        resetLists();
}

bool OrderReportWindow::selection(OrderReportSelection &s)
{
    // Both boxes are checked before s is touched, so a refused selection leaves the caller's s as
    // it was. The first bad date gets the message and the focus.
    for (ui::DateBox *box : {dataini_, datafim_}) {
        bool ok = false;
        box->date(&ok);
        if (!ok) {
            ui::messages().message(this, Attention, QStringLiteral("Data inválida: %1").arg(box->text()));
            box->setFocus();
            return false;
        }
    }
    s.kind = kind_;
    s.empr = Session::instance().companyNumero();
    s.dataini = dataini_->date();
    s.datafim = datafim_->date();
    // Index 0, and -1 when nothing is current, both mean no particular customer and give -1
    // without parsing the text.
    s.clie = cliente_->currentIndex() <= 0 ? -1 : customerCode(cliente_->currentText());
    static const char *const letters[] = {"", "A", "P", "N"};
    // qBound keeps the index inside the array even when the list has no current entry: -1 becomes
    // 0. Index 2 gives "P".
    s.situacao = QString::fromLatin1(letters[qBound(0, situacao_->currentIndex(), 3)]);
    s.order = OrderReportOrder(qBound(0, ordenar_->currentIndex(), 2));
    return true;
}

void OrderReportWindow::opcaoImpressao(bool preview)
{
    data::Database *db = database();
    OrderReportSelection s;
    if (!db || !selection(s))
        return;
    reports::ReportPages pages;
    QString error;
    // The pages are complete before any output starts, so a failed read shows its message and
    // neither previews nor prints.
    if (!orderReportPages(*db, s, pages, &error)) {
        ui::messages().message(this, Attention, QStringLiteral("Os pedidos não puderam ser lidos.\n") + error,
                               ui::Messages::Icon::Warning);
        return;
    }
    if (preview)
        reports::ReportOutput::instance().preview(pages, this);
    else
        reports::ReportOutput::instance().print(pages, this);
}

} // namespace fat::orderviews
