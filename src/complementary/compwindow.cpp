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

// "<name> (<code>) (<CNPJ>)", for customers and suppliers alike.
QString partnerText(const Row &r, const QString &codeField)
{
    return r.text(QStringLiteral("nome")).trimmed() + QStringLiteral(" (")
           + QString::number(r.decimal(codeField).toInteger()) + QStringLiteral(") (")
           + ui::formattedCnpj(r.text(QStringLiteral("cgc"))) + u')';
}

// The amount boxes: box, caption, field of nota and its member.
struct AmountBox
{
    const char *box;
    const char *caption;
    const char *field;
    Decimal Nota::*member;
};
const AmountBox Amounts[] = {
    {"Tpesobrut", "Peso Bruto", "pesobrut", &Nota::pesobrut},
    {"Tpesoliq", "Peso Líquido", "pesoliq", &Nota::pesoliq},
    {"Tbaseicms", "Base ICMS", "baseicms", &Nota::baseicms},
    {"Ttoticms", "ICMS", "toticms", &Nota::toticms},
    {"Tbasesubs", "Base ICMS substituição", "basesub", &Nota::basesub},
    {"Ticmssubs", "ICMS substituição", "icmssub", &Nota::icmssub},
    {"Tbaseipi", "Base IPI", "baseipi", &Nota::baseipi},
    {"Ttotalipi", "Total IPI", "totipi", &Nota::totipi},
    {"Ttotprod", "Total de produtos", "totprod", &Nota::totprod},
    {"Tfrete", "Frete", "frete", &Nota::frete},
    {"Tseguro", "Seguro", "seguro", &Nota::seguro},
    {"Tdespesas", "Despesas acessórias", "despaces", &Nota::despaces},
    {"Ttotnota", "Total da nota", "totnota", &Nota::totnota},
};

// The tax and total boxes and the text box only switch to edit mode on a click; they ask
// for no lock on focus.
bool locksOnFocus(const QString &name)
{
    static const QStringList quiet = {QStringLiteral("Tbaseicms"), QStringLiteral("Ttoticms"), QStringLiteral("Tbasesubs"),
                                      QStringLiteral("Ticmssubs"), QStringLiteral("Tbaseipi"), QStringLiteral("Ttotalipi"),
                                      QStringLiteral("Ttotprod"),  QStringLiteral("Ttotnota"), QStringLiteral("Tobs")};
    return !quiet.contains(name);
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

ComplementaryWindow::~ComplementaryWindow() = default;

QString ComplementaryWindow::caption() const
{
    return direction_.outgoing ? QStringLiteral("Nota Fiscal Complementar - Saída")
                               : QStringLiteral("Nota Fiscal Complementar - Entrada");
}

void ComplementaryWindow::buildWidgets()
{
    namespace ih = docwindow::invoicehdr;
    namespace hf = docwindow::hf;
    QVBoxLayout *outer = nullptr;
    QVBoxLayout *layout = startPage(outer);
    const QString partnerBox = direction_.outgoing ? QStringLiteral("Tcliente") : QStringLiteral("Tforneced");
    const QString codeField = direction_.partnerField;
    fields_ = {ih::company(), ih::number(), hf::dots(QStringLiteral("Busca_Func")).onClick([this] { openSearch(); }),
               ih::serie(), ih::issue().row(), ih::exit(), ih::exitHour(false),
               hf::list(partnerBox, direction_.partnerCaption, direction_.partnerTable, codeField, QStringLiteral("nome"),
                        [codeField](const Row &p) { return partnerText(p, codeField); })
                   .stretched(4)
                   .row(),
               hf::dots(direction_.outgoing ? QStringLiteral("Tpesqclie") : QStringLiteral("Tpesqforn"))
                   .unfocused()
                   .onClick([this] {
                       if (!incluindo_)
                           return;
                       const ui::PartnerKind kind = direction_.outgoing ? ui::PartnerKind::Customer : ui::PartnerKind::Supplier;
                       setHostEnabled(false);
                       if (!ui::openPartnerSearch(kind, *this, this))
                           setHostEnabled(true);
                   })};
    fields_ += ih::natures();
    fields_ += {ih::costCentre().row(), ih::carrier()};
    fields_ += ih::freight(QStringLiteral("Temite"), QStringLiteral("Tdestina"));
    fields_ += ih::volumes(true);
    // Complementary figures run wider than an invoice's; they fit their fields of nota.
    const data::TableDef &def = tableDef();
    int k = 0;
    for (const AmountBox &a : Amounts) {
        docwindow::HeaderField f = hf::amount(QString::fromLatin1(a.box), QString::fromUtf8(a.caption),
                                              QByteArray(a.field).startsWith("peso") ? 3 : 2)
                                       .widestAs(QStringLiteral("9.999.999.999,999"));
        if (k++ % 3 == 0)
            f.row();
        if (const data::FieldDef *fd = def.field(QString::fromLatin1(a.field)))
            f.fitsField(fd->width, fd->decimals, ui::AmountRule::tenDigits());
        fields_.append(f);
    }
    fields_ += {hf::memo(QStringLiteral("Tobs")), ih::notice()};
    addFields(layout, fields_);
    for (const AmountBox &a : Amounts)
        box(QString::fromLatin1(a.box))->setProperty("field", QString::fromLatin1(a.field));
    obs_ = qobject_cast<QPlainTextEdit *>(control(QStringLiteral("Tobs")));
    emitente_ = qobject_cast<QRadioButton *>(control(QStringLiteral("Temite")));
    destinatario_ = qobject_cast<QRadioButton *>(control(QStringLiteral("Tdestina")));

    // The command rows, below the scrolling page.
    auto *commands = new QHBoxLayout;
    outer->addLayout(commands);
    auto *oito = new QHBoxLayout;
    oito_ = makeGroup(QStringLiteral("OitoBotoes"),
                      {QStringLiteral("IncluirSalvar"), QStringLiteral("AlterarDesistir"), QStringLiteral("Excluir")}, oito);
    commands->addLayout(oito);
    connect(oito_, &QButtonGroup::idClicked, this, &ComplementaryWindow::oitoBotoes);
    auto *moves = new QHBoxLayout;
    botoes2_ = makeGroup(QStringLiteral("Botoes2"),
                         {QStringLiteral("Anterior"), QStringLiteral("Posterior"), QStringLiteral("Primeiro"),
                          QStringLiteral("Ultimo")},
                         moves);
    commands->addLayout(moves);
    connect(button(QStringLiteral("Anterior")), &QPushButton::clicked, this, &ComplementaryWindow::anterior);
    connect(button(QStringLiteral("Posterior")), &QPushButton::clicked, this, &ComplementaryWindow::posterior);
    connect(button(QStringLiteral("Primeiro")), &QPushButton::clicked, this, &ComplementaryWindow::primeiro);
    connect(button(QStringLiteral("Ultimo")), &QPushButton::clicked, this, &ComplementaryWindow::ultimo);
    addPrintBlock(commands);
    QPushButton *fin = makeButton(QStringLiteral("Final"));
    commands->addWidget(fin);
    connect(fin, &QPushButton::clicked, this, &ComplementaryWindow::final);
    commands->addStretch();

    // Lists: a pick writes the code, Delete clears it.
    using B = docwindow::bind::For<Nota>;
    bound_ = ih::bindings(QStringLiteral("Temite"), QStringLiteral("Tdestina"), true);
    ih::remove(bound_, QStringLiteral("Temite"));
    ih::remove(bound_, QStringLiteral("Tserie"));
    for (const AmountBox &a : Amounts)
        if (!ih::find(bound_, QString::fromLatin1(a.box)))
            bound_.append(B::amount(QString::fromLatin1(a.box), a.member));
    B::Binding serie = B::text(QStringLiteral("Tserie"), &Nota::serie,
                               [](const QString &t) { return documents::alignedNumber(t.toUpper()); });
    serie.onLeave = 2;
    // Neither button checked is kept as it is.
    B::Binding freight = B::make(
        QStringLiteral("Temite"),
        [this](QWidget *, const Nota &n, bool any) {
            const QSignalBlocker a(emitente_), b(destinatario_);
            emitente_->setAutoExclusive(false);
            destinatario_->setAutoExclusive(false);
            emitente_->setChecked(any && n.rfret == 1);
            destinatario_->setChecked(any && n.rfret == 2);
            emitente_->setAutoExclusive(true);
            destinatario_->setAutoExclusive(true);
        },
        [this](QWidget *, Nota &n) { n.rfret = emitente_->isChecked() ? 1 : destinatario_->isChecked() ? 2 : n.rfret; });
    B::Binding text = B::make(
        QStringLiteral("Tobs"), [](QWidget *w, const Nota &n, bool) { static_cast<QPlainTextEdit *>(w)->setPlainText(n.mensagem); },
        [](QWidget *w, Nota &n) { n.mensagem = static_cast<QPlainTextEdit *>(w)->toPlainText(); });
    bound_ += {serie, freight, text,
               B::code(partnerBox, direction_.outgoing ? &Nota::clie : &Nota::forn).withLists().refreshing(2),
               B::textCode(QStringLiteral("Tncusto"), &Nota::custo, QString(11, u' '), true).withLists().noCollect().refreshing(1)};
    ih::find(bound_, QStringLiteral("Tncusto"))->onLeave = 1;
    ih::find(bound_, QStringLiteral("Ttransporta"))->refreshing(1);
    bindHeader([this] { return !browsing() && shown_ ? &shown_->nota : nullptr; }, [this] { atuacampos(); });
}

// ---- Opening, showing ----------------------------------------------------------------------

void ComplementaryWindow::open()
{
    InvoiceWindow::open();
    primeiro();
    troca_figura();
    box(QStringLiteral("Tnota"))->setFocus();
}

void ComplementaryWindow::reactivated()
{
    refillLists();
    atuacampos();
}

Filter ComplementaryWindow::listFilter() const { return viewFilter(Session::instance().companyNumero(), direction_); }

bool ComplementaryWindow::foreignInvoice() const
{
    return shown_ && shown_->id != 0 && !ownInvoice(shown_->nota, direction_);
}

void ComplementaryWindow::showHeader()
{
    showing_ = true;
    box(QStringLiteral("Tnota"))->setText(shown_ ? shown_->nota.nota : QString());
    showBound(false);
    atuacampos();
    control(QStringLiteral("Lorigem"))->setVisible(foreignInvoice());
    showing_ = false;
}

void ComplementaryWindow::atuacampos() { showBound(true); }

void ComplementaryWindow::collectHeader()
{
    if (!shown_)
        return;
    if (incluindo_)
        shown_->nota.nota = documents::alignedNumber(box(QStringLiteral("Tnota"))->text());
    collectBound();
}

bool ComplementaryWindow::typedValuesFit()
{
    return docwindow::typedFieldsFit(*this, fields_, QStringLiteral("Atenção !!!"));
}

void ComplementaryWindow::setHeaderEditable(bool editable)
{
    setBoxesEditable(editable, [this](const QString &name) { return name == u"Tnota" && !incluindo_; });
    obs_->setReadOnly(!editable);
}

// ---- States --------------------------------------------------------------------------------

void ComplementaryWindow::troca_figura()
{
    const bool any = shown_.has_value() && !incluindo_;
    const bool own = any && !foreignInvoice();
    const bool editing = incluindo_ || alterando_;
    QPushButton *incl = button(QStringLiteral("IncluirSalvar"));
    QPushButton *alt = button(QStringLiteral("AlterarDesistir"));
    QPushButton *exc = button(QStringLiteral("Excluir"));
    if (editing) {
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
    button(QStringLiteral("Impressora"))->setEnabled(moves && own);
    const ui::PartnerKind kind = direction_.outgoing ? ui::PartnerKind::Customer : ui::PartnerKind::Supplier;
    button(direction_.outgoing ? QStringLiteral("Tpesqclie") : QStringLiteral("Tpesqforn"))
        ->setEnabled(incluindo_ && ui::hasPartnerSearch(kind));
    button(QStringLiteral("Busca_Func"))->setEnabled(moves && ui::hasInvoiceSearch());
    setHeaderEditable(editing);
}

void ComplementaryWindow::afterAction()
{
    atuacampos();
    update();
}

void ComplementaryWindow::setHostEnabled(bool enabled)
{
    // The whole window, the command rows included.
    setEnabled(countHold(enabled));
}

// ---- Locks ---------------------------------------------------------------------------------

bool ComplementaryWindow::bloqueio()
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

// ---- Include, edit, save, undo, delete -----------------------------------------------------

void ComplementaryWindow::oitoBotoes(int number)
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

void ComplementaryWindow::inclusao()
{
    if (!browsing() || !Session::instance().hasCompany())
        return;
    reg_atual_ = row_ ? row_->id() : 0;
    incluindo_ = true;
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
    troca_figura();
    box(QStringLiteral("Tnota"))->setFocus();
}

bool ComplementaryWindow::presalva()
{
    collectHeader();
    tudo_ok_ = true;
    if (!shown_)
        return tudo_ok_ = false;
    QString text;
    // The proposal kept as it was is numbered by the counter at the save, skipping a number
    // already held; only a number typed by hand is checked here.
    const bool proposal = !proposal_.isEmpty() && documents::alignedNumber(shown_->nota.nota) == proposal_;
    if (!proposal)
        text = presalvaMessage(store_, shown_->nota);
    if (!text.isEmpty()) {
        messages().message(this, Attention, text, Messages::Icon::Critical);
        tudo_ok_ = false;
    }
    return tudo_ok_;
}

void ComplementaryWindow::startEdit(bool fromBox)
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
    troca_figura();
    if (!fromBox)
        box(QStringLiteral("Tserie"))->setFocus();
}

bool ComplementaryWindow::editFromBox()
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

void ComplementaryWindow::refusal(const WriteResult &result)
{
    messages().message(this, QStringLiteral("Atenção !!!"),
                       refusalText(result, QStringLiteral("Nota Fiscal nº"),
                                   QStringLiteral("Este registro não pode ser excluido.")),
                       Messages::Icon::Critical);
}

void ComplementaryWindow::save()
{
    if (!shown_ || !typedValuesFit())
        return;
    if (incluindo_) {
        if (!presalva()) {
            box(QStringLiteral("Tnota"))->setFocus();
            return;
        }
    } else {
        collectHeader();
        tudo_ok_ = true;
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
        // Nothing was written, the counters did not move; the typed invoice stays.
        refusal(w);
        return;
    }
    shown_ = saving;
    hold_.hold(saving);
    endEdit();
    try {
        row_ = table().byId(shown_->id);
    } catch (const data::DataError &) {
        row_.reset();
    }
    showHeader();
}

void ComplementaryWindow::endEdit()
{
    incluindo_ = false;
    alterando_ = false;
    proposal_.clear();
    releaseLocks();
    troca_figura();
}

void ComplementaryWindow::undo()
{
    if (incluindo_) {
        // Nothing of an inclusion is written before its save.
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

void ComplementaryWindow::remove()
{
    if (!browsing() || !shown_ || foreignInvoice())
        return;
    button(QStringLiteral("Impressora"))->setEnabled(false);
    if (!lockRow(shown_->id)) {
        troca_figura();
        return;
    }
    const Invoice current = *shown_;
    const Messages::Answer a = messages().question(
        this, QStringLiteral("Atenção !!!"), QStringLiteral("Confirma exclusão - Nota fiscal: ") + current.nota.nota.trimmed(),
        Messages::Buttons::YesNo, Messages::Answer::No);
    if (a != Messages::Answer::Yes) {
        releaseLocks();
        troca_figura();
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
    showNextOrLast();
}

// ---- Print ---------------------------------------------------------------------------------

bool ComplementaryWindow::printLayout(bool continuo, qint64 id, const InvoiceKey &key)
{
    ComplementaryPrinter printer(db(), direction_, this);
    return (continuo ? printer.formcontinuo(id, key) : printer.folhabranco(id, key))
           == ComplementaryPrinter::Outcome::Issued;
}

void ComplementaryWindow::printed(bool issued)
{
    if (issued)
        showNextOrLast(); // an issued invoice leaves the view
    else
        refreshShown(); // as stored: issued, cancelled or deleted elsewhere, it leaves the view
}

// ---- Searches ------------------------------------------------------------------------------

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
    if (w->objectName() == u"Tnota" && incluindo_) {
        auto *b = qobject_cast<QLineEdit *>(w);
        shown_->nota.nota = documents::alignedNumber(b->text());
        b->setText(shown_->nota.nota);
    } else {
        leaveBound(w);
    }
}

bool ComplementaryWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !header_.contains(w))
        return RecordWindowBase::eventFilter(watched, event);
    const QString name = w->objectName();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A click in a box of a browsed invoice (the number box aside) starts its edit.
        if (browsing() && name != u"Tnota" && !editFromBox())
            return true;
        break;
    case QEvent::FocusIn:
        if (const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
            browsing() && qobject_cast<QComboBox *>(w) && why != Qt::ActiveWindowFocusReason
            && why != Qt::PopupFocusReason && shown_ && !foreignInvoice()) {
            // Entering a list starts the edit, by mouse or keyboard.
            editFromBox();
        } else if (alterando_ && locksOnFocus(name)) {
            bloqueio();
        }
        break;
    case QEvent::FocusOut:
        leaveBox(w);
        break;
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool moving = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        if (browsing() && !moving && name != u"Tnota") {
            // Typing into a box of a browsed invoice starts its edit first (the lock taken),
            // so that no keystroke changes a row that is not being edited.
            const bool typing = !k->text().isEmpty() && k->text().at(0).isPrint();
            if (!typing || !editFromBox())
                return qobject_cast<QComboBox *>(w) || qobject_cast<QRadioButton *>(w) || typing;
        }
        break;
    }
    default: break;
    }
    return RecordWindowBase::eventFilter(watched, event);
}

// ---- Close ---------------------------------------------------------------------------------

void ComplementaryWindow::final()
{
    if (!browsing())
        return;
    closeWindow();
}

void ComplementaryWindow::closing()
{
    Session::instance().setTemnota(false);
    RecordWindowBase::closing();
}

} // namespace fat::complementary
