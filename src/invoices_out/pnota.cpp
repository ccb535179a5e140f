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
const QString Attention = QStringLiteral("Atenção ...");
const QString ForeignText =
    QStringLiteral("Nota fiscal incluída por outra janela: aqui ela é apenas consultada.");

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

// ---- Pnota ---------------------------------------------------------------------------------

Pnota::Pnota(QWidget *parent)
    : InstallmentWindow(QStringLiteral("pnota"), parent)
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

Pnota::~Pnota() = default;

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

    addFields(layout, ih::totals("Tbasesub", "Ticmssub", "Ttotipi"));
    // What is typed into the ICMS base, the ICMS or the net weight stands until the next recompute.
    keepTypedTotals();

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
    addDialogButtons(r, documents::InstallmentDialog::Pduplica);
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
    addPrintBlock(r);
    QPushButton *fin = makeButton(QStringLiteral("Final"));
    r->addWidget(fin);
    connect(fin, &QPushButton::clicked, this, &Pnota::final);
    setPicture(fin, QStringLiteral("wzclose.bmp"));
    r->addStretch();

    // Header rules.
    using B = docwindow::bind::For<Nota>;
    bound_ = ih::bindings(QStringLiteral("Emitente1"), QStringLiteral("Emitente2"));
    bound_ += ih::outgoingBindings([this] { return shape_.header == GridShape::HeaderDiscount::Value; },
                                   [this] { return shape_.header == GridShape::HeaderDiscount::Percent; });
    bound_ += {B::textCode(QStringLiteral("Tncusto"), &Nota::custo, QString(11, u' ')).withLists().noCollect()};
    bound_ += B::shownAmounts({{"Tpesoliq", &Nota::pesoliq}, {"Tbaseicms", &Nota::baseicms},
                                        {"Ttoticms", &Nota::toticms}, {"Tbasesub", &Nota::basesub},
                                        {"Ticmssub", &Nota::icmssub}, {"Tbaseipi", &Nota::baseipi},
                                        {"Ttotipi", &Nota::totipi}, {"Ttotprod", &Nota::totprod},
                                        {"Ttotnota", &Nota::totnota}});
    ih::find(bound_, QStringLiteral("Ttransporta"))->refreshing(1);
    ih::find(bound_, QStringLiteral("Tncusto"))->refreshing(1).onLeave = 1;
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

void Pnota::open()
{
    InvoiceWindow::open();
    // Other stations' changes show within a second (the run keeps that interval).
    data::RefreshTimer::instance().setIntervalMs(1000);
    fillOrders();
    box(QStringLiteral("Tnota"))->setReadOnly(true);
    perc_icms_ = openingIcmsRate();
    showWork(false);
    primeiro();
    troca_figura();
    if (Session::instance().parametr().logical(QStringLiteral("autonota")))
        orderBox_->setFocus();
    else
        box(QStringLiteral("Tnota"))->setFocus();
}

void Pnota::reactivated()
{
    refillLists();
    fillOrders();
    atuacampos();
}

Filter Pnota::listFilter() const { return invoices_out::listFilter(Session::instance().companyNumero()); }

void Pnota::showShown()
{
    showHeader();
    showLines();
}


bool Pnota::foreignInvoice() const { return shown_ && shown_->id != 0 && shown_->nota.origem != Origem; }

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

void Pnota::companyChosen()
{
    if (browsing())
        fillOrders();
    InvoiceWindow::companyChosen();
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

bool Pnota::printLayout(bool continuo, qint64 id, const InvoiceKey &key) { return printChosen(db(), this, continuo, id, key); }

void Pnota::printed(bool issued)
{
    if (!issued) {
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

QString Pnota::numberRefusal() const { return presalvaMessage(store_, shown_->nota); }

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
