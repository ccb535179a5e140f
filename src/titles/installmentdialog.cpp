/*
 * Lets the user split an invoice into titles and adjust them in a grid, working on a draft that
 * the installment context holds. The constructor builds the widgets, then opening() loads the
 * terms into them. A changed term is stored in the context first and then regenerate() reads it
 * back, builds new titles and copies them to the grid's model. A grid edit runs from the model's
 * setData() to editRow(), which updates the draft and then the one row shown. The caller stays
 * disabled from opening() until retorno().
 */
#include "titles/installmentdialog.h"

#include "core/dates.h"
#include "data/database.h"
#include "data/error.h"
#include "data/table.h"
#include "ui/format.h"
#include "ui/messages.h"
#include "ui/recordbase.h"
#include "ui/session.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace fat::titles {

using documents::Title;
using documents::TitleKind;
using data::WriteResult;

namespace {

// The switch has no default, so a compiler can warn when a new TitleColumn lacks a heading.
QString header(TitleColumn c)
{
    switch (c) {
    case TitleColumn::Documento: return QStringLiteral("Documento");
    case TitleColumn::Dias: return QStringLiteral("Vcto em dias");
    case TitleColumn::Vencimento: return QStringLiteral("Vencimento");
    case TitleColumn::Valor: return QStringLiteral("Valor");
    case TitleColumn::Desconto: return QStringLiteral("Desconto");
    case TitleColumn::Dlim: return QStringLiteral("Data limite");
    case TitleColumn::Cesp: return QStringLiteral("Condições especiais");
    }
    return {};
}

const QString Atencao = QStringLiteral("ATENÇÃO !!!");

} // namespace

// The titles of the dialog's invoice, one row each in key order; the editable cells store
// their value through the dialog as soon as the edit ends.
class TitleGridModel : public QAbstractTableModel
{
public:
    TitleGridModel(InstallmentDialogBase *dialog) : QAbstractTableModel(dialog), dialog_(dialog) {}

    // The views drop what they hold about the old rows, an open editor included, so this is for
    // replacing the whole list; setTitle() serves for a single row.
    void setTitles(const QList<Title> &titles)
    {
        beginResetModel();
        titles_ = titles;
        endResetModel();
    }
    // The row is not checked here: editRow() has already done so. The change is announced for the
    // whole row, so cells other than the edited one are redrawn too.
    void setTitle(int row, const Title &t)
    {
        titles_[row] = t;
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    const QList<Title> &titles() const { return titles_; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(titles_.size()); }
    // The columns come from the declaration, so they exist even while there are no titles.
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(dialog_->declared().columns.size());
    }
    TitleColumn column(int c) const { return dialog_->declared().columns.at(c); }

    // Display and edit roles give the same text, so an editor opens on the formatted value and
    // editRow() must be able to parse that form back.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const Title &t = titles_.at(index.row());
        switch (column(index.column())) {
        case TitleColumn::Documento:
            // The mask keeps the number's length: a number of five characters shows as five
            // asterisks. The title itself is unchanged.
            return dialog_->masked_ ? QString(t.numero.size(), u'*') : t.numero;
        case TitleColumn::Dias: return QString::number(t.ndias);
        case TitleColumn::Vencimento: return formatDate(t.vcto);
        case TitleColumn::Valor: return ui::formatAmount(t.valor, 2);
        case TitleColumn::Desconto: return ui::formatAmount(t.desconto, 2);
        case TitleColumn::Dlim: return formatDate(t.dlim);
        case TitleColumn::Cesp: return t.cesp;
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return header(column(section));
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // Editing depends on the declaration alone. With an empty editable list, as Duplica2 leaves
    // it, the whole grid is read-only.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.isValid() && dialog_->declared().editable.contains(column(index.column())))
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        // False tells the view that the value was refused, and the cell goes on showing the stored
        // one. No dataChanged is needed here because editRow() ends in setTitle(), which emits it.
        return dialog_->editRow(index.row(), column(index.column()), value.toString());
    }

private:
    InstallmentDialogBase *dialog_;
    QList<Title> titles_;
};

// The context is kept by reference and must outlive the dialog. The declaration is copied, so a
// temporary will do.
InstallmentDialogBase::InstallmentDialogBase(const InstallmentDialogDeclaration &declaration, documents::InstallmentContext &context,
                                             QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      declared_(declaration), context_(context), service_(context.database())
{
    setObjectName(declared_.name);
    setWindowTitle(declared_.caption);
    setModal(false);
    // The dialog deletes itself once a close is accepted, so a pointer to it must not be used
    // after retorno().
    setAttribute(Qt::WA_DeleteOnClose);
    ui::useBrazilianMarks(this);
    const data::Row p = ui::Session::instance().parametr();
    // Read once, so a change of this parameter reaches only dialogs opened later. Both the
    // regeneration and the edit of a row's days use it.
    feriado_ = p.logical(QStringLiteral("feriado"));
    // opening() writes into the widgets that build() creates, so the order cannot be swapped.
    build();
    opening();
}

InstallmentDialogBase::~InstallmentDialogBase() = default;

// The boxes that the declaration leaves out stay null, and code that touches numedias_, pparc_ or
// praca_ must test for that or run only from their own signals.
void InstallmentDialogBase::build()
{
    auto *outer = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    outer->addLayout(top);

    top->addWidget(new QLabel(QStringLiteral("Banco"), this), 0, 0);
    banco_ = new QComboBox(this);
    banco_->setObjectName(QStringLiteral("Tbanco"));
    // Shown while the current index is -1, which is how showBank() presents the absence of an
    // account.
    banco_->setPlaceholderText(QStringLiteral("  0"));
    top->addWidget(banco_, 0, 1, 1, 3);

    top->addWidget(new QLabel(QStringLiteral("Número de parcelas"), this), 1, 0);
    nparc_ = new QSpinBox(this);
    nparc_->setObjectName(QStringLiteral("Tnparc"));
    nparc_->setKeyboardTracking(false);
    top->addWidget(nparc_, 1, 1);

    auto *mode = new QGroupBox(QStringLiteral("Modo de pagamento"), this);
    mode->setObjectName(QStringLiteral("Opmodopag"));
    auto *modeRow = new QHBoxLayout(mode);
    modo_ = new QButtonGroup(this);
    const QStringList names = {QStringLiteral("DD"), QStringLiteral("DFS"), QStringLiteral("DFQ")};
    for (int i = 0; i < names.size(); ++i) {
        auto *b = new QRadioButton(names[i], mode);
        b->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        // The button ids are the stored payment mode: DD is 1, DFS 2 and DFQ 3. opening() finds
        // the button by that number and modeChosen() receives it, so the order of the names
        // matters.
        modo_->addButton(b, i + 1);
        modeRow->addWidget(b);
    }
    // The buttons keep their own width however wide the dialog grows.
    modeRow->addStretch();
    top->addWidget(mode, 1, 2, 2, 2);

    // The next free grid row. With both options declared, the days take row 2, the check box row 3
    // and the place row 4; with the place alone, it moves from 2 to 3.
    int row = 2;
    if (declared_.intervalBoxes) {
        top->addWidget(new QLabel(declared_.intervalLabel, this), row, 0);
        auto *days = new QHBoxLayout;
        numedias_ = new QSpinBox(this);
        numedias_->setObjectName(QStringLiteral("Tnumedias"));
        numedias_->setRange(0, 999);
        numedias_->setKeyboardTracking(false);
        days->addWidget(numedias_);
        days->addWidget(new QLabel(QStringLiteral("dias"), this));
        top->addLayout(days, row++, 1);
        pparc_ = new QCheckBox(QStringLiteral("Primeira parcela a vista"), this);
        pparc_->setObjectName(QStringLiteral("Tpparc"));
        top->addWidget(pparc_, row++, 0, 1, 2);
    }
    if (declared_.placeBox) {
        // Below the payment mode, which takes rows 1 and 2 on the right.
        row = std::max(row, 3);
        top->addWidget(new QLabel(QStringLiteral("Praça de pagamento"), this), row, 0);
        praca_ = new QLineEdit(this);
        praca_->setObjectName(QStringLiteral("Tpraca"));
        praca_->setMaxLength(40);
        top->addWidget(praca_, row++, 1, 1, 3);
    }

    model_ = new TitleGridModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("GridFichas"));
    grid_->setModel(model_);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers act only on cells that flags() marks as editable.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Every column wide enough for its heading and the widest value it can hold, and the
    // list as wide as its columns, so no value is cut (a 1366x768 screen holds them all).
    {
        const QFontMetrics fm(grid_->font());
        const int pad = 3 * fm.averageCharWidth();
        // Sample texts stand for the widest values; a column whose values grow longer needs a
        // longer sample here.
        const auto widest = [&](TitleColumn c) {
            switch (c) {
            case TitleColumn::Documento: return fm.horizontalAdvance(QStringLiteral("9999999999A"));
            case TitleColumn::Dias: return fm.horizontalAdvance(QStringLiteral("9999"));
            case TitleColumn::Vencimento:
            case TitleColumn::Dlim: return fm.horizontalAdvance(QStringLiteral("99/99/9999"));
            case TitleColumn::Valor:
            case TitleColumn::Desconto: return fm.horizontalAdvance(QStringLiteral("9.999.999.999,99"));
            case TitleColumn::Cesp: return 0; // the last column: it takes the room left
            }
            return 0;
        };
        // The frame and a vertical scroll bar are counted from the start, so the bar does not take
        // room from the columns when it appears.
        int total = 2 * grid_->frameWidth() + grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_);
        QList<int> widths;
        for (TitleColumn c : declared_.columns) {
            // The wider of heading and sample wins, plus a margin of three average characters.
            widths << std::max(widest(c), grid_->horizontalHeader()->fontMetrics().horizontalAdvance(header(c))) + pad;
            total += widths.last();
        }
        // The lambda captures by value because it outlives this block as a slot. It is connected
        // after setModel(), so it runs after the view's own handling of the reset.
        const auto apply = [grid = grid_, widths] {
            for (int i = 0; i < widths.size(); ++i)
                grid->setColumnWidth(i, widths.at(i));
        };
        apply();
        // A new set of titles resets the heading's sections.
        connect(model_, &QAbstractItemModel::modelReset, grid_, apply);
        // Never wider than the screen: what does not fit there scrolls.
        const QScreen *screen = QGuiApplication::primaryScreen();
        // On a screen with 1366 pixels available the minimum stops at 1326, which leaves 40 for
        // the margins and frame around the list.
        grid_->setMinimumWidth(screen ? std::min(total, screen->availableGeometry().width() - 40) : total);
    }
    outer->addWidget(grid_);

    retorno_ = new QPushButton(this);
    retorno_->setObjectName(QStringLiteral("Retorno"));
    retorno_->setIcon(QIcon::fromTheme(QStringLiteral("go-previous")));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a box would
    // then press Retorno and leave.
    retorno_->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(retorno_);
    outer->addLayout(bottom);

    // These signals come from the user and not from setValue(), setChecked() or setCurrentIndex(),
    // so opening() can fill the boxes without starting a regeneration. A handler connected to a
    // value-changed signal would lose that.
    connect(nparc_, &QSpinBox::editingFinished, this, &InstallmentDialogBase::countLeft);
    connect(modo_, &QButtonGroup::idClicked, this, &InstallmentDialogBase::modeChosen);
    connect(banco_, &QComboBox::activated, this, &InstallmentDialogBase::bankChosen);
    if (numedias_)
        connect(numedias_, &QSpinBox::editingFinished, this, &InstallmentDialogBase::daysLeft);
    if (pparc_)
        connect(pparc_, &QCheckBox::clicked, this, &InstallmentDialogBase::cashToggled);
    if (praca_)
        connect(praca_, &QLineEdit::editingFinished, this, &InstallmentDialogBase::placeLeft);
    connect(retorno_, &QPushButton::clicked, this, &InstallmentDialogBase::retorno);
}

// Brings the boxes, the context and the grid into step. The field copy f does not follow the
// context, so each correction is written to both.
void InstallmentDialogBase::opening()
{
    context_.disableCaller();
    // Settled before the first reload() and kept while the dialog lives.
    masked_ = declared_.masksDocument && context_.masksDocument();

    documents::InstallmentFields f = context_.fields();
    if (declared_.countZeroToOne && f.nparc == 0 && context_.hasInvoice()) {
        context_.setNparc(1);
        f.nparc = 1;
    }
    // Past the last letter no title can be numbered.
    int bound = documents::MaxInstallments;
    if (declared_.boundByParameter) {
        const int nparcela = int(ui::Session::instance().parametr().decimal(QStringLiteral("nparcela")).toInteger());
        // The parameter can only lower the limit: a value above MaxInstallments is cut to it and a
        // negative one becomes 0.
        bound = qBound(0, nparcela, bound);
    }
    // The range goes first, since setValue() clamps to the range in force at that moment.
    nparc_->setRange(0, bound);
    // With a limit of 6 and an invoice of 8 installments, 6 is written to the context, so the
    // regeneration uses the count that the box shows.
    if (f.nparc > bound && context_.hasInvoice()) {
        context_.setNparc(bound);
        f.nparc = bound;
    }
    nparc_->setValue(f.nparc);
    // A mode without a button, such as 0, leaves all three unchecked.
    if (QAbstractButton *b = modo_->button(f.modopag))
        b->setChecked(true);
    if (numedias_)
        numedias_->setValue(qBound(0, f.ndias, 999));
    if (pparc_)
        pparc_->setChecked(f.avista);

    fillBanks();
    bank_ = 0;
    // The invoice's account passes through bankOrNone() for its company, and 0 stands for no
    // account.
    if (context_.hasInvoice())
        bank_ = service_.bankOrNone(context_.invoice().empr, f.banc);
    showBank();

    if (praca_ && context_.hasInvoice()) {
        // The place is recovered from the first duplicata in the draft. This must come before
        // regenerate(), which takes the place from the box and would otherwise use a blank one.
        const QList<Title> old = context_.titlesOf(TitleKind::Duplicata);
        praca_->setText(old.isEmpty() ? QString() : old.first().praca.trimmed());
    }
    // Shows the draft as it stands, which is all that happens when the declaration asks for no
    // regeneration at opening.
    reload();
    if (declared_.regenerateAtOpening)
        regenerate();
}

// Rebuilds the list from the table, leaving nothing selected that the caller can rely on;
// showBank() has to follow.
void InstallmentDialogBase::fillBanks()
{
    banco_->clear();
    if (!context_.hasInvoice())
        return;
    data::Filter f;
    // Only the accounts of the invoice's own company are offered.
    f.equal(QStringLiteral("empresa"), context_.invoice().empr);
    for (const data::Row &r : context_.database().table(QStringLiteral("geral.bancos")).rows(f)) {
        const int code = int(r.decimal(QStringLiteral("codigo")).toInteger());
        // The code travels as item data, which showBank() and bankChosen() use; the text is for
        // reading only. Code 7 is padded to three characters, "  7".
        banco_->addItem(QStringLiteral("%1 - %2").arg(code, 3).arg(r.text(QStringLiteral("nome"))), code);
    }
}

void InstallmentDialogBase::showBank()
{
    // An account that is not in the list gives -1 from findData(), so the box shows none while
    // bank_ keeps its code.
    banco_->setCurrentIndex(bank_ == 0 ? -1 : banco_->findData(bank_));
}

QString InstallmentDialogBase::paymentPlace() const { return praca_ ? praca_->text() : QString(); }

QList<Title> InstallmentDialogBase::shownTitles() const { return model_->titles(); }

void InstallmentDialogBase::reload()
{
    model_->setTitles(context_.titlesOf(declared_.kind));
}

// Collects the terms afresh from the context on each call, which is why the handlers store a new
// value before they regenerate.
documents::Regeneration InstallmentDialogBase::regeneration() const
{
    const documents::InstallmentFields f = context_.fields();
    documents::Regeneration r;
    r.kind = declared_.kind;
    r.invoice = context_.invoice();
    r.nparc = f.nparc;
    r.ndias = f.ndias;
    r.modopag = f.modopag;
    r.avista = f.avista;
    r.totnota = f.totnota;
    r.emissao = f.emissao;
    r.clie = f.clie;
    // The account comes from bank_, the code resolved at opening or chosen since, and not from the
    // field copy.
    r.banc = bank_;
    r.praca = paymentPlace();
    r.feriado = feriado_;
    r.rule = declared_.rule;
    return r;
}

// On a refusal the draft keeps its former titles, since the new list is handed over only on
// success. The grid and the caller are refreshed in both cases.
void InstallmentDialogBase::regenerate()
{
    if (!context_.hasInvoice())
        return;
    // Into the caller's draft: its save writes them, under the number it gives.
    QList<Title> made;
    if (const WriteResult w = documents::TitlesService::generate(regeneration(), context_.titlesOf(declared_.kind), made); !w)
        reportRefusal(w);
    else
        context_.setTitles(declared_.kind, made);
    reload();
    context_.refreshCaller();
}

void InstallmentDialogBase::reportRefusal(const WriteResult &w)
{
    ui::messages().message(this, Atencao,
                           ui::RecordWindowBase::refusalText(w, QStringLiteral("Documento"),
                                                             QStringLiteral("Este registro não pode ser excluído.")),
                           ui::Messages::Icon::Critical);
}

// Leaving a box within the dialog counts; the dialog itself losing the focus to another
// window does not (a row's edited days would be lost by switching windows).
bool InstallmentDialogBase::leftWithin() const { return isActiveWindow() || !isVisible(); }

// Also runs when the box is left with its number unchanged, because editingFinished does not
// depend on a change.
void InstallmentDialogBase::countLeft()
{
    if (!leftWithin())
        return;
    if (context_.hasInvoice())
        context_.setNparc(nparc_->value());
    regenerate();
}

void InstallmentDialogBase::daysLeft()
{
    if (!leftWithin())
        return;
    // numedias_ needs no null test: this slot is connected only when the box exists.
    if (context_.hasInvoice())
        context_.setNdias(numedias_->value());
    regenerate();
}

// The place has no field of its own in the context; regeneration() reads it straight from the box.
void InstallmentDialogBase::placeLeft()
{
    if (leftWithin())
        regenerate();
}

void InstallmentDialogBase::modeChosen(int modopag)
{
    if (context_.hasInvoice())
        context_.setModopag(modopag);
    regenerate();
}

void InstallmentDialogBase::cashToggled(bool on)
{
    if (context_.hasInvoice())
        context_.setAvista(on);
    regenerate();
}

// Updates both copies of the account: bank_, which the next regeneration reads, and the context's
// field.
void InstallmentDialogBase::bankChosen(int index)
{
    if (index < 0 || !context_.hasInvoice())
        return;
    bank_ = banco_->itemData(index).toInt();
    context_.setBanc(bank_);
}

// Validates and stores one cell. Each refusal returns before the context or the model is touched,
// so a bad value leaves both as they were.
bool InstallmentDialogBase::editRow(int row, TitleColumn column, const QString &text)
{
    if (row < 0 || row >= model_->titles().size())
        return false;
    // A working copy: the model's own list changes only through setTitle() below.
    QList<Title> titles = model_->titles();
    Title &t = titles[row];
    switch (column) {
    case TitleColumn::Dias: {
        bool ok = false;
        const int days = text.trimmed().toInt(&ok);
        // With the default maximum of 99, "30" is accepted while "100", "-1" and "abc" are
        // refused.
        if (!ok || days < 0 || days > declared_.daysMaximum)
            return false;
        // The days are applied with the emission date and payment mode of the moment, taken from
        // the context and not from the title.
        t = documents::TitlesService::withDays(t, days, context_.fields().emissao, context_.fields().modopag, feriado_);
        break;
    }
    case TitleColumn::Desconto: {
        const std::optional<Decimal> v = ui::parseAmount(text);
        // The limit is tested on the typed amount, before it is rounded to two places.
        if (!v || v->isNegative() || *v > Decimal::fieldMaximum(6, 2))
            return false;
        t.desconto = v->rounded(2);
        break;
    }
    case TitleColumn::Dlim: {
        const std::optional<QDate> date = parseDate(text);
        if (!date)
            return false;
        t.dlim = *date;
        break;
    }
    // Longer text is cut to 40 characters, not refused.
    case TitleColumn::Cesp: t.cesp = text.left(40); break;
    // Documento, Vencimento and Valor cannot be typed over, even if a declaration lists them as
    // editable.
    default: return false;
    }
    // The draft takes the whole list, but the model only the changed row, so the grid keeps its
    // current cell instead of being reset.
    context_.setTitles(declared_.kind, titles);
    model_->setTitle(row, t);
    return true;
}

void InstallmentDialogBase::retorno()
{
    // An edit still open in the grid is stored before leaving.
    grid_->setCurrentIndex(QModelIndex());
    // The caller is enabled while the dialog is still open, so it can take the focus when the
    // dialog goes.
    context_.enableCaller();
    context_.refreshCaller();
    // Must be set before close(), because closeEvent() turns down a close without it. It also
    // stops changeEvent() from refilling the banks on the way out.
    returning_ = true;
    close();
}

// Covers closes from the window system as well as calls to close(). An ignored event also keeps
// WA_DeleteOnClose from deleting the dialog.
void InstallmentDialogBase::closeEvent(QCloseEvent *event)
{
    if (returning_)
        event->accept();
    else
        event->ignore();
}

void InstallmentDialogBase::changeEvent(QEvent *event)
{
    // Back in front: the bank box shows the current account again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !returning_) {
        // Accounts changed in another window meanwhile show up here. Clearing the list loses the
        // selection, so showBank() restores it from bank_.
        fillBanks();
        showBank();
    }
    QDialog::changeEvent(event);
}

void InstallmentDialogBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first showing centres the dialog; after that it stays where the user moved it.
    if (!centred_) {
        centred_ = true;
        // For an available area of 1366x728 at the origin and a dialog of 600x400, the corner goes
        // to (682,363) - (299,199) = (383,164).
        if (QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
}

} // namespace fat::titles
