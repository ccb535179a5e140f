/*
 * Finds invoices by number, order, short name, partner code or issue date and shows them in a
 * modeless window that steers its client. The constructor lists the whole scope; after that each
 * change of the value box runs search, which queries the database, refills the grid and moves the
 * client. The buttons only move the grid's current row, and the client hears of that row when
 * confirm runs. hits_ and the grid share their row numbers, pesquisou_ tells whether the last
 * typed search found something, and done_ makes the closing steps run once.
 */
#include "ui/partnerinvoicesearch.h"

#include "core/text.h"
#include "data/database.h"
#include "core/masks.h"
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

namespace fat::ui {

using data::Filter;

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }

// The caller's conditions as SQL over fatura.nota (alias n): only its declared fields.
bool scopeConditions(data::Database &db, const data::Filter &filter, QString &sql, QVariantList &values,
                     QString *error)
{
    // A column name cannot be bound like a value, so it is taken from the dictionary's definition
    // and a field not declared there ends the search with false.
    const data::TableDef *def = db.dictionary().table(f("fatura.nota"));
    for (const Filter::Condition &c : filter.conditions) {
        const data::FieldDef *field = def ? def->field(c.field) : nullptr;
        if (!field) {
            if (error)
                *error = QStringLiteral("campo desconhecido: %1").arg(c.field);
            return false;
        }
        const QString col = QStringLiteral("n.") + field->name;
        // The operator's enum value is the index into this list, so both must keep the same order;
        // BeginsWith has no entry and is handled apart.
        static const char *ops[] = {"=", "<>", "<", "<=", ">", ">="};
        if (c.op == Filter::Op::BeginsWith) {
            const QString prefix = c.value.toString();
            // A prefix of two characters becomes SUBSTR(col, 1, 2) = ?, so characters such as % in
            // it have no special meaning.
            sql += QStringLiteral(" AND SUBSTR(%1, 1, %2) = ?").arg(col).arg(prefix.size());
            values << prefix;
        } else {
            sql += QStringLiteral(" AND %1 %2 ?").arg(col, QString::fromLatin1(ops[int(c.op)]));
            values << db.toSql(*field, c.value);
        }
    }
    return true;
}

} // namespace

bool searchPartnerInvoices(data::Database &db, const InvoicePartner &partner, const InvoiceSearchScope &scope,
                           PartnerSearchKind kind, const QString &text, QList<PartnerInvoiceHit> &hits, QString *error,
                           bool all)
{
    hits.clear();
    if (!db.dictionary().contains(partner.table))
        return true; // no partner, no invoice listed
    const data::FieldDef dateField{f("emissao"), data::FieldType::Date, 8, 0};
    // The register and its field are the caller's constants, never typed text.
    QString sql = QStringLiteral("SELECT n.empr, n.entsaida, n.nota, n.emissao, n.nped, n.%2, c.fanta, n.totnota "
                                 "FROM fatura.nota n JOIN %1 c ON c.%2 = n.%2 "
                                 "WHERE n.empr = ? AND n.entsaida = ?")
                      .arg(partner.table, partner.column);
    // The placeholders are matched by position: every condition added to the text below must
    // append its value in the same step.
    QVariantList values{scope.empr, scope.entsaida};
    if (!scopeConditions(db, scope.filter, sql, values, error))
        return false;
    // Stays null unless the mode is Fantasia; the row callback takes null to mean that names are
    // not compared.
    QString fanta;
    if (!all)
        switch (kind) {
        case PartnerSearchKind::Numero:
            sql += QStringLiteral(" AND n.nota = ?");
            // The number is compared as ten characters, blanks on the left: 123 becomes seven
            // blanks and 123. Longer input is cut to ten, and empty input looks for ten blanks.
            values << text.trimmed().rightJustified(10, u' ', true);
            break;
        case PartnerSearchKind::Pedido:
            sql += QStringLiteral(" AND n.nped = ?");
            values << text.trimmed().rightJustified(10, u' ', true);
            break;
        case PartnerSearchKind::Fantasia:
            // Compared here over the short name's width, letter case ignored in every letter.
            fanta = text.leftJustified(partner.fantaWidth, u' ', true).toUpper();
            break;
        case PartnerSearchKind::Partner:
            sql += QStringLiteral(" AND n.%1 = ?").arg(partner.column);
            values << db.decimalToSql(Decimal(leadingNumber(text)), 0);
            break;
        case PartnerSearchKind::Emissao: {
            const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("ddMMyyyy"));
            // Eight digits that form no real day, such as the 31st of February, take the other
            // branch just as short input does.
            if (text.trimmed().size() == 8 && d.isValid()) {
                sql += QStringLiteral(" AND n.emissao = ?");
                values << db.toSql(dateField, d);
            } else {
                sql += QStringLiteral(" AND n.emissao IS NULL");
            }
            break;
        }
        }
    sql += QStringLiteral(" ORDER BY n.id");
    QStringList columns;
    return db.selectRows(sql, values, &columns,
                         [&](const QVariantList &r) {
                             // The positions used here follow the column order of the SELECT, so a
                             // column added there must go at the end or shift these.
                             const QString name = r.at(6).toString();
                             if (!fanta.isNull() && name.leftJustified(partner.fantaWidth, u' ', true).toUpper() != fanta)
                                 return;
                             PartnerInvoiceHit h;
                             h.key = {r.at(0).toString(), r.at(1).toString(), r.at(2).toString()};
                             h.emissao = db.fromSql(dateField, r.at(3)).toDate();
                             h.nped = r.at(4).toString();
                             // Going through a number drops the padding of the code: 12 with
                             // leading blanks shows as 12 before the dash.
                             h.partner = QString::number(db.decimalFromSql(r.at(5), 0).toInteger()) + QStringLiteral(" - ")
                                         + name;
                             h.totnota = db.decimalFromSql(r.at(7), 2);
                             hits.append(h);
                         },
                         error);
}

PartnerInvoiceSearch::PartnerInvoiceSearch(data::Database &db, InvoiceSearchClient &client,
                                           const PartnerSearchLook &look, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), db_(db), client_(client),
      partner_(look.partner)
{
    setObjectName(look.windowName);
    setWindowTitle(QStringLiteral("Pesquisa Nota fiscal"));
    // Closing deletes the window, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    kind_ = new QComboBox(this);
    kind_->setObjectName(look.kindName);
    // The index of the box is cast straight to PartnerSearchKind, so the items must stay in the
    // order of that enum.
    kind_->addItems({QStringLiteral("Número de NF"), QStringLiteral("Número de pedido"),
                     look.fantasiaText, look.partnerText,
                     QStringLiteral("Emissão")});
    value_ = new QLineEdit(this);
    value_->setObjectName(look.valueName);
    value_->setMaxLength(40);
    form->addRow(QStringLiteral("Pesquisar por:"), kind_);
    form->addRow(QStringLiteral("Informe"), value_);
    layout->addLayout(form);
    grid_ = new QTableWidget(0, 5, this);
    grid_->setObjectName(f("GridPesq"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Nota Fiscal"), QStringLiteral("Emissão"), QStringLiteral("Pedido"),
                                      look.partnerColumn, QStringLiteral("Total da nota")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grid_);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &name, const QString &text, void (PartnerInvoiceSearch::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button(f("Anterior"), QStringLiteral("Anterior"), &PartnerInvoiceSearch::previous);
    button(look.nextName, QStringLiteral("Próximo"), &PartnerInvoiceSearch::next);
    button(f("Primeiro"), QStringLiteral("Primeiro"), &PartnerInvoiceSearch::first);
    button(f("Ultimo"), QStringLiteral("Último"), &PartnerInvoiceSearch::last);
    button(f("Confirma"), QStringLiteral("Confirma"), &PartnerInvoiceSearch::confirm)->setDefault(true);
    layout->addLayout(buttons);

    // Connected after the items are added, as filling the box already changes its index. activated
    // fires only when the user picks, so a mode set by code does not pull the focus to the value
    // box.
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { kindChanged(); });
    connect(kind_, &QComboBox::activated, value_, [this] { value_->setFocus(); });
    connect(value_, &QLineEdit::textChanged, this, [this] { search(); });

    // The main toolbar stays disabled until the confirm.
    WorkWindows::instance().hold(ui::Target::MainToolbar);
    // The first list: every invoice of the caller's whose partner exists.
    QString error;
    // pesquisou_ stays false after this listing, so a confirm before any typed search hands no
    // invoice to the client.
    searchPartnerInvoices(db_, partner_, client_.invoiceSearchScope(), PartnerSearchKind::Numero, QString(), hits_, &error, true);
    fill();
}

PartnerInvoiceSearch::~PartnerInvoiceSearch()
{
    // Covers a window destroyed without a confirm, for example along with its parent; done_ keeps
    // the toolbar from being released twice.
    if (!done_)
        WorkWindows::instance().release(ui::Target::MainToolbar);
}

bool PartnerInvoiceSearch::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        kind_->setFocus();
    // No close box: the confirm button is the only way out; a close from elsewhere confirms.
    if (e->type() == QEvent::Close && !done_) {
        // confirm sets done_ before it calls close, so the close started by its button passes this
        // test and reaches QWidget.
        confirm();
        return true;
    }
    return QWidget::event(e);
}

void PartnerInvoiceSearch::kindChanged()
{
    // Changing the mask and the text would emit textChanged and run a search on a half-prepared
    // box. A change of mode alone therefore leaves the list and the client as they are.
    const QSignalBlocker b(value_);
    if (PartnerSearchKind(kind_->currentIndex()) == PartnerSearchKind::Emissao) {
        value_->setInputMask(QStringLiteral("99/99/9999"));
    } else {
        value_->setInputMask(QString());
        // Setting or clearing a mask replaces the maximum length, so the limit has to be given
        // again.
        value_->setMaxLength(40);
    }
    value_->setText(QStringLiteral(" "));
}

void PartnerInvoiceSearch::search()
{
    QString text = value_->text();
    // The masked text keeps its slashes: a full date has ten characters and becomes the eight
    // digits the query parses. A half-typed date comes out shorter and lists the invoices without
    // a date.
    if (PartnerSearchKind(kind_->currentIndex()) == PartnerSearchKind::Emissao)
        text.remove(u'/');
    QString error;
    searchPartnerInvoices(db_, partner_, client_.invoiceSearchScope(), PartnerSearchKind(kind_->currentIndex()), text, hits_, &error);
    pesquisou_ = !hits_.isEmpty();
    fill();
    // fill has just made the first row current, so the client and the list now stand on the same
    // invoice. Without a hit the client is sent to its own first one.
    if (pesquisou_)
        client_.invoiceMoved(hits_.first().key);
    else
        client_.invoiceMoveFirst();
}

void PartnerInvoiceSearch::fill()
{
    // Row r of the grid is hits_[r], which confirm relies on; sorting the grid would break that.
    grid_->setRowCount(int(hits_.size()));
    for (int r = 0; r < hits_.size(); ++r) {
        const PartnerInvoiceHit &h = hits_.at(r);
        const QStringList cells{h.key.nota, h.emissao.isValid() ? h.emissao.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                h.nped, h.partner, formatNumber(h.totnota, u"9,999,999,999.99")};
        for (int c = 0; c < cells.size(); ++c)
            grid_->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    if (!hits_.isEmpty())
        grid_->setCurrentCell(0, 0);
}

void PartnerInvoiceSearch::previous()
{
    const int row = grid_->currentRow();
    if (row <= 0)
        messages().notice(this, QStringLiteral("Início da pesquisa"), 2);
    else
        grid_->setCurrentCell(row - 1, 0);
    grid_->setFocus();
}

void PartnerInvoiceSearch::next()
{
    const int row = grid_->currentRow();
    // An empty grid has current row -1 and 0 rows, so -1 >= -1 holds and the notice shows instead
    // of a move.
    if (row >= grid_->rowCount() - 1)
        messages().notice(this, QStringLiteral("Fim da pesquisa"), 2);
    else
        grid_->setCurrentCell(row + 1, 0);
    grid_->setFocus();
}

void PartnerInvoiceSearch::first()
{
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 0);
    grid_->setFocus();
}

void PartnerInvoiceSearch::last()
{
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(grid_->rowCount() - 1, 0);
    grid_->setFocus();
}

void PartnerInvoiceSearch::confirm()
{
    if (done_)
        return;
    // Set before the client is called, so a close or a second confirm arriving from those calls
    // does nothing more. The choice is reported first, then the toolbar is released, then the
    // client learns of the end.
    done_ = true;
    const int row = grid_->currentRow();
    if (pesquisou_ && row >= 0 && row < hits_.size())
        client_.invoiceChosen(hits_.at(row).key);
    WorkWindows::instance().release(ui::Target::MainToolbar);
    client_.invoiceSearchClosed();
    close();
}

} // namespace fat::ui
