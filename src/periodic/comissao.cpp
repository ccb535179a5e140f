/*
 * Gathers the choices for the commission statement and, on a print or preview request, turns them
 * into a StatementSelection, reads the matching rows, lays them out and hands the pages to the
 * report output. Index 0 of the three lists is the entry for no restriction, and selection()
 * depends on that position. Commissions are read only when opcao_impressao() runs, so a request
 * reflects the choices standing at that moment.
 */
#include "periodic/comissao.h"

#include "reports/output.h"
#include "reports/registry.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace fat::periodic {

using ui::Session;

Comissao::Comissao(QWidget *parent)
    : SelectionWindow(QStringLiteral("comissao"), QStringLiteral("Demonstrativo de comissões"), true, parent)
{
    // The menu bar alone is off while it is open; closing turns the toolbar on as well.
    setDisables(ui::Target::MenuBar);
    setEnablesOnClose(ui::Target::MainToolbar);
    // Without a database each list still receives its index 0 entry, so resetLists() and
    // selection() need no special case.
    data::Database *db = Session::instance().database();
    cliente_ = pickList("Tcliente", db ? customerEntries(*db) : QStringList{QStringLiteral("<Todos os clientes>")});
    comissio_ = pickList("Tcomissio", db ? agentEntries(*db) : QStringList{QStringLiteral("<Todos os comissionados>")});
    tipo_ = pickList("Ttipo", db ? agentTypeEntries(*db) : QStringList{QStringLiteral("<Todos os tipos>")});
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
    auto *comissoes = new QGroupBox(QStringLiteral("Comissões"), page());
    comissoes->setObjectName(QStringLiteral("Optipocomi"));
    auto *cg = new QHBoxLayout(comissoes);
    payment_ = new QButtonGroup(this);
    // Button ids start at 1 and follow the order of the texts; option() and selection() both rely
    // on 1, 2 and 3, so reordering the captions changes what is selected.
    int k = 1;
    for (const char *text : {"Pagas", "Não pagas", "Todas"}) {
        auto *b = new QRadioButton(QString::fromUtf8(text), comissoes);
        payment_->addButton(b, k++);
        cg->addWidget(b);
    }
    payment_->button(1)->setChecked(true);
    QGridLayout *g = form();
    g->addWidget(new QLabel(QStringLiteral("Cliente"), page()), 0, 0);
    g->addWidget(cliente_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Comissionado"), page()), 1, 0);
    g->addWidget(comissio_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo"), page()), 2, 0);
    g->addWidget(tipo_, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Período de"), page()), 3, 0);
    g->addLayout(period, 3, 1);
    g->addWidget(comissoes, 4, 0, 1, 2);
    g->setRowStretch(5, 1);
    // Must come after the three lists exist, because it dereferences them.
    resetLists();
}

QRadioButton *Comissao::option(int k) const { return qobject_cast<QRadioButton *>(payment_->button(k)); }

// Puts the lists back to no restriction; the dates and the payment choice keep their values.
void Comissao::resetLists()
{
    for (QComboBox *c : {cliente_, comissio_, tipo_})
        c->setCurrentIndex(0);
}

// Returns false before touching `s` when the dates are not accepted. At index 0 a code becomes 0
// and the type a null string, which statementRows() reads as no condition.
bool Comissao::selection(StatementSelection &s)
{
    QList<QDate> d;
    if (!readDates(this, {dataini_, datafim_}, d))
        return false;
    s.dataini = d.at(0);
    s.datafim = d.at(1);
    s.clie = cliente_->currentIndex() > 0 ? entryNumber(cliente_->currentText(), 6) : 0;
    s.vend = comissio_->currentIndex() > 0 ? entryNumber(comissio_->currentText(), 4) : 0;
    s.tipo = tipo_->currentIndex() > 0 ? tipo_->currentText().left(3) : QString();
    s.payment = payment_->checkedId() == 2 ? Payment::Unpaid : payment_->checkedId() == 3 ? Payment::All : Payment::Paid;
    return true;
}

void Comissao::opcao_impressao(bool preview)
{
    data::Database *db = Session::instance().database();
    StatementSelection s;
    if (!db || !selection(s))
        return;
    reports::Dataset rows;
    QString error;
    // Finding no commissions is not a failure: the empty dataset is still laid out and output.
    if (!statementRows(*db, s, rows, &error)) {
        ui::messages().message(this, QStringLiteral("Atenção !!!"), QStringLiteral("As comissões não puderam ser lidas.\n") + error);
        return;
    }
    // The layout has to be registered before the lookup, whose result is used at once.
    registerCommissionLayout();
    const auto layout = reports::ReportRegistry::instance().find(QStringLiteral("Comissao"));
    const reports::ReportPages pages = layout->layOut(rows);
    if (preview)
        reports::ReportOutput::instance().preview(pages, this);
    else
        reports::ReportOutput::instance().print(pages, this);
}

} // namespace fat::periodic
