#include "invoices_in/pnotaent.h"
#include "docwindow/moves.h"

#include "core/dates.h"
#include "data/database.h"
#include "data/error.h"
#include "data/lockmanager.h"
#include "data/refreshtimer.h"
#include "documents/handoff.h"
#include "documents/invoicesave.h"
#include "documents/taxsource.h"
#include "invoices_in/notaentrada.h"
#include "invoices_in/pesqnote.h"
#include "invoices_in/printentrada.h"
#include "ui/codetexts.h"
#include "ui/documentchecks.h"
#include "ui/format.h"
#include "ui/itemgridshape.h"
#include "ui/gridmodel.h"
#include "ui/layoutfit.h"
#include "ui/icons.h"
#include "ui/messages.h"
#include "ui/pagedcombo.h"
#include "ui/session.h"

#include <QApplication>
#include <QButtonGroup>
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
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>

namespace fat::invoices_in {

using data::Filter;
using data::Row;
using data::WriteResult;
using documents::Compnota;
using documents::Invoice;
using documents::InvoiceKey;
using documents::Nota;
using ui::PagedCombo;
using ui::messages;
using ui::Messages;
using ui::Session;

namespace {

const QString NotaTable = QStringLiteral("fatura.nota");
const QString CompnotaTable = QStringLiteral("fatura.compnota");
const QString Attention = QStringLiteral("Atenção ...");
const QString ForeignText =
    QStringLiteral("Nota fiscal incluída por outra janela: aqui ela é apenas consultada.");

// The columns of both item grids, in the order shown.
const QStringList ItemFields = {QStringLiteral("item"), QStringLiteral("nomeitem"), QStringLiteral("unid"),
                                QStringLiteral("qtde"), QStringLiteral("peso"),     QStringLiteral("punit"),
                                QStringLiteral("ipi"),  QStringLiteral("ptotal")};

QString nameOf(const Row &r) { return r.text(QStringLiteral("nome")); }

} // namespace

Pnotaent::Pnotaent(QWidget *parent)
    : InvoiceWindow(Origem, parent)
{
    setObjectName(Origem);
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    setReleasesMainButton(true);
    ui::useBrazilianMarks(this);
    installIncomingSteps(store_);
    // The inclusion knows whether it holds a provisional number (a typed "NF..." is no such).
    store_.setNumberStep([this](data::Database &db, Nota &nota) {
        return takeIncomingNumber(db, nota, provisional_);
    });
    buildWidgets();
    montagrid();
}

Pnotaent::~Pnotaent() = default;

void Pnotaent::buildWidgets()
{
    namespace ih = docwindow::invoicehdr;
    namespace hf = docwindow::hf;
    QVBoxLayout *outer = nullptr;
    QVBoxLayout *layout = startPage(outer);
    fields_ = {ih::company(), ih::number(), hf::dots(QStringLiteral("Busca_Func")).unfocused().onClick([this] { openSearch(); }),
               ih::serie(), ih::issue().row(), ih::exit(), ih::exitHour(true), hf::gap(2),
               hf::list(QStringLiteral("Tfornece"), QStringLiteral("Fornecedor"), QStringLiteral("geral.forneced"),
                        QStringLiteral("forn"), QStringLiteral("nome"), [](const Row &f) { return supplierText(f); })
                   .stretched(4)
                   .row(),
               hf::dots(QStringLiteral("Tpesqforn")).unfocused().onClick([this] {
                   if (browsing() && !editFromBox())
                       return;
                   ui::openPartnerSearch(ui::PartnerKind::Supplier, *this, this);
               })};
    fields_ += ih::natures();
    fields_ += ih::carrier().row();
    fields_ += ih::freight(QStringLiteral("Emitente1"), QStringLiteral("Emitente2"));
    fields_ += ih::charges();
    fields_ += ih::volumes(false);
    fields_ += {ih::mark().row(), ih::grossWeight(), ih::netWeight(), ih::costCentre().row(), ih::notice()};
    addFields(layout, fields_);
    foreign_ = qobject_cast<QLabel *>(control(QStringLiteral("Lorigem")));
    emitente_ = qobject_cast<QRadioButton *>(control(QStringLiteral("Emitente1")));
    destinatario_ = qobject_cast<QRadioButton *>(control(QStringLiteral("Emitente2")));

    LinesDecl lines;
    lines.options = [](bool stored) { return documents::TaxOptions::incoming(stored); };
    lines.bySupplier = true;
    lines.keepsHidden = false;
    lines.subsNames = true;
    lines.discountBox = false;
    lines.rules.required << QStringLiteral("punit");
    declareLines(lines);
    addItemGrid(layout);

    // Totals: only the ICMS base, the ICMS and the net weight can be typed, by mouse, outside
    // the tab order; what is typed stands until the next recompute.
    addFields(layout, ih::totals());
    keepTypedTotals();

    QHBoxLayout *r = nullptr;
    // The command rows stand below the scrolling page.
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
    connect(botoesItem_, &QButtonGroup::idClicked, this, &Pnotaent::botoesItem);
    addDialogButtons(r);
    r->addStretch();

    r = new QHBoxLayout;
    commands->addLayout(r);
    auto *oito = new QHBoxLayout;
    oito_ = makeGroup(QStringLiteral("OitoBotoes"),
                      {QStringLiteral("IncluirSalvar"), QStringLiteral("AlterarDesistir"), QStringLiteral("Excluir")}, oito);
    r->addLayout(oito);
    connect(oito_, &QButtonGroup::idClicked, this, &Pnotaent::oitoBotoes);
    auto *moves = new QHBoxLayout;
    botoes2_ = makeGroup(QStringLiteral("Botoes2"),
                         {QStringLiteral("Anterior"), QStringLiteral("Posterior"), QStringLiteral("Primeiro"),
                          QStringLiteral("Ultimo")},
                         moves);
    r->addLayout(moves);
    r->addStretch();
    r = new QHBoxLayout;
    commands->addLayout(r);
    connect(button(QStringLiteral("Anterior")), &QPushButton::clicked, this, &Pnotaent::anterior);
    connect(button(QStringLiteral("Posterior")), &QPushButton::clicked, this, &Pnotaent::posterior);
    connect(button(QStringLiteral("Primeiro")), &QPushButton::clicked, this, &Pnotaent::primeiro);
    connect(button(QStringLiteral("Ultimo")), &QPushButton::clicked, this, &Pnotaent::ultimo);
    addPrintBlock(r);
    QPushButton *fin = makeButton(QStringLiteral("Final"));
    r->addWidget(fin);
    connect(fin, &QPushButton::clicked, this, &Pnotaent::final);
    r->addStretch();

    // Header rules of the lists.
    using B = docwindow::bind::For<Nota>;
    bound_ = ih::bindings(QStringLiteral("Emitente1"), QStringLiteral("Emitente2"));
    bound_ += {B::code(QStringLiteral("Tfornece"), &Nota::forn).withLists(),
               B::textCode(QStringLiteral("Tncusto"), &Nota::custo, QString(11, u' '), true).withLists().noCollect()};
    ih::find(bound_, QStringLiteral("Tncusto"))->onLeave = 1;
    ih::find(bound_, QStringLiteral("Tncusto"))->pick = nullptr;
    bindHeader([this] { return !browsing() && shown_ ? &shown_->nota : nullptr; }, [this] { atuacampos(); });
    connect(combo(QStringLiteral("Tncusto")), &PagedCombo::codePicked, this, [this](const QVariant &c) {
        if (browsing() && shown_ && !editFromBox())
            return;
        if (shown_)
            shown_->nota.custo = c.toString();
    });
    for (QRadioButton *b : {emitente_, destinatario_})
        connect(b, &QRadioButton::toggled, this, [this](bool) {
            if (!browsing() && shown_ && !showing_)
                shown_->nota.rfret = destinatario_->isChecked() ? 2 : 1;
        });
}

void Pnotaent::montagrid()
{
    // Decimals of the unit price by parametr.ndecimal: 3 to 6 as set, anything else 2.
    ui::GridShape shape;
    shape.priceDecimals = ui::montagrid(Session::instance().parametr()).priceDecimals;
    buildInvoiceGrid(shape);
}

// ---- Opening, showing ----------------------------------------------------------------------

void Pnotaent::open()
{
    InvoiceWindow::open();
    box(QStringLiteral("Tnota"))->setReadOnly(true);
    perc_icms_ = openingIcmsRate();
    showWork(false);
    primeiro();
    troca_figura();
    if (Session::instance().parametr().logical(QStringLiteral("autonota")))
        box(QStringLiteral("Tserie"))->setFocus();
    else
        box(QStringLiteral("Tnota"))->setFocus();
}

void Pnotaent::reactivated()
{
    refillLists();
    atuacampos();
}

Filter Pnotaent::listFilter() const { return entryListFilter(Session::instance().companyNumero()); }

void Pnotaent::showShown()
{
    showHeader();
    showLines();
}

bool Pnotaent::foreignInvoice() const { return shown_ && shown_->id != 0 && shown_->nota.origem != Origem; }

void Pnotaent::showHeader()
{
    showing_ = true;
    // An inclusion numbered at its first save shows its number masked.
    box(QStringLiteral("Tnota"))->setText(incluindo_ && provisional_ ? QString(10, u'*') : shown_ ? shown_->nota.nota : QString());
    showBound(false);
    showTotals();
    atuacampos();
    foreign_->setVisible(foreignInvoice());
    showing_ = false;
}

void Pnotaent::atuacampos() { showBound(true); }

void Pnotaent::collectHeader()
{
    if (!shown_)
        return;
    if (incluindo_ && !provisional_)
        shown_->nota.nota = documents::alignedNumber(box(QStringLiteral("Tnota"))->text());
    collectBound();
}

bool Pnotaent::typedValuesFit()
{
    return docwindow::typedFieldsFit(*this, fields_, QStringLiteral("Atenção !!!"),
                                     {QStringLiteral("Tpesobrut"), QStringLiteral("Tfrete"), QStringLiteral("Tseguro"),
                                      QStringLiteral("Tdespesas")});
}

void Pnotaent::setHeaderEditable(bool editable)
{
    setBoxesEditable(editable, [this](const QString &name) { return name == u"Tnota" && (!incluindo_ || provisional_); });
    setTotalsTypable(editable || alteramat_);
    if (!editable && !alteramat_)
        typedTotals_.clear();
}

// ---- States --------------------------------------------------------------------------------

void Pnotaent::troca_figura()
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
        setButton(alt, own, own ? QStringLiteral("wzedit.bmp") : QStringLiteral("Dwzedit.bmp"),
                  QStringLiteral("Altera esta Nota fiscal"));
        setButton(exc, own, own ? QStringLiteral("wzdelete.bmp") : QStringLiteral("Dwzdelete.bmp"),
                  QStringLiteral("Exclui esta Nota fiscal"));
    }
    const bool moves = any && browsing();
    setButton(button(QStringLiteral("Anterior")), moves, QStringLiteral("wzback.bmp"), QStringLiteral("Nota fiscal anterior"));
    setButton(button(QStringLiteral("Posterior")), moves, QStringLiteral("wznext.bmp"), QStringLiteral("Nota fiscal posterior"));
    setButton(button(QStringLiteral("Primeiro")), moves, QStringLiteral("wztop.bmp"), QStringLiteral("Primeira Nota fiscal"));
    setButton(button(QStringLiteral("Ultimo")), moves, QStringLiteral("wzend.bmp"), QStringLiteral("Última Nota fiscal"));
    setButton(button(QStringLiteral("Final")), browsing(), QStringLiteral("wzclose.bmp"), QStringLiteral("Fecha esta janela"));
    button(QStringLiteral("Busca_Func"))->setEnabled(browsing());
    button(QStringLiteral("Impressora"))->setEnabled(moves && own);
    button(QStringLiteral("Tpesqforn"))->setEnabled(editing && ui::hasPartnerSearch(ui::PartnerKind::Supplier));
    setHeaderEditable(editing);
    troca_botao();
}

void Pnotaent::troca_botao()
{
    // The lines are edited only on a browsed invoice of this window.
    const bool on = (browsing() && shown_ && !foreignInvoice()) || alteramat_;
    const bool del = alteramat_ || (on && !shown_->lines.isEmpty());
    setButton(button(QStringLiteral("Altera_Item")), on, on ? QStringLiteral("newview.bmp") : QStringLiteral("Dnewview.bmp"),
              alteramat_ ? QStringLiteral("Grava a alteração") : QStringLiteral("Altera material"));
    setButton(button(QStringLiteral("Deleta_item")), del, del ? QStringLiteral("remover.bmp") : QStringLiteral("Dremover.bmp"),
              alteramat_ ? QStringLiteral("Desiste da Alteração") : QStringLiteral("Exclui material"));
}

void Pnotaent::habilita()
{
    body_->setEnabled(hostDisabled_ == 0);
    commands_->setEnabled(hostDisabled_ == 0);
    troca_figura();
}

void Pnotaent::afterAction()
{
    atuacampos();
    update();
}

bool Pnotaent::bloqueio()
{
    if (!networkMode() || !alterando_ || !shown_ || shown_->id == 0)
        return true;
    if (db().locks().lockRow(NotaTable, shown_->id))
        return true;
    messages().notice(this, lockRefusedText(), 10);
    button(QStringLiteral("IncluirSalvar"))->setFocus();
    alterando_ = false;
    showInvoice(shown_->id);
    releaseLocks();
    troca_figura();
    return false;
}

std::optional<Row> Pnotaent::nextListed() { return list().nextOrLast(row_); }

// ---- Include, edit, save, undo, delete -----------------------------------------------------

void Pnotaent::oitoBotoes(int number)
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

void Pnotaent::inclusao()
{
    if (!browsing() || !Session::instance().hasCompany())
        return;
    reg_atual_ = row_ ? row_->id() : 0;
    incluindo_ = true;
    Invoice inv;
    inv.nota = documents::newNota(Session::instance().companyNumero(), documents::Entrada, Origem);
    // Numbered at the first save; until then a number of its own that no other inclusion holds.
    const bool autonota = Session::instance().parametr().logical(QStringLiteral("autonota"));
    provisional_ = false;
    if (autonota) {
        try {
            inv.nota.nota = incomingPlaceholder(db(), inv.nota.empr);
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
    troca_figura();
    box(autonota ? QStringLiteral("Tserie") : QStringLiteral("Tnota"))->setFocus();
}

bool Pnotaent::presalva()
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

void Pnotaent::startEdit(bool fromBox)
{
    if (!browsing() || !shown_ || foreignInvoice())
        return;
    if (!lockRow(shown_->id)) {
        if (!fromBox)
            button(QStringLiteral("AlterarDesistir"))->setFocus();
        return;
    }
    // Only while it is as shown: another station may have issued or changed it.
    if (const docwindow::InvoiceOutcome o = docwindow::startOnInvoice(hold_, this, db()); !o.done()) {
        showAsStored(o.stored);
        return;
    }
    showInvoice(shown_->id);
    alterando_ = true;
    showWork(false);
    troca_figura();
    if (!fromBox)
        box(QStringLiteral("Tserie"))->setFocus();
}

bool Pnotaent::editFromBox()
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

void Pnotaent::refusal(const WriteResult &result)
{
    QString text = refusalText(result, QStringLiteral("Nota Fiscal nº"), QStringLiteral("Este registro não pode ser excluido."));
    // A reversal the hand-off refused says why (the stock database gone, say).
    if (result.kind == WriteResult::Kind::DeleteRefused && !result.detail.isEmpty())
        text += u'\n' + result.detail;
    messages().message(this, QStringLiteral("Atenção !!!"), text, Messages::Icon::Critical);
}

void Pnotaent::save()
{
    if (!shown_ || !typedValuesFit())
        return;
    if (incluindo_) {
        if (!presalva()) {
            box(QStringLiteral("Tnota"))->setFocus();
            return;
        }
        collectWork();
        if (!ui::figuresFit(this, shown_->nota, items_.filled(), documents::TaxOptions::incoming()))
            return;
        recompute(Trigger::Save);
        shown_->lines = items_.filled();
        shown_->nota.icms = lastLineRate(shown_->lines, shown_->nota.icms);
    } else {
        collectHeader();
        tudo_ok_ = true;
        if (!ui::figuresFit(this, shown_->nota, shown_->lines, documents::TaxOptions::incoming(true), false))
            return;
        recompute(Trigger::Save);
    }
    Invoice saving = *shown_;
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
}

void Pnotaent::handOff()
{
    const Nota &n = shown_->nota;
    data::StockDocument doc;
    doc.notaId = shown_->id;
    doc.empr = n.empr;
    doc.emissao = n.emissao;
    doc.ndoc = n.nota;
    doc.forn = n.forn;
    doc.nsaida = n.nsaida;
    for (const Compnota &l : std::as_const(shown_->lines))
        doc.lines.append({l.item, l.qtde, l.punit});
    QString partner;
    try {
        if (const std::optional<Row> s = supplier(db(), n.forn))
            partner = nameOf(*s);
    } catch (const data::DataError &) {
    }
    // The payables hand-off is told "nota": it splits the invoice's whole total.
    const qint64 nsaida = documents::handoff().afterInvoiceSaved(this, Origem, doc, partner, QStringLiteral("nota"));
    if (nsaida == 0 || nsaida == n.nsaida)
        return;
    // The stock document's number goes into the invoice as stored.
    if (const WriteResult w = docwindow::recordStockDocument(hold_, db(), *shown_, nsaida); !w)
        refusal(w);
}

bool Pnotaent::printLayout(bool continuo, qint64, const InvoiceKey &key)
{
    IncomingPrinter printer(db(), this);
    return (continuo ? printer.formcontinuo(key) : printer.folhabranco(key)) == IncomingPrinter::Outcome::Issued;
}

void Pnotaent::printed(bool issued)
{
    if (!issued)
        return;
    // An issued invoice leaves the list: the next one, else the last.
    if (!showRow(nextListed()))
        showEmpty();
    troca_figura();
}

void Pnotaent::endEdit()
{
    taxCache_.clear();
    incluindo_ = false;
    provisional_ = false;
    alterando_ = false;
    showWork(false);
    releaseLocks();
    troca_figura();
}

void Pnotaent::undo()
{
    if (incluindo_) {
        // Nothing of the inclusion was written: no row, no number taken.
        endEdit();
        backToRegAtual(QStringLiteral("Atenção"), reg_atual_);
    } else {
        const qint64 id = shown_ ? shown_->id : 0;
        endEdit();
        showInvoice(id);
        if (!shown_)
            primeiro();
    }
    troca_figura();
}

void Pnotaent::remove()
{
    if (!browsing() || !shown_ || foreignInvoice())
        return;
    if (!lockRow(shown_->id))
        return;
    const Invoice current = *shown_;
    const Messages::Answer a = messages().question(
        this, QStringLiteral("Atenção !!!"),
        QStringLiteral("Confirma exclusão - Nota fiscal: ") + current.nota.nota.trimmed()
            + QStringLiteral(" e todos os seus itens"),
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
            primeiro(); // deleted meanwhile by another station
        troca_figura();
        return;
    }
    if (!showRow(nextListed()))
        showEmpty();
    troca_figura();
}

// ---- Lines ---------------------------------------------------------------------------------

void Pnotaent::botoesItem(int number)
{
    if (number == 1) {
        if (!alteramat_) {
            if (!browsing() || !shown_ || foreignInvoice() || !lockRow(shown_->id))
                return;
            if (const docwindow::InvoiceOutcome o = docwindow::startOnInvoice(hold_, this, db()); !o.done()) {
                showAsStored(o.stored);
                return;
            }
            showInvoice(shown_->id);
            items_.load(shown_->lines);
            loadWork();
            alteramat_ = true;
            showWork(true);
            troca_figura();
            grid2_->setFocus();
            grid2_->setCurrentIndex(work_->index(0, 0));
            return;
        }
        // Saving the line edit: the lines and the header with the totals over them, together.
        collectWork();
        if (!ui::figuresFit(this, shown_->nota, items_.filled(), documents::TaxOptions::incoming()))
            return;
        recompute(Trigger::Save);
        collectHeader();
        Invoice saving = *shown_;
        saving.lines = items_.filled();
        saving.nota.icms = lastLineRate(saving.lines, saving.nota.icms);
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
    } else if (!alteramat_) {
        exclusao();
        habilita();
        return;
    }
    const bool cancelled = number == 2;
    alteramat_ = false;
    showWork(false);
    if (shown_ && cancelled && hold_.held()) {
        // The header typed meanwhile stays, its totals back from the stored lines; only the
        // header's changed fields are committed, while the invoice is still as it was shown.
        const Nota typed = shown_->nota;
        shown_ = hold_.held();
        shown_->nota = typed;
        computeTotals(false);
        const Nota wanted = shown_->nota;
        const docwindow::InvoiceOutcome o = docwindow::actOn(hold_, this, db(), [&](const Invoice &stored) {
            return docwindow::writeHeader(db(), stored, wanted);
        });
        if (o.stale) {
            showAsStored(o.stored);
            habilita();
            return;
        }
        if (!o.refused)
            refusal(o.refused);
        showInvoice(shown_->id);
    } else if (shown_) {
        showInvoice(shown_->id);
    }
    releaseLocks();
    habilita();
}

void Pnotaent::exclusao()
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
    // The invoice less the line, its totals recomputed from the lines left, in one transaction.
    // The answer acts on the invoice as stored now, only while it is the one asked about.
    const Invoice before = *shown_;
    shown_->lines.removeAt(at);
    computeTotals(false);
    Invoice saving = *shown_;
    const docwindow::InvoiceOutcome o =
        docwindow::saveInvoice(hold_, this, store_, saving, documents::InvoiceStore::Lines::Replace);
    releaseLocks();
    if (o.stale) {
        shown_ = before;
        showAsStored(o.stored);
        return;
    }
    if (!o.refused) {
        shown_ = before;
        refusal(o.refused);
    } else {
        shown_ = saving;
        hold_.hold(saving);
    }
    showHeader();
    showLines();
    if (!shown_->lines.isEmpty())
        grid1_->selectRow(std::min(at, int(shown_->lines.size()) - 1));
}

bool Pnotaent::itemCheck(int row, const QString &field, QVariant &value)
{
    return shown_ && (incluindo_ || alteramat_) && itemGrid_->checkCell(row, field, value, incluindo_);
}

void Pnotaent::itemEdited(int row, const QString &field, const QVariant &before)
{
    if (!shown_ || field == u"nomeitem" || field == u"unid")
        return;
    if (field == u"item") {
        if (itemGrid_->itemChanged(row, before))
            itemGrid_->fillMaterial(row);
        if (row < items_.size())
            items_[row].icms = perc_icms_;
        return;
    }
    recompute(Trigger::Items);
}

// ---- Totals --------------------------------------------------------------------------------

void Pnotaent::recompute(Trigger trigger)
{
    if (!shown_ || browsing())
        return;
    collectHeader();
    // While including or editing the lines the work list is what the invoice holds.
    recomputeTotals(incluindo_ || alteramat_, trigger == Trigger::Save);
}

void Pnotaent::supplierLeft()
{
    if (browsing() || !shown_)
        return;
    Nota &n = shown_->nota;
    if (auto *c = combo(QStringLiteral("Tfornece")); c->currentIndex() >= 0)
        n.forn = int(c->codeAt(c->currentIndex()).value<Decimal>().toInteger());
    if (Session::instance().parametr().text(QStringLiteral("calc_icms")) == u"E") {
        try {
            if (const std::optional<Decimal> rate = supplierStateRate(db(), n.forn)) {
                perc_icms_ = *rate;
                n.icms = *rate;
            }
        } catch (const data::DataError &) {
        }
    } else {
        n.icms = Decimal();
    }
    recompute(Trigger::Supplier);
    atuacampos();
}

void Pnotaent::partnerChosen(const ui::PartnerChoice &choice)
{
    if (browsing() || !shown_ || choice.kind != ui::PartnerKind::Supplier)
        return;
    collectHeader();
    shown_->nota.forn = choice.code;
    atuacampos();
    supplierLeft();
}

void Pnotaent::leaveBox(QWidget *w)
{
    if (browsing() || !shown_)
        return;
    const QString name = w->objectName();
    if (name == u"Tnota" && incluindo_ && !provisional_) {
        auto *b = qobject_cast<QLineEdit *>(w);
        shown_->nota.nota = documents::alignedNumber(b->text());
        b->setText(shown_->nota.nota);
    } else if (name == u"Tfornece") {
        supplierLeft();
    } else if (name == u"Tnatura") {
        recompute(Trigger::Nature);
    } else if (name == u"Tfrete") {
        recompute(Trigger::Freight);
    } else {
        leaveBound(w);
    }
}

bool Pnotaent::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == grid1_ || watched == grid2_) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_End) {
        // End in these cells goes on to the freight box.
        auto *g = static_cast<QTableView *>(watched);
        const QString field = ItemFields.value(g->currentIndex().column());
        static const QStringList toFreight = {QStringLiteral("item"), QStringLiteral("qtde"), QStringLiteral("punit")};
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
    static const QStringList focusLists = {QStringLiteral("Tfornece"), QStringLiteral("Tnatura"), QStringLiteral("Tnato2"),
                                           QStringLiteral("Ttransporta"), QStringLiteral("Tufplaca")};
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (browsing() && !alteramat_ && name != u"Tnota") {
            // A click in a box of a browsed invoice starts its edit; refused, the click is lost.
            if (!editFromBox())
                return true;
        }
        break;
    case QEvent::FocusIn:
        if (browsing() && !alteramat_ && focusLists.contains(name) && shown_)
            editFromBox();
        else if (alterando_)
            bloqueio();
        break;
    case QEvent::FocusOut:
        leaveBox(w);
        break;
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool moving = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        // A browsed invoice is not changed by typing into its lists or options.
        if (browsing() && (qobject_cast<QComboBox *>(w) || qobject_cast<QRadioButton *>(w)) && !moving)
            return true;
        break;
    }
    default: break;
    }
    return RecordWindowBase::eventFilter(watched, event);
}

// ---- Dialogs -------------------------------------------------------------------------------

QWidget *Pnotaent::buildSearch()
{
    auto *search = new Pesqnote(db(), *this, this);
    search->show();
    return search;
}

// ---- Closing -------------------------------------------------------------------------------

void Pnotaent::final()
{
    if (!browsing())
        return;
    closeWindow();
}

void Pnotaent::closing()
{
    Session::instance().setTemnota(false);
    RecordWindowBase::closing();
}

} // namespace fat::invoices_in
