/*
 * Holds two windows: one picks the agents, issue period and payment state of a commission
 * settlement, the other shows the result and lets dates be corrected in place.
 * Comispag::selection() gathers the choice and opcao_impressao() opens a Telcomis on it. Telcomis
 * reads its agents once, at construction, then moves among them; showAgent() fills the header and
 * reread() the grid. rows_ and the grid are filled in the same order, so a grid row number also
 * finds the record to write. A changed date goes through cellEdited() to the database and a queued
 * reread().
 */
#include "periodic/comispag.h"

#include "core/dates.h"
#include "data/refreshtimer.h"
#include "ui/format.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fat::periodic {

using ui::Session;

namespace {

// An invalid QDate stands for no date and gives an empty cell, as for a commission not yet paid.
QString dateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

} // namespace

Comispag::Comispag(QWidget *parent) : SelectionWindow(QStringLiteral("comispag"), QStringLiteral("Comissões"), false, parent)
{
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    data::Database *db = Session::instance().database();
    // Without a database the list still gets its first entry, which selection() reads as the full
    // range of agents.
    comissio_ = pickList("Tcomissio", db ? agentEntries(*db) : QStringList{QStringLiteral("<Todos os comissionados>")});
    emitini_ = new DateBox(page());
    emitini_->setObjectName(QStringLiteral("Temitini"));
    emitfim_ = new DateBox(page());
    emitfim_->setObjectName(QStringLiteral("Temitfim"));
    auto *notas = new QGroupBox(QStringLiteral("Notas fiscais"), page());
    auto *ng = new QGridLayout(notas);
    ng->addWidget(new QLabel(QStringLiteral("Emissão de"), notas), 0, 0);
    ng->addWidget(emitini_, 0, 1);
    ng->addWidget(new QLabel(QStringLiteral("até"), notas), 0, 2);
    ng->addWidget(emitfim_, 0, 3);
    auto *comissoes = new QGroupBox(QStringLiteral("Comissões"), page());
    comissoes->setObjectName(QStringLiteral("Optipocomi"));
    auto *cg = new QHBoxLayout(comissoes);
    payment_ = new QButtonGroup(this);
    // Button ids start at 1 and follow the order of the texts: 1 Pagas, 2 Não pagas, 3 Todas.
    // option() and selection() depend on these numbers.
    int k = 1;
    for (const char *text : {"Pagas", "Não pagas", "Todas"}) {
        auto *b = new QRadioButton(QString::fromUtf8(text), comissoes);
        payment_->addButton(b, k++);
        cg->addWidget(b);
    }
    payment_->button(1)->setChecked(true);
    form()->addWidget(new QLabel(QStringLiteral("Comissionado"), page()), 0, 0);
    form()->addWidget(comissio_, 0, 1);
    form()->addWidget(notas, 1, 0, 1, 2);
    form()->addWidget(comissoes, 2, 0, 1, 2);
    form()->setRowStretch(3, 1);
    resize(800, sizeHint().height());
    comissio_->setFocus();
}

// Gives null for a number outside 1 to 3, since the group has no such button.
QRadioButton *Comispag::option(int k) const { return qobject_cast<QRadioButton *>(payment_->button(k)); }

void Comispag::resetLists()
{
    comissio_->setCurrentIndex(0);
    // The list keeps an entry after its screen is destroyed; the QPointer is then null and is
    // skipped. For a live screen, move(3) returns to the first agent and also reads the rows
    // again.
    for (const QPointer<Telcomis> &s : std::as_const(screens_))
        if (s)
            s->move(3);
}

bool Comispag::selection(SettlementSelection &s)
{
    QList<QDate> d;
    if (!readDates(this, {emitini_, emitfim_}, d))
        return false;
    // An end left empty becomes a date far enough out to leave that side open. It is written back
    // into the box, so the user sees the period really used.
    if (!d.at(0).isValid()) {
        d[0] = QDate(1990, 1, 1);
        emitini_->setDate(d.at(0));
    }
    if (!d.at(1).isValid()) {
        d[1] = QDate(2999, 12, 31);
        emitfim_->setDate(d.at(1));
    }
    s.empr = Session::instance().companyNumero();
    s.emitini = d.at(0);
    s.emitfim = d.at(1);
    // The agent choice is passed on as a range. The first entry gives 1 to 9999; a single agent
    // gives the same number at both ends, so the reading code needs no separate case.
    if (comissio_->currentIndex() <= 0) {
        s.vendini = 1;
        s.vendfim = 9999;
    } else {
        s.vendini = s.vendfim = entryNumber(comissio_->currentText(), 4);
    }
    // Paid is also the fallback: id 1 and -1, the value for no checked button, both end there.
    s.payment = payment_->checkedId() == 2 ? Payment::Unpaid : payment_->checkedId() == 3 ? Payment::All : Payment::Paid;
    return true;
}

// The preview flag is ignored because the result goes to a screen either way.
void Comispag::opcao_impressao(bool)
{
    data::Database *db = Session::instance().database();
    SettlementSelection s;
    if (!db || !selection(s))
        return;
    // The screen keeps its own copy of the selection, so later changes in this window do not reach
    // it. The database is held by reference and must outlive the screen.
    auto *screen = new Telcomis(*db, s);
    screens_.append(screen);
    openResultScreen(this, screen);
}

// ---- telcomis ------------------------------------------------------------------------------

Telcomis::Telcomis(data::Database &db, const SettlementSelection &s, QWidget *parent)
    : ui::WorkWindow(QStringLiteral("telcomis"), parent), db_(db), selection_(s)
{
    ui::useBrazilianMarks(this);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    code_ = new QLineEdit(page);
    code_->setObjectName(QStringLiteral("Comissionado"));
    name_ = new QLineEdit(page);
    name_->setObjectName(QStringLiteral("Nome"));
    for (QLineEdit *e : {code_, name_})
        e->setReadOnly(true);
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Comissionado"), page));
    header->addWidget(code_);
    header->addWidget(new QLabel(QStringLiteral("Nome"), page));
    header->addWidget(name_, 1);
    grid_ = new QTableWidget(0, 7, page);
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Nota fiscal"), QStringLiteral("Cliente"), QStringLiteral("Emissão"),
                                      QStringLiteral("Total da nota"), QStringLiteral("% Comissão"), QStringLiteral("Valor"),
                                      QStringLiteral("Data pgto")});
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers apply to the whole grid; reread() takes the editable flag off the items
    // outside the two date columns.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    auto *pl = new QVBoxLayout(page);
    pl->addLayout(header);
    pl->addWidget(grid_, 1);
    tabs->addTab(page, QStringLiteral("Comissões"));

    auto *buttons = new QHBoxLayout;
    const char *names[] = {"Anterior", "Posterior", "Primeiro", "Ultimo"};
    const char *texts[] = {"<", ">", "|<", ">|"};
    for (int k = 0; k < 4; ++k) {
        auto *b = new QPushButton(QString::fromLatin1(texts[k]), this);
        b->setObjectName(QString::fromLatin1(names[k]));
        buttons_.insert(b->objectName(), b);
        buttons->addWidget(b);
        // The loop index plus one is the number move() expects: "<" is k = 0 and calls move(1),
        // ">|" is k = 3 and calls move(4).
        connect(b, &QPushButton::clicked, this, [this, k] { move(k + 1); });
    }
    buttons->addStretch();
    auto *fin = new QPushButton(QStringLiteral("Fecha"), this);
    fin->setObjectName(QStringLiteral("final"));
    fin->setToolTip(QStringLiteral("Fecha esta janela"));
    buttons_.insert(fin->objectName(), fin);
    connect(fin, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(fin);
    auto *box = new QVBoxLayout(this);
    box->addWidget(tabs);
    box->addLayout(buttons);
    resize(800, 420);

    connect(grid_, &QTableWidget::itemChanged, this, &Telcomis::cellEdited);
    // With this as context, Qt drops the connection when the screen is destroyed. indexWidget()
    // returns the open editor of the current cell, so a refresh is skipped during typing;
    // refilling would replace the item under the editor.
    connect(&data::RefreshTimer::instance(), &data::RefreshTimer::refresh, this, [this] {
        // Not under a cell being typed.
        if (!grid_->indexWidget(grid_->currentIndex()))
            reread();
    });
    // The agent list must be read before showAgent(), which takes its entry from it. It is not
    // read again later, so current_ keeps pointing at the same agent through refreshes.
    agents_ = settlementAgents(db_, selection_.vendini, selection_.vendfim);
    showAgent();
    grid_->setFocus();
}

QPushButton *Telcomis::button(const QString &name) const { return buttons_.value(name); }

QColor Telcomis::rowColour(const QDate &datapag)
{
    return datapag.isValid() ? QColor(202, 238, 255) : QColor(255, 255, 255);
}

void Telcomis::move(int button)
{
    // With no agents last is -1: forward then gives the end notice, and the jump to the end is
    // held at 0. With three agents last is 2, and forward from 2 stays there. Both notices still
    // run on to showAgent(), so the rows are read again even when the agent does not change.
    const int last = int(agents_.size()) - 1;
    switch (button) {
    case 1:
        if (current_ <= 0)
            ui::messages().notice(this, QStringLiteral("Início - Comissão"), 2);
        else
            --current_;
        break;
    case 2:
        if (current_ >= last)
            ui::messages().notice(this, QStringLiteral("Fim - Comissão"), 2);
        else
            ++current_;
        break;
    case 3: current_ = 0; break;
    case 4: current_ = std::max(0, last); break;
    default: return;
    }
    showAgent();
}

void Telcomis::showAgent()
{
    // value() gives a default Agent when the index is out of range, so an empty list is harmless
    // here. The code box tests for it separately, or it would show a number belonging to no agent.
    const Agent a = agents_.value(current_);
    code_->setText(agents_.isEmpty() ? QString() : QString::number(a.vend));
    name_->setText(a.nome);
    reread();
    // reread() tries to keep the old cell, which belonged to the previous agent's rows; this puts
    // the cursor back at the top for the new one.
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 0);
    update();
}

void Telcomis::reread()
{
    QList<SettlementRow> rows;
    QString error;
    if (!agents_.isEmpty() && !settlementRows(db_, selection_, agents_.at(current_).vend, rows, &error))
        ui::messages().message(this, QStringLiteral("Atenção !!!"), QStringLiteral("As comissões não puderam ser lidas.\n") + error);
    // The position is taken before the grid is resized, because dropping rows can move the current
    // cell.
    const int keepRow = grid_->currentRow(), keepColumn = grid_->currentColumn();
    rows_ = rows;
    // setItem() raises itemChanged, which leads to cellEdited(). The flag makes it return at once,
    // so filling the grid is not taken for typing.
    filling_ = true;
    grid_->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const SettlementRow &c = rows_.at(r);
        const QString cells[] = {c.nota, c.cliente, dateText(c.emissao), c.totnota.toBrazilian(2), c.pcomi.toBrazilian(2),
                                 c.valor.toBrazilian(2), dateText(c.datapag)};
        const QColor colour = rowColour(c.datapag);
        for (int k = 0; k < 7; ++k) {
            auto *item = new QTableWidgetItem(cells[k]);
            item->setBackground(colour);
            // Columns 2 and 6, the issue and payment dates, stay editable. cellEdited() tests the
            // same two numbers, so moving a column means changing both places.
            if (k != 2 && k != 6)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (k >= 3 && k <= 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(r, k, item);
        }
    }
    filling_ = false;
    // The old row is restored just while it still exists. If row 4 was current among five rows and
    // one has left, 4 < 4 fails and the position is left as the grid has it.
    if (keepRow >= 0 && keepRow < grid_->rowCount())
        grid_->setCurrentCell(keepRow, std::max(0, keepColumn));
}

void Telcomis::cellEdited(QTableWidgetItem *item)
{
    if (filling_ || !item || item->row() >= rows_.size())
        return;
    const int column = item->column();
    if (column != 2 && column != 6)
        return;
    // A copy, not a reference, so the id and the stored dates stay usable if rows_ is replaced
    // before the write.
    const SettlementRow row = rows_.at(item->row());
    const QString typed = item->text().trimmed();
    const std::optional<QDate> parsed = parseDate(typed);
    if (!parsed) {
        ui::messages().message(this, QStringLiteral("Atenção !!!"), QStringLiteral("Data inválida: %1").arg(typed));
        // Back to what is stored.
        QMetaObject::invokeMethod(this, &Telcomis::reread, Qt::QueuedConnection);
        return;
    }
    const QDate value = *parsed;
    const QDate stored = column == 2 ? row.emissao : row.datapag;
    // Retyping the stored date ends here, without a write or a new reading.
    if (value == stored)
        return;
    // An empty result means the write succeeded. Otherwise its text is shown, and the reading
    // queued below runs in both cases, so the cell returns to what the database holds.
    const QString why = writeCommissionDate(db_, row.id, column == 2 ? QStringLiteral("emissao") : QStringLiteral("datapag"), value);
    if (!why.isEmpty())
        ui::messages().message(this, QStringLiteral("Atenção !!!"), why);
    // The item is inside its own change signal: the list is read again once it returns.
    QMetaObject::invokeMethod(this, &Telcomis::reread, Qt::QueuedConnection);
}

} // namespace fat::periodic
