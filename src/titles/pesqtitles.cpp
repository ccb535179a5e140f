/*
 * Runs a title search pop-up that reads its hits in pages and moves the caller's current title
 * along with them. Each edit of the value builds a page source and gives it to the hit model,
 * which reads the first page at once and later pages on demand from the grid or the move buttons.
 * The grid's current row decides which title is handed to the caller on confirming. The caller and
 * the main toolbar stay held from construction until then, and a flag keeps the toolbar's hold
 * from being released twice.
 */
#include "titles/pesqtitles.h"

#include "core/text.h"
#include "data/database.h"
#include "data/error.h"
#include "ui/format.h"
#include "ui/gridmodel.h"
#include "ui/icons.h"
#include "ui/messages.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace fat::titles {

using documents::TitleKind;

namespace {
// These follow the number key, which the constructor adds as item 0, so they take combo positions
// 1 to 5. search() casts the position straight to TitleSearchKey, so the order here must stay that
// of the enum.
const QStringList KeyNames = {QStringLiteral("Número de NF"), QStringLiteral("Nome fantasia de cliente"),
                              QStringLiteral("Código de cliente"), QStringLiteral("Emissão"),
                              QStringLiteral("Banco")};
const QString DateMask = QStringLiteral("99/99/9999");

// The amount as the grid's mask shows it: thousands separators and two decimals, in the
// separators the grid's own locale gives.
QString amountText(const Decimal &d) { return ui::formatAmount(d, 2); }
} // namespace

TitleHitModel::TitleHitModel(const QString &numberHeader, QObject *parent)
    : QAbstractTableModel(parent), numberHeader_(numberHeader)
{
}

// Takes the list as complete: with the source dropped and more_ false, canFetchMore() stays false
// and no page is read.
void TitleHitModel::setHits(QList<TitleHit> hits)
{
    beginResetModel();
    hits_ = std::move(hits);
    source_ = nullptr;
    more_ = false;
    endResetModel();
}

// Reads the first page inside the reset, so the row count is already right when this returns;
// search() relies on that. An empty source leaves the model without rows.
void TitleHitModel::setSource(Source source)
{
    beginResetModel();
    source_ = std::move(source);
    hits_ = source_ ? source_(0, PageSize) : QList<TitleHit>();
    // A full page is taken to mean that more may follow. With exactly 64 hits more_ is true, the
    // next read at offset 64 brings nothing, and more_ then turns false.
    more_ = hits_.size() == PageSize;
    endResetModel();
}

bool TitleHitModel::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && more_ && source_; }

void TitleHitModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // The rows already held are the offset of the next page, so pages join without gaps or repeats
    // only while the source keeps one order between calls.
    const QList<TitleHit> page = source_(int(hits_.size()), PageSize);
    more_ = page.size() == PageSize;
    // An empty page must leave before beginInsertRows, whose last row would otherwise come before
    // its first.
    if (page.isEmpty())
        return;
    // The last row is inclusive: 64 rows held and 10 read announce rows 64 to 73.
    beginInsertRows({}, int(hits_.size()), int(hits_.size() + page.size()) - 1);
    hits_ += page;
    endInsertRows();
}

int TitleHitModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(hits_.size()); }
int TitleHitModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 5; }

// Cells are formatted on each request and the hits stay raw, so a caller needing the id takes it
// from hits() by row.
QVariant TitleHitModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= hits_.size())
        return {};
    const TitleHit &h = hits_.at(index.row());
    if (role == Qt::TextAlignmentRole && index.column() == 3)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0: return h.numero;
    case 1: return h.emissao.isValid() ? h.emissao.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    case 2: return h.fanta;
    case 3: return amountText(h.valor);
    case 4: return alignRight(h.nota, 10);
    default: return {};
    }
}

QVariant TitleHitModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0: return numberHeader_;
    case 1: return QStringLiteral("Emissão");
    case 2: return QStringLiteral("Cliente");
    case 3: return QStringLiteral("Valor");
    case 4: return QStringLiteral("Nota Fiscal");
    default: return {};
    }
}

// The window flags give a title bar without a close button. The caller is kept by reference and
// must outlive this window, since confirma() still calls it.
PesqTitles::PesqTitles(TitleKind kind, TitleSearchCaller &caller, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), kind_(kind), caller_(caller)
{
    const bool dupl = kind == TitleKind::Duplicata;
    setObjectName(dupl ? QStringLiteral("Pesqdp") : QStringLiteral("Pesqfich"));
    setWindowTitle(dupl ? QStringLiteral("Pesquisa Duplicatas") : QStringLiteral("Pesquisa Fichas de Compensação"));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    keys_ = new QComboBox(this);
    keys_->setObjectName(QStringLiteral("Tpesquisa"));
    keys_->addItem(dupl ? QStringLiteral("Número de duplicata") : QStringLiteral("Número de ficha"));
    keys_->addItems(KeyNames);
    auto *keyLabel = new QLabel(QStringLiteral("Pesquisar por:"), this);
    keyLabel->setBuddy(keys_);
    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("Tinforma"));
    value_->setMaxLength(40);
    auto *valueLabel = new QLabel(QStringLiteral("Informe "), this);
    valueLabel->setBuddy(value_);
    top->addWidget(keyLabel, 0, 0);
    top->addWidget(keys_, 0, 1);
    top->addWidget(valueLabel, 1, 0);
    top->addWidget(value_, 1, 1);
    layout->addLayout(top);

    model_ = new TitleHitModel(dupl ? QStringLiteral("Duplicata") : QStringLiteral("Ficha"), this);
    grid_ = ui::readOnlyGrid(QStringLiteral("GridPesq"), model_);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->verticalHeader()->hide();
    ui::useBrazilianMarks(grid_);
    layout->addWidget(grid_, 1);

    auto *buttons = new QHBoxLayout;
    const struct
    {
        const char *name;
        const char *icon;
        QStyle::StandardPixmap fallback;
    } moves[] = {{"Anterior", "go-previous", QStyle::SP_ArrowBack},
                 {"Posterior", "go-next", QStyle::SP_ArrowForward},
                 {"Primeiro", "go-first", QStyle::SP_MediaSkipBackward},
                 {"Ultimo", "go-last", QStyle::SP_MediaSkipForward}};
    for (const auto &m : moves) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(m.name));
        b->setIcon(ui::commandIcon({QString::fromLatin1(m.icon)}, m.fallback));
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto *ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("Confirma"));
    ok->setIcon(ui::commandIcon({QStringLiteral("dialog-ok")}, QStyle::SP_DialogOkButton));
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    resize(620, 380);

    // button() finds these by object name, so the connections must come after the loop that
    // creates and names the buttons.
    connect(button(QStringLiteral("Anterior")), &QPushButton::clicked, this, [this] { moveBy(-1); });
    connect(button(QStringLiteral("Posterior")), &QPushButton::clicked, this, [this] { moveBy(1); });
    connect(button(QStringLiteral("Primeiro")), &QPushButton::clicked, this, [this] { moveToRow(0); });
    connect(button(QStringLiteral("Ultimo")), &QPushButton::clicked, this,
            [this] {
                // The last hit: the pages not read yet are read now.
                while (model_->canFetchMore())
                    model_->fetchMore();
                moveToRow(model_->rowCount() - 1);
            });
    connect(ok, &QPushButton::clicked, this, &PesqTitles::confirma);
    // activated fires on the user's choice only, so the setCurrentIndex(0) below does not run
    // keyPicked().
    connect(keys_, &QComboBox::activated, this, &PesqTitles::keyPicked);
    // textEdited ignores changes made by code, so the clear() in keyPicked() starts no search; the
    // former hits stay until the user types.
    connect(value_, &QLineEdit::textEdited, this, [this](const QString &) { search(); });

    // Opening: the caller and the main toolbar held, the first key, the caller shown again.
    caller_.setSearchCallerEnabled(false);
    ui::WorkWindows::instance().hold(ui::Target::MainToolbar);
    // Marks the toolbar's hold as still owed a release, which either confirma() or the destructor
    // gives.
    holding_ = true;
    keys_->setCurrentIndex(0);
    caller_.searchRefresh();
}

// Releases the toolbar when the window is destroyed without having been confirmed.
PesqTitles::~PesqTitles()
{
    if (holding_)
        ui::WorkWindows::instance().release(ui::Target::MainToolbar);
}

QPushButton *PesqTitles::button(const QString &name) const { return findChild<QPushButton *>(name); }

void PesqTitles::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    keys_->setFocus(Qt::OtherFocusReason);
}

void PesqTitles::keyPicked(int index)
{
    if (index == int(TitleSearchKey::Emissao)) {
        value_->setInputMask(DateMask);
    } else {
        value_->setInputMask(QString());
        // Taking a mask off also lifts the length limit, so the constructor's 40 is set again.
        value_->setMaxLength(40);
    }
    value_->clear();
    value_->setFocus(Qt::OtherFocusReason);
}

void PesqTitles::search()
{
    // Cleared first, so that after a search without hits confirma() leaves the caller where
    // searchMoveFirst() put it.
    pesquisou_ = false;
    const auto key = TitleSearchKey(std::max(0, keys_->currentIndex()));
    // The hits a page at a time, as the grid reaches them: a key typed reads one page.
    TitleHitModel::Source source;
    if (data::Database::hasCurrent())
        source = [kind = kind_, empr = ui::Session::instance().companyNumero(), key,
                  typed = value_->text()](int offset, int limit) -> QList<TitleHit> {
            try {
                return searchTitles(data::Database::current(), kind, empr, key, typed, offset, limit);
            } catch (const data::DataError &) {
                // On a later page this also ends the paging, as an empty page turns more_ false;
                // the rows already read stay.
                return {}; // a table that cannot be read finds nothing
            }
        };
    // Without a current database the source is empty, which clears the grid and leads to the
    // branch without hits.
    model_->setSource(std::move(source));
    if (model_->rowCount() > 0) {
        grid_->setCurrentIndex(model_->index(0, 0));
        pesquisou_ = true;
        caller_.searchMoveTo(model_->hits().first().id);
        caller_.searchRefresh();
    } else {
        caller_.searchMoveFirst();
    }
}

// A row out of range, such as the -1 passed for an empty grid, changes no selection but still
// gives the grid the focus. The current column is kept.
void PesqTitles::moveToRow(int row)
{
    if (row >= 0 && row < model_->rowCount())
        grid_->setCurrentIndex(model_->index(row, std::max(0, grid_->currentIndex().column())));
    grid_->setFocus(Qt::OtherFocusReason);
}

// Steps from the current row, or from row 0 when there is none, and tells the user when either end
// is reached.
void PesqTitles::moveBy(int step)
{
    const int n = model_->rowCount();
    const int at = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    if (n == 0 || at + step < 0) {
        if (step < 0)
            ui::messages().notice(this, QStringLiteral("Início da pesquisa"), 2);
        else
            ui::messages().notice(this, QStringLiteral("Fim da pesquisa"), 2);
        moveToRow(n == 0 ? -1 : 0);
        return;
    }
    if (at + step >= n && model_->canFetchMore()) {
        // The recursion ends because each fetch either adds rows or turns more_ false. From row 63
        // of 64, a step of 1 fetches: if rows arrive it moves to row 64, if none do it gives the
        // end notice and stays on 63.
        model_->fetchMore(); // the next page of the hits
        moveBy(step);
        return;
    }
    if (at + step >= n) {
        ui::messages().notice(this, QStringLiteral("Fim da pesquisa"), 2);
        moveToRow(n - 1);
        return;
    }
    moveToRow(at + step);
}

// Enables the caller before moving it, and moves it only if the last search had hits; otherwise
// its current title stands.
void PesqTitles::confirma()
{
    caller_.setSearchCallerEnabled(true);
    if (pesquisou_) {
        const QModelIndex i = grid_->currentIndex();
        const int row = i.isValid() ? i.row() : 0;
        if (row < model_->rowCount())
            caller_.searchMoveTo(model_->hits().at(row).id);
    }
    caller_.searchRefresh();
    if (holding_) {
        holding_ = false;
        ui::WorkWindows::instance().release(ui::Target::MainToolbar);
    }
    // Must be set before close(), because closeEvent() refuses to close while it is false.
    confirmed_ = true;
    close();
}

void PesqTitles::closeEvent(QCloseEvent *event)
{
    // Confirma is the only way out.
    if (!confirmed_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace fat::titles
