#include "complementary/compwindow.h"
#include "docwindow/moves.h"

#include "complementary/compprint.h"
#include "core/dates.h"
#include "data/database.h"
#include "data/error.h"
#include "data/lockmanager.h"
#include "data/refreshtimer.h"
#include "ui/codetexts.h"
#include "ui/pagedcombo.h"
#include "ui/format.h"
#include "ui/layoutfit.h"
#include "ui/icons.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace fat::complementary {

using data::Filter;
using data::Row;
using data::WriteResult;
using documents::Invoice;
using documents::InvoiceKey;
using documents::Nota;
using ui::PagedCombo;
using ui::messages;
using ui::Messages;
using ui::Session;

namespace {

const QString NotaTable = QStringLiteral("fatura.nota");
const QString Attention = QStringLiteral("Atenção ...");
const QString ForeignText =
    QStringLiteral("Nota fiscal incluída por outra janela: aqui ela é apenas consultada.");

QVariant dec(qint64 v) { return QVariant::fromValue(Decimal(v)); }
QString nameOf(const Row &r) { return r.text(QStringLiteral("nome")); }

// "<name> (<code>) (<CNPJ>)", for customers and suppliers alike.
QString partnerText(const Row &r, const QString &codeField)
{
    return r.text(QStringLiteral("nome")).trimmed() + QStringLiteral(" (")
           + QString::number(r.decimal(codeField).toInteger()) + QStringLiteral(") (")
           + ui::formattedCnpj(r.text(QStringLiteral("cgc"))) + u')';
}

// The amount boxes: box, caption, field of nota.
struct AmountBox
{
    const char *box;
    const char *caption;
    const char *field;
};
const AmountBox Amounts[] = {
    {"Tpesobrut", "Peso Bruto", "pesobrut"},
    {"Tpesoliq", "Peso Líquido", "pesoliq"},
    {"Tbaseicms", "Base ICMS", "baseicms"},
    {"Ttoticms", "ICMS", "toticms"},
    {"Tbasesubs", "Base ICMS substituição", "basesub"},
    {"Ticmssubs", "ICMS substituição", "icmssub"},
    {"Tbaseipi", "Base IPI", "baseipi"},
    {"Ttotalipi", "Total IPI", "totipi"},
    {"Ttotprod", "Total de produtos", "totprod"},
    {"Tfrete", "Frete", "frete"},
    {"Tseguro", "Seguro", "seguro"},
    {"Tdespesas", "Despesas acessórias", "despaces"},
    {"Ttotnota", "Total da nota", "totnota"},
};

Decimal &amountOf(Nota &n, const QString &field)
{
    static const QHash<QString, Decimal Nota::*> members = {
        {QStringLiteral("pesobrut"), &Nota::pesobrut}, {QStringLiteral("pesoliq"), &Nota::pesoliq},
        {QStringLiteral("baseicms"), &Nota::baseicms}, {QStringLiteral("toticms"), &Nota::toticms},
        {QStringLiteral("basesub"), &Nota::basesub},   {QStringLiteral("icmssub"), &Nota::icmssub},
        {QStringLiteral("baseipi"), &Nota::baseipi},   {QStringLiteral("totipi"), &Nota::totipi},
        {QStringLiteral("totprod"), &Nota::totprod},   {QStringLiteral("frete"), &Nota::frete},
        {QStringLiteral("seguro"), &Nota::seguro},     {QStringLiteral("despaces"), &Nota::despaces},
        {QStringLiteral("totnota"), &Nota::totnota},
    };
    return n.*members.value(field);
}

// The tax and total boxes and the text box only switch to edit mode on a click; they ask
// for no lock on focus.
bool locksOnFocus(const QString &name)
{
    static const QStringList quiet = {QStringLiteral("Tbaseicms"), QStringLiteral("Ttoticms"), QStringLiteral("Tbasesubs"),
                                      QStringLiteral("Ticmssubs"), QStringLiteral("Tbaseipi"), QStringLiteral("Ttotalipi"),
                                      QStringLiteral("Ttotprod"),  QStringLiteral("Ttotnota"), QStringLiteral("Tobs")};
    return !quiet.contains(name);
}

bool sameHeader(const Nota &a, const Nota &b)
{
    const Row ra = documents::InvoiceStore::toRow(a);
    const Row rb = documents::InvoiceStore::toRow(b);
    if (ra.fieldNames() != rb.fieldNames())
        return false;
    for (const QString &f : ra.fieldNames())
        if (ra.value(f) != rb.value(f))
            return false;
    return true;
}

} // namespace

ComplementaryWindow::ComplementaryWindow(const Direction &direction, QWidget *parent)
    : InvoiceWindow(direction.window, parent), direction_(direction)
{
    setObjectName(direction.window);
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    setReleasesMainButton(true);
    // Brazilian marks on this window's widgets only.
    ui::useBrazilianMarks(this);
    installNumbering(store_, &proposal_);
    buildWidgets();
}

ComplementaryWindow::~ComplementaryWindow()
{
    if (opened_)
        Session::instance().setTemnota(false);
}

QString ComplementaryWindow::caption() const
{
    return direction_.outgoing ? QStringLiteral("Nota Fiscal Complementar - Saída")
                               : QStringLiteral("Nota Fiscal Complementar - Entrada");
}

PagedCombo *ComplementaryWindow::combo(const QString &name) const { return qobject_cast<PagedCombo *>(controls_.value(name)); }

QLineEdit *ComplementaryWindow::addAmount(const QString &name, int decimals)
{
    // Complementary figures run wider than an invoice's.
    return DocumentWindow::addAmount(name, decimals, QStringLiteral("9.999.999.999,999"));
}

void ComplementaryWindow::buildWidgets()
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
    controls_.insert(busca->objectName(), busca);
    r->addWidget(busca);
    connect(busca, &QPushButton::clicked, this, [this] { openSearch(); });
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
    labelled(r, QStringLiteral("Hora"), hsaida, 1);
    watch(hsaida);

    r = row();
    const QString partnerBox = direction_.outgoing ? QStringLiteral("Tcliente") : QStringLiteral("Tforneced");
    const QString codeField = direction_.partnerField;
    auto *partner = new PagedCombo(partnerBox, direction_.partnerTable, codeField, {QStringLiteral("nome")},
                                   [codeField](const Row &p) { return partnerText(p, codeField); }, body_);
    controls_.insert(partnerBox, partner);
    labelled(r, direction_.partnerCaption, partner, 4);
    watch(partner);
    QPushButton *pesq = makeButton(direction_.outgoing ? QStringLiteral("Tpesqclie") : QStringLiteral("Tpesqforn"));
    pesq->setText(QStringLiteral("..."));
    pesq->setFocusPolicy(Qt::NoFocus);
    controls_.insert(pesq->objectName(), pesq);
    r->addWidget(pesq);
    connect(pesq, &QPushButton::clicked, this, [this] {
        if (!incluindo_)
            return;
        const ui::PartnerKind kind = direction_.outgoing ? ui::PartnerKind::Customer : ui::PartnerKind::Supplier;
        setHostEnabled(false);
        if (!ui::openPartnerSearch(kind, *this, this))
            setHostEnabled(true);
    });

    r = row();
    auto natureText = [](const Row &n) {
        return ui::codeText(n.decimal(QStringLiteral("nato")).toInteger(), 5, nameOf(n));
    };
    for (const char *name : {"Tnatura", "Tnato2"}) {
        auto *c = new PagedCombo(QString::fromLatin1(name), QStringLiteral("geral.natopera"), QStringLiteral("nato"),
                                 {QStringLiteral("nato")}, natureText, body_);
        controls_.insert(c->objectName(), c);
        labelled(r, QByteArray(name) == "Tnatura" ? QStringLiteral("Natureza da operação") : QString(), c, 3);
        watch(c);
        int Nota::*field = QByteArray(name) == "Tnatura" ? &Nota::nato : &Nota::nato2;
        connect(c, &PagedCombo::codePicked, this, [this, field](const QVariant &code) {
            if (!browsing() && shown_)
                shown_->nota.*field = int(code.value<Decimal>().toInteger());
        });
    }

    r = row();
    auto *custo = new PagedCombo(
        QStringLiteral("Tncusto"), QStringLiteral("geral.custos"), QStringLiteral("custo"), {QStringLiteral("custo")},
        [](const Row &c) { return ui::costCentreText(c.text(QStringLiteral("custo")), nameOf(c)); }, body_);
    controls_.insert(custo->objectName(), custo);
    labelled(r, QStringLiteral("Centro de Custos"), custo, 3);
    watch(custo);
    auto *transp = new PagedCombo(
        QStringLiteral("Ttransporta"), QStringLiteral("fatura.transpor"), QStringLiteral("transp"), {QStringLiteral("transp")},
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
    emitente_->setObjectName(QStringLiteral("Temite"));
    destinatario_ = new QRadioButton(QStringLiteral("Destinatário"), frete);
    destinatario_->setObjectName(QStringLiteral("Tdestina"));
    fl->addWidget(emitente_);
    fl->addWidget(destinatario_);
    controls_.insert(frete->objectName(), frete);
    r->addWidget(frete);
    watch(emitente_);
    watch(destinatario_);
    QLineEdit *placa = addBox(QStringLiteral("Tplaca"), 8, true);
    labelled(r, QStringLiteral("Placa do veículo / UF"), placa, 1);
    watch(placa);
    auto *uf = new PagedCombo(QStringLiteral("Tufplaca"), QStringLiteral("geral.estados"), QStringLiteral("sigla"),
                              {QStringLiteral("sigla")},
                              [](const Row &e) { return e.text(QStringLiteral("sigla")) + QStringLiteral(" - ") + nameOf(e); },
                              body_);
    controls_.insert(uf->objectName(), uf);
    r->addWidget(uf, 1);
    watch(uf);

    r = row();
    QLineEdit *qtde = addBox(QStringLiteral("Tqtde"), 8);
    qtde->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), qtde));
    labelled(r, QStringLiteral("Quantidade"), qtde, 1);
    watch(qtde);
    for (const auto &[name, caption] :
         {std::pair{"Tespecie", "Espécie"}, {"Tnumero", "Volume"}, {"Tmarca", "Marca"}}) {
        QLineEdit *b = addBox(QString::fromLatin1(name), 10);
        labelled(r, QString::fromUtf8(caption), b, 1);
        watch(b);
    }

    int k = 0;
    for (const AmountBox &a : Amounts) {
        if (k++ % 3 == 0)
            r = row();
        QLineEdit *b = addAmount(QString::fromLatin1(a.box), QByteArray(a.field).startsWith("peso") ? 3 : 2);
        b->setProperty("field", QString::fromLatin1(a.field));
        labelled(r, QString::fromUtf8(a.caption), b, 1);
        watch(b);
    }

    obs_ = new QPlainTextEdit(body_);
    obs_->setObjectName(QStringLiteral("Tobs"));
    obs_->setTabChangesFocus(true);
    obs_->setMaximumHeight(90);
    controls_.insert(obs_->objectName(), obs_);
    layout->addWidget(obs_);
    watch(obs_);

    auto *foreign = new QLabel(ForeignText, body_);
    foreign->setObjectName(QStringLiteral("Lorigem"));
    foreign->hide();
    controls_.insert(foreign->objectName(), foreign);
    layout->addWidget(foreign);

    // The command rows, below the scrolling page.
    docwindow::CommandDecl decl = docwindow::CommandDecl::invoice();
    decl.items = false;
    decl.printRow = false;
    decl.margins = QMargins();
    decl.move = [this](int n) { n == 1 ? anterior() : n == 2 ? posterior() : n == 3 ? primeiro() : ultimo(); };
    const ui::PartnerKind kind = direction_.outgoing ? ui::PartnerKind::Customer : ui::PartnerKind::Supplier;
    decl.buttons = {
        {QStringLiteral("Impressora"), [this] { return ownOn(); }},
        {direction_.outgoing ? QStringLiteral("Tpesqclie") : QStringLiteral("Tpesqforn"),
         [this, kind] { return incluindo_ && ui::hasPartnerSearch(kind); }},
        {QStringLiteral("Busca_Func"), [this] { return movesOn() && ui::hasInvoiceSearch(); }}};
    QHBoxLayout *commands = buildCommands(outer, decl).print;
    declareState({QStringLiteral("Tserie"), QStringLiteral("Tnota"), ForeignText, QString()});
    typingStarts_ = true;
    auto *form = new QGroupBox(QStringLiteral("Formulário"), this);
    form->setObjectName(QStringLiteral("Opformulario"));
    auto *fo = new QHBoxLayout(form);
    continuo_ = new QRadioButton(QStringLiteral("Contínuo"), form);
    continuo_->setObjectName(QStringLiteral("Opformulario1"));
    auto *branco = new QRadioButton(QStringLiteral("Em branco"), form);
    branco->setObjectName(QStringLiteral("Opformulario2"));
    continuo_->setChecked(true);
    fo->addWidget(continuo_);
    fo->addWidget(branco);
    commands->addWidget(form);
    QPushButton *impressora = makeButton(QStringLiteral("Impressora"));
    ui::setPrintButton(impressora);
    connect(impressora, &QPushButton::clicked, this, &ComplementaryWindow::print);
    commands->addWidget(impressora);

    // Lists: a pick writes the code, Delete clears it.
    connect(partner, &PagedCombo::codePicked, this, [this](const QVariant &c) {
        if (browsing() || !shown_)
            return;
        (direction_.outgoing ? shown_->nota.clie : shown_->nota.forn) = int(c.value<Decimal>().toInteger());
        atuacampos();
    });
    connect(partner, &PagedCombo::cleared, this, [this] {
        if (browsing() || !shown_)
            return;
        (direction_.outgoing ? shown_->nota.clie : shown_->nota.forn) = 0;
        atuacampos();
    });
    connect(transp, &PagedCombo::codePicked, this, [this](const QVariant &c) {
        if (!browsing() && shown_)
            shown_->nota.transp = int(c.value<Decimal>().toInteger());
        atuacampos();
    });
    connect(transp, &PagedCombo::cleared, this, [this] {
        if (browsing() || !shown_)
            return;
        shown_->nota.transp = 0;
        atuacampos();
    });
    connect(custo, &PagedCombo::codePicked, this, [this](const QVariant &c) {
        if (!browsing() && shown_)
            shown_->nota.custo = c.toString();
        atuacampos();
    });
    connect(custo, &PagedCombo::cleared, this, [this] {
        if (browsing() || !shown_)
            return;
        shown_->nota.custo = QString(11, u' ');
        atuacampos();
    });
    connect(uf, &PagedCombo::codePicked, this, [this](const QVariant &code) {
        if (!browsing() && shown_)
            shown_->nota.ufplaca = code.toString();
    });
}

// ---- Opening, showing ----------------------------------------------------------------------

void ComplementaryWindow::showEvent(QShowEvent *event)
{
    RecordWindowBase::showEvent(event);
    if (!opened_)
        open();
}

void ComplementaryWindow::open()
{
    opened_ = true;
    Session::instance().setTemnota(true);
    connect(&data::RefreshTimer::instance(), &data::RefreshTimer::refresh, this, &ComplementaryWindow::refreshShown);
    for (PagedCombo *c : findChildren<PagedCombo *>())
        c->refill();
    primeiro();
    troca_figura();
    box(QStringLiteral("Tnota"))->setFocus();
}

void ComplementaryWindow::changeEvent(QEvent *event)
{
    RecordWindowBase::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_) {
        for (PagedCombo *c : findChildren<PagedCombo *>())
            c->refill();
        atuacampos();
    }
}

Filter ComplementaryWindow::view() const { return viewFilter(Session::instance().companyNumero(), direction_); }

bool ComplementaryWindow::foreignInvoice() const
{
    return shown_ && shown_->id != 0 && !ownInvoice(shown_->nota, direction_);
}

bool ComplementaryWindow::showRow(const std::optional<Row> &row)
{
    if (!row)
        return false;
    row_ = row;
    showInvoice(row->id());
    return true;
}

void ComplementaryWindow::showInvoice(qint64 id)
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
}

void ComplementaryWindow::showAsStored(const std::optional<Invoice> &now)
{
    releaseLocks();
    if (!showRow(docwindow::storedOrNext(table(), view(), now ? now->id : 0, row_)))
        showEmpty();
    troca_figura();
}

void ComplementaryWindow::showEmpty()
{
    row_.reset();
    shown_.reset();
    hold_.release();
    showHeader();
}

void ComplementaryWindow::showHeader()
{
    showing_ = true;
    const std::optional<Row> company = Session::instance().company();
    box(QStringLiteral("Tempresa"))->setText(company ? company->text(QStringLiteral("razao")) : QString());
    Nota n = shown_ ? shown_->nota : Nota();
    const bool any = shown_.has_value();
    box(QStringLiteral("Tnota"))->setText(n.nota);
    box(QStringLiteral("Tserie"))->setText(n.serie);
    box(QStringLiteral("Temissao"))->setText(formatDate(n.emissao));
    box(QStringLiteral("Tdsaida"))->setText(formatDate(n.dsaida));
    box(QStringLiteral("Thsaida"))->setText(n.hsaida);
    box(QStringLiteral("Tplaca"))->setText(n.placa);
    box(QStringLiteral("Tqtde"))->setText(any ? QString::number(n.qtdevolume) : QString());
    box(QStringLiteral("Tespecie"))->setText(n.especie);
    box(QStringLiteral("Tnumero"))->setText(n.volume);
    box(QStringLiteral("Tmarca"))->setText(n.marca);
    for (const AmountBox &a : Amounts) {
        QLineEdit *b = box(QString::fromLatin1(a.box));
        b->setText(any ? ui::formatAmount(amountOf(n, QString::fromLatin1(a.field)), b->property("decimals").toInt())
                       : QString());
    }
    obs_->setPlainText(n.mensagem);
    {
        const QSignalBlocker a(emitente_), b(destinatario_);
        emitente_->setAutoExclusive(false);
        destinatario_->setAutoExclusive(false);
        emitente_->setChecked(any && n.rfret == 1);
        destinatario_->setChecked(any && n.rfret == 2);
        emitente_->setAutoExclusive(true);
        destinatario_->setAutoExclusive(true);
    }
    combo(QStringLiteral("Tnatura"))->setCode(dec(n.nato));
    combo(QStringLiteral("Tnato2"))->setCode(dec(n.nato2));
    combo(QStringLiteral("Tufplaca"))->setCode(n.ufplaca);
    atuacampos();
    control(QStringLiteral("Lorigem"))->setVisible(foreignInvoice());
    showing_ = false;
}

void ComplementaryWindow::atuacampos()
{
    const QString partnerBox = direction_.outgoing ? QStringLiteral("Tcliente") : QStringLiteral("Tforneced");
    if (!shown_) {
        for (const QString &c : {partnerBox, QStringLiteral("Ttransporta"), QStringLiteral("Tncusto")})
            combo(c)->setCode(QVariant());
        return;
    }
    const Nota &n = shown_->nota;
    combo(partnerBox)->setCode(dec(direction_.outgoing ? n.clie : n.forn));
    combo(QStringLiteral("Ttransporta"))->setCode(dec(n.transp));
    combo(QStringLiteral("Tncusto"))->setCode(n.custo.trimmed().isEmpty() ? QVariant() : QVariant(n.custo.toUpper()));
}

void ComplementaryWindow::collectHeader()
{
    if (!shown_)
        return;
    Nota &n = shown_->nota;
    if (incluindo_)
        n.nota = documents::alignedNumber(box(QStringLiteral("Tnota"))->text());
    n.serie = documents::alignedNumber(box(QStringLiteral("Tserie"))->text().toUpper());
    if (const std::optional<QDate> d = parseDate(box(QStringLiteral("Temissao"))->text()))
        n.emissao = *d;
    if (const std::optional<QDate> d = parseDate(box(QStringLiteral("Tdsaida"))->text()))
        n.dsaida = *d;
    // The hour is free text, stored as typed.
    n.hsaida = box(QStringLiteral("Thsaida"))->text();
    n.placa = box(QStringLiteral("Tplaca"))->text();
    n.qtdevolume = box(QStringLiteral("Tqtde"))->text().toInt();
    n.especie = box(QStringLiteral("Tespecie"))->text();
    n.volume = box(QStringLiteral("Tnumero"))->text();
    n.marca = box(QStringLiteral("Tmarca"))->text();
    for (const AmountBox &a : Amounts) {
        QLineEdit *b = box(QString::fromLatin1(a.box));
        if (const std::optional<Decimal> v = ui::parseAmount(b->text()))
            amountOf(n, QString::fromLatin1(a.field)) = v->rounded(b->property("decimals").toInt());
    }
    n.mensagem = obs_->toPlainText();
    n.rfret = emitente_->isChecked() ? 1 : destinatario_->isChecked() ? 2 : n.rfret;
    if (auto *uf = combo(QStringLiteral("Tufplaca")); uf->currentIndex() >= 0)
        n.ufplaca = uf->codeAt(uf->currentIndex()).toString();
}

bool ComplementaryWindow::typedValuesFit()
{
    auto refuse = [this](QWidget *b, const QString &why) {
        messages().message(this, QStringLiteral("Atenção !!!"), why, Messages::Icon::Critical);
        b->setFocus();
        return false;
    };
    const data::TableDef &def = tableDef();
    for (const AmountBox &a : Amounts) {
        QLineEdit *b = box(QString::fromLatin1(a.box));
        const data::FieldDef *f = def.field(QString::fromLatin1(a.field));
        if (!f)
            continue;
        const QString why =
            ui::amountRefusal(b->text(), f->width, f->decimals, QString::fromUtf8(a.caption), ui::AmountRule::tenDigits());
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

void ComplementaryWindow::setHeaderEditable(bool editable)
{
    for (QWidget *w : std::as_const(header_))
        if (auto *b = qobject_cast<QLineEdit *>(w))
            b->setReadOnly(!editable || (b->objectName() == u"Tnota" && !incluindo_));
    obs_->setReadOnly(!editable);
}

// ---- States --------------------------------------------------------------------------------

void ComplementaryWindow::stateShown() { setHeaderEditable(editing()); }

void ComplementaryWindow::afterAction()
{
    atuacampos();
    update();
}

void ComplementaryWindow::setHostEnabled(bool enabled)
{
    hostDisabled_ += enabled ? -1 : 1;
    if (hostDisabled_ < 0)
        hostDisabled_ = 0;
    setEnabled(hostDisabled_ == 0);
}

// ---- Moves ---------------------------------------------------------------------------------

void ComplementaryWindow::primeiro()
{
    if (!browsing())
        return;
    try {
        if (!showRow(table().first(view().limit(1))))
            showEmpty();
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
        showEmpty();
    }
    troca_figura();
    afterAction();
}

void ComplementaryWindow::ultimo()
{
    if (!browsing())
        return;
    try {
        if (!showRow(table().first(view().descending().limit(1))))
            showEmpty();
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
        showEmpty();
    }
    troca_figura();
    afterAction();
}

void ComplementaryWindow::anterior()
{
    if (!browsing() || !row_)
        return;
    try {
        if (!showRow(table().first(view().before(*row_).descending().limit(1))))
            messages().notice(this, QStringLiteral("Início - Nota fiscal"), 2);
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
    }
    troca_figura();
    afterAction();
}

void ComplementaryWindow::posterior()
{
    if (!browsing() || !row_)
        return;
    try {
        if (!showRow(table().first(view().after(*row_).limit(1))))
            messages().notice(this, QStringLiteral("Fim - Nota fiscal"), 2);
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
    }
    troca_figura();
    afterAction();
}

void ComplementaryWindow::showNextOrLast()
{
    if (!showRow(docwindow::nextOrLast(table(), view(), row_)))
        showEmpty();
    troca_figura();
}

void ComplementaryWindow::companyChosen()
{
    if (browsing())
        primeiro();
}

void ComplementaryWindow::refreshShown()
{
    if (!opened_ || !browsing() || !isVisible() || hostDisabled_ > 0 || QApplication::activeModalWidget())
        return;
    try {
        if (!shown_) {
            if (table().first(view().limit(1)))
                primeiro();
            return;
        }
        const bool listed = table().count(Filter(view()).equal(QStringLiteral("id"), shown_->id)) > 0;
        if (!listed) {
            // Deleted, printed or cancelled elsewhere: it leaves the view.
            primeiro();
            return;
        }
        const std::optional<Invoice> now = store_.load(shown_->id);
        if (now && !sameHeader(now->nota, shown_->nota)) {
            shown_ = now;
            hold_.hold(now);
            showHeader();
            troca_figura();
        }
    } catch (const data::DataError &) {
    }
}

// ---- Include, edit, save, undo, delete -----------------------------------------------------

QWidget *ComplementaryWindow::include()
{
    Invoice inv;
    inv.nota = newComplementary(Session::instance().companyNumero(), direction_);
    try {
        proposal_ = proposedNumber(db());
    } catch (const data::DataError &) {
        proposal_.clear();
    }
    inv.nota.nota = proposal_;
    shown_ = inv;
    showHeader();
    return box(QStringLiteral("Tnota"));
}

bool ComplementaryWindow::presalva()
{
    collectHeader();
    if (!shown_)
        return passes({});
    // The proposal kept as it was is numbered by the counter at the save, skipping a number
    // already held; only a number typed by hand is checked here.
    const bool proposal = !proposal_.isEmpty() && documents::alignedNumber(shown_->nota.nota) == proposal_;
    return passes(proposal ? QString() : presalvaMessage(store_, shown_->nota));
}

void ComplementaryWindow::refusal(const WriteResult &result)
{
    messages().message(this, QStringLiteral("Atenção !!!"),
                       refusalText(result, QStringLiteral("Nota Fiscal nº"),
                                   QStringLiteral("Este registro não pode ser excluido.")),
                       Messages::Icon::Critical);
}

std::optional<Invoice> ComplementaryWindow::toSave()
{
    if (!typedValuesFit())
        return std::nullopt;
    if (incluindo_) {
        if (!presalva()) {
            box(QStringLiteral("Tnota"))->setFocus();
            return std::nullopt;
        }
    } else {
        collectHeader();
        tudo_ok_ = true;
    }
    // Refused, nothing was written and the counters did not move; the typed invoice stays.
    return *shown_;
}

void ComplementaryWindow::savedShown()
{
    rereadRow();
    showHeader();
}

void ComplementaryWindow::editEnded() { proposal_.clear(); }

void ComplementaryWindow::removed() { showNextOrLast(); }

// ---- Print ---------------------------------------------------------------------------------

void ComplementaryWindow::print()
{
    if (!browsing() || !shown_ || foreignInvoice())
        return;
    const InvoiceKey key = InvoiceKey::of(shown_->nota);
    const qint64 id = shown_->id;
    if (!lockRow(id)) // network mode: held while it prints, as an edit holds it
        return;
    ComplementaryPrinter printer(db(), direction_, this);
    const ComplementaryPrinter::Outcome out =
        continuo_->isChecked() ? printer.formcontinuo(id, key) : printer.folhabranco(id, key);
    releaseLocks();
    if (out == ComplementaryPrinter::Outcome::Issued)
        showNextOrLast(); // an issued invoice leaves the view
    else
        refreshShown(); // as stored: issued, cancelled or deleted elsewhere, it leaves the view
}

// ---- Searches ------------------------------------------------------------------------------

QWidget *ComplementaryWindow::openSearch()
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

ui::InvoiceSearchScope ComplementaryWindow::invoiceSearchScope() const
{
    // Only the invoices of the view: a row outside it would be shown as if it could be edited.
    Filter f;
    f.equal(QStringLiteral("cancela"), false).equal(QStringLiteral("impressa"), false);
    return {Session::instance().companyNumero(), direction_.entsaida, f};
}

void ComplementaryWindow::showListed(const InvoiceKey &key)
{
    if (!browsing())
        return;
    try {
        const std::optional<Row> r = table().first(
            Filter(viewFilter(key.empr, direction_)).equal(QStringLiteral("nota"), key.nota).limit(1));
        if (r && key.empr == Session::instance().companyNumero())
            showRow(r);
    } catch (const data::DataError &e) {
        messages().message(this, QStringLiteral("Atenção !!!"), e.message(), Messages::Icon::Critical);
    }
    troca_figura();
    afterAction();
}

void ComplementaryWindow::invoiceMoved(const InvoiceKey &key) { showListed(key); }
void ComplementaryWindow::invoiceChosen(const InvoiceKey &key) { showListed(key); }
void ComplementaryWindow::invoiceMoveFirst() { primeiro(); }

void ComplementaryWindow::invoiceSearchClosed()
{
    setHostEnabled(true);
    troca_figura();
}

void ComplementaryWindow::partnerChosen(const ui::PartnerChoice &choice)
{
    setHostEnabled(true);
    const ui::PartnerKind kind = direction_.outgoing ? ui::PartnerKind::Customer : ui::PartnerKind::Supplier;
    if (!incluindo_ || !shown_ || choice.kind != kind)
        return;
    collectHeader();
    Nota &n = shown_->nota;
    if (direction_.outgoing) {
        n.clie = choice.code;
        // The customer's agent comes only through the search.
        try {
            if (const std::optional<Row> c = db().table(direction_.partnerTable)
                                                 .first(Filter().equal(QStringLiteral("clie"), dec(choice.code)).limit(1))) {
                const int vend = int(c->decimal(QStringLiteral("vend")).toInteger());
                if (vend != 0)
                    n.vend = vend;
            }
        } catch (const data::DataError &) {
        }
    } else {
        n.forn = choice.code;
    }
    atuacampos();
    combo(direction_.outgoing ? QStringLiteral("Tcliente") : QStringLiteral("Tforneced"))->setFocus();
}

void ComplementaryWindow::partnerSearchClosed() { setHostEnabled(true); }

// ---- Boxes ---------------------------------------------------------------------------------

void ComplementaryWindow::leaveBox(QWidget *w)
{
    if (browsing() || !shown_)
        return;
    const QString name = w->objectName();
    auto *b = qobject_cast<QLineEdit *>(w);
    if (name == u"Tserie") {
        shown_->nota.serie = documents::alignedNumber(b->text().toUpper());
        b->setText(shown_->nota.serie);
    } else if (name == u"Tnota" && incluindo_) {
        shown_->nota.nota = documents::alignedNumber(b->text());
        b->setText(shown_->nota.nota);
    } else if (name == u"Tncusto") {
        auto *c = qobject_cast<PagedCombo *>(w);
        if (c->currentIndex() >= 0)
            shown_->nota.custo = c->codeAt(c->currentIndex()).toString();
    } else if (b && b->property("decimals").isValid()) {
        if (const std::optional<Decimal> v = ui::parseAmount(b->text()))
            b->setText(ui::formatAmount(*v, b->property("decimals").toInt()));
    }
}

// Entering a list starts the edit, by mouse or keyboard.
bool ComplementaryWindow::focusStarts(QWidget *w, Qt::FocusReason why) const
{
    return qobject_cast<QComboBox *>(w) && why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason && shown_
           && !foreignInvoice();
}

bool ComplementaryWindow::focusLocks(const QString &name) const { return locksOnFocus(name); }

void ComplementaryWindow::boxLeft(QWidget *w) { leaveBox(w); }

} // namespace fat::complementary
