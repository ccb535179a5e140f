/*
 * Fills the choices of the issued-invoice report once from the database, then turns them into an
 * RnotasCriteria when a button is clicked. The path from a click is opcaoImpressao(), criteria(),
 * rnotasRows() for the data and rnotasPages() for the pages, which go to the preview or the
 * printer. Positions in the combo boxes carry meaning: criteria() reads the direction, the order
 * and the "no filter" choice from the index, not from the text.
 */
#include "invoices_out/rnotas.h"

#include "data/database.h"
#include "invoices_out/batchlists.h"
#include "reports/output.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fat::invoices_out {

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(f(name));
    c->addItems(items);
    return c;
}

} // namespace

Rnotas::Rnotas(data::Database &db, QWidget *parent) : ui::WorkWindow(QStringLiteral("rnotas"), parent), db_(db)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
    setDisables(ui::Target::MenuBar);
    setEnablesOnClose(ui::Target::MenuBar | ui::Target::MainToolbar);

    auto *outer = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Notas fiscais emitidas"));
    outer->addWidget(tabs);
    auto *form = new QFormLayout(page);

    // Both ends of the nature range share one list, read only here, so a nature added later does
    // not show in a window already built.
    const QStringList natures = natureEntries(db_);
    naturini_ = combo(page, "Natuini", natures);
    naturfim_ = combo(page, "Natufim", natures);
    auto *nat = new QGroupBox(QStringLiteral("Natureza da operação"), page);
    auto *natForm = new QFormLayout(nat);
    natForm->addRow(QStringLiteral("Inicial"), naturini_);
    natForm->addRow(QStringLiteral("Final"), naturfim_);
    form->addRow(nat);

    const QDate today = QDate::currentDate();
    // The period starts as today and the 30 days before it: on 31 March it runs from 1 March to 31
    // March, both days included by the query. resetLists() leaves the dates alone, so a typed
    // period survives activation.
    dataini_ = new QDateEdit(today.addDays(-30), page);
    dataini_->setObjectName(f("Dataini"));
    datafim_ = new QDateEdit(today, page);
    datafim_->setObjectName(f("Datafim"));
    for (QDateEdit *d : {dataini_, datafim_})
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto *period = new QHBoxLayout;
    period->addWidget(dataini_);
    period->addWidget(new QLabel(QStringLiteral("até"), page));
    period->addWidget(datafim_);
    form->addRow(QStringLiteral("Período de"), period);

    selecionar_ = combo(page, "Selecionar", {QStringLiteral("Notas de saída"), QStringLiteral("Notas de entrada")});
    form->addRow(QStringLiteral("Selecionar"), selecionar_);
    // Index 0 of the customer, supplier and cost-centre lists means no filter in criteria(), so
    // the entry for "all" has to come first.
    cliente_ = combo(page, "Cliente", partnerEntries(db_, f("geral.clientes"), f("clie"), allCustomers()));
    form->addRow(QStringLiteral("Cliente"), cliente_);
    fornecedor_ = combo(page, "Fornecedor", partnerEntries(db_, f("geral.forneced"), f("forn"), allSuppliers()));
    form->addRow(QStringLiteral("Fornecedor"), fornecedor_);
    custo_ = combo(page, "Custo", costCentreEntries(db_));
    form->addRow(QStringLiteral("Centro de custo"), custo_);
    // These texts must stay in the order of the RnotasOrder enumerators, because criteria() casts
    // the index: index 2, "Cliente/Fornecedor", becomes Parceiro.
    ordem_ = combo(page, "Ordem",
                   {QStringLiteral("Número de nota fiscal"), QStringLiteral("Data de emissão"),
                    QStringLiteral("Cliente/Fornecedor"), QStringLiteral("Centro de Custo")});
    form->addRow(QStringLiteral("Ordenar por:"), ordem_);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(f(name));
        b->setToolTip(tip);
        buttons->addWidget(b);
        return b;
    };
    video_ = button("Video", QStringLiteral("Vídeo"), QStringLiteral("Relatório no video"));
    relatorio_ = button("Relatorio", QStringLiteral("Imprimir"), QStringLiteral("Imprime relatório"));
    final_ = button("final", QStringLiteral("Fechar"), QStringLiteral("Fecha esta janela"));
    outer->addLayout(buttons);
    connect(video_, &QPushButton::clicked, this, [this] { opcaoImpressao(true); });
    connect(relatorio_, &QPushButton::clicked, this, [this] { opcaoImpressao(false); });
    connect(final_, &QPushButton::clicked, this, &QWidget::close);
    // Runs last because it touches all seven combo boxes, which must exist by then.
    resetLists();
}

// Each activation puts the lists back to their defaults, also when the user returns from another
// window.
bool Rnotas::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        resetLists();
    return ui::WorkWindow::event(e);
}

void Rnotas::resetLists()
{
    naturini_->setCurrentIndex(0);
    // First nature to last nature selects the whole list. With no entries count() - 1 is -1, which
    // Qt takes as no selection.
    naturfim_->setCurrentIndex(naturfim_->count() - 1);
    for (QComboBox *c : {selecionar_, cliente_, fornecedor_, custo_, ordem_})
        c->setCurrentIndex(0);
}

RnotasCriteria Rnotas::criteria() const
{
    RnotasCriteria c;
    // Without any nature in the list the defaults of RnotasCriteria stay, 1 to 99999, so the query
    // still gets a range.
    if (naturini_->count() > 0) {
        c.naturini = entryNumber(naturini_->currentText(), 5);
        c.naturfim = entryNumber(naturfim_->currentText(), 5);
    }
    c.dataini = dataini_->date();
    c.datafim = datafim_->date();
    c.entsaida = selecionar_->currentIndex() == 1 ? u'E' : u'S';
    // Customer and supplier are both read whatever the direction; rnotasSql() applies only the one
    // that fits it.
    c.clie = cliente_->currentIndex() > 0 ? entryNumber(cliente_->currentText(), 6) : 0;
    c.forn = fornecedor_->currentIndex() > 0 ? entryNumber(fornecedor_->currentText(), 6) : 0;
    c.custo = custo_->currentIndex() > 0 ? entryCostCentre(custo_->currentText()) : QString();
    c.order = RnotasOrder(ordem_->currentIndex());
    return c;
}

void Rnotas::opcaoImpressao(bool preview)
{
    // Taken once, so that the query and the layout work with the same order and direction.
    const RnotasCriteria c = criteria();
    reports::Dataset rows;
    QString error;
    // Only a failed read stops here, with the driver's text in the message. A selection without
    // rows goes on and gives a report with a zero total.
    if (!rnotasRows(db_, c, rows, &error)) {
        ui::messages().message(this, QStringLiteral("Atenção !!!"),
                               QStringLiteral("As notas fiscais não puderam ser lidas.\n") + error,
                               ui::Messages::Icon::Warning);
        return;
    }
    const reports::ReportPages pages = rnotasPages(rows, c);
    if (preview)
        reports::ReportOutput::instance().preview(pages, this);
    else
        reports::ReportOutput::instance().print(pages, this);
}

} // namespace fat::invoices_out
