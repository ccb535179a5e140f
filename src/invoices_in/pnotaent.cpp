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

QVariant dec(qint64 v) { return QVariant::fromValue(Decimal(v)); }
QString nameOf(const Row &r) { return r.text(QStringLiteral("nome")); }
bool isAmountBox(const QLineEdit *box) { return box->property("decimals").isValid(); }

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

Pnotaent::~Pnotaent()
{
    if (opened_)
        Session::instance().setTemnota(false);
}

PagedCombo *Pnotaent::combo(const QString &name) const { return qobject_cast<PagedCombo *>(controls_.value(name)); }

void Pnotaent::buildWidgets()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    body_ = new QWidget;
    outer->addWidget(new ui::ScrollPage(body_, this));
    auto *layout = new QVBoxLayout(body_);
    auto row = [&]() {
        auto *h = new QHBoxLayout;
        layout->addLayout(h);
        return h;
    };
    auto labelled = [&](QHBoxLayout *h, const QString &caption, QWidget *w, int stretch = 0) {
        if (!caption.isEmpty()) {
            auto *l = new QLabel(caption, body_);
            l->setBuddy(w);
            h->addWidget(l);
        }
        h->addWidget(w, stretch);
    };
    auto natureText = [](const Row &n) {
        return ui::codeText(n.decimal(QStringLiteral("nato")).toInteger(), 5, nameOf(n));
    };

    QHBoxLayout *r = row();
    QLineEdit *empresa = addBox(QStringLiteral("Tempresa"));
    empresa->setReadOnly(true);
    empresa->setFocusPolicy(Qt::NoFocus);
    labelled(r, QStringLiteral("Empresa"), empresa, 3);
    QLineEdit *numero = addBox(QStringLiteral("Tnota"), 10);
    labelled(r, QStringLiteral("Nota Fiscal nº"), numero, 1);
    watch(numero);
    QPushButton *busca = makeButton(QStringLiteral("Busca_Func"));
    busca->setText(QStringLiteral("..."));
    busca->setFocusPolicy(Qt::NoFocus);
    controls_.insert(busca->objectName(), busca);
    connect(busca, &QPushButton::clicked, this, &Pnotaent::openSearch);
    r->addWidget(busca);
    QLineEdit *serie = addBox(QStringLiteral("Tserie"), 10, true);
    labelled(r, QStringLiteral("Série"), serie, 1);
    watch(serie);

    r = row();
    QLineEdit *emissao = addBox(QStringLiteral("Temissao"), 10);
    emissao->setInputMask(QStringLiteral("99/99/9999"));
    labelled(r, QStringLiteral("Emissão"), emissao, 1);
    watch(emissao);
    QLineEdit *dsaida = addBox(QStringLiteral("Tdsaida"), 10);
    dsaida->setInputMask(QStringLiteral("99/99/9999"));
    labelled(r, QStringLiteral("Data saída"), dsaida, 1);
    watch(dsaida);
    QLineEdit *hsaida = addBox(QStringLiteral("Thsaida"), 8);
    hsaida->setInputMask(QStringLiteral("99:99:99"));
    labelled(r, QStringLiteral("Hora"), hsaida, 1);
    watch(hsaida);
    r->addStretch(2);

    r = row();
    auto *fornece = new PagedCombo(QStringLiteral("Tfornece"), QStringLiteral("geral.forneced"), QStringLiteral("forn"),
                                   {QStringLiteral("nome")}, [](const Row &f) { return supplierText(f); }, body_);
    controls_.insert(fornece->objectName(), fornece);
    labelled(r, QStringLiteral("Fornecedor"), fornece, 4);
    watch(fornece);
    QPushButton *pesq = makeButton(QStringLiteral("Tpesqforn"));
    pesq->setText(QStringLiteral("..."));
    pesq->setFocusPolicy(Qt::NoFocus);
    controls_.insert(pesq->objectName(), pesq);
    r->addWidget(pesq);
    connect(pesq, &QPushButton::clicked, this, [this] {
        if (browsing() && !editFromBox())
            return;
        ui::openPartnerSearch(ui::PartnerKind::Supplier, *this, this);
    });

    r = row();
    auto *natura = new PagedCombo(QStringLiteral("Tnatura"), QStringLiteral("geral.natopera"), QStringLiteral("nato"),
                                  {QStringLiteral("nato")}, natureText, body_);
    controls_.insert(natura->objectName(), natura);
    labelled(r, QStringLiteral("Natureza da operação"), natura, 3);
    watch(natura);
    auto *nato2 = new PagedCombo(QStringLiteral("Tnato2"), QStringLiteral("geral.natopera"), QStringLiteral("nato"),
                                 {QStringLiteral("nato")}, natureText, body_);
    controls_.insert(nato2->objectName(), nato2);
    labelled(r, QString(), nato2, 3);
    watch(nato2);

    r = row();
    auto *transp = new PagedCombo(
        QStringLiteral("Ttransporta"), QStringLiteral("fatura.transpor"), QStringLiteral("transp"),
        {QStringLiteral("transp")},
        [](const Row &t) { return ui::codeText(t.decimal(QStringLiteral("transp")).toInteger(), 3, nameOf(t)); },
        body_);
    controls_.insert(transp->objectName(), transp);
    labelled(r, QStringLiteral("Transportadora"), transp, 3);
    watch(transp);

    r = row();
    auto *frete = new QGroupBox(QStringLiteral("Frete por conta"), body_);
    frete->setObjectName(QStringLiteral("Emitente"));
    auto *fl = new QHBoxLayout(frete);
    emitente_ = new QRadioButton(QStringLiteral("Emitente"), frete);
    emitente_->setObjectName(QStringLiteral("Emitente1"));
    destinatario_ = new QRadioButton(QStringLiteral("Destinatário"), frete);
    destinatario_->setObjectName(QStringLiteral("Emitente2"));
    fl->addWidget(emitente_);
    fl->addWidget(destinatario_);
    controls_.insert(frete->objectName(), frete);
    r->addWidget(frete);
    watch(emitente_);
    watch(destinatario_);
    QLineEdit *placa = addBox(QStringLiteral("Tplaca"), 8, true);
    labelled(r, QStringLiteral("Placa do veículo / UF"), placa, 1);
    watch(placa);
    auto *uf = new PagedCombo(
        QStringLiteral("Tufplaca"), QStringLiteral("geral.estados"), QStringLiteral("sigla"), {QStringLiteral("sigla")},
        [](const Row &e) { return e.text(QStringLiteral("sigla")) + QStringLiteral(" - ") + nameOf(e); }, body_);
    controls_.insert(uf->objectName(), uf);
    r->addWidget(uf, 1);
    watch(uf);

    r = row();
    for (const auto &[name, caption] : {std::pair{"Tfrete", "Frete"}, {"Tseguro", "Seguro"},
                                        {"Tdespesas", "Despesas acessórias"}}) {
        QLineEdit *b = addAmount(QString::fromLatin1(name), 2);
        labelled(r, QString::fromUtf8(caption), b, 1);
        watch(b);
    }

    r = row();
    QLineEdit *qtde = addBox(QStringLiteral("Tqtde"), 8);
    qtde->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), qtde));
    labelled(r, QStringLiteral("Quantidade"), qtde, 1);
    watch(qtde);
    for (const auto &[name, caption] : {std::pair{"Tespecie", "Espécie"}, {"Tnumero", "Volume"}}) {
        QLineEdit *b = addBox(QString::fromLatin1(name), 10);
        labelled(r, QString::fromUtf8(caption), b, 1);
        watch(b);
    }
    r = row();
    QLineEdit *marca = addBox(QStringLiteral("Tmarca"), 10);
    labelled(r, QStringLiteral("Marca"), marca, 1);
    watch(marca);
    QLineEdit *pesobrut = addAmount(QStringLiteral("Tpesobrut"), 3);
    labelled(r, QStringLiteral("Peso Bruto"), pesobrut, 1);
    watch(pesobrut);
    QLineEdit *pesoliq = addAmount(QStringLiteral("Tpesoliq"), 3);
    pesoliq->setReadOnly(true);
    labelled(r, QStringLiteral("Peso Líquido"), pesoliq, 1);
    r = row();
    auto *custo = new PagedCombo(
        QStringLiteral("Tncusto"), QStringLiteral("geral.custos"), QStringLiteral("custo"), {QStringLiteral("custo")},
        [](const Row &c) { return ui::costCentreText(c.text(QStringLiteral("custo")), nameOf(c)); }, body_);
    controls_.insert(custo->objectName(), custo);
    labelled(r, QStringLiteral("Centro de Custos"), custo, 3);
    watch(custo);

    foreign_ = new QLabel(ForeignText, body_);
    foreign_->setObjectName(QStringLiteral("Lorigem"));
    foreign_->hide();
    layout->addWidget(foreign_);

    declareLines({.options = [](bool stored) { return documents::TaxOptions::incoming(stored); },
                  .bySupplier = true,
                  .keepsHidden = false,
                  .subsNames = true,
                  .discountBox = false,
                  .rules = {.required = {QStringLiteral("qtde"), QStringLiteral("punit")}},
                  .browsing = [this] { return browsing(); }});
    addItemGrid(layout);
    // Totals: only the ICMS base, the ICMS and the net weight can be typed, by mouse, until the
    // next recompute.
    addTotalBoxes(layout);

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
    for (const auto &[name, tip, text] :
         {std::tuple{"Tobserva", "Observações", "Observações"}, {"Tmensage", "Mensagens no corpo da nota", "Mensagens"}}) {
        QPushButton *b = makeButton(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(tip));
        controls_.insert(b->objectName(), b);
        r->addWidget(b);
    }
    connect(button(QStringLiteral("Tobserva")), &QPushButton::clicked, this, &Pnotaent::openObserva);
    connect(button(QStringLiteral("Tmensage")), &QPushButton::clicked, this, &Pnotaent::openMensage);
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
    auto *form = new QGroupBox(QStringLiteral("Formulário"), body_);
    form->setObjectName(QStringLiteral("Opformulario"));
    auto *fo = new QHBoxLayout(form);
    continuo_ = new QRadioButton(QStringLiteral("Contínuo"), form);
    continuo_->setObjectName(QStringLiteral("Opformulario1"));
    continuo_->setChecked(true);
    fo->addWidget(continuo_);
    auto *branco = new QRadioButton(QStringLiteral("Em branco"), form);
    branco->setObjectName(QStringLiteral("Opformulario2"));
    fo->addWidget(branco);
    r->addWidget(form);
    QPushButton *impressora = makeButton(QStringLiteral("Impressora"));
    ui::setPrintButton(impressora);
    connect(impressora, &QPushButton::clicked, this, &Pnotaent::print);
    r->addWidget(impressora);
    QPushButton *fin = makeButton(QStringLiteral("Final"));
    r->addWidget(fin);
    connect(fin, &QPushButton::clicked, this, &Pnotaent::final);
    r->addStretch();

    // Header rules of the lists.
    connect(fornece, &PagedCombo::codePicked, this, [this](const QVariant &c) {
        if (!browsing() && shown_)
            shown_->nota.forn = int(c.value<Decimal>().toInteger());
    });
    connect(fornece, &PagedCombo::cleared, this, [this] {
        if (browsing() || !shown_)
            return;
        shown_->nota.forn = 0;
        atuacampos();
    });
    connect(transp, &PagedCombo::codePicked, this, [this](const QVariant &c) {
        if (!browsing() && shown_)
            shown_->nota.transp = int(c.value<Decimal>().toInteger());
    });
    connect(transp, &PagedCombo::cleared, this, [this] {
        if (browsing() || !shown_)
            return;
        shown_->nota.transp = 0;
        atuacampos();
    });
    connect(custo, &PagedCombo::codePicked, this, [this](const QVariant &c) {
        if (browsing() && shown_ && !editFromBox())
            return;
        if (shown_)
            shown_->nota.custo = c.toString();
    });
    connect(custo, &PagedCombo::cleared, this, [this] {
        if (browsing() || !shown_)
            return;
        shown_->nota.custo = QString(11, u' ');
        atuacampos();
    });
    auto nature = [this](PagedCombo *c, int Nota::*field) {
        connect(c, &PagedCombo::codePicked, this, [this, field](const QVariant &code) {
            if (!browsing() && shown_)
                shown_->nota.*field = int(code.value<Decimal>().toInteger());
        });
    };
    nature(natura, &Nota::nato);
    nature(nato2, &Nota::nato2);
    connect(uf, &PagedCombo::codePicked, this, [this](const QVariant &code) {
        if (!browsing() && shown_)
            shown_->nota.ufplaca = code.toString();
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

void Pnotaent::showEvent(QShowEvent *event)
{
    RecordWindowBase::showEvent(event);
    if (!opened_)
        open();
}

void Pnotaent::open()
{
    opened_ = true;
    Session::instance().setTemnota(true);
    connect(&data::RefreshTimer::instance(), &data::RefreshTimer::refresh, this, &Pnotaent::refreshShown);
    for (PagedCombo *c : findChildren<PagedCombo *>())
        c->refill();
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
        box(QStringLiteral("Tserie"))->setFocus();
    else
        box(QStringLiteral("Tnota"))->setFocus();
}

void Pnotaent::changeEvent(QEvent *event)
{
    RecordWindowBase::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_) {
        for (PagedCombo *c : findChildren<PagedCombo *>())
            c->refill();
        atuacampos();
    }
}

void Pnotaent::refreshShown()
{
    // Only while browsing, never under a message box or a dialog of the window.
    if (!opened_ || !browsing() || !isVisible() || hostDisabled_ > 0 || QApplication::activeModalWidget())
        return;
    try {
        const QString empr = Session::instance().companyNumero();
        if (!shown_) {
            if (table().first(entryListFilter(empr).limit(1)))
                primeiro();
            return;
        }
        if (foreignInvoice() || table().count(entryListFilter(empr).equal(QStringLiteral("id"), shown_->id)) == 0) {
            if (!table().byId(shown_->id) || !foreignInvoice())
                primeiro(); // deleted, printed or cancelled elsewhere: it leaves the list
            return;
        }
        const std::optional<Invoice> now = store_.load(shown_->id);
        if (now) {
            if (!docwindow::sameInvoice(*now, *shown_)) {
                shown_ = now;
                hold_.hold(now);
                showHeader();
                showLines();
                troca_figura();
            }
        }
    } catch (const data::DataError &) {
    }
}

bool Pnotaent::foreignInvoice() const { return shown_ && shown_->id != 0 && shown_->nota.origem != Origem; }

bool Pnotaent::showRow(const std::optional<Row> &row)
{
    if (!row)
        return false;
    row_ = row;
    showInvoice(row->id());
    return true;
}

void Pnotaent::showInvoice(qint64 id)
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

void Pnotaent::showAsStored(const std::optional<Invoice> &now)
{
    releaseLocks();
    if (!showRow(docwindow::storedOrNext(table(), entryListFilter(Session::instance().companyNumero()), now ? now->id : 0, row_)))
        showEmpty();
    troca_figura();
}

void Pnotaent::showEmpty()
{
    row_.reset();
    shown_.reset();
    hold_.release();
    showHeader();
    showLines();
}

void Pnotaent::showHeader()
{
    showing_ = true;
    const std::optional<Row> company = Session::instance().company();
    box(QStringLiteral("Tempresa"))->setText(company ? company->text(QStringLiteral("razao")) : QString());
    const Nota n = shown_ ? shown_->nota : Nota();
    const bool any = shown_.has_value();
    auto amount = [&](const char *name, const Decimal &v) {
        QLineEdit *b = box(QString::fromLatin1(name));
        b->setText(any ? ui::formatAmount(v, b->property("decimals").toInt()) : QString());
    };
    // An inclusion numbered at its first save shows its number masked.
    box(QStringLiteral("Tnota"))->setText(incluindo_ && provisional_ ? QString(10, u'*') : n.nota);
    box(QStringLiteral("Tserie"))->setText(n.serie);
    box(QStringLiteral("Temissao"))->setText(formatDate(n.emissao));
    box(QStringLiteral("Tdsaida"))->setText(formatDate(n.dsaida));
    box(QStringLiteral("Thsaida"))->setText(n.hsaida);
    box(QStringLiteral("Tplaca"))->setText(n.placa);
    box(QStringLiteral("Tqtde"))->setText(any ? QString::number(n.qtdevolume) : QString());
    box(QStringLiteral("Tespecie"))->setText(n.especie);
    box(QStringLiteral("Tnumero"))->setText(n.volume);
    box(QStringLiteral("Tmarca"))->setText(n.marca);
    amount("Tpesobrut", n.pesobrut);
    amount("Tfrete", n.frete);
    amount("Tseguro", n.seguro);
    amount("Tdespesas", n.despaces);
    {
        const QSignalBlocker a(emitente_), b(destinatario_);
        emitente_->setAutoExclusive(false);
        emitente_->setChecked(any && n.rfret != 2);
        destinatario_->setChecked(any && n.rfret == 2);
        emitente_->setAutoExclusive(true);
    }
    combo(QStringLiteral("Tnatura"))->setCode(dec(n.nato));
    combo(QStringLiteral("Tnato2"))->setCode(dec(n.nato2));
    combo(QStringLiteral("Tufplaca"))->setCode(n.ufplaca);
    showTotals();
    atuacampos();
    foreign_->setVisible(foreignInvoice());
    showing_ = false;
}

void Pnotaent::atuacampos()
{
    const Nota n = shown_ ? shown_->nota : Nota();
    combo(QStringLiteral("Tfornece"))->setCode(shown_ ? dec(n.forn) : QVariant());
    combo(QStringLiteral("Ttransporta"))->setCode(shown_ ? dec(n.transp) : QVariant());
    combo(QStringLiteral("Tncusto"))->setCode(shown_ ? QVariant(n.custo.toUpper()) : QVariant());
}

void Pnotaent::collectHeader()
{
    if (!shown_)
        return;
    Nota &n = shown_->nota;
    auto amount = [&](const char *name, Decimal &into) {
        QLineEdit *b = box(QString::fromLatin1(name));
        if (const std::optional<Decimal> v = ui::parseAmount(b->text()))
            into = v->rounded(b->property("decimals").toInt());
    };
    auto date = [&](const char *name, QDate &into) {
        if (const std::optional<QDate> d = parseDate(box(QString::fromLatin1(name))->text()))
            into = *d;
    };
    if (incluindo_ && !provisional_)
        n.nota = documents::alignedNumber(box(QStringLiteral("Tnota"))->text());
    n.serie = documents::alignedNumber(box(QStringLiteral("Tserie"))->text());
    date("Temissao", n.emissao);
    date("Tdsaida", n.dsaida);
    n.hsaida = ui::exitTime(box(QStringLiteral("Thsaida"))->text());
    n.placa = box(QStringLiteral("Tplaca"))->text();
    n.qtdevolume = box(QStringLiteral("Tqtde"))->text().toInt();
    n.especie = box(QStringLiteral("Tespecie"))->text();
    n.volume = box(QStringLiteral("Tnumero"))->text();
    n.marca = box(QStringLiteral("Tmarca"))->text();
    amount("Tpesobrut", n.pesobrut);
    amount("Tfrete", n.frete);
    amount("Tseguro", n.seguro);
    amount("Tdespesas", n.despaces);
    n.rfret = destinatario_->isChecked() ? 2 : 1;
    if (auto *uf = combo(QStringLiteral("Tufplaca")); uf->currentIndex() >= 0)
        n.ufplaca = uf->codeAt(uf->currentIndex()).toString();
}

bool Pnotaent::typedValuesFit()
{
    struct Amount
    {
        const char *box;
        const char *label;
        int width;
        int decimals;
    };
    static const Amount amounts[] = {
        {"Tpesobrut", "Peso Bruto", 14, 3}, {"Tfrete", "Frete", 14, 2}, {"Tseguro", "Seguro", 14, 2},
        {"Tdespesas", "Despesas acessórias", 14, 2},
    };
    auto refuse = [this](QLineEdit *b, const QString &why) {
        messages().message(this, QStringLiteral("Atenção !!!"), why, Messages::Icon::Critical);
        b->setFocus();
        return false;
    };
    for (const Amount &a : amounts) {
        QLineEdit *b = box(QString::fromLatin1(a.box));
        const QString why = ui::amountRefusal(b->text(), a.width, a.decimals, QString::fromUtf8(a.label), ui::AmountRule{});
        if (!why.isEmpty())
            return refuse(b, why);
    }
    for (const auto &[name, label] : {std::pair{"Temissao", "Emissão"}, {"Tdsaida", "Data saída"}}) {
        QLineEdit *b = box(QString::fromLatin1(name));
        if (!parseDate(b->text()))
            return refuse(b, QString::fromUtf8(label) + QStringLiteral(" - valor inválido."));
    }
    return true;
}

void Pnotaent::setHeaderEditable(bool editable)
{
    for (QWidget *w : std::as_const(header_))
        if (auto *b = qobject_cast<QLineEdit *>(w))
            b->setReadOnly(!editable || (b->objectName() == u"Tnota" && (!incluindo_ || provisional_)));
    for (const char *name : {"Tbaseicms", "Ttoticms", "Tpesoliq"})
        box(QString::fromLatin1(name))->setReadOnly(!(editable || alteramat_));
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

// ---- Moves ---------------------------------------------------------------------------------

void Pnotaent::primeiro()
{
    if (!browsing())
        return;
    try {
        if (!showRow(table().first(entryListFilter(Session::instance().companyNumero()).limit(1))))
            showEmpty();
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
        showEmpty();
    }
    troca_figura();
    afterAction();
}

void Pnotaent::ultimo()
{
    if (!browsing())
        return;
    try {
        if (!showRow(table().first(entryListFilter(Session::instance().companyNumero()).descending().limit(1))))
            showEmpty();
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
        showEmpty();
    }
    troca_figura();
    afterAction();
}

void Pnotaent::anterior()
{
    if (!browsing() || !row_)
        return;
    try {
        Filter f = entryListFilter(Session::instance().companyNumero());
        if (!showRow(table().first(f.before(*row_).descending().limit(1))))
            messages().notice(this, QStringLiteral("Início - Nota fiscal"), 2);
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
    }
    troca_figura();
    afterAction();
}

void Pnotaent::posterior()
{
    if (!browsing() || !row_)
        return;
    try {
        Filter f = entryListFilter(Session::instance().companyNumero());
        if (!showRow(table().first(f.after(*row_).limit(1))))
            messages().notice(this, QStringLiteral("Fim - Nota fiscal"), 2);
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
    }
    troca_figura();
    afterAction();
}

std::optional<Row> Pnotaent::nextListed()
{
    return docwindow::nextOrLast(table(), entryListFilter(Session::instance().companyNumero()), row_);
}

void Pnotaent::companyChosen()
{
    // An inclusion or edit in progress keeps its company.
    if (browsing())
        primeiro();
}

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

void Pnotaent::print()
{
    if (!browsing() || !shown_ || foreignInvoice())
        return;
    IncomingPrinter printer(db(), this);
    const InvoiceKey key = InvoiceKey::of(shown_->nota);
    const IncomingPrinter::Outcome out = continuo_->isChecked() ? printer.formcontinuo(key) : printer.folhabranco(key);
    if (out != IncomingPrinter::Outcome::Issued)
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
    if (name == u"Tserie") {
        auto *b = qobject_cast<QLineEdit *>(w);
        shown_->nota.serie = documents::alignedNumber(b->text());
        b->setText(shown_->nota.serie);
    } else if (name == u"Tnota" && incluindo_ && !provisional_) {
        auto *b = qobject_cast<QLineEdit *>(w);
        shown_->nota.nota = documents::alignedNumber(b->text());
        b->setText(shown_->nota.nota);
    } else if (name == u"Thsaida") {
        auto *b = qobject_cast<QLineEdit *>(w);
        shown_->nota.hsaida = ui::exitTime(b->text());
        b->setText(shown_->nota.hsaida);
    } else if (name == u"Tfornece") {
        supplierLeft();
    } else if (name == u"Tnatura") {
        recompute(Trigger::Nature);
    } else if (name == u"Tfrete") {
        recompute(Trigger::Freight);
    } else if (name == u"Tncusto") {
        auto *c = qobject_cast<PagedCombo *>(w);
        if (c->currentIndex() >= 0)
            shown_->nota.custo = c->codeAt(c->currentIndex()).toString();
    } else if (auto *b = qobject_cast<QLineEdit *>(w); b && isAmountBox(b)) {
        if (const std::optional<Decimal> v = ui::parseAmount(b->text()))
            b->setText(ui::formatAmount(*v, b->property("decimals").toInt()));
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

QString Pnotaent::invoiceText(ui::InvoiceText which) const
{
    if (!shown_)
        return {};
    return which == ui::InvoiceText::Mensagem ? shown_->nota.mensagem : shown_->nota.observa;
}

void Pnotaent::setInvoiceText(ui::InvoiceText which, const QString &text)
{
    // Into the unsaved header only: an invoice merely browsed is not changed.
    if (!shown_ || browsing())
        return;
    (which == ui::InvoiceText::Mensagem ? shown_->nota.mensagem : shown_->nota.observa) = text;
}

void Pnotaent::setHostEnabled(bool enabled)
{
    hostDisabled_ = std::max(0, hostDisabled_ + (enabled ? -1 : 1));
    body_->setEnabled(hostDisabled_ == 0);
    commands_->setEnabled(hostDisabled_ == 0);
}

QWidget *Pnotaent::openObserva()
{
    // The dialog writes into the header: a browsed invoice enters its edit first.
    if (browsing() && shown_ && !foreignInvoice())
        editFromBox();
    auto *d = new ui::Pobserva(*this, Origem, this);
    d->text()->setReadOnly(browsing());
    d->open();
    return d;
}

QWidget *Pnotaent::openMensage()
{
    if (browsing() && shown_ && !foreignInvoice())
        editFromBox();
    auto *d = new ui::PMensage(*this, Origem, this);
    d->text()->setReadOnly(browsing());
    d->confirm()->setEnabled(!browsing());
    d->open();
    return d;
}

QWidget *Pnotaent::openSearch()
{
    if (!browsing())
        return nullptr;
    auto *search = new Pesqnote(db(), *this, this);
    setHostEnabled(false);
    search->show();
    return search;
}

ui::InvoiceSearchScope Pnotaent::invoiceSearchScope() const
{
    ui::InvoiceSearchScope scope;
    scope.empr = Session::instance().companyNumero();
    scope.entsaida = documents::Entrada;
    scope.filter.equal(QStringLiteral("cancela"), false).equal(QStringLiteral("impressa"), false);
    return scope;
}

void Pnotaent::invoiceMoved(const InvoiceKey &key)
{
    if (!browsing())
        return;
    try {
        qint64 id = 0;
        if (store_.header(key, &id) && showRow(table().byId(id))) {
            troca_figura();
            afterAction();
        }
    } catch (const data::DataError &) {
    }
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
