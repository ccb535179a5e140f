/*
 * Runs the header-only invoice window for both directions, with direction_ choosing the partner,
 * the captions and the view. buildWidgets declares the boxes and the bindings that tie them to
 * shown_, the one invoice in memory: showHeader and atuacampos carry it to the boxes,
 * collectHeader carries typed values back. The base class drives the states through the hooks
 * here: include fills shown_ with a new invoice and a proposed number, toSave checks and returns
 * it, editEnded drops the proposal. The store reads proposal_ during the save, so it must last
 * until then.
 */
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


QVariant dec(qint64 v) { return QVariant::fromValue(Decimal(v)); }

// "<name> (<code>) (<CNPJ>)", for customers and suppliers alike.
QString partnerText(const Row &r, const QString &codeField)
{
    // The name loses its padding and the code becomes an integer, so code 12 reads as (12) with no
    // decimals.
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
// The order here is the order on the page. In each entry the field gives the width limit and the
// member holds the value, so both must stand for the same column of nota; a new entry gets its
// box, limit and binding from the loops in buildWidgets.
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
    // The store is given the address of proposal_, not its text, and reads it when a save runs;
    // the number proposed by the latest include is the one it then sees.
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
                       // The window is disabled before the search opens. When none opens, no
                       // callback will come to enable it, so that is done here at once; otherwise
                       // partnerChosen or partnerSearchClosed does it.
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
        // The test uses k before the increment, so boxes 0, 3, 6, 9 and 12 are marked: four groups
        // of three, and Ttotnota by itself.
        if (k++ % 3 == 0)
            f.row();
        // The limit comes from the table definition, so a typed figure can be held to what the
        // column takes; a field the table does not define gets no such limit.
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
    docwindow::CommandDecl decl = docwindow::CommandDecl::invoice();
    decl.items = false;
    decl.printRow = false;
    decl.margins = QMargins();
    const ui::PartnerKind kind = direction_.outgoing ? ui::PartnerKind::Customer : ui::PartnerKind::Supplier;
    decl.buttons = {
        {QStringLiteral("Impressora"), [this] { return ownOn(); }},
        {direction_.outgoing ? QStringLiteral("Tpesqclie") : QStringLiteral("Tpesqforn"),
         [this, kind] { return incluindo_ && ui::hasPartnerSearch(kind); }},
        {QStringLiteral("Busca_Func"), [this] { return movesOn() && ui::hasInvoiceSearch(); }}};
    declareState({QStringLiteral("Tserie"), QStringLiteral("Tnota"), docwindow::invoicehdr::ForeignText, QString()});
    typingStarts_ = true;
    // The direction's forms.
    addPrintBlock(buildCommands(outer, decl).print,
                  [this](data::Database &db, QWidget *parent, bool continuo, qint64 id, const InvoiceKey &key) {
                      ComplementaryPrinter printer(db, direction_, parent);
                      return printing::printIssued(printer, continuo, id, key);
                  });

    // Lists: a pick writes the code, Delete clears it.
    using B = docwindow::bind::For<Nota>;
    bound_ = ih::bindings(QStringLiteral("Temite"), QStringLiteral("Tdestina"), true);
    // The shared bindings for these two boxes are taken out because the window adds its own below;
    // otherwise each box would have two.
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
            // Setting the buttons from the invoice must not look like a click of the user, so
            // their signals are held meanwhile.
            const QSignalBlocker a(emitente_), b(destinatario_);
            // Qt does not let the checked button of an exclusive group be unchecked directly. With
            // exclusivity left on, an invoice with rfret 0 shown after one with rfret 1 would
            // still have Temite checked. When the buttons are read back, neither checked leaves
            // rfret as it was.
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
    // Both names must be in bound_ by now: Tncusto was appended just above and Ttransporta comes
    // with the shared bindings.
    ih::find(bound_, QStringLiteral("Tncusto"))->onLeave = 1;
    ih::find(bound_, QStringLiteral("Ttransporta"))->refreshing(1);
    // The bindings get no invoice while browsing, so a box that changes then writes nothing. The
    // address is given by a function because shown_ may be empty now and filled later.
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
    // The lists come first, so the codes of the shown invoice are looked up in the fresh entries.
    // The invoice itself is not read again here.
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
    // Only an inclusion takes its number from the box; a stored invoice keeps the one it has,
    // since the number is part of its key.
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

// ---- Include, edit, save, undo, delete -----------------------------------------------------

QWidget *ComplementaryWindow::include()
{
    // Nothing is written yet: the invoice exists only in shown_, and the counter is read without
    // being advanced, so two stations may be shown the same number until one of them saves.
    Invoice inv;
    inv.nota = newComplementary(Session::instance().companyNumero(), direction_);
    try {
        proposal_ = proposedNumber(db());
    } catch (const data::DataError &) {
        // Without a readable proposal the inclusion still opens, with an empty number; the user
        // then types one, and presalva checks it.
        proposal_.clear();
    }
    // The invoice and proposal_ start out equal; presalva and the numbering tell a kept proposal
    // from a typed number by comparing the two.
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
    // The comparison above is on aligned numbers, so typing the proposed digits again still counts
    // as keeping the proposal. An empty proposal_ never does, so with automatic numbering off the
    // number is checked here.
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
    // The fit is tested first, on the text in the boxes, so a value too large for its column stops
    // the save before anything is collected.
    if (!typedValuesFit())
        return std::nullopt;
    if (incluindo_) {
        if (!presalva()) {
            box(QStringLiteral("Tnota"))->setFocus();
            return std::nullopt;
        }
    } else {
        // An edit does not change the number, so there is no duplicate to look for; tudo_ok_ is
        // set here because presalva does not run.
        collectHeader();
        tudo_ok_ = true;
    }
    // Refused, nothing was written and the counters did not move; the typed invoice stays.
    return *shown_;
}

// The proposal belongs to one inclusion. It must go only after the save has read it, or the
// numbering would take the kept number for a typed one.
void ComplementaryWindow::editEnded() { proposal_.clear(); }


// ---- Searches ------------------------------------------------------------------------------

void ComplementaryWindow::partnerChosen(const ui::PartnerChoice &choice)
{
    // Comes before the tests, so the window is enabled again even when the choice is then ignored.
    setHostEnabled(true);
    const ui::PartnerKind kind = direction_.outgoing ? ui::PartnerKind::Customer : ui::PartnerKind::Supplier;
    if (!incluindo_ || !shown_ || choice.kind != kind)
        return;
    // Typed values go into nota first, because atuacampos below fills the boxes from nota and
    // would overwrite them.
    collectHeader();
    Nota &n = shown_->nota;
    if (direction_.outgoing) {
        n.clie = choice.code;
        // The customer's agent comes only through the search.
        try {
            // Only the reading of the agent may fail: the partner code is set already, and a
            // DataError or a vend of 0 leaves n.vend as it was.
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
        // The aligned number is written back to the box, so the user sees the form that presalva
        // compares.
        shown_->nota.nota = documents::alignedNumber(b->text());
        b->setText(shown_->nota.nota);
    } else {
        leaveBound(w);
    }
}

// Entering a list starts the edit, by mouse or keyboard.
bool ComplementaryWindow::focusStarts(QWidget *w, Qt::FocusReason why) const
{
    // Focus also returns by itself when the window is activated or a popup closes; without these
    // two tests that alone would start an edit. Foreign invoices and an empty window never start
    // one.
    return qobject_cast<QComboBox *>(w) && why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason && shown_
           && !foreignInvoice();
}

bool ComplementaryWindow::focusLocks(const QString &name) const { return locksOnFocus(name); }

} // namespace fat::complementary
