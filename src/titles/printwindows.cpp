/*
 * Builds the two batch print windows, for duplicatas and for bank slips, and turns what the user
 * picks into a TitleSelection for the print routines. Both embed PrintSelectionForm, which
 * supplies company, dates, customer and order; each window then adds its title kind and bank.
 * Impdupli also publishes the layout values while it is open and releases them on closing.
 * Bloqueto additionally edits the texts kept in the first row of fatura.instrucao, loading them
 * when built and storing each box as its editing ends.
 */
#include "titles/printwindows.h"

#include "data/database.h"
#include "data/table.h"
#include "shell/windowregistry.h"
#include "titles/printcontrol.h"
#include "titles/printreport.h"
#include "ui/format.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fat::titles {

using ui::Session;

namespace {

const QString Attention = QStringLiteral("Atenção !!!");
// These entries stand at index 0 of their lists, and the windows recognise them by that index
// rather than by their text.
const QString AllCustomers = QStringLiteral("<Todos os clientes>");
const QString AllBanks = QStringLiteral("<Todos os bancos>");

data::Database *database() { return Session::instance().database(); }

// The selected company's accounts in code order, as "  1 - Nome"; the name as item data.
void fillBanks(QComboBox *box)
{
    // Without a database or a selected company the list ends up empty, not stale.
    box->clear();
    data::Database *db = database();
    if (!db || !Session::instance().hasCompany())
        return;
    data::Filter f;
    f.equal(QStringLiteral("empresa"), Session::instance().companyNumero()).orderBy({QStringLiteral("codigo")});
    for (const data::Row &r : db->table(QStringLiteral("geral.bancos")).rows(f)) {
        // The code is padded to three places so the entries line up; entryCode trims the padding
        // when it reads the code back. The bare name is kept as item data for the slip print.
        const QString name = r.text(QStringLiteral("nome")).trimmed();
        box->addItem(QStringLiteral("%1 - %2").arg(r.decimal(QStringLiteral("codigo")).toInteger(), 3).arg(name), name);
    }
}

QPushButton *button(const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setToolTip(tip);
    return b;
}

// A missing company or database gives empty strings, so the window can still open.
DuplicatValues openingValues()
{
    const std::optional<data::Row> company = Session::instance().company();
    data::Database *db = database();
    return duplicatValues(company ? company->text(QStringLiteral("razao")) : QString(),
                          db ? db->installation().programFolder() : QString(), Session::instance().parametr());
}

} // namespace

// ---- selection form ----------------------------------------------------------------------

PrintSelectionForm::PrintSelectionForm(const QStringList &orders, QWidget *parent) : QWidget(parent)
{
    customers_ = new QComboBox(this);
    customers_->setObjectName(QStringLiteral("cliente"));
    orders_ = new QComboBox(this);
    orders_->setObjectName(QStringLiteral("ordem"));
    orders_->addItems(orders);
    const QDate today = QDate::currentDate();
    // Even positions are the "from" boxes and odd ones the "to" boxes: 0 and 1 for issue, 2 and 3
    // for due date. Both ranges start as the last 30 days up to today, and a title must fall in
    // both, so one due tomorrow is left out until the user moves the last date.
    for (int k = 0; k < 4; ++k) {
        dates_[k] = new PrintDateBox(this);
        dates_[k]->setDate(k % 2 == 0 ? today.addDays(-30) : today);
    }
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Cliente"), this), 0, 0);
    grid->addWidget(customers_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Emissão"), this), 1, 0);
    grid->addWidget(dates_[0], 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("até"), this), 1, 2);
    grid->addWidget(dates_[1], 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Vencimento"), this), 2, 0);
    grid->addWidget(dates_[2], 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("até"), this), 2, 2);
    grid->addWidget(dates_[3], 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Ordenar por:"), this), 3, 0);
    grid->addWidget(orders_, 3, 1, 1, 3);
    fillCustomers();
}

void PrintSelectionForm::fillCustomers()
{
    // The "all" entry goes in before the database is checked, so index 0 has the same meaning even
    // when no customer can be listed.
    customers_->clear();
    customers_->addItem(AllCustomers);
    data::Database *db = database();
    if (!db || !db->dictionary().contains(QStringLiteral("geral.clientes")))
        return;
    data::Filter f;
    f.orderBy({QStringLiteral("clie")});
    // Each entry must begin with the code followed by " - ", the form entryCode takes apart in
    // selection().
    for (const data::Row &r : db->table(QStringLiteral("geral.clientes")).rows(f))
        customers_->addItem(QStringLiteral("%1 - %2")
                                .arg(r.decimal(QStringLiteral("clie")).toInteger(), 6)
                                .arg(r.text(QStringLiteral("nome")).trimmed()));
}

bool PrintSelectionForm::selection(TitleSelection &s, QWidget *parent) const
{
    // The dates are gathered here first and `s` is written only once all four are accepted, so a
    // refused date leaves the caller's selection untouched. Title kind and bank are not set here;
    // each window fills them in afterwards.
    QDate d[4];
    for (int k = 0; k < 4; ++k) {
        bool ok = false;
        d[k] = dates_[k]->date(&ok);
        if (!ok) {
            ui::messages().message(parent, Attention, QStringLiteral("Data inválida: %1").arg(dates_[k]->text()));
            dates_[k]->setFocus();
            return false;
        }
    }
    s.empr = Session::instance().companyNumero();
    s.emissaoFrom = d[0];
    s.emissaoTo = d[1];
    s.vctoFrom = d[2];
    s.vctoTo = d[3];
    // Index 0 is the "all" entry and -1 an empty choice; both become -1, which selects every
    // customer.
    s.clie = customers_->currentIndex() <= 0 ? -1 : entryCode(customers_->currentText());
    // The index is cast straight to the enum, so the texts given to the constructor must follow
    // the order of TitleOrder: index 2 is Vencimento. With nothing chosen, qMax falls back to
    // Numero.
    s.order = TitleOrder(qMax(0, orders_->currentIndex()));
    return true;
}

// ---- Impdupli ----------------------------------------------------------------------------

Impdupli::Impdupli(QWidget *parent) : ui::WorkWindow(QStringLiteral("impdupli"), parent)
{
    setWindowTitle(QStringLiteral("Impressão de duplicatas"));
    setEnablesOnClose(ui::Target::MainToolbar);
    // The layout reads these values from shared storage, so they are set before a print can be
    // started from this window; closing() releases them.
    setDuplicatValues(openingValues());

    tabs_ = new QTabWidget(this);
    auto *page = new QWidget(tabs_);
    form_ = new PrintSelectionForm({QStringLiteral("Número de duplicata"), QStringLiteral("Data de emissão"),
                                    QStringLiteral("Data de vencimento"), QStringLiteral("Cliente")},
                                   page);
    banks_ = new QComboBox(page);
    banks_->setObjectName(QStringLiteral("banco"));
    auto *formGroup = new QGroupBox(QStringLiteral("Formulário"), page);
    continuous_ = new QRadioButton(QStringLiteral("Contínuo"), formGroup);
    blank_ = new QRadioButton(QStringLiteral("Folha em branco"), formGroup);
    continuous_->setChecked(true);
    auto *fl = new QHBoxLayout(formGroup);
    fl->addWidget(continuous_);
    fl->addWidget(blank_);
    auto *bankRow = new QHBoxLayout;
    bankRow->addWidget(new QLabel(QStringLiteral("Banco"), page));
    bankRow->addWidget(banks_, 1);
    auto *pl = new QVBoxLayout(page);
    pl->addWidget(form_);
    pl->addLayout(bankRow);
    pl->addWidget(formGroup);
    pl->addStretch();
    tabs_->addTab(page, QStringLiteral("Relação de duplicatas"));

    screen_ = button(QStringLiteral("Vídeo"), QStringLiteral("Relatório no video"), this);
    print_ = button(QStringLiteral("Imprime"), QStringLiteral("Imprime relatório"), this);
    close_ = button(QStringLiteral("Fecha"), QStringLiteral("Fecha esta janela"), this);
    // The screen button works only with the blank sheet. toggled fires on changes alone, so the
    // starting state, with the continuous form checked, has to be set by hand.
    screen_->setEnabled(false);
    connect(blank_, &QRadioButton::toggled, screen_, &QPushButton::setEnabled);
    // Both buttons run the same slot, which reads the paper choice from the radio buttons and does
    // not look at which button was clicked.
    connect(screen_, &QPushButton::clicked, this, &Impdupli::opcao_impressao);
    connect(print_, &QPushButton::clicked, this, &Impdupli::opcao_impressao);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(screen_);
    buttons->addWidget(print_);
    buttons->addWidget(close_);
    auto *box = new QVBoxLayout(this);
    box->addWidget(tabs_);
    box->addLayout(buttons);
    // Comes last because it touches the bank list and both lists of the form, which must exist by
    // then.
    resetLists();
}

void Impdupli::resetLists()
{
    // Keeps the bank list from signalling the passing selections it goes through while it is
    // emptied and refilled.
    const QSignalBlocker b(banks_);
    fillBanks(banks_);
    banks_->insertItem(0, AllBanks);
    // Needed after the insertion: filling the list selects the first account, and putting an entry
    // in front of it moves that selection to index 1.
    banks_->setCurrentIndex(0);
    form_->customers()->setCurrentIndex(0);
    form_->orders()->setCurrentIndex(0);
}

void Impdupli::changeEvent(QEvent *event)
{
    ui::WorkWindow::changeEvent(event);
    // This happens each time the window becomes active again, also on return from another window.
    // Bank, customer and order go back to their first entries and the accounts are read again,
    // while the dates and the paper choice stay.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        resetLists();
}

void Impdupli::closing() { releaseDuplicatValues(); }

void Impdupli::opcao_impressao()
{
    data::Database *db = database();
    TitleSelection s;
    // selection() has already told the user about a bad date, so nothing more is shown here.
    if (!db || !form_->selection(s, this))
        return;
    s.kind = documents::TitleKind::Duplicata;
    // The "all banks" entry becomes -1, which leaves the bank condition out of the statement.
    s.banc = banks_->currentIndex() <= 0 ? -1 : entryCode(banks_->currentText());
    printDuplicataBatch(*db, s, blank_->isChecked(), this);
}

// ---- Bloqueto ----------------------------------------------------------------------------

Bloqueto::Bloqueto(QWidget *parent) : ui::WorkWindow(QStringLiteral("bloqueto"), parent)
{
    setWindowTitle(QStringLiteral("Impressão de fichas de compensação"));
    setEnablesOnClose(ui::Target::MainToolbar);
    ui::useBrazilianMarks(this);

    tabs_ = new QTabWidget(this);
    auto *page = new QWidget(tabs_);
    banks_ = new QComboBox(page);
    banks_->setObjectName(QStringLiteral("banco"));
    // Unlike in Impdupli, no "all" entry is added, because a slip run is for one account. The list
    // can therefore be empty, which opcao_impressao checks.
    fillBanks(banks_);
    form_ = new PrintSelectionForm({QStringLiteral("Número de nota fiscal"), QStringLiteral("Data de emissão"),
                                    QStringLiteral("Data de vencimento"), QStringLiteral("Cliente")},
                                   page);
    models_ = new QComboBox(page);
    models_->setObjectName(QStringLiteral("formulario"));
    models_->addItems(Session::tabbloqueto());
    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Banco"), page), 0, 0);
    top->addWidget(banks_, 0, 1);
    auto *bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Formulário"), page), 0, 0);
    bottom->addWidget(models_, 0, 1);
    auto *pl = new QVBoxLayout(page);
    pl->addLayout(top);
    pl->addWidget(form_);
    pl->addLayout(bottom);
    pl->addStretch();
    tabs_->addTab(page, QStringLiteral("Fichas de compensação"));

    auto *data = new QWidget(tabs_);
    auto *grid = new QGridLayout(data);
    // The field name serves three purposes: object name, key in texts_, and column of
    // fatura.instrucao. It must match the column exactly, since loadTexts and storeText pass it on
    // unchanged. A length of 0 sets no limit, and an empty label leaves its cell free.
    const auto addBox = [&](const QString &field, int row, int col, const QString &label, int maxLength) {
        auto *b = new QLineEdit(data);
        b->setObjectName(field);
        if (maxLength > 0)
            b->setMaxLength(maxLength);
        if (!label.isEmpty())
            grid->addWidget(new QLabel(label, data), row, col);
        grid->addWidget(b, row, col + 1);
        texts_.insert(field, b);
        return b;
    };
    addBox(QStringLiteral("locpag"), 0, 0, QStringLiteral("Local de pagamento"), 43);
    // The five instruction boxes take rows 1 to 5, with one label beside the first.
    for (int k = 1; k <= 5; ++k)
        addBox(QStringLiteral("instruc%1").arg(k), k, 0, k == 1 ? QStringLiteral("Instruções") : QString(), 43);
    addBox(QStringLiteral("percdesc"), 6, 0, QStringLiteral("% desconto"), 7);
    // Built apart from addBox because it must be a PrintDateBox: loadTexts and storeText cast the
    // "dlimite" entry to that type without checking.
    auto *until = new PrintDateBox(data);
    until->setObjectName(QStringLiteral("dlimite"));
    grid->addWidget(new QLabel(QStringLiteral("Até"), data), 7, 0);
    grid->addWidget(until, 7, 1);
    texts_.insert(QStringLiteral("dlimite"), until);
    addBox(QStringLiteral("permanenc"), 8, 0, QStringLiteral("Permanência"), 7);
    grid->setRowStretch(9, 1);
    tabs_->addTab(data, QStringLiteral("Dados p/ impressão"));
    // Runs after the last box is in texts_, so that each is connected. The lambda holds its own
    // copy of the field name, as the iterator is gone when the signal arrives.
    for (auto it = texts_.cbegin(); it != texts_.cend(); ++it) {
        const QString field = it.key();
        connect(it.value(), &QLineEdit::editingFinished, this, [this, field] { storeText(field); });
    }
    // Filling the boxes does not emit editingFinished, so loading after the connections are made
    // writes nothing back to the table.
    loadTexts();

    print_ = button(QStringLiteral("Imprime"), QStringLiteral("Imprime relatório"), this);
    close_ = button(QStringLiteral("Fecha"), QStringLiteral("Fecha esta janela"), this);
    connect(print_, &QPushButton::clicked, this, &Bloqueto::opcao_impressao);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print_);
    buttons->addWidget(close_);
    auto *box = new QVBoxLayout(this);
    box->addWidget(tabs_);
    box->addLayout(buttons);
}

// A name that is not in the table of boxes gives a null pointer.
QLineEdit *Bloqueto::textBox(const QString &field) const { return texts_.value(field); }

void Bloqueto::changeEvent(QEvent *event)
{
    ui::WorkWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The chosen account stays; the other lists go back to their first entries.
        models_->setCurrentIndex(0);
        form_->customers()->setCurrentIndex(0);
        form_->orders()->setCurrentIndex(0);
    }
}

Bloqueto::~Bloqueto()
{
    // The boxes outlive this part of the window: the focus leaving them as they are destroyed
    // must not reach the texts' table, which is gone by then.
    for (QLineEdit *box : std::as_const(texts_))
        disconnect(box, nullptr, this, nullptr);
}

void Bloqueto::closing()
{
    // The box being typed in keeps its text; after this the window is going away, and the focus
    // leaving its boxes while they are destroyed must not reach them.
    for (auto it = texts_.cbegin(); it != texts_.cend(); ++it)
        if (it.value()->hasFocus() && it.value()->isModified())
            storeText(it.key());
    // Set only after the loop, because storeText returns at once when this is true and the last
    // text typed would be lost.
    closed_ = true;
}

void Bloqueto::loadTexts()
{
    data::Database *db = database();
    if (!db)
        return;
    // The table's first row is the one used here and in storeText. Without a row the texts and the
    // date are left empty and the amounts show zero.
    const std::optional<data::Row> r = db->table(QStringLiteral("fatura.instrucao")).first();
    const auto value = [&r](const QString &f) { return r ? r->value(f) : QVariant(); };
    for (const QString &f : {QStringLiteral("locpag"), QStringLiteral("instruc1"), QStringLiteral("instruc2"),
                             QStringLiteral("instruc3"), QStringLiteral("instruc4"), QStringLiteral("instruc5")})
        texts_.value(f)->setText(value(f).toString());
    for (const QString &f : {QStringLiteral("percdesc"), QStringLiteral("permanenc")})
        texts_.value(f)->setText(ui::formatAmount(r ? r->decimal(f) : Decimal(), 2));
    static_cast<PrintDateBox *>(texts_.value(QStringLiteral("dlimite")))->setDate(r ? r->date(QStringLiteral("dlimite")) : QDate());
}

// Stores one box. The row is read afresh each time and only this field is changed in it, so the
// other columns are written back as they stand in the table now, not as they were when the window
// opened.
void Bloqueto::storeText(const QString &field)
{
    data::Database *db = database();
    if (!db || closed_)
        return;
    QLineEdit *box = texts_.value(field);
    data::Table table = db->table(QStringLiteral("fatura.instrucao"));
    std::optional<data::Row> stored = table.first();
    // With no row in the table yet, an empty one is started and inserted at the end with this
    // single field set.
    data::Row row = stored ? *stored : data::Row();
    if (field == u"percdesc" || field == u"permanenc") {
        const QString label = field == u"percdesc" ? QStringLiteral("% desconto") : QStringLiteral("Permanência");
        const QString refusal = ui::amountRefusal(box->text(), 6, 2, label);
        // A refused amount is replaced in the box by the stored one, or by zero when there is no
        // row, and nothing is written.
        if (!refusal.isEmpty()) {
            ui::messages().message(this, Attention, refusal);
            box->setText(ui::formatAmount(row.decimal(field), 2));
            return;
        }
        // When the accepted text does not yield an amount, zero is stored.
        const Decimal value = ui::parseAmount(box->text()).value_or(Decimal());
        // An unchanged value is not written again. The test needs a stored row: without one, even
        // a value equal to the default goes on to create it. The date and text branches follow the
        // same rule.
        if (stored && row.decimal(field) == value)
            return;
        row.setDecimal(field, value);
        box->setText(ui::formatAmount(value, 2));
    } else if (field == u"dlimite") {
        bool ok = false;
        const QDate d = static_cast<PrintDateBox *>(box)->date(&ok);
        if (!ok) {
            ui::messages().message(this, Attention, QStringLiteral("Data inválida: %1").arg(box->text()));
            // As with the amounts, a bad date gives way to the stored one.
            static_cast<PrintDateBox *>(box)->setDate(row.date(field));
            return;
        }
        if (stored && row.date(field) == d)
            return;
        row.set(field, d);
    } else {
        if (stored && row.text(field) == box->text())
            return;
        row.set(field, box->text());
    }
    // Whether a row was found at the start decides between update and insert. If the write fails,
    // the user is told why and the box keeps the text typed.
    const data::WriteResult w = stored ? table.update(row) : table.insert(row);
    if (!w)
        ui::messages().message(this, Attention, QStringLiteral("Este registro não pode ser gravado.\n%1").arg(w.detail));
}

void Bloqueto::opcao_impressao()
{
    data::Database *db = database();
    TitleSelection s;
    if (!db || !form_->selection(s, this))
        return;
    // Must come before entryCode: an empty list would give -1, which in a selection means every
    // bank rather than none.
    if (banks_->currentIndex() < 0) {
        ui::messages().message(this, Attention, QStringLiteral("Nenhum banco cadastrado para esta empresa."));
        return;
    }
    s.kind = documents::TitleKind::Ficha;
    s.banc = entryCode(banks_->currentText());
    // The slip print receives the account twice: the bare name from the item data and the full
    // entry with its code.
    printSlipBatch(*db, s, banks_->currentData().toString(), banks_->currentText(), this);
}

// Only the factories are stored here; a window is built when the registry calls one. The keys are
// the same names the constructors hand to WorkWindow.
void registerTitlePrintWindows(shell::WindowRegistry &registry)
{
    registry.add(QStringLiteral("impdupli"), [](QWidget *parent) -> ui::WorkWindow * { return new Impdupli(parent); });
    registry.add(QStringLiteral("bloqueto"), [](QWidget *parent) -> ui::WorkWindow * { return new Bloqueto(parent); });
}

} // namespace fat::titles
