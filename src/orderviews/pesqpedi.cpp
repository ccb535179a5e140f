/*
 * Searches orders by number, trade name, customer code or issue date and reports the result to the
 * window that asked. Each edit of the value runs searchOrders(), refills the grid and moves the
 * client to the first hit, while the buttons move only within the grid until Confirma hands over
 * the selected row. The client and the main toolbar are held from construction until confirm() or,
 * failing that, the destructor gives them back; done_ records which of the two did it. Row r of
 * the grid must stay hit r of hits_, since confirm() picks by row number.
 */
#include "orderviews/pesqpedi.h"

#include "core/text.h"
#include "data/database.h"
#include "data/table.h"
#include "printing/masks.h"
#include "ui/messages.h"
#include "ui/workwindow.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fat::orderviews {

namespace {

// Latin-1 only: accented texts are written with QStringLiteral instead.
QString f(const char *s) { return QString::fromLatin1(s); }

// Every spelling of `text` in which each letter is in either of its cases ("ab": "ab", "aB",
// "Ab", "AB").
QStringList caseVariants(const QString &text)
{
    // Starts from one empty spelling and extends each by both cases of the next character. A
    // character without case adds only one, since duplicates are skipped: "a1" gives "a1" and
    // "A1". Three letters give at most 8 spellings.
    QStringList out{QString()};
    for (QChar c : text) {
        QStringList next;
        for (const QString &s : out)
            for (QChar v : {c.toLower(), c.toUpper()})
                if (!next.contains(s + v))
                    next << s + v;
        out = next;
    }
    return out;
}

} // namespace

// Fills `hits` in id order; `all` ignores kind and text. The list is emptied first and set only
// after a complete read, so on failure it is empty and the result false. True with no hits means
// that nothing matched or that the text can't match.
bool searchOrders(data::Database &db, OrderSearchKind kind, const QString &text, QList<OrderHit> &hits,
                  QString *error, bool all)
{
    hits.clear();
    if (!db.dictionary().contains(f("geral.clientes")) || !db.dictionary().contains(f("fatura.pedidos")))
        return true; // no customer, no order listed
    const data::TableDef &def = db.dictionary().require(f("fatura.pedidos"));
    const data::FieldDef &emissao = *def.field(f("emissao"));
    // Codes may repeat in imported customers: the first one answers for the code.
    QString sql = QStringLiteral(
        "SELECT p.id, p.empr, p.nped, p.emissao, p.clie, c.fanta, p.totpedi "
        "FROM fatura.pedidos p JOIN geral.clientes c "
        "ON c.id = (SELECT MIN(x.id) FROM geral.clientes x WHERE x.clie = p.clie)");
    QVariantList values;
    QString prefix;
    // A blank name skips this branch and, with an empty prefix, lists the same orders as `all`.
    if (!all && kind == OrderSearchKind::Fantasia && !text.trimmed().isEmpty()) {
        // The trade-name index finds the customers whose first letters agree in any case (a
        // few ranges of it); the orders follow by the customer's code. The whole prefix is
        // compared below, so that accented letters match in either case on every backend.
        QStringList ranges;
        // One range for each spelling of the first three characters, so at most 8. The values are
        // added in the order of their question marks, the lower bound and then the upper; where no
        // successor exists the range stays open above.
        for (const QString &start : caseVariants(text.trimmed().left(3))) {
            QString range = QStringLiteral("(c.fanta >= ?");
            values << start;
            if (const QString above = data::prefixSuccessor(start); !above.isEmpty()) {
                range += QStringLiteral(" AND c.fanta < ?");
                values << above;
            }
            ranges << range + u')';
        }
        // This statement must give the same columns in the same order as the one above, because
        // one row reader serves both.
        sql = QStringLiteral("SELECT p.id, p.empr, p.nped, p.emissao, p.clie, c.fanta, p.totpedi "
                             "FROM geral.clientes c JOIN fatura.pedidos p ON p.clie = c.clie WHERE (")
              + ranges.join(QStringLiteral(" OR "))
              + QStringLiteral(") AND c.id = (SELECT MIN(x.id) FROM geral.clientes x WHERE x.clie = c.clie)");
    }
    if (!all)
        switch (kind) {
        case OrderSearchKind::Numero:
            sql += QStringLiteral(" WHERE p.nped = ?");
            // Numbers are compared right-aligned in ten characters: "123" is bound as seven blanks
            // and "123". A longer text is cut to its first ten characters.
            values << text.trimmed().rightJustified(10, u' ', true);
            break;
        case OrderSearchKind::Fantasia:
            // No condition is added here: the ranges are already in the statement, and the prefix
            // is compared row by row below.
            prefix = text.trimmed().toUpper();
            break;
        case OrderSearchKind::Cliente:
            sql += QStringLiteral(" WHERE p.clie = ?");
            values << db.decimalToSql(Decimal(leadingNumber(text)), 0);
            break;
        case OrderSearchKind::Emissao: {
            // The date comes as eight digits without slashes. While it is still being typed, such
            // as "2512", the function ends here with an empty list and no query.
            const QString t = text.trimmed();
            const QDate d = QDate::fromString(t, QStringLiteral("ddMMyyyy"));
            if (t.size() != 8 || !d.isValid())
                return true; // an empty date matches no order
            sql += QStringLiteral(" WHERE p.emissao = ?");
            values << db.toSql(emissao, d);
            break;
        }
        }
    // The lowest id comes first, and that is the hit the client is moved to.
    sql += QStringLiteral(" ORDER BY p.id");
    QList<OrderHit> out;
    QStringList columns;
    const bool ok = db.selectRows(sql, values, &columns,
                                  [&](const QVariantList &r) {
                                      const QString name = r.at(5).toString();
                                      // The ranges agree only on the first three letters, so the
                                      // rest is decided here: for "pedra" they also let "Pedro"
                                      // through, and it is dropped because "PEDRO" does not start
                                      // with "PEDRA".
                                      if (!prefix.isEmpty() && !name.toUpper().startsWith(prefix))
                                          return;
                                      OrderHit h;
                                      h.ref = {r.at(0).toLongLong(), r.at(1).toString(), r.at(2).toString()};
                                      h.emissao = db.fromSql(emissao, r.at(3)).toDate();
                                      // Code and name in one text: code 45 and name "Casa" give
                                      // "45 - Casa".
                                      h.cliente = QString::number(db.decimalFromSql(r.at(4), 0).toInteger())
                                                  + QStringLiteral(" - ") + name;
                                      h.total = db.decimalFromSql(r.at(6), 2);
                                      out.append(h);
                                  },
                                  error);
    if (ok)
        hits = std::move(out);
    return ok;
}

// The client must outlive this window, which calls it back up to its destructor. The window
// deletes itself on closing, so whoever keeps a pointer to it needs a guarded one.
Pesqpedi::Pesqpedi(data::Database &db, ui::OrderSearchClient &client, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), db_(db), client_(client)
{
    setObjectName(f("pesqpedi"));
    setWindowTitle(QStringLiteral("Pesquisa Pedidos"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    kind_ = new QComboBox(this);
    kind_->setObjectName(f("Tpesquisa"));
    kind_->addItems({QStringLiteral("Número de pedido"), QStringLiteral("Nome fantasia de cliente"),
                     QStringLiteral("Código de cliente"), QStringLiteral("Emissão")});
    value_ = new QLineEdit(this);
    value_->setObjectName(f("Tinforma"));
    value_->setMaxLength(40);
    form->addRow(QStringLiteral("Pesquisar por:"), kind_);
    form->addRow(QStringLiteral("Informe "), value_);
    layout->addLayout(form);
    grid_ = new QTableWidget(0, 4, this);
    grid_->setObjectName(f("GridPesq"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Pedido"), QStringLiteral("Emissão"), QStringLiteral("Cliente"),
                                      QStringLiteral("Total do pedido")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grid_->setWordWrap(false);
    layout->addWidget(grid_);
    resize(600, 360);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const QString &text, void (Pesqpedi::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(f(name));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button("Anterior", QStringLiteral("Anterior"), &Pesqpedi::previous);
    button("Proximo", QStringLiteral("Próximo"), &Pesqpedi::next);
    button("Primeiro", QStringLiteral("Primeiro"), &Pesqpedi::first);
    button("Ultimo", QStringLiteral("Último"), &Pesqpedi::last);
    button("Confirma", QStringLiteral("Confirma"), &Pesqpedi::confirm)->setDefault(true);
    layout->addLayout(buttons);

    // A change of kind only prepares the field; the list stays until the value is edited. The
    // second connection reacts to a choice by the user, not to a change by code, and takes the
    // focus to the value.
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { kindChanged(); });
    connect(kind_, &QComboBox::activated, value_, [this] { value_->setFocus(); });
    connect(value_, &QLineEdit::textChanged, this, [this] { search(); });

    // The caller and the main toolbar stay disabled until Confirma; the caller enables the
    // toolbar when it closes.
    client_.setOrderSearchCallerEnabled(false);
    // Each hold needs exactly one release, made in confirm() or in the destructor.
    ui::WorkWindows::instance().hold(ui::Target::MainToolbar);
    // The first list: every order of the table whose customer exists.
    QString error;
    // With `all` set, the kind and the empty text are ignored. The client is not moved for this
    // first list.
    searchOrders(db_, OrderSearchKind::Numero, QString(), hits_, &error, true);
    fill();
}

// Covers a window destroyed without confirmation, as when its caller goes first: it releases the
// toolbar and enables the client, but chooses no order. After confirm() both are already done and
// must not be repeated.
Pesqpedi::~Pesqpedi()
{
    if (!done_) {
        ui::WorkWindows::instance().release(ui::Target::MainToolbar);
        client_.setOrderSearchCallerEnabled(true);
    }
}

bool Pesqpedi::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        kind_->setFocus();
    // No close box: Confirma is the only way out; a close from elsewhere confirms.
    if (e->type() == QEvent::Close && !done_) {
        // confirm() sets done_ before it calls close(), so a close event raised from there passes
        // on to QWidget instead of confirming again.
        confirm();
        return true;
    }
    return QWidget::event(e);
}

void Pesqpedi::kindChanged()
{
    // Changing the mask and the text would otherwise emit textChanged, run a search and move the
    // client before anything was typed.
    const QSignalBlocker b(value_);
    if (OrderSearchKind(kind_->currentIndex()) == OrderSearchKind::Emissao) {
        value_->setInputMask(QStringLiteral("99/99/9999"));
    } else {
        value_->setInputMask(QString());
        // Removing a mask also resets the length limit, so the constructor's 40 is set again.
        value_->setMaxLength(40);
    }
    value_->setText(QStringLiteral(" "));
}

// Runs on each edit of the value. The grid is filled before the client is told, so both already
// show the same result when the client reacts.
void Pesqpedi::search()
{
    QString text = value_->text();
    // The mask's slashes are part of the field's text, and searchOrders() expects only the digits.
    if (OrderSearchKind(kind_->currentIndex()) == OrderSearchKind::Emissao)
        text.remove(u'/');
    QString error;
    if (!searchOrders(db_, OrderSearchKind(kind_->currentIndex()), text, hits_, &error))
        hits_.clear();
    // Remembers that the list comes from a search with hits; without it confirm() hands over no
    // order. A failed search counts as one without hits.
    pesquisou_ = !hits_.isEmpty();
    fill();
    if (pesquisou_)
        client_.orderMoved(hits_.first().ref);
    else
        client_.orderMoveFirst();
}

// Writes the hits in list order and selects the first. An order without a valid issue date gets an
// empty cell.
void Pesqpedi::fill()
{
    grid_->setRowCount(int(hits_.size()));
    for (int r = 0; r < hits_.size(); ++r) {
        const OrderHit &h = hits_.at(r);
        const QStringList cells{h.ref.nped, h.emissao.isValid() ? h.emissao.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                h.cliente, printing::formatNumber(h.total, u"9,999,999,999.99")};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            if (c == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(r, c, item);
        }
    }
    if (!hits_.isEmpty())
        grid_->setCurrentCell(0, 0);
}

// Moves only the grid's selection; the client learns of it on confirmation. An empty grid has
// current row -1 and gives the notice too.
void Pesqpedi::previous()
{
    const int row = grid_->currentRow();
    if (row <= 0)
        ui::messages().notice(this, QStringLiteral("Início da pesquisa"), 2);
    else
        grid_->setCurrentCell(row - 1, 0);
    grid_->setFocus();
}

void Pesqpedi::next()
{
    const int row = grid_->currentRow();
    // An empty grid is covered as well: the current row is -1 and the last row is 0 - 1 = -1, so
    // the notice appears.
    if (row >= grid_->rowCount() - 1)
        ui::messages().notice(this, QStringLiteral("Fim da pesquisa"), 2);
    else
        grid_->setCurrentCell(row + 1, 0);
    grid_->setFocus();
}

// An empty grid stays as it is, without a notice; the same holds for last().
void Pesqpedi::first()
{
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 0);
    grid_->setFocus();
}

void Pesqpedi::last()
{
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(grid_->rowCount() - 1, 0);
    grid_->setFocus();
}

// The order of the steps matters: done_ first, against a second run; then the client is enabled
// before it receives the order; then the toolbar is released and the client told that the search
// is over. The close comes last because it leads to this window's deletion.
void Pesqpedi::confirm()
{
    if (done_)
        return;
    done_ = true;
    client_.setOrderSearchCallerEnabled(true);
    const int row = grid_->currentRow();
    // Without a successful search the client keeps the order it had, even if a row is selected in
    // the first list.
    if (pesquisou_ && row >= 0 && row < hits_.size())
        client_.orderChosen(hits_.at(row).ref);
    ui::WorkWindows::instance().release(ui::Target::MainToolbar);
    client_.orderSearchClosed();
    close();
}

// Gives the ui layer a way to build the search without knowing this class. The current database is
// taken each time a search opens.
void registerOrderSearchWindow()
{
    ui::registerOrderSearch([](ui::OrderSearchClient &client, QWidget *parent) -> QWidget * {
        return new Pesqpedi(data::Database::current(), client, parent);
    });
}

} // namespace fat::orderviews
