#include "invoices_out/pnota.h"
#include "docwindow/moves.h"

#include "core/dates.h"
#include "data/database.h"
#include "data/error.h"
#include "data/lockmanager.h"
#include "data/refreshtimer.h"
#include "documents/taxsource.h"
#include "documents/handoff.h"
#include "documents/invoicesave.h"
#include "documents/titles.h"
#include "invoices_out/printinvoice.h"
#include "ui/documentchecks.h"
#include "ui/format.h"
#include "ui/gridmodel.h"
#include "ui/layoutfit.h"
#include "ui/icons.h"
#include "ui/messages.h"
#include "ui/pagedmodel.h"
#include "ui/session.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <tuple>

namespace fat::invoices_out {

using data::Filter;
using data::Row;
using data::WriteResult;
using documents::Compnota;
using documents::Invoice;
using documents::InvoiceKey;
using documents::Nota;
using ui::messages;
using ui::Messages;
using ui::Session;

namespace {

const QString NotaTable = QStringLiteral("fatura.nota");
const QString CompnotaTable = QStringLiteral("fatura.compnota");
const QString PedidosTable = QStringLiteral("fatura.pedidos");
const QString CompediTable = QStringLiteral("fatura.compedi");
const QString Attention = QStringLiteral("Atenção ...");
const QString ForeignText =
    QStringLiteral("Nota fiscal incluída por outra janela: aqui ela é apenas consultada.");

// The titles carry company and number only.
documents::TitlesKey titleKey(const Nota &n) { return {n.empr, n.nota}; }

// An inclusion's placeholder number shows masked; the box never gives it back as typed. A
// typed number that merely looks like one is shown and taken as typed.
QString maskedNumber(const QString &nota, bool placeholder) { return placeholder ? QString(nota.size(), u'*') : nota; }
QString typedNumber(const QString &text, const QString &current, bool placeholder)
{
    if (placeholder)
        return current;
    return documents::alignedNumber(text);
}

QString nameOf(const Row &r, const char *field = "nome") { return r.text(QString::fromLatin1(field)); }

} // namespace

// ---- OrderCombo ----------------------------------------------------------------------------

OrderCombo::OrderCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // A typed number is not completed into another order's row.
    setCompleter(nullptr);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(10);
    setMaxVisibleItems(12);
    setReadOnly(true);
}

void OrderCombo::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    lineEdit()->setReadOnly(readOnly);
}

void OrderCombo::showPopup()
{
    if (!readOnly_)
        QComboBox::showPopup();
}

void OrderCombo::keyPressEvent(QKeyEvent *event)
{
    if (readOnly_ && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void OrderCombo::wheelEvent(QWheelEvent *event)
{
    if (readOnly_) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

// ---- Pnota ---------------------------------------------------------------------------------

Pnota::Pnota(QWidget *parent)
    : InvoiceWindow(QStringLiteral("pnota"), parent)
{
    setObjectName(QStringLiteral("pnota"));
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    setReleasesMainButton(true);
    ui::useBrazilianMarks(this);
    // Number, statistics and commission go with the save; commission, titles written by the
    // installment dialogs and the stock exit with the delete.
    documents::installInvoiceSteps(store_);
    // The inclusion knows whether it holds a placeholder (a typed "NF..." is no such).
    store_.setNumberStep([this](data::Database &db, Nota &nota) {
        if (nota.entsaida != documents::Saida)
            return WriteResult{};
        return documents::takeInvoiceNumber(db, nota, provisional_);
    });
    buildWidgets();
    montagrid();
}

Pnota::~Pnota()
{
    if (opened_)
        Session::instance().setTemnota(false);
}

data::Database &Pnota::database() const { return db(); }

PagedCombo *Pnota::combo(const QString &name) const { return qobject_cast<PagedCombo *>(controls_.value(name)); }

void Pnota::buildWidgets()
{
    namespace ih = docwindow::invoicehdr;
    namespace hf = docwindow::hf;
    QVBoxLayout *outer = nullptr;
    QVBoxLayout *layout = startPage(outer);
    // Company, number, series; natures and order; customer and issue; agent and carrier;
    // freight payer and plate; volumes and weights; charges and discounts; cost centre, exit.
    fields_ = {ih::company(), ih::number(), hf::dots(QStringLiteral("Busca_Func")).off().onClick([this] { openSearch(); }),
               ih::serie()};
    fields_ += ih::natures();
    fields_ += hf::custom(QStringLiteral("Tpedido"), QStringLiteral("Pedido nº"), [this](QWidget *parent) {
                   return orderBox_ = new OrderCombo(parent);
               }).stretched(2).unwatched();
    fields_ += {ih::customer(), hf::dots(QStringLiteral("Tpesqclie")).unfocused().onClick([this] {
                    if (ui::openPartnerSearch(ui::PartnerKind::Customer, *this, this))
                        showHeader();
                }),
                ih::issue()};
    fields_ += ih::agent();
    fields_ += ih::carrier();
    fields_ += ih::freight(QStringLiteral("Emitente1"), QStringLiteral("Emitente2"));
    fields_ += ih::volumes(false);
    fields_ += {ih::mark().row(), ih::grossWeight(), ih::netWeight()};
    fields_ += ih::charges();
    fields_ += {ih::valueDiscount().row(), ih::percentDiscount(), ih::costCentre().row(), ih::exit(), ih::exitHour(true),
                ih::notice()};
    addFields(layout, fields_);
    foreign_ = qobject_cast<QLabel *>(control(QStringLiteral("Lorigem")));
    emitente_ = qobject_cast<QRadioButton *>(control(QStringLiteral("Emitente1")));
    destinatario_ = qobject_cast<QRadioButton *>(control(QStringLiteral("Emitente2")));
    orderBox_->installEventFilter(this);
    // A refused order is asked about again only once it is changed.
    connect(orderBox_, &QComboBox::editTextChanged, this, [this] { refusedOrder_.clear(); });

    // The two grids: the stored lines, and the work list while it is edited.
    LinesDecl lines;
    lines.options = [](bool stored) { return documents::TaxOptions::outgoing(stored); };
    declareLines(lines);
    addItemGrid(layout);

    addFields(layout, ih::totals({{"Tbaseicms", "Base ICMS"}, {"Ttoticms", "ICMS"}, {"Tbasesub", "Base ICMS substituição"},
                                  {"Ticmssub", "ICMS substituição"}, {"Tbaseipi", "Base IPI"}, {"Ttotipi", "Total IPI"},
                                  {"Ttotprod", "Total de produtos"}, {"Ttotnota", "Total da nota"}},
                                 {QStringLiteral("Ticmssub"), QStringLiteral("Ttotipi")}));
    // What is typed into the ICMS base, the ICMS or the net weight stands until the next recompute.
    onTypedTotals([this](QLineEdit *b, const Decimal &x) {
        typedTotals_.insert(b->objectName(), x);
        typedTotal(b->objectName()) = x;
    });

    QHBoxLayout *r = nullptr;
    // The command rows stand below the scrolling page, always in sight.
    commands_ = new QWidget(this);
    auto *commands = new QVBoxLayout(commands_);
    commands->setContentsMargins(layout->contentsMargins().left(), 0, layout->contentsMargins().right(),
                                 layout->contentsMargins().bottom());
    outer->addWidget(commands_);
    r = new QHBoxLayout;
    commands->addLayout(r);
    auto *itemBox = new QHBoxLayout;
    botoesItem_ = makeGroup(QStringLiteral("Botoes_Item"), {QStringLiteral("Altera_Item"), QStringLiteral("Deleta_item")},
                            itemBox);
    r->addLayout(itemBox);
    connect(botoesItem_, &QButtonGroup::idClicked, this, &Pnota::botoesItem);
    for (const auto &[name, tip, text] :
         {std::tuple{"Tobserva", "Observações", "Observações"}, {"Tmensage", "Mensagens no corpo da nota", "Mensagens"},
          {"Tfichas", "Fichas de compensação", "Fichas"}, {"Tduplicat", "Duplicatas", "Duplicatas"}}) {
        QPushButton *b = makeButton(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(tip));
        controls_.insert(b->objectName(), b);
        r->addWidget(b);
    }
    connect(button(QStringLiteral("Tobserva")), &QPushButton::clicked, this, &Pnota::openObserva);
    connect(button(QStringLiteral("Tmensage")), &QPushButton::clicked, this, &Pnota::openMensage);
    connect(button(QStringLiteral("Tfichas")), &QPushButton::clicked, this,
            [this] { openInstallments(documents::InstallmentDialog::Pfichas); });
    connect(button(QStringLiteral("Tduplicat")), &QPushButton::clicked, this,
            [this] { openInstallments(documents::InstallmentDialog::Pduplica); });
    r->addStretch();

    r = new QHBoxLayout;
    commands->addLayout(r);
    auto *oito = new QHBoxLayout;
    oito_ = makeGroup(QStringLiteral("OitoBotoes"),
                      {QStringLiteral("IncluirSalvar"), QStringLiteral("AlterarDesistir"), QStringLiteral("Excluir")}, oito);
    r->addLayout(oito);
    connect(oito_, &QButtonGroup::idClicked, this, &Pnota::oitoBotoes);
    auto *moves = new QHBoxLayout;
    botoes2_ = makeGroup(QStringLiteral("Botoes2"),
                         {QStringLiteral("Anterior"), QStringLiteral("Posterior"), QStringLiteral("Primeiro"),
                          QStringLiteral("Ultimo")},
                         moves);
    r->addLayout(moves);
    r->addStretch();
    r = new QHBoxLayout;
    commands->addLayout(r);
    connect(button(QStringLiteral("Anterior")), &QPushButton::clicked, this, &Pnota::anterior);
    connect(button(QStringLiteral("Posterior")), &QPushButton::clicked, this, &Pnota::posterior);
    connect(button(QStringLiteral("Primeiro")), &QPushButton::clicked, this, &Pnota::primeiro);
    connect(button(QStringLiteral("Ultimo")), &QPushButton::clicked, this, &Pnota::ultimo);
    auto *form = new QGroupBox(QStringLiteral("Formulário"), body_);
    form->setObjectName(QStringLiteral("Opformulario"));
    auto *fo = new QHBoxLayout(form);
    continuo_ = new QRadioButton(QStringLiteral("Contínuo"), form);
    auto *branco = new QRadioButton(QStringLiteral("Em branco"), form);
    continuo_->setChecked(true);
    fo->addWidget(continuo_);
    fo->addWidget(branco);
    r->addWidget(form);
    QPushButton *impressora = makeButton(QStringLiteral("Impressora"));
    ui::setPrintButton(impressora);
    connect(impressora, &QPushButton::clicked, this, &Pnota::print);
    r->addWidget(impressora);
    QPushButton *fin = makeButton(QStringLiteral("Final"));
    r->addWidget(fin);
    connect(fin, &QPushButton::clicked, this, &Pnota::final);
    setPicture(fin, QStringLiteral("wzclose.bmp"));
    r->addStretch();

    // Header rules.
    using B = docwindow::bind::For<Nota>;
    bound_ = ih::bindings(QStringLiteral("Emitente1"), QStringLiteral("Emitente2"));
    bound_ += {B::amount(QStringLiteral("Tpcomi"), &Nota::pcomi),
               docwindow::bind::onlyWhen(B::amount(QStringLiteral("Tdesconto"), &Nota::valodesc),
                              [this] { return shape_.header == GridShape::HeaderDiscount::Value; }),
               docwindow::bind::onlyWhen(B::amount(QStringLiteral("Tpercdesc"), &Nota::percdesc),
                              [this] { return shape_.header == GridShape::HeaderDiscount::Percent; }),
               B::code(QStringLiteral("Tcliente"), &Nota::clie).withLists(),
               B::code(QStringLiteral("Tcomissio"), &Nota::vend).withLists().noClear(),
               B::textCode(QStringLiteral("Tncusto"), &Nota::custo, QString(11, u' ')).withLists().noCollect()};
    bound_ += B::shownAmounts({{"Tpesoliq", &Nota::pesoliq}, {"Tbaseicms", &Nota::baseicms},
                                        {"Ttoticms", &Nota::toticms}, {"Tbasesub", &Nota::basesub},
                                        {"Ticmssub", &Nota::icmssub}, {"Tbaseipi", &Nota::baseipi},
                                        {"Ttotipi", &Nota::totipi}, {"Ttotprod", &Nota::totprod},
                                        {"Ttotnota", &Nota::totnota}});
    ih::find(bound_, QStringLiteral("Ttransporta"))->refreshing(1);
    ih::find(bound_, QStringLiteral("Tncusto"))->refreshing(1).onLeave = 1;
    ih::find(bound_, QStringLiteral("Tcliente"))->pick = nullptr;
    ih::find(bound_, QStringLiteral("Tcomissio"))->pick = nullptr;
    bindHeader([this] { return !browsing() && shown_ ? &shown_->nota : nullptr; }, [this] { atuacampos(); });
    connect(combo(QStringLiteral("Tcliente")), &PagedCombo::codePicked, this, &Pnota::customerPicked);
    auto *comissio = combo(QStringLiteral("Tcomissio"));
    connect(comissio, &PagedCombo::codePicked, this, &Pnota::agentPicked);
    connect(comissio, &PagedCombo::cleared, this, [this] {
        if (browsing() || !shown_)
            return;
        collectHeader();
        shown_->nota.vend = 0;
        shown_->nota.pcomi = Decimal();
        showHeader();
    });
    connect(box(QStringLiteral("Thsaida")), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!browsing() && shown_)
            shown_->nota.hsaida = exitTime(text);
    });
    for (QRadioButton *b : {emitente_, destinatario_})
        connect(b, &QRadioButton::toggled, this, [this](bool) {
            if (!browsing() && shown_ && !showing_)
                shown_->nota.rfret = destinatario_->isChecked() ? 2 : 1;
        });

}

void Pnota::montagrid() { buildInvoiceGrid(invoices_out::montagrid(Session::instance().parametr())); }

// ---- Opening, showing ----------------------------------------------------------------------

void Pnota::showEvent(QShowEvent *event)
{
    RecordWindowBase::showEvent(event);
    if (!opened_)
        open();
}

void Pnota::open()
{
    opened_ = true;
    Session::instance().setTemnota(true);
    // Other stations' changes show within a second (the run keeps that interval).
    data::RefreshTimer::instance().setIntervalMs(1000);
    connect(&data::RefreshTimer::instance(), &data::RefreshTimer::refresh, this, &Pnota::refreshShown);
    for (PagedCombo *c : findChildren<PagedCombo *>())
        c->refill();
    fillOrders();
    box(QStringLiteral("Tnota"))->setReadOnly(true);
    // With rates by state the rate in force starts at the first state's.
    perc_icms_ = Decimal();
    try {
        const QString estados = QStringLiteral("geral.estados");
        if (Session::instance().parametr().text(QStringLiteral("calc_icms")) == u"E"
            && db().dictionary().contains(estados))
            if (const std::optional<Row> e = db().table(estados).first(Filter().orderBy({QStringLiteral("sigla")}).limit(1)))
                perc_icms_ = e->decimal(QStringLiteral("icms"));
    } catch (const data::DataError &) {
    }
    showWork(false);
    primeiro();
    troca_figura();
    if (Session::instance().parametr().logical(QStringLiteral("autonota")))
        orderBox_->setFocus();
    else
        box(QStringLiteral("Tnota"))->setFocus();
}

void Pnota::changeEvent(QEvent *event)
{
    RecordWindowBase::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_) {
        // Rows added meanwhile (a customer registered) come into the lists.
        for (PagedCombo *c : findChildren<PagedCombo *>())
            c->refill();
        fillOrders();
        atuacampos();
    }
}


void Pnota::refreshShown()
{
    // Only while browsing, and never under a message box or one of the window's dialogs.
    if (!opened_ || !browsing() || !isVisible() || hostDisabled_ > 0 || QApplication::activeModalWidget())
        return;
    try {
        if (!shown_) {
            if (table().first(listFilter(Session::instance().companyNumero()).limit(1)))
                primeiro();
            return;
        }
        const std::optional<Row> row = table().byId(shown_->id);
        const bool listed = row && table().count(Filter(listFilter(Session::instance().companyNumero()))
                                                      .equal(QStringLiteral("id"), shown_->id)) > 0;
        if (!listed) {
            // Deleted, printed or cancelled elsewhere: it leaves the list.
            primeiro();
            return;
        }
        const std::optional<Invoice> now = store_.load(shown_->id);
        if (now && !docwindow::sameInvoice(*now, *shown_)) {
            row_ = row;
            shown_ = now;
            hold_.hold(now);
            showHeader();
            showLines();
            troca_figura();
        }
    } catch (const data::DataError &) {
        // A failed re-read leaves the shown invoice; the next tick tries again.
    }
}

std::optional<Row> Pnota::currentRow() const { return row_; }

bool Pnota::foreignInvoice() const { return shown_ && shown_->id != 0 && shown_->nota.origem != Origem; }

bool Pnota::showRow(const std::optional<Row> &row)
{
    if (!row)
        return false;
    row_ = row;
    showInvoice(row->id());
    return true;
}

void Pnota::showInvoice(qint64 id)
{
    try {
        shown_ = store_.load(id);
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
        shown_.reset();
    }
    if (!shown_)
        row_.reset();
    hold_.hold(shown_);
    showHeader();
    showLines();
}

void Pnota::showEmpty()
{
    row_.reset();
    shown_.reset();
    hold_.release();
    showHeader();
    showLines();
}

void Pnota::showAsStored(const std::optional<Invoice> &now)
{
    releaseLocks();
    if (!showRow(docwindow::storedOrNext(table(), listFilter(Session::instance().companyNumero()), now ? now->id : 0, row_)))
        showEmpty();
    troca_figura();
}

void Pnota::showNextOrLast()
{
    if (!showRow(docwindow::nextOrLast(table(), listFilter(Session::instance().companyNumero()), row_)))
        showEmpty();
}

void Pnota::showHeader()
{
    showing_ = true;
    const Nota n = shown_ ? shown_->nota : Nota();
    box(QStringLiteral("Tnota"))->setText(maskedNumber(n.nota, numberIsPlaceholder()));
    {
        const QSignalBlocker block(orderBox_);
        orderBox_->setEditText(n.nped);
    }
    showBound(false);
    atuacampos();
    foreign_->setVisible(foreignInvoice());
    showing_ = false;
}

void Pnota::atuacampos() { showBound(true); }

void Pnota::collectHeader()
{
    if (!shown_)
        return;
    if (incluindo_)
        shown_->nota.nota = typedNumber(box(QStringLiteral("Tnota"))->text(), shown_->nota.nota, provisional_);
    collectBound();
}

bool Pnota::typedValuesFit() { return docwindow::typedFieldsFit(*this, fields_, QStringLiteral("Atenção !!!")); }

void Pnota::setHeaderEditable(bool editable)
{
    setBoxesEditable(editable, [this](const QString &name) {
        return name == u"Tnota" && (!incluindo_ || numberIsPlaceholder());
    });
    setTotalsTypable(editable || alteramat_);
    if (!editable && !alteramat_)
        typedTotals_.clear();
}

void Pnota::loadWork()
{
    InvoiceWindow::loadWork();
    sdis_ = QList<Decimal>(items_.size());
}

// ---- States --------------------------------------------------------------------------------

void Pnota::troca_figura()
{
    const bool any = shown_.has_value() && !incluindo_;
    const bool own = any && !foreignInvoice();
    QPushButton *incl = button(QStringLiteral("IncluirSalvar"));
    QPushButton *alt = button(QStringLiteral("AlterarDesistir"));
    QPushButton *exc = button(QStringLiteral("Excluir"));
    const bool editing = incluindo_ || alterando_;
    if (alteramat_) {
        setButton(incl, false, QStringLiteral("Dwznew.bmp"), {});
        setButton(alt, false, QStringLiteral("Dwzedit.bmp"), {});
        setButton(exc, false, QStringLiteral("Dwzdelete.bmp"), {});
    } else if (editing) {
        setButton(incl, true, QStringLiteral("wzsave.bmp"), QStringLiteral("Grava Nota fiscal"));
        setButton(alt, true, QStringLiteral("wzundo.bmp"), QStringLiteral("Desiste"));
        setButton(exc, false, QStringLiteral("Dwzdelete.bmp"), {});
    } else {
        setButton(incl, true, QStringLiteral("wznew.bmp"), QStringLiteral("Inclui nova Nota fiscal"));
        setButton(alt, own, (own ? QStringLiteral("wzedit.bmp") : QStringLiteral("Dwzedit.bmp")), QStringLiteral("Altera esta Nota fiscal"));
        setButton(exc, own, (own ? QStringLiteral("wzdelete.bmp") : QStringLiteral("Dwzdelete.bmp")), QStringLiteral("Exclui esta Nota fiscal"));
    }
    const bool moves = any && browsing();
    setButton(button(QStringLiteral("Anterior")), moves, QStringLiteral("wzback.bmp"), QStringLiteral("Nota fiscal anterior"));
    setButton(button(QStringLiteral("Posterior")), moves, QStringLiteral("wznext.bmp"), QStringLiteral("Nota fiscal posterior"));
    setButton(button(QStringLiteral("Primeiro")), moves, QStringLiteral("wztop.bmp"), QStringLiteral("Primeira Nota fiscal"));
    setButton(button(QStringLiteral("Ultimo")), moves, QStringLiteral("wzend.bmp"), QStringLiteral("Última Nota fiscal"));
    setButton(button(QStringLiteral("Final")), browsing(), QStringLiteral("wzclose.bmp"), QStringLiteral("Fecha esta janela"));
    button(QStringLiteral("Impressora"))->setEnabled(moves && own);
    button(QStringLiteral("Tpesqclie"))->setEnabled(incluindo_ && ui::hasPartnerSearch(ui::PartnerKind::Customer));
    button(QStringLiteral("Busca_Func"))->setEnabled(moves && ui::hasInvoiceSearch());
    // The order is linked only while the invoice is being included.
    orderBox_->setReadOnly(!incluindo_);
    button(QStringLiteral("Tfichas"))->setEnabled(documents::hasInstallmentDialog(documents::InstallmentDialog::Pfichas));
    button(QStringLiteral("Tduplicat"))->setEnabled(documents::hasInstallmentDialog(documents::InstallmentDialog::Pduplica));
    setHeaderEditable(editing);
    troca_botao();
}

void Pnota::troca_botao()
{
    // The item list is edited only on a browsed invoice of this window.
    const bool on = (browsing() && shown_ && !foreignInvoice()) || alteramat_;
    const bool del = alteramat_ || (on && !shown_->lines.isEmpty());
    setButton(button(QStringLiteral("Altera_Item")), on, (on ? QStringLiteral("newview.bmp") : QStringLiteral("Dnewview.bmp")),
              alteramat_ ? QStringLiteral("Grava a alteração") : QStringLiteral("Altera material"));
    setButton(button(QStringLiteral("Deleta_item")), del, (del ? QStringLiteral("remover.bmp") : QStringLiteral("Dremover.bmp")),
              alteramat_ ? QStringLiteral("Desiste da Alteração") : QStringLiteral("Exclui material"));
}

void Pnota::habilita()
{
    body_->setEnabled(hostDisabled_ == 0);
    commands_->setEnabled(hostDisabled_ == 0);
    troca_figura();
}

void Pnota::afterAction()
{
    atuacampos();
    update();
}

// ---- Locks ---------------------------------------------------------------------------------

bool Pnota::bloqueio()
{
    if (!networkMode() || !alterando_ || !shown_ || shown_->id == 0)
        return true;
    if (db().locks().lockRow(NotaTable, shown_->id))
        return true;
    messages().notice(this, lockRefusedText(), 10);
    button(QStringLiteral("IncluirSalvar"))->setFocus();
    // The edit ends, its pending changes dropped.
    alterando_ = false;
    showInvoice(shown_->id);
    releaseLocks();
    troca_figura();
    return false;
}

// ---- Moves ---------------------------------------------------------------------------------

void Pnota::primeiro()
{
    if (!browsing())
        return;
    try {
        Filter f = listFilter(Session::instance().companyNumero());
        if (!showRow(table().first(f.limit(1))))
            showEmpty();
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
        showEmpty();
    }
    troca_figura();
    afterAction();
}

void Pnota::ultimo()
{
    if (!browsing())
        return;
    try {
        Filter f = listFilter(Session::instance().companyNumero());
        if (!showRow(table().first(f.descending().limit(1))))
            showEmpty();
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
        showEmpty();
    }
    troca_figura();
    afterAction();
}

void Pnota::anterior()
{
    if (!browsing() || !row_)
        return;
    try {
        Filter f = listFilter(Session::instance().companyNumero());
        if (!showRow(table().first(f.before(*row_).descending().limit(1))))
            messages().notice(this, QStringLiteral("Início - Nota fiscal"), 2);
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
    }
    troca_figura();
    afterAction();
}

void Pnota::posterior()
{
    if (!browsing() || !row_)
        return;
    try {
        Filter f = listFilter(Session::instance().companyNumero());
        if (!showRow(table().first(f.after(*row_).limit(1))))
            messages().notice(this, QStringLiteral("Fim - Nota fiscal"), 2);
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
    }
    troca_figura();
    afterAction();
}

void Pnota::companyChosen()
{
    // An inclusion or edit in progress keeps its company; the bar moves the window when it browses.
    if (browsing()) {
        fillOrders();
        primeiro();
    }
}

// ---- Include, edit, save, undo, delete -----------------------------------------------------

void Pnota::oitoBotoes(int number)
{
    switch (number) {
    case 1:
        if (incluindo_ || alterando_)
            save();
        else
            inclusao();
        break;
    case 2:
        if (incluindo_ || alterando_)
            undo();
        else
            startEdit(false);
        break;
    case 3: remove(); break;
    default: break;
    }
    afterAction();
}

void Pnota::inclusao()
{
    if (!browsing() || !Session::instance().hasCompany())
        return;
    reg_atual_ = row_ ? row_->id() : 0;
    incluindo_ = true;
    provisional_ = false;
    titleDraft().clear();
    fromSearch_ = false;
    npediant_.clear();
    refusedOrder_.clear();
    orderWeight_ = Decimal();
    Invoice inv;
    inv.nota = documents::newNota(Session::instance().companyNumero(), documents::Saida, Origem);
    // Numbered at the first save; until then a placeholder no other inclusion holds.
    if (Session::instance().parametr().logical(QStringLiteral("autonota"))) {
        try {
            inv.nota.nota = documents::newPlaceholder(db(), inv.nota.empr);
            provisional_ = true;
        } catch (const data::DataError &) {
        }
    }
    shown_ = inv;
    items_.clear();
    loadWork();
    showHeader();
    showLines();
    showWork(true);
    fillOrders();
    troca_figura();
    if (Session::instance().parametr().logical(QStringLiteral("autonota")))
        orderBox_->setFocus();
    else
        box(QStringLiteral("Tnota"))->setFocus();
}

bool Pnota::presalva()
{
    collectHeader();
    tudo_ok_ = true;
    if (!shown_)
        return tudo_ok_ = false;
    const QString text = presalvaMessage(store_, shown_->nota);
    if (!text.isEmpty()) {
        messages().message(this, Attention, text, Messages::Icon::Critical);
        tudo_ok_ = false;
    }
    return tudo_ok_;
}

void Pnota::startEdit(bool fromBox)
{
    if (!browsing() || !shown_ || foreignInvoice())
        return;
    if (!lockRow(shown_->id)) {
        if (!fromBox)
            button(QStringLiteral("AlterarDesistir"))->setFocus();
        return;
    }
    // Only while it is as shown: another station may have issued or changed it.
    std::optional<Invoice> now;
    if (!hold_.start(this, db(), &now)) {
        showAsStored(now);
        return;
    }
    showInvoice(now->id);
    alterando_ = true;
    showWork(false);
    troca_figura();
    if (!fromBox)
        box(QStringLiteral("Tserie"))->setFocus();
}

bool Pnota::editFromBox()
{
    if (!browsing())
        return true;
    if (!shown_)
        return false;
    if (foreignInvoice()) {
        messages().notice(this, ForeignText, 3);
        return false;
    }
    startEdit(true);
    return alterando_;
}

void Pnota::refusal(const WriteResult &result)
{
    // A refused delete says why when it knows (the stock reversal it needs, a line gone).
    const QString text = result.kind == WriteResult::Kind::DeleteRefused && !result.detail.isEmpty()
                             ? QStringLiteral("Este registro não pode ser excluido.\n") + result.detail
                             : refusalText(result, QStringLiteral("Nota Fiscal nº"),
                                           QStringLiteral("Este registro não pode ser excluido."));
    messages().message(this, QStringLiteral("Atenção !!!"), text, Messages::Icon::Critical);
}

void Pnota::save()
{
    if (!shown_)
        return;
    if (!typedValuesFit())
        return;
    if (incluindo_) {
        // An order typed but not yet taken (the box not left) is checked and taken first.
        if (const QString typed = orderTyped(); typed != shown_->nota.nped) {
            if (!refusedOrder_.isEmpty() && typed == refusedOrder_) {
                orderBox_->setFocus();
                return;
            }
            if (!leaveOrder())
                return;
        }
        if (!presalva()) {
            box(QStringLiteral("Tnota"))->setFocus();
            return;
        }
        collectWork();
        if (!ui::figuresFit(this, shown_->nota, items_.filled(), documents::TaxOptions::outgoing()))
            return;
        recompute(Trigger::Save);
        shown_->lines = items_.filled();
    } else {
        collectHeader();
        tudo_ok_ = true;
        if (!ui::figuresFit(this, shown_->nota, shown_->lines, documents::TaxOptions::outgoing(true), false))
            return;
        recompute(Trigger::Save);
    }
    Invoice saving = *shown_;
    saving.titles = titleDraft(); // written by the save under the number it gives
    const docwindow::InvoiceOutcome o = docwindow::saveShown(hold_, this, store_, saving, incluindo_);
    if (o.stale) {
        // Issued, cancelled or changed elsewhere meanwhile: nothing written, shown as stored.
        endEdit();
        showAsStored(o.stored);
        return;
    }
    const WriteResult &w = o.refused;
    if (!w) {
        // Nothing was written; the typed invoice stays for the user to mend or undo.
        refusal(w);
        return;
    }
    const bool included = incluindo_;
    shown_ = saving;
    hold_.hold(saving);
    endEdit();
    if (included)
        handOff(); // after the commit: the dialogs ask the user, each posting on its own
    try {
        row_ = table().byId(shown_->id);
    } catch (const data::DataError &) {
        row_.reset();
    }
    showHeader();
    showLines();
    atualiza_parcelas();
}

void Pnota::handOff()
{
    const Nota &n = shown_->nota;
    data::StockDocument doc;
    doc.notaId = shown_->id;
    doc.empr = n.empr;
    doc.emissao = n.emissao;
    doc.ndoc = n.nota;
    doc.clie = n.clie;
    doc.vend = n.vend;
    doc.pcomi = n.pcomi;
    doc.nsaida = n.nsaida;
    for (const documents::Compnota &l : std::as_const(shown_->lines))
        doc.lines.append({l.item, l.qtde, l.punit});
    QString partner;
    QString kind;
    try {
        if (const std::optional<Row> c = db().table(QStringLiteral("geral.clientes"))
                                             .first(Filter().equal(QStringLiteral("clie"), n.clie).limit(1)))
            partner = nameOf(*c);
        kind = documents::receivablesKind(db(), n.empr, n.nota, n.nparc);
    } catch (const data::DataError &) {
    }
    const qint64 nsaida = documents::handoff().afterInvoiceSaved(this, Origem, doc, partner, kind);
    if (nsaida == 0 || nsaida == n.nsaida)
        return;
    // The stock document's number goes into the invoice as stored.
    if (const WriteResult w = docwindow::recordStockDocument(hold_, db(), *shown_, nsaida); !w)
        refusal(w);
}

void Pnota::print()
{
    if (!browsing() || !shown_ || foreignInvoice())
        return;
    const InvoiceKey key = InvoiceKey::of(shown_->nota);
    const qint64 id = shown_->id;
    if (!lockRow(id)) // network mode: held while it prints, as an edit holds it
        return;
    InvoicePrinter printer(db(), this);
    const InvoicePrinter::Outcome out = continuo_->isChecked() ? printer.formcontinuo(id, key) : printer.folhabranco(id, key);
    releaseLocks();
    if (out != InvoicePrinter::Outcome::Issued) {
        refreshShown(); // as stored: issued, cancelled or deleted elsewhere, it leaves the list
        return;
    }
    // An issued invoice leaves the list of the window: the next one, else the last.
    showNextOrLast();
    troca_figura();
}

void Pnota::endEdit()
{
    titleDraft().clear(); // saved with the invoice, or undone with it
    taxCache_.clear();
    incluindo_ = false;
    provisional_ = false;
    alterando_ = false;
    fromSearch_ = false;
    showWork(false);
    releaseLocks();
    troca_figura();
}

void Pnota::undo()
{
    if (incluindo_) {
        collectHeader();
        endEdit();
        backToRegAtual(QStringLiteral("Atenção"), reg_atual_);
    } else {
        const qint64 id = shown_ ? shown_->id : 0;
        endEdit();
        showInvoice(id);
        if (!shown_)
            primeiro();
        else
            atualiza_parcelas(); // the titles follow the total as stored again
    }
    troca_figura();
}

void Pnota::remove()
{
    if (!browsing() || !shown_ || foreignInvoice())
        return;
    if (!lockRow(shown_->id))
        return;
    const Invoice current = *shown_;
    const Messages::Answer a = messages().question(
        this, QStringLiteral("Atenção !!!"),
        QStringLiteral("Confirma exclusão - Nota fiscal: ") + current.nota.nota.trimmed() + QStringLiteral(" e todos os seus itens"),
        Messages::Buttons::YesNo, Messages::Answer::No);
    if (a != Messages::Answer::Yes) {
        releaseLocks();
        return;
    }
    // The answer acts on the invoice as stored now, only while it is the one asked about.
    const docwindow::InvoiceOutcome o = docwindow::removeInvoice(hold_, this, store_);
    releaseLocks();
    if (o.stale) {
        showAsStored(o.stored);
        return;
    }
    if (const WriteResult &w = o.refused; !w) {
        refusal(w);
        showInvoice(current.id);
        if (!shown_)
            primeiro();
        troca_figura();
        return;
    }
    // The next invoice, else the last one.
    showNextOrLast();
    troca_figura();
}

// ---- Item list -----------------------------------------------------------------------------

void Pnota::botoesItem(int number)
{
    if (number == 1) {
        if (!alteramat_) {
            if (!browsing() || !shown_ || foreignInvoice() || !lockRow(shown_->id))
                return;
            std::optional<Invoice> now;
            if (!hold_.start(this, db(), &now)) {
                showAsStored(now);
                return;
            }
            showInvoice(now->id);
            items_.load(shown_->lines);
            loadWork();
            alteramat_ = true;
            showWork(true);
            troca_figura();
            return;
        }
        collectWork();
        if (!ui::figuresFit(this, shown_->nota, items_.filled(), documents::TaxOptions::outgoing()))
            return;
        recompute(Trigger::Save);
        Invoice saving = *shown_;
        saving.lines = items_.filled();
        const docwindow::InvoiceOutcome o =
            docwindow::saveInvoice(hold_, this, store_, saving, documents::InvoiceStore::Lines::Replace);
        if (o.stale) {
            alteramat_ = false;
            showWork(false);
            showAsStored(o.stored);
            habilita();
            return;
        }
        if (!o.refused) {
            refusal(o.refused);
            return;
        }
        shown_ = saving;
        atualiza_parcelas();
    } else if (!alteramat_) {
        exclusao();
        habilita();
        return;
    }
    const bool cancelled = number == 2;
    alteramat_ = false;
    showWork(false);
    if (cancelled && hold_.held()) {
        // The totals come back from the stored lines and only the header's changed figures
        // are committed, while the invoice is still as it was shown.
        shown_ = hold_.held();
        if (computeTotals(false)) {
            const Nota totals = shown_->nota;
            WriteResult w;
            if (std::optional<Invoice> now; !hold_.act(this, db(), [&](const Invoice &stored) {
                    return docwindow::writeHeader(db(), stored, totals);
                }, &now, &w) && w.ok()) {
                showAsStored(now);
                habilita();
                return;
            }
            if (!w)
                refusal(w);
        }
    }
    if (shown_)
        showInvoice(shown_->id);
    if (cancelled && shown_) {
        showHeader();
        atualiza_parcelas();
    }
    releaseLocks();
    habilita();
}

void Pnota::exclusao()
{
    if (!browsing() || !shown_ || foreignInvoice() || shown_->lines.isEmpty())
        return;
    const int at = std::max(grid1_->currentIndex().row(), 0);
    if (at >= shown_->lines.size())
        return;
    if (!lockRow(shown_->id))
        return;
    grid1_->setFocus();
    grid1_->selectRow(at);
    const Compnota line = shown_->lines.at(at);
    const Messages::Answer a = messages().question(
        this, QStringLiteral("Atenção !!!"),
        QStringLiteral("Confirma exclusão - Material: ") + line.item.trimmed() + QStringLiteral(" - ") + line.nomeitem,
        Messages::Buttons::YesNo, Messages::Answer::No);
    if (a != Messages::Answer::Yes) {
        releaseLocks();
        return;
    }
    const Invoice before = *shown_;
    const InvoiceKey key = InvoiceKey::of(before.nota);
    // The invoice as it stands without the line, its totals computed afresh from the lines left.
    shown_->lines.removeAt(at);
    const bool computed = computeTotals(false);
    const Nota recomputed = shown_->nota;
    shown_ = before;
    if (!computed) {
        releaseLocks();
        showHeader();
        showLines();
        return;
    }
    // The answer acts on the invoice as stored now, only while it is the one asked about; the
    // titles follow inside the delete.
    WriteResult w;
    std::optional<Invoice> now;
    const bool acted = hold_.act(this, db(), [&](const Invoice &stored) {
        return documents::removeLine(db(), key, stored.lines.at(at).id, recomputed);
    }, &now, &w, [&](const std::optional<Invoice> &stored) {
        const bool kept = stored && at < stored->lines.size() && stored->lines.at(at).item == line.item;
        return kept ? QString() : QStringLiteral("O item não pertence mais a esta nota.");
    });
    if (!acted && w.ok()) {
        showAsStored(now);
        return;
    }
    if (!w) {
        releaseLocks();
        refusal(w);
        showHeader();
        showLines();
        troca_figura();
        return;
    }
    releaseLocks();
    showInvoice(before.id);
    if (!shown_) {
        primeiro();
        return;
    }
    if (!shown_->lines.isEmpty())
        grid1_->selectRow(std::min(at, int(shown_->lines.size()) - 1));
    troca_figura();
}

// ---- Item cells ----------------------------------------------------------------------------

bool Pnota::itemCheck(int row, const QString &field, QVariant &value)
{
    return shown_ && (incluindo_ || alteramat_) && itemGrid_->checkCell(row, field, value, incluindo_);
}

void Pnota::itemEdited(int row, const QString &field, const QVariant &before)
{
    if (!shown_)
        return;
    if (field == u"nomeitem")
        return;
    if (field == u"item") {
        if (itemGrid_->itemChanged(row, before))
            materialChanged(row);
    } else if (field == u"qtde" && row < sdis_.size() && !sdis_.at(row).isZero()) {
        sdis_[row] = sdis_.at(row) + before.value<Decimal>() - work_->row(row).decimal(QStringLiteral("qtde"));
    }
    recompute(Trigger::Items);
}

void Pnota::materialChanged(int row)
{
    const QString item = work_->row(row).text(QStringLiteral("item"));
    if (row >= sdis_.size())
        sdis_.resize(items_.size());
    if (!itemGrid_->fillMaterial(row)) {
        if (row < sdis_.size())
            sdis_[row] = Decimal();
        return;
    }
    if (row < items_.size())
        items_[row].icms = perc_icms_;
    // The stock price only with the wholesale or retail price chosen; a typed price stays otherwise.
    const Row &par = Session::instance().parametr();
    const QString stock = QStringLiteral("estoque.estoque");
    Decimal available;
    try {
        if (par.logical(QStringLiteral("integramat")) && db().dictionary().contains(stock)) {
            const std::optional<Row> s = db().table(stock).first(
                Filter().equal(QStringLiteral("empr"), shown_->nota.empr).equal(QStringLiteral("item"), item).limit(1));
            if (s) {
                available = s->decimal(QStringLiteral("sdis"));
                const QString precomat = par.text(QStringLiteral("precomat")).trimmed().toUpper();
                if (precomat == u"A" || precomat == u"V")
                    work_->setValue(row, QStringLiteral("punit"),
                                    QVariant::fromValue(s->decimal(precomat == u"A" ? QStringLiteral("pata")
                                                                                     : QStringLiteral("pvar"))
                                                            .rounded(shape_.priceDecimals)));
            }
        }
    } catch (const data::DataError &) {
    }
    if (row < sdis_.size())
        sdis_[row] = available - work_->row(row).decimal(QStringLiteral("qtde"));
}

// ---- Header rules --------------------------------------------------------------------------

void Pnota::recompute(Trigger trigger)
{
    if (!shown_ || (browsing() && trigger != Trigger::LineDelete))
        return;
    if (trigger != Trigger::LineDelete)
        collectHeader();
    // While including or editing the item list the work list is what the invoice holds.
    const bool work = (incluindo_ || alteramat_) && trigger != Trigger::LineDelete;
    const bool moved = recomputeTotals(work, trigger == Trigger::Save);
    // The save refreshes the titles once the invoice is stored under its final number.
    if (trigger != Trigger::Save && (moved || trigger == Trigger::Nature || trigger == Trigger::Order))
        atualiza_parcelas();
}

void Pnota::atualiza_parcelas() { revalueTitles(titleDraft()); }

void Pnota::customerPicked(const QVariant &code)
{
    if (browsing() || !shown_)
        return;
    collectHeader(); // what is typed in the other boxes stays
    chooseCustomer(db(), shown_->nota, int(code.value<Decimal>().toInteger()));
    showHeader();
}

void Pnota::agentPicked(const QVariant &code)
{
    if (browsing() || !shown_)
        return;
    collectHeader();
    takeAgent(int(code.value<Decimal>().toInteger()), code);
    showHeader();
}

// ---- Order link ----------------------------------------------------------------------------

void Pnota::fillOrders()
{
    // An inclusion lists the orders of its own company, whatever the bar shows meanwhile.
    const QString empr = incluindo_ && shown_ ? shown_->nota.empr : Session::instance().companyNumero();
    const QString typed = orderBox_->currentText();
    const QSignalBlocker block(orderBox_);
    orderBox_->clear();
    try {
        const data::Dictionary &dict = db().dictionary();
        if (!empr.isEmpty() && dict.contains(PedidosTable)) {
            const data::TableDef &def = dict.require(PedidosTable);
            const bool customers = dict.contains(QStringLiteral("geral.clientes"));
            const QString sql =
                QStringLiteral("SELECT p.nped, p.emissao, %1 FROM fatura.pedidos p%2 WHERE p.empr = ? AND p.bloq = ? "
                               "ORDER BY p.nped, p.id")
                    .arg(customers ? QStringLiteral("c.fanta") : QStringLiteral("NULL"),
                         customers ? QStringLiteral(" LEFT JOIN geral.clientes c ON c.clie = p.clie") : QString());
            const QVariantList values{db().toSql(*def.field(QStringLiteral("empr")), empr),
                                      db().toSql(*def.field(QStringLiteral("bloq")), false)};
            const data::FieldDef &emissao = *def.field(QStringLiteral("emissao"));
            QStringList columns;
            QString error;
            db().selectRows(
                sql, values, &columns,
                [&](const QVariantList &r) {
                    const QString nped = r.at(0).toString();
                    const QString text = nped.trimmed() + QStringLiteral(" - ")
                                         + formatDate(db().fromSql(emissao, r.at(1)).toDate()) + QStringLiteral(" - ")
                                         + r.at(2).toString().trimmed();
                    orderBox_->addItem(text, nped);
                },
                &error);
        }
    } catch (const data::DataError &) {
        // No list: a typed number is still checked when the box is left.
    }
    orderBox_->setCurrentIndex(-1);
    orderBox_->setEditText(typed);
}

QStringList Pnota::listedOrders() const
{
    QStringList out;
    for (int i = 0; i < orderBox_->count(); ++i)
        out << orderBox_->itemData(i).toString();
    return out;
}

QString Pnota::orderTyped() const
{
    const QString text = orderBox_->currentText();
    const int row = orderBox_->findText(text, Qt::MatchExactly);
    if (row >= 0)
        return orderBox_->itemData(row).toString();
    return documents::alignedNumber(text);
}

void Pnota::refuseOrder(const QString &text)
{
    refusedOrder_ = orderTyped();
    messages().message(this, Attention, text, Messages::Icon::Critical);
    // The focus stays in the box (once the focus change that left it is over).
    QTimer::singleShot(0, orderBox_, [box = orderBox_] { box->setFocus(Qt::OtherFocusReason); });
}

bool Pnota::leaveOrder()
{
    if (!incluindo_ || !shown_ || orderChecking_)
        return true;
    const QScopedValueRollback guard(orderChecking_, true);
    const QString nped = orderTyped();
    if (!nped.isEmpty()) {
        std::optional<Row> order;
        try {
            // As stored now: another station may have blocked it since the list was read.
            if (db().dictionary().contains(PedidosTable))
                order = db().table(PedidosTable)
                            .first(Filter()
                                       .equal(QStringLiteral("empr"), shown_->nota.empr)
                                       .equal(QStringLiteral("nped"), nped)
                                       .limit(1));
        } catch (const data::DataError &e) {
            refuseOrder(e.message());
            return false;
        }
        if (!order) {
            refuseOrder(QStringLiteral("Pedido não cadastrado."));
            return false;
        }
        if (order->logical(QStringLiteral("bloq"))) {
            refuseOrder(QStringLiteral("Este pedido está bloqueado."));
            return false;
        }
        shown_->nota.nped = nped;
        {
            const QSignalBlocker block(orderBox_);
            orderBox_->setEditText(nped);
        }
        if (nped != npediant_) {
            try {
                copyOrder(*order);
            } catch (const data::DataError &e) {
                shown_->nota.nped = npediant_;
                refuseOrder(e.message());
                return false;
            }
        }
    }
    shown_->nota.nped = nped;
    npediant_ = nped;
    recompute(Trigger::Order);
    atuacampos();
    grid2_->viewport()->update();
    return true;
}

void Pnota::copyOrder(const Row &order)
{
    collectHeader(); // what is typed in the other boxes stays
    Nota &n = shown_->nota;
    const QString nped = order.text(QStringLiteral("nped"));
    const QList<Row> lines = db().table(CompediTable)
                                 .rows(Filter()
                                           .equal(QStringLiteral("empr"), n.empr)
                                           .equal(QStringLiteral("nped"), nped)
                                           .orderBy({QStringLiteral("item"), QStringLiteral("nomeitem")}));
    items_.clear();
    int next = 0;
    int left = 0;
    Decimal weight;
    for (const Row &l : lines) {
        const Decimal open = l.decimal(QStringLiteral("qtde")) - l.decimal(QStringLiteral("qtda"));
        if (open.isZero())
            continue;
        if (next >= items_.size()) {
            ++left;
            continue;
        }
        Compnota &c = items_[next++];
        c.item = l.text(QStringLiteral("item"));
        c.qtde = open;
        c.punit = l.decimal(QStringLiteral("punit"));
        c.ptotal = l.decimal(QStringLiteral("ptotal"));
        c.icms = perc_icms_;
        c.nomeitem = l.text(QStringLiteral("nomeitem"));
        c.unid = l.text(QStringLiteral("unid"));
        c.peso = l.decimal(QStringLiteral("peso"));
        c.ipi = l.decimal(QStringLiteral("ipi"));
        c.percdesc = l.decimal(QStringLiteral("percdesc"));
        c.valodesc = l.decimal(QStringLiteral("valodesc"));
        weight += c.peso;
    }
    // The lines of an order chosen before are gone: so are the weights they added.
    n.pesobrut = n.pesobrut - orderWeight_ + weight;
    if (n.pesobrut.isNegative())
        n.pesobrut = Decimal();
    orderWeight_ = weight;
    auto code = [&](const char *field) { return int(order.decimal(QString::fromLatin1(field)).toInteger()); };
    n.vend = code("vend");
    n.pcomi = order.decimal(QStringLiteral("pcomi"));
    n.clie = code("clie");
    n.nato = code("nato");
    n.transp = code("transp");
    n.nparc = code("nparc");
    n.ndias = code("ndias");
    n.modopag = code("modopag");
    n.avista = order.logical(QStringLiteral("avista"));
    n.rfret = code("rfret") == 2 ? 2 : 1;
    // Leaving the customer box next keeps the order's terms and lines.
    salvaclie_ = n.clie;
    loadWork();
    grid2_->scrollToTop();
    showHeader();
    if (left > 0)
        messages().message(this, Attention,
                           QStringLiteral("O pedido tem mais itens em aberto do que cabem na nota: %1 item(ns) não "
                                          "copiado(s).")
                               .arg(left),
                           Messages::Icon::Information);
}

// ---- Invoice search ------------------------------------------------------------------------

QWidget *Pnota::openSearch()
{
    if (search_)
        return search_;
    if (!browsing() || !shown_ || !ui::hasInvoiceSearch())
        return nullptr;
    setHostEnabled(false);
    search_ = ui::openInvoiceSearch(*this, this);
    if (!search_)
        setHostEnabled(true);
    return search_;
}

ui::InvoiceSearchScope Pnota::invoiceSearchScope() const
{
    data::Filter f;
    f.equal(QStringLiteral("cancela"), false).equal(QStringLiteral("impressa"), false);
    return {Session::instance().companyNumero(), documents::Saida, f};
}

void Pnota::showListed(const InvoiceKey &key)
{
    if (!browsing())
        return;
    try {
        const std::optional<Row> r = table().first(
            Filter(listFilter(key.empr)).equal(QStringLiteral("nota"), key.nota).limit(1));
        if (r)
            showRow(r);
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
    }
    troca_figura();
    afterAction();
}

void Pnota::invoiceMoved(const InvoiceKey &key) { showListed(key); }
void Pnota::invoiceChosen(const InvoiceKey &key) { showListed(key); }
void Pnota::invoiceMoveFirst() { primeiro(); }

void Pnota::invoiceSearchClosed()
{
    setHostEnabled(true);
    troca_figura();
}

void Pnota::partnerChosen(const ui::PartnerChoice &choice)
{
    if (!incluindo_ || !shown_ || choice.kind != ui::PartnerKind::Customer)
        return;
    collectHeader();
    chooseCustomer(db(), shown_->nota, choice.code);
    fromSearch_ = true;
    showHeader();
    combo(QStringLiteral("Tcliente"))->setFocus();
}

void Pnota::customerLeft()
{
    if (browsing() || !shown_)
        return;
    Nota &n = shown_->nota;
    if (Session::instance().parametr().text(QStringLiteral("calc_icms")) == u"E") {
        try {
            if (const std::optional<Decimal> rate = customerStateRate(db(), n.clie)) {
                perc_icms_ = *rate;
                n.icms = *rate;
            }
        } catch (const data::DataError &) {
        }
    }
    const bool changed = n.clie != salvaclie_ || salvaclie_ == 0 || fromSearch_;
    fromSearch_ = false;
    if (changed && n.clie != 0) {
        collectHeader();
        try {
            copyBillingDefaults(db(), n);
            // Only a new invoice takes the usual materials: a stored invoice keeps its lines.
            if (incluindo_) {
                collectWork();
                items_.clear();
                const QList<Compnota> usual = usualMaterials(db(), n.clie, items_.size());
                for (int i = 0; i < usual.size() && i < items_.size(); ++i)
                    items_[i] = usual.at(i);
                loadWork();
                grid2_->scrollToTop();
            }
        } catch (const data::DataError &e) {
            messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
        }
        showHeader();
    }
    salvaclie_ = n.clie;
    recompute(Trigger::Customer);
    atuacampos();
}

void Pnota::leaveBox(QWidget *w)
{
    if (browsing() || !shown_)
        return;
    const QString name = w->objectName();
    if (name == u"Tnota" && incluindo_) {
        auto *b = qobject_cast<QLineEdit *>(w);
        shown_->nota.nota = typedNumber(b->text(), shown_->nota.nota, provisional_);
        b->setText(maskedNumber(shown_->nota.nota, provisional_));
    } else if (name == u"Tcliente") {
        customerLeft();
    } else if (name == u"Tnatura") {
        recompute(Trigger::Nature);
    } else if (name == u"Tpercdesc") {
        collectHeader();
        recompute(Trigger::PercentDiscount);
    } else if (name == u"Tfrete") {
        collectHeader();
        recompute(Trigger::Freight);
    } else if (name == u"Tdesconto") {
        collectHeader();
        recompute(Trigger::ValueDiscount);
    } else {
        leaveBound(w);
    }
}

bool Pnota::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == orderBox_) {
        if (event->type() == QEvent::FocusIn && shown_) {
            npediant_ = shown_->nota.nped;
        } else if (event->type() == QEvent::FocusOut) {
            // Its own list opening, or another window taking the focus, is no leaving.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                leaveOrder();
        }
        return RecordWindowBase::eventFilter(watched, event);
    }
    if ((watched == grid1_ || watched == grid2_) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_End) {
        // End in these cells goes on to the freight box.
        auto *g = static_cast<QTableView *>(watched);
        const QString field = shape_.fields().value(g->currentIndex().column());
        static const QStringList toFreight = {QStringLiteral("item"), QStringLiteral("qtde"), QStringLiteral("punit"),
                                              QStringLiteral("percdesc"), QStringLiteral("valodesc")};
        const bool grid1Only = watched == grid1_ && (field == u"nomeitem" || field == u"ptotal");
        if (toFreight.contains(field) || grid1Only) {
            box(QStringLiteral("Tfrete"))->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !header_.contains(w))
        return RecordWindowBase::eventFilter(watched, event);
    const QString name = w->objectName();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (browsing() && !alteramat_ && name != u"Tnota") {
            // A click in a box of a browsed invoice starts its edit; refused, the click is lost.
            if (!editFromBox())
                return true;
        } else if (alteramat_) {
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (browsing() && !alteramat_ && (name == u"Tnato2" || name == u"Tncusto")) {
            editFromBox();
        } else if (alterando_) {
            bloqueio();
        }
        if (name == u"Tcliente" && shown_)
            salvaclie_ = shown_->nota.clie;
        break;
    case QEvent::FocusOut:
        leaveBox(w);
        break;
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool moving = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        // A browsed invoice is not changed by typing into its lists.
        if (browsing() && qobject_cast<QComboBox *>(w) && !moving)
            return true;
        if (browsing() && qobject_cast<QRadioButton *>(w) && !moving)
            return true;
        break;
    }
    default: break;
    }
    return RecordWindowBase::eventFilter(watched, event);
}

// ---- Dialogs -------------------------------------------------------------------------------

QString Pnota::invoiceText(InvoiceText which) const
{
    if (!shown_)
        return {};
    return which == InvoiceText::Mensagem ? shown_->nota.mensagem : shown_->nota.observa;
}

void Pnota::setInvoiceText(InvoiceText which, const QString &text)
{
    // Written into the unsaved header only: an invoice merely browsed is not changed.
    if (!shown_ || browsing())
        return;
    (which == InvoiceText::Mensagem ? shown_->nota.mensagem : shown_->nota.observa) = text;
}

void Pnota::setHostEnabled(bool enabled)
{
    hostDisabled_ = std::max(0, hostDisabled_ + (enabled ? -1 : 1));
    body_->setEnabled(hostDisabled_ == 0);
    commands_->setEnabled(hostDisabled_ == 0);
}

QWidget *Pnota::openObserva()
{
    if (browsing() && shown_ && !foreignInvoice())
        editFromBox();
    auto *d = new Pobserva(*this, QStringLiteral("pnota"), this);
    d->text()->setReadOnly(browsing());
    d->open();
    return d;
}

QWidget *Pnota::openMensage()
{
    if (browsing() && shown_ && !foreignInvoice())
        editFromBox();
    auto *d = new PMensage(*this, QStringLiteral("pnota"), this);
    d->text()->setReadOnly(browsing());
    d->confirm()->setEnabled(!browsing());
    d->open();
    return d;
}

QWidget *Pnota::openInstallments(documents::InstallmentDialog which)
{
    if (!shown_)
        return nullptr;
    // The dialog writes into the header: a browsed invoice enters its edit first.
    if (browsing() && !editFromBox())
        return nullptr;
    collectHeader();
    if (incluindo_) {
        // The dialogs number their titles under the typed number: a blank one or a stored
        // invoice's is refused first, as the save would.
        if (const QString text = presalvaMessage(store_, shown_->nota); !text.isEmpty()) {
            messages().message(this, Attention, text, Messages::Icon::Critical);
            box(QStringLiteral("Tnota"))->setFocus();
            return nullptr;
        }
    }
    return documents::openInstallmentDialog(which, *this, this);
}

documents::TitlesKey Pnota::invoice() const
{
    if (!shown_)
        return {};
    Nota n = shown_->nota;
    if (incluindo_)
        n.nota = typedNumber(box(QStringLiteral("Tnota"))->text(), n.nota, provisional_);
    return titleKey(n);
}

documents::InstallmentFields Pnota::fields() const
{
    documents::InstallmentFields f;
    if (!shown_)
        return f;
    const Nota &n = shown_->nota;
    f.nparc = n.nparc;
    f.ndias = n.ndias;
    f.modopag = n.modopag;
    f.avista = n.avista;
    f.banc = n.banc;
    f.totnota = n.totnota;
    f.emissao = n.emissao;
    f.clie = n.clie;
    return f;
}

void Pnota::setNparc(int v) { if (shown_ && !browsing()) shown_->nota.nparc = v; }
void Pnota::setNdias(int v) { if (shown_ && !browsing()) shown_->nota.ndias = v; }
void Pnota::setModopag(int v) { if (shown_ && !browsing()) shown_->nota.modopag = v; }
void Pnota::setAvista(bool v) { if (shown_ && !browsing()) shown_->nota.avista = v; }
void Pnota::setBanc(int v) { if (shown_ && !browsing()) shown_->nota.banc = v; }

// ---- Closing -------------------------------------------------------------------------------

void Pnota::final()
{
    if (!browsing())
        return;
    closeWindow();
}

void Pnota::closeEvent(QCloseEvent *event)
{
    RecordWindowBase::closeEvent(event);
}

void Pnota::closing()
{
    Session::instance().setTemnota(false);
    RecordWindowBase::closing();
}

} // namespace fat::invoices_out
