/*
 * Shows the invoices of one installment run, one at a time. The boxes are read from the database
 * again at each step, while the grid of titles comes from the result the window holds in memory.
 * current_, an index into result_.invoices, is the state that ties them together: the constructor
 * builds the widgets and shows the first invoice, and the buttons go through move(), which changes
 * the index within its limits and calls showInvoice() to refill everything.
 */
#include "titles/telparc.h"

#include "data/database.h"
#include "data/table.h"
#include "printing/masks.h"
#include "ui/format.h"
#include "ui/session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fat::titles {

using ui::Session;

namespace {

// Each text is the visible label, the object name and the key in boxes_ at once, so renaming one
// means changing the matching set() call in showInvoice() too.
const char *const BoxLabels[] = {"Nota fiscal", "Emissão", "Valor total", "Cliente", "CNPJ", "Endereço", "Número",
                                 "Complemento", "Bairro", "Cidade", "UF", "CEP", "Banco"};
const QString AmountMask = QStringLiteral("99,999,999,999.99");

// An invalid date gives an empty text, so the box or cell stays blank.
QString dateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Gives nothing both when the table is not in the dictionary and when no row matches, so callers
// handle the two alike. The limit goes on a copy, leaving the caller's filter unchanged. Where
// several rows may match, the caller has to set the order that decides which one is first.
std::optional<data::Row> first(data::Database &db, const QString &table, const data::Filter &f)
{
    if (!db.dictionary().contains(table))
        return std::nullopt;
    const QList<data::Row> rows = db.table(table).rows(data::Filter(f).limit(1));
    return rows.isEmpty() ? std::nullopt : std::optional<data::Row>(rows.first());
}

} // namespace

Telparc::Telparc(InstallmentResult result, QWidget *parent)
    : ui::WorkWindow(QStringLiteral("telparc"), parent), result_(std::move(result))
{
    ui::useBrazilianMarks(this);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    auto *form = new QGridLayout;
    // A label and its box take two grid columns, so col runs 0, 2, 4 and wraps at 6, three pairs
    // to a row. The thirteen boxes fill four rows and leave Banco alone at row 4, column 0.
    int row = 0, col = 0;
    for (const char *l : BoxLabels) {
        const QString label = QString::fromUtf8(l);
        auto *box = new QLineEdit(page);
        box->setReadOnly(true);
        box->setObjectName(label);
        boxes_.insert(label, box);
        form->addWidget(new QLabel(label, page), row, col);
        form->addWidget(box, row, col + 1);
        col += 2;
        if (col >= 6) {
            col = 0;
            ++row;
        }
    }
    // Starts without rows; showInvoice() sets their number for the invoice shown.
    grid_ = new QTableWidget(0, 3, page);
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Nº documento"), QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setFixedHeight(20);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *pl = new QVBoxLayout(page);
    pl->addLayout(form);
    pl->addWidget(grid_, 1);
    tabs->addTab(page, QStringLiteral("Parcelas de nota fiscal"));

    auto *buttons = new QHBoxLayout;
    // The sequence is tied to the switch in move(): button k sends k + 1, so Anterior sends 1 and
    // Ultimo sends 4. These are object names and keys; the visible marks are set further down.
    const char *names[] = {"Anterior", "Posterior", "Primeiro", "Ultimo"};
    for (int k = 0; k < 4; ++k) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(names[k]));
        buttons_.insert(b->objectName(), b);
        buttons->addWidget(b);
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
    buttons_.value(QStringLiteral("Anterior"))->setText(QStringLiteral("<"));
    buttons_.value(QStringLiteral("Posterior"))->setText(QStringLiteral(">"));
    buttons_.value(QStringLiteral("Primeiro"))->setText(QStringLiteral("|<"));
    buttons_.value(QStringLiteral("Ultimo"))->setText(QStringLiteral(">|"));
    // Has to come after the boxes and the grid are created, as it writes to them.
    showInvoice();
    grid_->setFocus();
}

// An unknown name gives nullptr, the default of QHash::value().
QPushButton *Telparc::button(const QString &name) const { return buttons_.value(name); }

// Even records are white and odd ones pale yellow: record 3 gets (255, 255, 219), record 4 white.
QColor Telparc::rowColour(int recordNumber)
{
    return recordNumber % 2 == 0 ? QColor(255, 255, 255) : QColor(255, 255, 219);
}

// Stops at both ends instead of wrapping round: with three invoices last is 2, and Posterior on
// index 2 stays there. An unknown button number returns without a redraw.
void Telparc::move(int button)
{
    const int last = int(result_.invoices.size()) - 1;
    switch (button) {
    case 1: current_ = std::max(0, current_ - 1); break;
    case 2: current_ = std::min(last, current_ + 1); break;
    case 3: current_ = 0; break;
    case 4: current_ = last; break;
    default: return;
    }
    // With no invoices last is -1, which Posterior and Ultimo would store in current_; this brings
    // it back to 0.
    current_ = std::max(0, current_);
    showInvoice();
}

void Telparc::showInvoice()
{
    // Cleared first, so that a row not found below leaves blanks and not the data of the invoice
    // shown before.
    for (QLineEdit *b : std::as_const(boxes_))
        b->clear();
    // Empty when the result has no invoices, and then the database is not asked.
    const QString nota = currentNota();
    // The label must be one of BoxLabels, since the pointer found is used without a test.
    const auto set = [this](const char *label, const QString &text) { boxes_.value(QString::fromUtf8(label))->setText(text); };
    data::Database *db = Session::instance().database();
    const QString empr = Session::instance().companyNumero();
    if (db && !nota.isEmpty()) {
        data::Filter hf;
        // The entsaida condition keeps out an incoming invoice that has the same number in this
        // company.
        hf.equal(QStringLiteral("empr"), empr).equal(QStringLiteral("entsaida"), QStringLiteral("S")).equal(QStringLiteral("nota"), nota);
        if (const auto h = first(*db, QStringLiteral("fatura.nota"), hf)) {
            set("Nota fiscal", h->text(QStringLiteral("nota")));
            set("Emissão", dateText(h->date(QStringLiteral("emissao"))));
            set("Valor total", printing::formatNumber(h->decimal(QStringLiteral("totnota")), AmountMask));
            data::Filter bf;
            // Accounts are kept per company, so the code alone would not settle which one is
            // meant.
            bf.equal(QStringLiteral("empresa"), empr).equal(QStringLiteral("codigo"), QVariant::fromValue(h->decimal(QStringLiteral("banc"))));
            if (const auto b = first(*db, QStringLiteral("geral.bancos"), bf))
                set("Banco", b->text(QStringLiteral("nome")));
            data::Filter cf;
            // Customers are looked up by code without the company. Codes can repeat, and ordering
            // by id makes the lowest id answer, the same choice the title reports make.
            cf.equal(QStringLiteral("clie"), QVariant::fromValue(h->decimal(QStringLiteral("clie"))));
            if (const auto c = first(*db, QStringLiteral("geral.clientes"), cf.orderBy({QStringLiteral("id")}))) {
                set("Cliente", c->text(QStringLiteral("nome")));
                set("CNPJ", printing::formatTextMask(c->text(QStringLiteral("cgc")), printing::CnpjMask));
                set("Endereço", c->text(QStringLiteral("logra")));
                set("Número", c->text(QStringLiteral("nume")));
                set("Complemento", c->text(QStringLiteral("compl")));
                set("Bairro", c->text(QStringLiteral("bair")));
                set("Cidade", c->text(QStringLiteral("cida")));
                set("UF", c->text(QStringLiteral("esta")).toUpper());
                set("CEP", printing::formatTextMask(c->text(QStringLiteral("cep")), printing::CepMask));
            }
        }
    }
    // These are positions in result_.titles, not title numbers.
    const QList<int> rows = result_.rowsOf(nota);
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const InstallmentTitle &t = result_.titles.at(rows.at(r));
        const QString cells[] = {t.ndoc, dateText(t.vcto), printing::formatNumber(t.valor, AmountMask)};
        // The colour follows the place in the whole result, not the grid row. Titles at positions
        // 3, 4 and 5 are records 4, 5 and 6, so this invoice starts with white.
        const QColor colour = rowColour(rows.at(r) + 1);
        for (int c = 0; c < 3; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setBackground(colour);
            if (c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so stepping
            // through invoices does not pile up items.
            grid_->setItem(r, c, item);
        }
    }
    // Goes back to the first title, as the current cell could otherwise stay where it was on the
    // previous invoice.
    if (!rows.isEmpty())
        grid_->setCurrentCell(0, 0);
    update();
}

} // namespace fat::titles
