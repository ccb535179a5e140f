/*
 * Builds the selection window of the cancelled-invoice report and runs the report from it. The
 * constructor fills the combos and date boxes and wires the buttons; both report buttons go
 * through opcaoImpressao, which has criteria read the widgets, queries the rows, turns them into
 * pages and sends those to the preview or the printer. Becoming the active window puts the combos
 * back to their defaults, while the period typed in the date boxes stays. The positions of the
 * entries in the selection and order combos are part of the query, because criteria casts the
 * indexes straight to enums.
 */
#include "cancellation/rnotcanc.h"

#include "data/database.h"
#include "reports/output.h"
#include "reports/selectionlists.h"
#include "ui/datebox.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fat::cancellation {

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }

} // namespace

Rnotcanc::Rnotcanc(QWidget *parent) : ui::WorkWindow(f("rnotcanc"), parent)
{
    setDisables(ui::Target::MenuBar);
    setEnablesOnClose(ui::Target::MenuBar | ui::Target::MainToolbar);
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
    // Read once per window and shared by both combos, so the first and last entries that
    // resetLists picks span the same list.
    const QStringList natures = reports::natureEntries(db);
    natini_ = combo("Tnatini", natures);
    natfim_ = combo("Tnatfim", natures);
    auto *nat = new QGroupBox(QStringLiteral("Natureza da operação"), page);
    auto *natGrid = new QGridLayout(nat);
    natGrid->addWidget(new QLabel(QStringLiteral("Inicial"), nat), 0, 0);
    natGrid->addWidget(natini_, 0, 1);
    natGrid->addWidget(new QLabel(QStringLiteral("Final"), nat), 1, 0);
    natGrid->addWidget(natfim_, 1, 1);
    grid->addWidget(nat, 0, 0, 1, 4);
    const QDate today = QDate::currentDate();
    dataini_ = new ui::DateBox(page);
    dataini_->setObjectName(f("Tdataini"));
    // The period starts as the last 30 days up to today: a window built on 31 March shows 1 March
    // to 31 March. resetLists does not restore it.
    dataini_->setDate(today.addDays(-30));
    datafim_ = new ui::DateBox(page);
    datafim_->setObjectName(f("Tdatafim"));
    datafim_->setDate(today);
    // The order of these entries must match RnotcancSelection, since criteria casts the index:
    // "notas de saída" is sent as RnotcancSelection(2). The same holds for Tordenar and
    // RnotcancOrder below.
    selecao_ = combo("Tselecao", {QStringLiteral("Todas as notas"), QStringLiteral("notas de entrada"),
                                  QStringLiteral("notas de saída")});
    ordenar_ = combo("Tordenar", {QStringLiteral("Número de nota fiscal"), QStringLiteral("Data de emissão"),
                                  QStringLiteral("Cliente/Fornecedor")});
    grid->addWidget(new QLabel(QStringLiteral("Período de"), page), 1, 0);
    grid->addWidget(dataini_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("até"), page), 1, 2);
    grid->addWidget(datafim_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Selecionar"), page), 2, 0);
    grid->addWidget(selecao_, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Ordenar por:"), page), 3, 0);
    grid->addWidget(ordenar_, 3, 1, 1, 3);
    grid->setRowStretch(4, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(f(name));
        b->setToolTip(tip);
        buttons->addWidget(b);
        return b;
    };
    // The stretch comes before the buttons, so they gather at the right end of the row.
    buttons->addStretch(1);
    video_ = button("Video", QStringLiteral("Vídeo"), QStringLiteral("Relatório no video"));
    relatorio_ = button("Relatorio", QStringLiteral("Imprimir"), QStringLiteral("Imprime relatório"));
    final_ = button("final", QStringLiteral("Fechar"), QStringLiteral("Fecha esta janela"));
    outer->addLayout(buttons);
    connect(video_, &QPushButton::clicked, this, [this] { opcaoImpressao(true); });
    connect(relatorio_, &QPushButton::clicked, this, [this] { opcaoImpressao(false); });
    connect(final_, &QPushButton::clicked, this, &QWidget::close);
    // Has to follow the creation of all four combos, which it dereferences.
    resetLists();
}

// ActivationChange arrives on losing the activation as well as on gaining it, hence the
// isActiveWindow test. When event below also sees the activation, the second reset gives the same
// result.
void Rnotcanc::changeEvent(QEvent *event)
{
    ui::WorkWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        resetLists();
}

bool Rnotcanc::event(QEvent *event)
{
    // Inside the work area the window's frame tells it that it became the active one.
    if (event->type() == QEvent::WindowActivate)
        resetLists();
    return ui::WorkWindow::event(event);
}

// Selects the whole range of natures, all invoices and the order by number. With no natures the
// last index works out as -1, which QComboBox takes as no selection.
void Rnotcanc::resetLists()
{
    natini_->setCurrentIndex(0);
    natfim_->setCurrentIndex(natfim_->count() - 1);
    selecao_->setCurrentIndex(0);
    ordenar_->setCurrentIndex(0);
}

bool Rnotcanc::criteria(RnotcancCriteria &out)
{
    // The initial date is tested before the final one, and the first bad box gets the focus.
    // Nothing has been written to out at that point, so the caller's criteria stay as they were on
    // a refusal.
    for (ui::DateBox *box : {dataini_, datafim_}) {
        bool ok = true;
        box->date(&ok);
        if (!ok) {
            ui::messages().message(this, QStringLiteral("Atenção!!!"), QStringLiteral("Data inválida: %1").arg(box->text()));
            box->setFocus();
            return false;
        }
    }
    // Starts from fresh criteria so that a nature range left in out by an earlier call cannot
    // survive when the combos are empty.
    out = RnotcancCriteria();
    // Without natures of operation the range is open.
    if (natini_->count() > 0) {
        out.naturini = reports::entryNumber(natini_->currentText(), 5);
        out.naturfim = reports::entryNumber(natfim_->currentText(), 5);
    }
    out.dataini = dataini_->date();
    out.datafim = datafim_->date();
    out.selecao = RnotcancSelection(selecao_->currentIndex());
    out.order = RnotcancOrder(ordenar_->currentIndex());
    return true;
}

void Rnotcanc::opcaoImpressao(bool preview)
{
    // A refusal by criteria ends the run silently here, because criteria has already shown its
    // message; a failed query is reported below with the database's error text.
    RnotcancCriteria c;
    if (!criteria(c))
        return;
    reports::Dataset rows;
    QString error;
    if (!rnotcancRows(data::Database::current(), c, rows, &error)) {
        ui::messages().message(this, QStringLiteral("Atenção !!!"),
                               QStringLiteral("As notas fiscais canceladas não puderam ser lidas.\n") + error,
                               ui::Messages::Icon::Warning);
        return;
    }
    // The pages are the same for both buttons; preview decides just where they go.
    const reports::ReportPages pages = rnotcancPages(rows, c);
    if (preview)
        reports::ReportOutput::instance().preview(pages, this);
    else
        reports::ReportOutput::instance().print(pages, this);
}

} // namespace fat::cancellation
