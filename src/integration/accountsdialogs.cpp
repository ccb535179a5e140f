/*
 * Runs the two dialogs that post an invoice's instalments to accounts receivable and accounts
 * payable. Contarec shows titles read from the invoice, while Contapag lets the user split the
 * total into rows whose sum must match it. In both, confirm asks first, then passes the rows and
 * the classification to handOff, which posts through AccountsGateway and falls back to staging.
 * stagedTitles_ remembers what stageFirst or handOff left staged, so a later posting or a No can
 * take it back. Each dialog also supplies a reread step that checks the stored invoice during the
 * posting.
 */
#include "integration/accountsdialogs.h"

#include "core/dates.h"
#include "data/database.h"
#include "data/table.h"
#include "documents/installments.h"
#include "documents/titles.h"
#include "integration/accountshandoff.h"
#include "ui/format.h"
#include "ui/gridmodel.h"
#include "ui/messages.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace fat::integration {

using data::AccountsGateway;
using data::AccountsInstallment;

namespace {

const QString Atencao = QStringLiteral("Atenção !!!");

// A pick list yields the chosen row's code; its first entry, blank, is code 0.
void fillPicks(QComboBox *list, const QList<data::AccountsPick> &picks)
{
    list->addItem(QString(), 0);
    // The code travels as item data, so codeOf reads it back without parsing the shown text.
    for (const data::AccountsPick &p : picks)
        list->addItem(p.shown(), p.codigo);
    list->setCurrentIndex(0);
}

// A null list, the blank entry and a list with nothing selected all give 0.
int codeOf(const QComboBox *list) { return list ? list->currentData().toInt() : 0; }

// The width is a limit in characters, not pixels: textBox(this, 9) takes at most nine.
QLineEdit *textBox(QWidget *parent, int width)
{
    auto *box = new QLineEdit(parent);
    box->setMaxLength(width);
    return box;
}

QPushButton *makeConfirmButton(QDialog *d)
{
    auto *b = new QPushButton(d->style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), d);
    b->setToolTip(QStringLiteral("Confirma integração de dados"));
    // The button carries only an icon, so this name is what a screen reader has to announce.
    b->setAccessibleName(QStringLiteral("Confirma integração de dados"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field
    // would then press this one and start the confirmation.
    b->setAutoDefault(false);
    return b;
}

void noCloseBox(QDialog *d)
{
    d->setModal(true);
    // CustomizeWindowHint drops the default title bar buttons, and only the title is asked for
    // again, so no close button appears. The call replaces all window flags, which is why
    // Qt::Dialog is repeated.
    d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void failed(QWidget *parent, const QString &what, const QString &why)
{
    // Both places are filled in one arg() call, so a percent sign followed by a digit inside the
    // reason is not taken for another place marker.
    ui::messages().message(parent, Atencao, QStringLiteral("Integração com %1 não efetuada.\n%2").arg(what, why),
                           ui::Messages::Icon::Warning);
}

// This text is also a signal: handOff compares a posting's error with it to recognise a deleted
// invoice. It must depend only on what both sides know, here the invoice number.
QString goneText(const data::AccountsInvoice &invoice)
{
    return QStringLiteral("A nota fiscal %1 foi excluída por outra estação.").arg(invoice.nota.trimmed());
}

// Inside the posting: the invoice as stored now; refused when another station deleted it.
data::WriteResult rereadInvoice(data::Database &db, data::AccountsInvoice &invoice)
{
    // An id of 0 means there is no stored row to read again, so the caller's invoice stands as
    // given.
    if (invoice.id == 0)
        return {};
    const std::optional<data::AccountsInvoice> now = accountsInvoice(db, invoice.id);
    // The refusal is built from the copy passed in, before anything overwrites it, so its number
    // matches the one handOff compares with.
    if (!now)
        return data::WriteResult::refused(data::WriteResult::Kind::Other, goneText(invoice));
    invoice = *now;
    return {};
}

// Posts into `target`, taking back what was staged first. What cannot be posted (busy past
// the wait, read-only, refused) is staged with the chosen values instead and the user told;
// an invoice gone, or titles a transfer moved meanwhile, leaves nothing staged.
data::AccountsPosting handOff(QWidget *dialog, data::Database &db, AccountsGateway::Target target,
                              const data::AccountsInvoice &invoice, const QList<AccountsInstallment> &rows,
                              const data::AccountsClassification &c, AccountsGateway::StagedTitles &staged,
                              const AccountsGateway::Reread &reread, const QString &what)
{
    // The staged titles go into the posting, so that replacing them belongs to the same call and
    // they are not left beside the posted ones.
    AccountsGateway gateway(db);
    const data::AccountsPosting posted = gateway.post(target, invoice, rows, c, QDate::currentDate(), staged, reread);
    if (posted.ok) {
        // The staged titles were taken back by the posting; forgetting them keeps a later step
        // from trying to remove them again.
        staged = {};
        return posted;
    }
    // These two refusals are known only by their exact text. A change to either message must reach
    // both the place that raises it and this comparison, or the titles would be staged instead of
    // taken back.
    if (posted.error == goneText(invoice) || posted.error == AccountsGateway::transferredMessage()) {
        gateway.unstage(staged);
        staged = {};
    } else if (!AccountsGateway::isStaging(target)) {
        // Only a final target has a staging counterpart. When the target is itself a staging one,
        // there is nothing further to fall back on and the failure is just reported.
        const AccountsGateway::Target staging = AccountsGateway::stagingOf(target);
        // The staged titles are passed again, so an earlier staging is replaced, not doubled. If
        // this posting fails too, staged keeps its earlier value.
        const data::AccountsPosting s = gateway.post(staging, invoice, rows, c, QDate::currentDate(), staged, reread);
        if (s.ok)
            staged = {staging, s.numbers};
    }
    QString why = posted.error;
    // The list is filled either by the fallback just above or by an earlier stageFirst; in both
    // cases the user is told that titles are waiting.
    if (!staged.isEmpty())
        why += u'\n' + AccountsGateway::stagedMessage();
    failed(dialog, what, why);
    // The first posting is returned even when staging worked, so the caller sees ok as false and
    // learns of the staging only through staged.
    return posted;
}

// A two-digit number box that selects its whole content when entered.
class CodeBox : public QSpinBox
{
public:
    explicit CodeBox(QWidget *parent) : QSpinBox(parent) { setRange(0, 99); }

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        QSpinBox::focusInEvent(e);
        // The selection waits for the next pass of the event loop, because a mouse press that
        // gives the focus is handled after this event and would clear it. With this as context,
        // the call is dropped if the box is destroyed first.
        QTimer::singleShot(0, this, [this] { selectAll(); });
    }
};

} // namespace

// --- Contarec ---------------------------------------------------------------------------

QList<AccountsInstallment> Contarec::installmentsOf(data::Database &db, const data::AccountsInvoice &invoice,
                                                    const QString &kind)
{
    QList<AccountsInstallment> out;
    // The kind is compared without outer blanks and in lower case, so " Nota " works as "nota". A
    // kind that matches none of the three names gives an empty list.
    const QString k = kind.trimmed().toLower();
    if (k == u"nota") {
        // The invoice itself is the single instalment: its own number, its full total, and the
        // issue date as due date.
        out.append({invoice.nota, invoice.emissao, invoice.totnota});
        return out;
    }
    if (k != u"fichas" && k != u"duplicat")
        return out;
    const documents::TitleKind titleKind = k == u"fichas" ? documents::TitleKind::Ficha : documents::TitleKind::Duplicata;
    // The other two kinds take their instalments from the stored titles, found by company and
    // invoice number, with each title's own due date and value.
    for (const documents::Title &t : documents::TitlesService(db).titles(titleKind, {invoice.empr, invoice.nota}))
        out.append({t.numero, t.vcto, t.valor});
    return out;
}

// The rows are read once here for the grid. confirm reads them again during the posting, so the
// grid may show older figures than the ones posted.
Contarec::Contarec(data::Database &db, const data::AccountsInvoice &invoice, const QString &kind, QWidget *parent)
    : QDialog(parent), db_(db), invoice_(invoice), kind_(kind), rows_(installmentsOf(db, invoice, kind))
{
    setObjectName(QStringLiteral("Contarec"));
    setWindowTitle(caption());
    noCloseBox(this);
    ui::useBrazilianMarks(this);

    // This gateway only fills the pick lists; staging and posting create their own.
    const AccountsGateway gateway(db_);
    tipo_ = new QComboBox(this);
    fillPicks(tipo_, gateway.documentTypes());
    refe_ = new QComboBox(this);
    fillPicks(refe_, gateway.externalReferences());
    numr_ = textBox(this, 9);
    cobr_ = new QComboBox(this);
    fillPicks(cobr_, gateway.collectionTypes());
    descr_ = textBox(this, 40);
    grup_ = textBox(this, 15);
    cctp_ = textBox(this, 5);

    auto *form = new QGridLayout;
    auto add = [&](int row, int col, const QString &caption, QWidget *w) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(w);
        form->addWidget(label, row, col);
        form->addWidget(w, row, col + 1);
    };
    add(0, 0, QStringLiteral("Tipo de débito"), tipo_);
    auto *reference = new QGroupBox(QStringLiteral(" Referência Externa"), this);
    auto *refLayout = new QGridLayout(reference);
    auto *codeLabel = new QLabel(QStringLiteral("Código"), reference);
    codeLabel->setBuddy(refe_);
    auto *numLabel = new QLabel(QStringLiteral("Nº"), reference);
    numLabel->setBuddy(numr_);
    refLayout->addWidget(codeLabel, 0, 0);
    refLayout->addWidget(refe_, 0, 1);
    refLayout->addWidget(numLabel, 0, 2);
    refLayout->addWidget(numr_, 0, 3);
    form->addWidget(reference, 1, 0, 1, 2);
    add(2, 0, QStringLiteral("Tipo de cobrança"), cobr_);
    add(3, 0, QStringLiteral("Descrição"), descr_);
    add(4, 0, QStringLiteral("Grupo"), grup_);
    add(5, 0, QStringLiteral("C/C"), cctp_);

    model_ = new QStandardItemModel(0, 3, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Documento"), QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    // The grid is a formatted copy of rows_. The posting uses rows_ itself, so nothing is parsed
    // back from the cells.
    for (const AccountsInstallment &i : rows_) {
        QList<QStandardItem *> cells{new QStandardItem(i.ndoc), new QStandardItem(fat::formatDate(i.vcto)),
                                    new QStandardItem(ui::formatAmount(i.valor, 2))};
        cells[2]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QStandardItem *c : cells)
            c->setEditable(false);
        // The model takes ownership of the items, so they are not deleted here.
        model_->appendRow(cells);
    }
    grid_ = new QTableView(this);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();

    confirm_ = makeConfirmButton(this);
    connect(confirm_, &QPushButton::clicked, this, &Contarec::confirm);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grid_);
    layout->addWidget(confirm_, 0, Qt::AlignCenter);
    // Each call puts its second widget right after its first, so the pairs must run from the first
    // field to the button for the chain to hold.
    setTabOrder(tipo_, refe_);
    setTabOrder(refe_, numr_);
    setTabOrder(numr_, cobr_);
    setTabOrder(cobr_, descr_);
    setTabOrder(descr_, grup_);
    setTabOrder(grup_, cctp_);
    setTabOrder(cctp_, grid_);
    setTabOrder(grid_, confirm_);
    tipo_->setFocus();
}

// This dialog has no bank list, so banc keeps its default value.
data::AccountsClassification Contarec::classification() const
{
    data::AccountsClassification c;
    c.tipo = codeOf(tipo_);
    c.refe = codeOf(refe_);
    c.numr = numr_->text();
    c.cobr = codeOf(cobr_);
    c.descr = descr_->text();
    c.grup = grup_->text();
    c.cctp = cctp_->text();
    return c;
}

bool Contarec::stageFirst()
{
    // Titles already staged are left alone, so calling this twice does not stage the invoice
    // twice.
    if (!stagedTitles_.isEmpty())
        return true;
    const auto target = AccountsGateway::Target::StagedReceivables;
    const data::AccountsPosting s = AccountsGateway(db_).post(target, invoice_, rows_, classification(), QDate::currentDate());
    // The target and the numbers are kept because they are what handOff needs to replace these
    // titles, and what a No needs to remove them.
    if (s.ok)
        stagedTitles_ = {target, s.numbers};
    return s.ok;
}

// Yes posts, and anything else takes back what was staged. Both ways end in accept(), even after a
// failed posting, so the caller must read the outcome from result_ and not from the dialog's
// return code.
void Contarec::confirm()
{
    // No is the preset answer, so a hasty Enter does not post.
    const auto answer =
        ui::messages().question(this, Atencao, question(), ui::Messages::Buttons::YesNo, ui::Messages::Answer::No);
    if (answer == ui::Messages::Answer::Yes) {
        // The titles as they stand now: another station may have revalued them or deleted
        // the invoice since the dialog opened.
        const QString kind = kind_;
        const AccountsGateway::Reread reread = [this, kind](data::AccountsInvoice &invoice,
                                                            QList<AccountsInstallment> &rows) -> data::WriteResult {
            // The invoice comes first, because the titles are looked up by the company and number
            // it holds after the reread.
            if (data::WriteResult w = rereadInvoice(db_, invoice); !w)
                return w;
            // Without a stored invoice there are no stored titles to read again, and the rows
            // shown when the dialog opened are kept.
            if (invoice.id != 0)
                rows = installmentsOf(db_, invoice, kind);
            return {};
        };
        result_ = handOff(this, db_, AccountsGateway::Target::Receivables, invoice_, rows_, classification(),
                          stagedTitles_, reread, QStringLiteral("Contas a Receber"));
    } else if (AccountsGateway(db_).unstage(stagedTitles_)) {
        stagedTitles_ = {};
    }
    accept();
}

// --- Contapag ---------------------------------------------------------------------------

// The rows of the current split: documents and due dates read-only, days and amounts typed.
class PayableGridModel : public QAbstractTableModel
{
public:
    // The dialog is both the QObject parent that deletes the model and the source of due dates,
    // which depend on its payment mode.
    explicit PayableGridModel(Contapag *dialog) : QAbstractTableModel(dialog), dialog_(dialog) {}

    QList<PayableRow> rows;

    // The whole content is swapped between the begin and end calls, so attached views drop their
    // old indexes, selection and open editor instead of pointing at rows that may be gone.
    void reset(QList<PayableRow> r)
    {
        beginResetModel();
        rows = std::move(r);
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const QStringList h{QStringLiteral("Documento"), QStringLiteral("Vcto em dias"),
                                   QStringLiteral("Vencimento"), QStringLiteral("Valor")};
        // value() gives an empty string for a section out of range, where at() would assert.
        return h.value(section);
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Only the days and the amount can be typed. setData handles the same two columns, so a
        // new editable column needs a change in both places.
        if (i.column() == 1 || i.column() == 3)
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (!i.isValid() || i.row() >= rows.size())
            return {};
        const PayableRow &r = rows.at(i.row());
        if (role == Qt::TextAlignmentRole && (i.column() == 1 || i.column() == 3))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        // Editing starts from the same formatted text that is displayed, so setData has to accept
        // that format as input.
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        switch (i.column()) {
        case 0: return r.ndoc;
        case 1: return QString::number(r.days);
        case 2: return fat::formatDate(r.vcto);
        case 3: return ui::formatAmount(r.valor, 2);
        }
        return {};
    }
    bool setData(const QModelIndex &i, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !i.isValid() || i.row() >= rows.size())
            return false;
        // The reference points into the live list, so the accepted value is stored at once.
        // Refused text returns before any assignment and leaves the row as it was.
        PayableRow &r = rows[i.row()];
        const QString text = value.toString().trimmed();
        if (i.column() == 1) {
            // Whole days, at most three digits; a refusal says why, as every grid cell does.
            if (const QString why = ui::amountRefusal(text, 3, 0, headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                                                      ui::AmountRule{});
                !why.isEmpty()) {
                ui::refuseCell(this, i, why);
                return false;
            }
            // An empty cell counts as 0 days and is not parsed.
            const int days = text.isEmpty() ? 0 : int(ui::parseAmount(text)->toInteger());
            r.days = days;
            // The due date cell is read-only and follows the days, so it is recomputed whenever
            // they change.
            r.vcto = dialog_->dueDate(days);
            // The signal spans columns 1 to 2, because the due date next to the days has changed
            // as well.
            emit dataChanged(index(i.row(), 1), index(i.row(), 2));
            return true;
        }
        if (i.column() == 3) {
            if (const QString why =
                    ui::amountRefusal(text, 14, 2, headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), ui::AmountRule{});
                !why.isEmpty()) {
                ui::refuseCell(this, i, why);
                return false;
            }
            const std::optional<Decimal> v = ui::parseAmount(text);
            r.valor = v->rounded(2);
            emit dataChanged(i, i);
            return true;
        }
        return false;
    }

private:
    Contapag *dialog_;
};

Contapag::Contapag(data::Database &db, const data::AccountsInvoice &invoice, bool staged, bool feriado,
                   QWidget *parent)
    : QDialog(parent), db_(db), invoice_(invoice), staged_(staged), feriado_(feriado)
{
    setObjectName(QStringLiteral("Contapag"));
    setWindowTitle(caption());
    noCloseBox(this);
    ui::useBrazilianMarks(this);

    const AccountsGateway gateway(db_);
    QWidget *tipo = nullptr;
    QWidget *refe = nullptr;
    QWidget *cobr = nullptr;
    // When staged_ is set, the three codes are typed as numbers; otherwise they are picked from
    // the gateway's lists. The local pointers let one layout serve both forms, and
    // classification() must test the same flag, since only one set of widgets is created.
    if (staged_) {
        tipo = tipoN_ = new CodeBox(this);
        refe = refeN_ = new CodeBox(this);
        cobr = cobrN_ = new CodeBox(this);
    } else {
        tipo_ = new QComboBox(this);
        fillPicks(tipo_, gateway.documentTypes());
        refe_ = new QComboBox(this);
        fillPicks(refe_, gateway.externalReferences());
        cobr_ = new QComboBox(this);
        fillPicks(cobr_, gateway.collectionTypes());
        tipo = tipo_;
        refe = refe_;
        cobr = cobr_;
    }
    numr_ = textBox(this, 9);
    banco_ = new QComboBox(this);
    banco_->addItem(QString(), 0);
    // The bank table is looked up in the dictionary first. Without it the list keeps just its
    // blank entry, and the bank code stays 0.
    if (db_.dictionary().contains(QStringLiteral("geral.bancos")))
        for (const data::Row &b : data::Table(db_, QStringLiteral("geral.bancos"))
                                      .rows(data::Filter().equal(QStringLiteral("empresa"), invoice_.empr))) {
            const int code = int(b.decimal(QStringLiteral("codigo")).toInteger());
            // The code is padded to three digits for display, so 7 shows as 007, while the item
            // data keeps the plain number for codeOf.
            banco_->addItem(QStringLiteral("%1 - %2 - %3")
                                .arg(code, 3, 10, QLatin1Char('0'))
                                .arg(b.text(QStringLiteral("nome")), b.text(QStringLiteral("nomeagen"))),
                            code);
        }
    descr_ = textBox(this, 40);
    grup_ = textBox(this, 15);
    cctp_ = textBox(this, 5);
    count_ = new QSpinBox(this);
    // Past the last title letter no document could be typed or printed.
    count_->setRange(0, documents::MaxInstallments);
    count_->setValue(0);
    modes_ = new QButtonGroup(this);
    auto *modeBox = new QWidget(this);
    auto *modeLayout = new QVBoxLayout(modeBox);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    // The button ids are the payment mode numbers that mode() returns and dueDate() passes on.
    // They are given explicitly, because a QButtonGroup would otherwise assign negative ids.
    for (const auto &[id, name] : {std::pair{1, "DD"}, std::pair{2, "DFS"}, std::pair{3, "DFQ"}}) {
        auto *b = new QRadioButton(QString::fromLatin1(name), modeBox);
        modes_->addButton(b, id);
        modeLayout->addWidget(b);
    }
    modes_->button(1)->setChecked(true);

    auto *form = new QGridLayout;
    // Each call fills two neighbouring columns: add(6, 2, ...) puts the label in column 2 and the
    // widget in column 3, beside the instalment count in 0 and 1. The group boxes span four
    // columns for that reason.
    auto add = [&](int row, int col, const QString &caption, QWidget *w) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(w);
        form->addWidget(label, row, col);
        form->addWidget(w, row, col + 1);
    };
    add(0, 0, QStringLiteral("Tipo de crédito"), tipo);
    auto *reference = new QGroupBox(QStringLiteral(" Referência Externa"), this);
    auto *refLayout = new QGridLayout(reference);
    refLayout->addWidget(new QLabel(QStringLiteral("Código"), reference), 0, 0);
    refLayout->addWidget(refe, 0, 1);
    refLayout->addWidget(new QLabel(QStringLiteral("Nº"), reference), 0, 2);
    refLayout->addWidget(numr_, 0, 3);
    form->addWidget(reference, 1, 0, 1, 4);
    auto *collection = new QGroupBox(QStringLiteral("Cobrança"), this);
    auto *colLayout = new QGridLayout(collection);
    colLayout->addWidget(new QLabel(QStringLiteral("Tipo"), collection), 0, 0);
    colLayout->addWidget(cobr, 0, 1);
    colLayout->addWidget(new QLabel(QStringLiteral("Banco"), collection), 0, 2);
    colLayout->addWidget(banco_, 0, 3);
    form->addWidget(collection, 2, 0, 1, 4);
    add(3, 0, QStringLiteral("Descrição"), descr_);
    add(4, 0, QStringLiteral("Grupo"), grup_);
    add(5, 0, QStringLiteral("C/C"), cctp_);
    add(6, 0, QStringLiteral("Número de parcelas"), count_);
    add(6, 2, QStringLiteral("Modo\nde\npagamento"), modeBox);

    model_ = new PayableGridModel(this);
    // The whole invoice is the one row until the user splits it.
    model_->reset({{invoice_.nota, 0, invoice_.emissao, invoice_.totnota}});
    grid_ = new QTableView(this);
    grid_->setModel(model_);
    // Any trigger opens an editor, but the model's flags still limit this to the days and amount
    // columns.
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();

    confirm_ = makeConfirmButton(this);
    connect(confirm_, &QPushButton::clicked, this, &Contapag::confirm);
    // editingFinished comes on Enter or on loss of focus, not for every number passed through
    // while typing. That matters because a split discards the days and amounts typed so far.
    connect(count_, &QSpinBox::editingFinished, this, &Contapag::split);
    // The mode changes how due dates are counted, so the rows are rebuilt. idClicked answers only
    // to a user's click, not to a button checked from code.
    connect(modes_, &QButtonGroup::idClicked, this, [this](int) { split(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grid_);
    layout->addWidget(confirm_, 0, Qt::AlignCenter);
    tipo->setFocus();
}

Contapag::~Contapag() = default;

// A number without a button gives a null pointer, which the cast passes on.
QRadioButton *Contapag::modeButton(int modopag) const
{
    return qobject_cast<QRadioButton *>(modes_->button(modopag));
}

// This refers to the model's live list, so its contents change with cell edits and with the next
// split.
const QList<PayableRow> &Contapag::rows() const { return model_->rows; }

int Contapag::mode() const
{
    const int id = modes_->checkedId();
    // checkedId() is -1 when no button is checked, and that counts as mode 1.
    return id < 1 ? 1 : id;
}

// Days are counted from the invoice's issue date, not from today, under the mode checked at the
// moment of the call. Rows already in the grid keep their dates until their days are edited or
// split() runs.
QDate Contapag::dueDate(int days) const
{
    return documents::dueDateForDays(invoice_.emissao, documents::paymentMode(mode()), days, feriado_);
}

// Replaces all rows with an even start for the user to adjust. A count of 0, or a division that
// payableShares refuses, leaves the grid without rows.
void Contapag::split()
{
    const int n = count_->value();
    QList<Decimal> shares;
    if (n > 0) {
        const std::optional<QList<Decimal>> split = documents::payableShares(invoice_.totnota, n);
        if (!split)
            ui::messages().message(this, Atencao, documents::sharesRefusal(invoice_.totnota, n),
                                   ui::Messages::Icon::Critical);
        // After a refusal the shares become an empty list, so the loop below adds nothing.
        shares = split.value_or(QList<Decimal>());
    }
    const QString number = invoice_.nota.trimmed();
    QList<PayableRow> rows;
    for (int k = 1; k <= shares.size(); ++k) {
        // Titles are counted from 1 but shares from 0, so the third row takes titleLetter(3) and
        // shares.at(2). Without a letter the document is the bare invoice number.
        const std::optional<QChar> letter = documents::titleLetter(k);
        // A new row starts at 0 days, with the due date the current mode gives for that.
        rows.append({number + (letter ? QString(*letter) : QString()), 0, dueDate(0), shares.at(k - 1)});
    }
    model_->reset(rows);
    grid_->scrollToTop();
}

data::AccountsClassification Contapag::classification() const
{
    data::AccountsClassification c;
    // The test on staged_ mirrors the constructor: the number boxes exist only when it is set and
    // the lists only when it is not.
    c.tipo = staged_ ? tipoN_->value() : codeOf(tipo_);
    c.refe = staged_ ? refeN_->value() : codeOf(refe_);
    c.cobr = staged_ ? cobrN_->value() : codeOf(cobr_);
    c.numr = numr_->text();
    c.descr = descr_->text();
    c.grup = grup_->text();
    c.cctp = cctp_->text();
    c.banc = codeOf(banco_);
    return c;
}

// Checks the split twice, here against the invoice the dialog opened with and again during the
// posting against the stored one. A wrong sum here returns without accept(), so the dialog stays
// open and the typed rows can be corrected.
void Contapag::confirm()
{
    const auto answer =
        ui::messages().question(this, Atencao, question(), ui::Messages::Buttons::YesNo, ui::Messages::Answer::No);
    if (answer != ui::Messages::Answer::Yes) {
        // As in Contarec, a failed unstaging keeps the list of staged titles.
        if (AccountsGateway(db_).unstage(stagedTitles_))
            stagedTitles_ = {};
        accept();
        return;
    }
    const QList<AccountsInstallment> rows = installments();
    Decimal sum;
    for (const AccountsInstallment &r : rows)
        sum = sum + r.valor;
    // The amounts must match the total to the cent. For 100.00, rows of 33.33, 33.33 and 33.34
    // pass; with the first changed to 33.30 the sum is 99.97 and the posting is refused.
    if (sum != invoice_.totnota.rounded(2)) {
        ui::messages().message(this, QStringLiteral("Atenção ..."), sumMessage(), ui::Messages::Icon::Critical);
        return;
    }
    // The split must still make up the invoice as stored now.
    const AccountsGateway::Reread reread = [this](data::AccountsInvoice &invoice,
                                                  QList<AccountsInstallment> &split) -> data::WriteResult {
        if (data::WriteResult w = rereadInvoice(db_, invoice); !w)
            return w;
        // Unlike in Contarec, the rows are not read again, because they exist only as typed; just
        // the total is fresh. If another station raised it from 100.00 to 120.00, rows that add up
        // to 100.00 are refused.
        Decimal total;
        for (const AccountsInstallment &r : std::as_const(split))
            total = total + r.valor;
        if (total != invoice.totnota.rounded(2))
            return data::WriteResult::refused(data::WriteResult::Kind::Other, sumMessage());
        return {};
    };
    // With staged_ set the staging target is the final one, so handOff has no further fallback.
    result_ = handOff(this, db_, staged_ ? AccountsGateway::Target::StagedPayables : AccountsGateway::Target::Payables,
                      invoice_, rows, classification(), stagedTitles_, reread, QStringLiteral("Contas a Pagar"));
    // The dialog closes even when the posting failed; handOff has already told the user, and
    // result_ holds the outcome.
    accept();
}

// Only the due date travels on; the days that produced it stay in the grid.
QList<AccountsInstallment> Contapag::installments() const
{
    QList<AccountsInstallment> out;
    for (const PayableRow &r : model_->rows)
        out.append({r.ndoc, r.vcto, r.valor});
    return out;
}

bool Contapag::stageFirst()
{
    // As in Contarec, a second call changes nothing.
    if (!stagedTitles_.isEmpty())
        return true;
    const auto target = AccountsGateway::Target::StagedPayables;
    // The rows and codes go in as they stand at this call. Later edits reach the accounts through
    // confirm, whose posting replaces these staged titles.
    const data::AccountsPosting s =
        AccountsGateway(db_).post(target, invoice_, installments(), classification(), QDate::currentDate());
    if (s.ok)
        stagedTitles_ = {target, s.numbers};
    return s.ok;
}

} // namespace fat::integration
