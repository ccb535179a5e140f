#include "invoices_in/pesqnote.h"

#include "core/text.h"
#include "data/database.h"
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

namespace fat::invoices_in {

using data::Filter;

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }

constexpr int FantaWidth = 20; // forneced.fanta

// The caller's conditions as SQL over fatura.nota (alias n): only its declared fields.
bool scopeConditions(data::Database &db, const data::Filter &filter, QString &sql, QVariantList &values,
                     QString *error)
{
    const data::TableDef *def = db.dictionary().table(f("fatura.nota"));
    for (const Filter::Condition &c : filter.conditions) {
        const data::FieldDef *field = def ? def->field(c.field) : nullptr;
        if (!field) {
            if (error)
                *error = QStringLiteral("campo desconhecido: %1").arg(c.field);
            return false;
        }
        const QString col = QStringLiteral("n.") + field->name;
        static const char *ops[] = {"=", "<>", "<", "<=", ">", ">="};
        if (c.op == Filter::Op::BeginsWith) {
            const QString prefix = c.value.toString();
            sql += QStringLiteral(" AND SUBSTR(%1, 1, %2) = ?").arg(col).arg(prefix.size());
            values << prefix;
        } else {
            sql += QStringLiteral(" AND %1 %2 ?").arg(col, QString::fromLatin1(ops[int(c.op)]));
            values << db.toSql(*field, c.value);
        }
    }
    return true;
}

// The number a typed text begins with (blanks around it, then digits); 0 when none.
qint64 leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    int n = 0;
    while (n < t.size() && n < 18 && t.at(n).isDigit())
        ++n;
    return t.left(n).toLongLong();
}

} // namespace

bool searchIncoming(data::Database &db, const ui::InvoiceSearchScope &scope, SearchKind kind, const QString &text,
                    QList<IncomingHit> &hits, QString *error, bool all)
{
    hits.clear();
    if (!db.dictionary().contains(f("geral.forneced")))
        return true; // no customer, no invoice listed
    const data::FieldDef dateField{f("emissao"), data::FieldType::Date, 8, 0};
    QString sql = QStringLiteral("SELECT n.empr, n.entsaida, n.nota, n.emissao, n.nped, n.forn, c.fanta, n.totnota "
                                 "FROM fatura.nota n JOIN geral.forneced c ON c.forn = n.forn "
                                 "WHERE n.empr = ? AND n.entsaida = ?");
    QVariantList values{scope.empr, scope.entsaida};
    if (!scopeConditions(db, scope.filter, sql, values, error))
        return false;
    QString fanta;
    if (!all)
        switch (kind) {
        case SearchKind::Numero:
            sql += QStringLiteral(" AND n.nota = ?");
            values << text.trimmed().rightJustified(10, u' ', true);
            break;
        case SearchKind::Pedido:
            sql += QStringLiteral(" AND n.nped = ?");
            values << text.trimmed().rightJustified(10, u' ', true);
            break;
        case SearchKind::Fantasia:
            // Compared here over the short name's width, letter case ignored in every letter.
            fanta = text.leftJustified(FantaWidth, u' ', true).toUpper();
            break;
        case SearchKind::Fornecedor:
            sql += QStringLiteral(" AND n.forn = ?");
            values << db.decimalToSql(Decimal(leadingNumber(text)), 0);
            break;
        case SearchKind::Emissao: {
            const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("ddMMyyyy"));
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
                             const QString name = r.at(6).toString();
                             if (!fanta.isNull() && name.leftJustified(FantaWidth, u' ', true).toUpper() != fanta)
                                 return;
                             IncomingHit h;
                             h.key = {r.at(0).toString(), r.at(1).toString(), r.at(2).toString()};
                             h.emissao = db.fromSql(dateField, r.at(3)).toDate();
                             h.nped = r.at(4).toString();
                             h.fornecedor = QString::number(db.decimalFromSql(r.at(5), 0).toInteger()) + QStringLiteral(" - ")
                                         + name;
                             h.totnota = db.decimalFromSql(r.at(7), 2);
                             hits.append(h);
                         },
                         error);
}

Pesqnote::Pesqnote(data::Database &db, ui::InvoiceSearchClient &client, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), db_(db), client_(client)
{
    setObjectName(f("pesqnote"));
    setWindowTitle(QStringLiteral("Pesquisa Nota fiscal"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    kind_ = new QComboBox(this);
    kind_->setObjectName(f("Tpesquisa"));
    kind_->addItems({QStringLiteral("Número de NF"), QStringLiteral("Número de pedido"),
                     QStringLiteral("Nome fantasia de fornecedor"), QStringLiteral("Código de fornecedor"),
                     QStringLiteral("Emissão")});
    value_ = new QLineEdit(this);
    value_->setObjectName(f("Tinforma"));
    value_->setMaxLength(40);
    form->addRow(QStringLiteral("Pesquisar por:"), kind_);
    form->addRow(QStringLiteral("Informe"), value_);
    layout->addLayout(form);
    grid_ = new QTableWidget(0, 5, this);
    grid_->setObjectName(f("GridPesq"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Nota Fiscal"), QStringLiteral("Emissão"), QStringLiteral("Pedido"),
                                      QStringLiteral("Fornecedor"), QStringLiteral("Total da nota")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grid_);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const QString &text, void (Pesqnote::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(f(name));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button("Anterior", QStringLiteral("Anterior"), &Pesqnote::previous);
    button("Posterior", QStringLiteral("Próximo"), &Pesqnote::next);
    button("Primeiro", QStringLiteral("Primeiro"), &Pesqnote::first);
    button("Ultimo", QStringLiteral("Último"), &Pesqnote::last);
    button("Confirma", QStringLiteral("Confirma"), &Pesqnote::confirm)->setDefault(true);
    layout->addLayout(buttons);

    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { kindChanged(); });
    connect(kind_, &QComboBox::activated, value_, [this] { value_->setFocus(); });
    connect(value_, &QLineEdit::textChanged, this, [this] { search(); });

    // The main toolbar stays disabled until the confirm.
    ui::WorkWindows::instance().hold(ui::Target::MainToolbar);
    // The first list: every invoice of the caller's whose supplier exists.
    QString error;
    searchIncoming(db_, client_.invoiceSearchScope(), SearchKind::Numero, QString(), hits_, &error, true);
    fill();
}

Pesqnote::~Pesqnote()
{
    if (!done_)
        ui::WorkWindows::instance().release(ui::Target::MainToolbar);
}

bool Pesqnote::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        kind_->setFocus();
    // No close box: the confirm button is the only way out; a close from elsewhere confirms.
    if (e->type() == QEvent::Close && !done_) {
        confirm();
        return true;
    }
    return QWidget::event(e);
}

void Pesqnote::kindChanged()
{
    const QSignalBlocker b(value_);
    if (SearchKind(kind_->currentIndex()) == SearchKind::Emissao) {
        value_->setInputMask(QStringLiteral("99/99/9999"));
    } else {
        value_->setInputMask(QString());
        value_->setMaxLength(40);
    }
    value_->setText(QStringLiteral(" "));
}

void Pesqnote::search()
{
    QString text = value_->text();
    if (SearchKind(kind_->currentIndex()) == SearchKind::Emissao)
        text.remove(u'/');
    QString error;
    searchIncoming(db_, client_.invoiceSearchScope(), SearchKind(kind_->currentIndex()), text, hits_, &error);
    pesquisou_ = !hits_.isEmpty();
    fill();
    if (pesquisou_)
        client_.invoiceMoved(hits_.first().key);
    else
        client_.invoiceMoveFirst();
}

void Pesqnote::fill()
{
    grid_->setRowCount(int(hits_.size()));
    for (int r = 0; r < hits_.size(); ++r) {
        const IncomingHit &h = hits_.at(r);
        const QStringList cells{h.key.nota, h.emissao.isValid() ? h.emissao.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                h.nped, h.fornecedor, printing::formatNumber(h.totnota, u"9,999,999,999.99")};
        for (int c = 0; c < cells.size(); ++c)
            grid_->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    if (!hits_.isEmpty())
        grid_->setCurrentCell(0, 0);
}

void Pesqnote::previous()
{
    const int row = grid_->currentRow();
    if (row <= 0)
        ui::messages().notice(this, QStringLiteral("Início da pesquisa"), 2);
    else
        grid_->setCurrentCell(row - 1, 0);
    grid_->setFocus();
}

void Pesqnote::next()
{
    const int row = grid_->currentRow();
    if (row >= grid_->rowCount() - 1)
        ui::messages().notice(this, QStringLiteral("Fim da pesquisa"), 2);
    else
        grid_->setCurrentCell(row + 1, 0);
    grid_->setFocus();
}

void Pesqnote::first()
{
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 0);
    grid_->setFocus();
}

void Pesqnote::last()
{
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(grid_->rowCount() - 1, 0);
    grid_->setFocus();
}

void Pesqnote::confirm()
{
    if (done_)
        return;
    done_ = true;
    const int row = grid_->currentRow();
    if (pesquisou_ && row >= 0 && row < hits_.size())
        client_.invoiceChosen(hits_.at(row).key);
    ui::WorkWindows::instance().release(ui::Target::MainToolbar);
    client_.invoiceSearchClosed();
    close();
}

} // namespace fat::invoices_in
