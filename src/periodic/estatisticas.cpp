/*
 * Runs the selection window shared by the three sales statistics, where the kind given at
 * construction sets the name, the title, the calculation and the layout. A print or preview
 * request goes through selection(), salesStats(), statsDataset() and the layout before the pages
 * reach the output. The kind is fixed for the window's life, so those steps agree on which
 * statistic is being made.
 */
#include "periodic/estatisticas.h"

#include "core/text.h"
#include "data/stockgateway.h"
#include "reports/output.h"
#include "reports/registry.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace fat::periodic {

using ui::Session;

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new kind here; a value outside the enumeration gives an empty name.
QString nameOf(StatsKind k)
{
    switch (k) {
    case StatsKind::Produto: return QStringLiteral("estatpro");
    case StatsKind::Categoria: return QStringLiteral("estatcat");
    case StatsKind::Margem: return QStringLiteral("estatluc");
    }
    return {};
}

QString titleOf(StatsKind k)
{
    switch (k) {
    case StatsKind::Produto: return QStringLiteral("Estatística de vendas - por produto");
    case StatsKind::Categoria: return QStringLiteral("Estatística de vendas - por categoria");
    case StatsKind::Margem: return QStringLiteral("Estatística de vendas - margem de lucro por produto");
    }
    return {};
}

} // namespace

Estatisticas::Estatisticas(StatsKind kind, QWidget *parent)
    : SelectionWindow(nameOf(kind), titleOf(kind), true, parent), kind_(kind)
{
    setDisables(ui::Target::MenuBar);
    setEnablesOnClose(ui::Target::MainToolbar);
    data::Database *db = Session::instance().database();
    // Without a database both nature lists stay empty, a case selection() checks for; the category
    // list still gets its index 0 entry.
    const QStringList natures = db ? natureEntries(*db) : QStringList();
    auto *nat = new QGroupBox(QStringLiteral("Natureza da operação"), page());
    natini_ = new QComboBox(nat);
    natini_->setObjectName(QStringLiteral("Tnatini"));
    natini_->addItems(natures);
    natfim_ = new QComboBox(nat);
    natfim_->setObjectName(QStringLiteral("Tnatfim"));
    natfim_->addItems(natures);
    auto *ng = new QGridLayout(nat);
    ng->addWidget(new QLabel(QStringLiteral("Inicial"), nat), 0, 0);
    ng->addWidget(natini_, 0, 1);
    ng->addWidget(new QLabel(QStringLiteral("Final"), nat), 1, 0);
    ng->addWidget(natfim_, 1, 1);
    const QDate today = QDate::currentDate();
    dataini_ = new DateBox(page());
    dataini_->setObjectName(QStringLiteral("Tdataini"));
    dataini_->setDate(today.addDays(-30));
    datafim_ = new DateBox(page());
    datafim_->setObjectName(QStringLiteral("Tdatafim"));
    datafim_->setDate(today);
    auto *period = new QHBoxLayout;
    period->addWidget(dataini_);
    period->addWidget(new QLabel(QStringLiteral("até"), page()));
    period->addWidget(datafim_);
    period->addStretch();
    cate_ = pickList("Tcate", db ? categoryEntries(*db) : QStringList{QStringLiteral("<Todas as categorias>")});
    QGridLayout *g = form();
    g->addWidget(nat, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Período de"), page()), 1, 0);
    g->addLayout(period, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Categoria"), page()), 2, 0);
    g->addWidget(cate_, 2, 1);
    g->setRowStretch(3, 1);
    // Called last because it needs the lists filled: the final nature is found from the number of
    // entries.
    resetLists();
}

void Estatisticas::resetLists()
{
    natini_->setCurrentIndex(0);
    // Choosing the first entry as start and the last as end spans the whole list. With 12 natures
    // the indexes are 0 and 11; with none the index is -1, which a combo box takes as no choice.
    natfim_->setCurrentIndex(natfim_->count() - 1);
    cate_->setCurrentIndex(0);
}

// Collects the company, period, natures and category. When the dates are refused it returns false
// with `s` unchanged.
bool Estatisticas::selection(StatsSelection &s)
{
    QList<QDate> d;
    if (!readDates(this, {dataini_, datafim_}, d))
        return false;
    s.empr = Session::instance().companyNumero();
    s.dataini = d.at(0);
    s.datafim = d.at(1);
    // With empty lists there is no text to take a code from, so the range keeps the values `s`
    // came with.
    if (natini_->count() > 0) {
        s.naturini = entryNumber(natini_->currentText(), 5);
        s.naturfim = entryNumber(natfim_->currentText(), 5);
    }
    // The code as stored: its leading blanks kept, the trailing ones not.
    if (cate_->currentIndex() > 0)
        s.cate = QStringLiteral("") + rtrim(cate_->currentText().left(5));
    // At index 0 the category in `s` is left as it came.
    return true;
}

void Estatisticas::opcao_impressao(bool preview)
{
    // A missing database or a refused selection ends the request before anything is read.
    data::Database *db = Session::instance().database();
    StatsSelection s;
    if (!db || !selection(s))
        return;
    // The last purchase prices come from the stock system only with stock integration on.
    const bool stock = kind_ == StatsKind::Margem && Session::instance().parametr().logical(QStringLiteral("integramat"))
                       && data::StockGateway(*db).isPresent();
    StatsResult result;
    QString error;
    // Here `stock` can be true only for the margin statistic: the tests run left to right, so the
    // other kinds never reach the setting or the gateway.
    if (!salesStats(*db, kind_, s, stock, result, &error)) {
        ui::messages().message(this, QStringLiteral("Atenção !!!"), QStringLiteral("As notas fiscais não puderam ser lidas.\n") + error);
        return;
    }
    // Registration comes first because the layout found by name is used immediately.
    registerStatsLayouts();
    const auto layout = reports::ReportRegistry::instance().find(statsLayout(kind_));
    const reports::ReportPages pages = layout->layOut(statsDataset(kind_, result));
    if (preview)
        reports::ReportOutput::instance().preview(pages, this);
    else
        reports::ReportOutput::instance().print(pages, this);
}

} // namespace fat::periodic
