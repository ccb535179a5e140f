/*
 * Runs one pick dialog over either the customer or the supplier table and reports the result to
 * the client that opened it. The kind fixed at construction selects the table and the code field,
 * so the same code serves both. Typing queries the database for one row, asks the paged model for
 * that row's position and moves the drop-down there; the drop-down's index is the only record of
 * the choice. Confirming and cancelling both pass through done, and the done_ flag keeps the
 * client to a single callback.
 */
#include "masters/pesqpartner.h"

#include "core/decimal.h"
#include "core/text.h"
#include "data/database.h"
#include "data/error.h"
#include "ui/pagedmodel.h"
#include "ui/workwindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace fat::masters {

using data::Filter;
using data::Row;

PartnerSearch::PartnerSearch(ui::PartnerKind kind, ui::PartnerSearchClient &client, QWidget *parent)
    : QDialog(parent), kind_(kind), client_(&client)
{
    const bool customers = kind_ == ui::PartnerKind::Customer;
    setObjectName(customers ? QStringLiteral("Pesqclie") : QStringLiteral("Pesqforn"));
    setWindowTitle(customers ? QStringLiteral("Pesquisa Clientes") : QStringLiteral("Pesquisa Fornecedores"));
    // The dialog frees itself once closed, so the opener must not use a kept pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Modeless for the program, but the caller takes no input while the search is open.
    setWindowModality(Qt::WindowModal);

    const QString code = codeField();
    ui::GridColumn shown{code, QString()};
    // The model keeps this lambda after the constructor has returned, so it holds its own copy of
    // the field name.
    shown.fromRow = [code](const Row &r) {
        return alignRight(QString::number(r.decimal(code).toInteger()), 6) + QStringLiteral(" - ")
               + r.text(QStringLiteral("nome")).trimmed();
    };
    model_ = new ui::PagedRowModel({shown}, this);
    // A failed load leaves an empty list and the window still opens; showRow then selects nothing.
    try {
        model_->setSource(table(), Filter().orderBy({code}));
        model_->refresh();
    } catch (const data::DataError &) {
        model_->clear();
    }

    auto *grid = new QGridLayout(this);
    list_ = new QComboBox(this);
    list_->setObjectName(customers ? QStringLiteral("Tnclie") : QStringLiteral("Tnforn"));
    list_->setModel(model_);
    list_->setMinimumContentsLength(50);
    search_ = new QLineEdit(this);
    search_->setObjectName(customers ? QStringLiteral("Tclie") : QStringLiteral("Tforn"));
    const auto tool = [this](const QString &name, const QString &text, const QString &tip) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        // Tab reaches these buttons but a mouse click does not give them the focus, so the click
        // handlers alone decide where it goes.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    byCode_ = tool(QStringLiteral("Pesqcodigo"), QStringLiteral("Código"), QStringLiteral("Pesquisa código"));
    byName_ = tool(QStringLiteral("Pesqnome"), QStringLiteral("Nome"), QStringLiteral("Pesquisa nome"));
    byCode_->setCheckable(true);
    byName_->setCheckable(true);
    confirm_ = tool(QStringLiteral("Encerra"), QStringLiteral("OK"),
                    customers ? QStringLiteral("Encerra pesquisa de clientes")
                              : QStringLiteral("Encerra pesquisa de fornecedores"));
    grid->addWidget(list_, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Pesquisa"), this), 1, 0);
    grid->addWidget(search_, 1, 1);
    grid->addWidget(byCode_, 1, 2);
    grid->addWidget(byName_, 1, 3);
    grid->addWidget(confirm_, 2, 3);

    connect(list_, &QComboBox::activated, this, [this](int) {});
    connect(search_, &QLineEdit::textChanged, this, &PartnerSearch::find);
    connect(byCode_, &QToolButton::clicked, this, [this] { setSearchKind(Kind::Code); });
    connect(byName_, &QToolButton::clicked, this, [this] { setSearchKind(Kind::Name); });
    connect(confirm_, &QToolButton::clicked, this, &PartnerSearch::confirm);

    // Paired with toolbarHeld_: done gives the hold back, or the destructor if done never ran.
    ui::WorkWindows::instance().hold(ui::Target::MainToolbar);
    toolbarHeld_ = true;
    setSearchKind(Kind::Name);

    // It opens on the row the caller holds, else on the first.
    int at = rowsOr0();
    // A held code of zero or less skips the lookup. If the row is missing or the read fails, the
    // first row stays selected.
    if (const int held = client.currentPartnerCode(); held > 0) {
        try {
            if (const auto row = data::Database::current().table(table()).first(
                    Filter().equal(code, QVariant::fromValue(Decimal(held))).limit(1)))
                at = model_->positionOf(*row);
        } catch (const data::DataError &) {
        }
    }
    showRow(at);
}

int PartnerSearch::rowsOr0() const
{
    return model_->rowCount() > 0 ? 0 : -1;
}

PartnerSearch::~PartnerSearch()
{
    // The flag is still set here when the dialog is destroyed without done, for instance together
    // with its parent. The client gets no callback on that path.
    if (toolbarHeld_)
        ui::WorkWindows::instance().release(ui::Target::MainToolbar);
}

QString PartnerSearch::table() const
{
    return kind_ == ui::PartnerKind::Customer ? QStringLiteral("geral.clientes") : QStringLiteral("geral.forneced");
}

QString PartnerSearch::codeField() const
{
    return kind_ == ui::PartnerKind::Customer ? QStringLiteral("clie") : QStringLiteral("forn");
}

void PartnerSearch::setSearchKind(Kind kind)
{
    searchKind_ = kind;
    // Both buttons are set on each call because a click on the checked one has already switched it
    // off when clicked arrives. Changing the kind does not repeat the search; the next change of
    // the text does.
    byCode_->setChecked(kind == Kind::Code);
    byName_->setChecked(kind == Kind::Name);
    if (kind == Kind::Code)
        list_->setFocus(Qt::OtherFocusReason);
    else
        search_->setFocus(Qt::OtherFocusReason);
}

void PartnerSearch::find(const QString &text)
{
    std::optional<Row> found;
    data::Table t = data::Database::current().table(table());
    try {
        if (searchKind_ == Kind::Code) {
            // Only codes 1 to 999999 are queried. With 0 or 1000000, found stays empty and the
            // list goes to its first row.
            const qint64 n = leadingNumber(text);
            if (n > 0 && n <= 999999)
                found = t.first(Filter().equal(codeField(), QVariant::fromValue(Decimal(n))).limit(1));
        } else {
            const QString wanted = text.trimmed();
            // Blank text adds no condition, so it finds the first name alphabetically, which need
            // not be the first row, as the list runs by code. Among several matches the first by
            // name wins.
            Filter f;
            if (!wanted.isEmpty())
                f.beginsWith(QStringLiteral("nome"), wanted);
            found = t.first(f.orderBy({QStringLiteral("nome")}).limit(1));
        }
        showRow(found ? model_->positionOf(*found) : rowsOr0());
    } catch (const data::DataError &) {
        showRow(rowsOr0());
    }
    search_->setFocus(Qt::OtherFocusReason);
}

void PartnerSearch::showRow(int index)
{
    // An index past the end becomes -1, the combo box's value for no selection; -1 itself passes
    // through unchanged.
    list_->setCurrentIndex(index < model_->rowCount() ? index : -1);
}

std::optional<ui::PartnerChoice> PartnerSearch::current() const
{
    const int at = list_->currentIndex();
    if (at < 0)
        return std::nullopt;
    std::optional<Row> row;
    try {
        row = model_->rowAt(at);
    } catch (const data::DataError &) {
    }
    // A failed read ends here too, so confirm then reports a plain close.
    if (!row)
        return std::nullopt;
    ui::PartnerChoice c;
    c.kind = kind_;
    c.code = int(row->decimal(codeField()).toInteger());
    c.name = row->text(QStringLiteral("nome")).trimmed();
    return c;
}

void PartnerSearch::confirm()
{
    if (done_)
        return;
    // Must be set before accept, which runs done: with the flag clear, done would report a close
    // and the client would be called twice. The choice and the client pointer go into locals
    // first, so nothing after accept reads the dialog.
    done_ = true;
    const auto choice = current();
    ui::PartnerSearchClient *client = client_;
    // The caller takes input again before it is called back.
    accept();
    if (choice)
        client->partnerChosen(*choice);
    else
        client->partnerSearchClosed();
}

void PartnerSearch::done(int result)
{
    // Released before any callback, with the flag cleared so that the destructor does not release
    // it again.
    if (toolbarHeld_) {
        ui::WorkWindows::instance().release(ui::Target::MainToolbar);
        toolbarHeld_ = false;
    }
    // Closed without confirming (the close box, Escape): the caller is left where it was.
    const bool notify = !done_;
    done_ = true;
    QDialog::done(result);
    if (notify)
        client_->partnerSearchClosed();
}

void PartnerSearch::keyPressEvent(QKeyEvent *event)
{
    // Enter confirms from anywhere; Escape closes without a choice (QDialog's reject).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool PartnerSearch::event(QEvent *event)
{
    // Returning to the window puts the focus on the list, unless the search box already has it.
    if (event->type() == QEvent::WindowActivate && !search_->hasFocus())
        list_->setFocus(Qt::OtherFocusReason);
    return QDialog::event(event);
}

void PartnerSearch::registerSearches()
{
    // One factory serves both kinds, as the kind is passed through to the constructor. It returns
    // the dialog without showing it.
    const auto factory = [](ui::PartnerKind kind, ui::PartnerSearchClient &client, QWidget *parent) -> QWidget * {
        return new PartnerSearch(kind, client, parent);
    };
    ui::registerPartnerSearch(ui::PartnerKind::Customer, factory);
    ui::registerPartnerSearch(ui::PartnerKind::Supplier, factory);
}

} // namespace fat::masters
