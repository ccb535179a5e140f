/*
 * Finds the installments of both title tables that match the user's criteria and opens a screen
 * with them. Parcelas turns its boxes into an InstallmentSelection, installmentSql() makes one
 * statement and its bound values from that, and selectInstallments() reads the rows into an
 * InstallmentResult. opcao_impressao() drives these steps and hands the result to a Telparc. The
 * statement's text, its bound values and the row reader depend on one another by position, so they
 * have to change together.
 */
#include "titles/parcelas.h"

#include "data/database.h"
#include "data/table.h"
#include "shell/windowregistry.h"
#include "titles/telparc.h"
#include "ui/format.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace fat::titles {

using documents::TitleKind;
using ui::Session;

// Returns positions in titles, in the order of the query, after a scan of the whole list. An
// unknown invoice gives an empty list.
QList<int> InstallmentResult::rowsOf(const QString &nota) const
{
    QList<int> out;
    for (int k = 0; k < titles.size(); ++k)
        if (titles.at(k).nota == nota)
            out << k;
    return out;
}

// Invoice numbers are compared as text, so a bound is padded on the left to 10 characters.
// Unpadded, "99" would sort after "100"; padded, it sorts before. Longer input keeps its first 10
// characters, and blank input gives an empty string, meaning no bound.
QString invoiceBound(const QString &typed)
{
    const QString t = typed.trimmed();
    return t.isEmpty() ? QString() : t.rightJustified(10, u' ', true);
}

namespace {

// Quotes inside the name are not doubled, so this is for fixed column names, not typed text.
QString q(const QString &name) { return u'"' + name + u'"'; }

// One kind's half of the statement.
QString kindSql(data::Database &db, TitleKind kind, const InstallmentSelection &s, QVariantList &binds)
{
    const data::TableDef &def = db.dictionary().require(documents::titleTable(kind));
    // The lookup is dereferenced untested, so each name passed here must exist in the dictionary
    // for both title tables.
    const auto field = [&def](const char *f) { return *def.field(QString::fromLatin1(f)); };
    const QString table = kind == TitleKind::Duplicata ? QStringLiteral("\"fatura\".\"duplicat\"")
                                                       : QStringLiteral("\"fatura\".\"fichas\"");
    // The company condition is unconditional, so the WHERE clause is never empty. Each condition
    // added after it must append its value to binds in the same order as its question mark.
    QStringList where{QStringLiteral("\"empr\" = ?")};
    binds << s.empr;
    const QString lo = invoiceBound(s.notaIni), hi = invoiceBound(s.notaFim);
    if (!lo.isEmpty()) {
        where << QStringLiteral("\"nota\" >= ?");
        binds << lo;
    }
    if (!hi.isEmpty()) {
        where << QStringLiteral("\"nota\" <= ?");
        binds << hi;
    }
    // An invalid date means an open end: no condition and no bound value.
    const auto dateBound = [&](const char *f, const QDate &d, const char *op) {
        if (!d.isValid())
            return;
        where << QStringLiteral("%1 %2 ?").arg(q(QString::fromLatin1(f)), QString::fromLatin1(op));
        binds << db.toSql(field(f), d);
    };
    dateBound("vcto", s.vctoFrom, ">=");
    dateBound("vcto", s.vctoTo, "<=");
    dateBound("emissao", s.emisFrom, ">=");
    dateBound("emissao", s.emisTo, "<=");
    // Negative stands for all customers, so code 0 can still be selected.
    if (s.clie >= 0) {
        where << QStringLiteral("\"clie\" = ?");
        binds << db.decimalToSql(Decimal(s.clie), 0);
    }
    // UNION ALL matches columns by position, so both halves list the same nine in the same order.
    // The number column differs by table and is renamed ndoc; kind is 0 for bank slips and 1 for
    // duplicatas, which the final sort uses.
    return QStringLiteral("SELECT \"nota\", %1 AS \"ndoc\", \"clie\", \"vcto\", \"valor\", \"banc\", \"emissao\", "
                          "%2 AS \"kind\", \"id\" FROM %3 WHERE %4")
        .arg(q(documents::titleNumberField(kind)), kind == TitleKind::Ficha ? QStringLiteral("0") : QStringLiteral("1"),
             table, where.join(QStringLiteral(" AND ")));
}

} // namespace

// Each half repeats the full set of conditions, so a selection with company and both invoice
// bounds binds three values per half, six in all.
QString installmentSql(data::Database &db, const InstallmentSelection &s, QVariantList *bound)
{
    QVariantList binds;
    // The halves append to the same list, so the bank slips must be built first, as they come
    // first in the statement.
    const QString fichas = kindSql(db, TitleKind::Ficha, s, binds);
    const QString dupl = kindSql(db, TitleKind::Duplicata, s, binds);
    QString order;
    // The names refer to the columns of the union, not to either table. Orders other than by
    // invoice use the invoice as the second key.
    switch (s.order) {
    case InstallmentOrder::Nota: order = QStringLiteral("\"nota\""); break;
    case InstallmentOrder::Cliente: order = QStringLiteral("\"clie\", \"nota\""); break;
    case InstallmentOrder::Emissao: order = QStringLiteral("\"emissao\", \"nota\""); break;
    case InstallmentOrder::Vencimento: order = QStringLiteral("\"vcto\", \"nota\""); break;
    }
    // The bound values are optional, for a caller that wants only the text.
    if (bound)
        *bound = binds;
    // Equal sort values: bank slips first, then each table's own order.
    return QStringLiteral("SELECT * FROM (%1 UNION ALL %2) u ORDER BY %3, \"kind\", \"ndoc\", \"id\"")
        .arg(fichas, dupl, order);
}

// Rows are gathered in a local result and moved to out at the end, so a failed query returns false
// and leaves out as it was.
bool selectInstallments(data::Database &db, const InstallmentSelection &s, InstallmentResult &out, QString *error)
{
    QVariantList binds;
    const QString sql = installmentSql(db, s, &binds);
    // The duplicata's field definitions convert the rows of both halves, so the two tables must
    // agree on decimals and date storage.
    const data::TableDef &def = db.dictionary().require(documents::titleTable(TitleKind::Duplicata));
    const auto fd = [&def](const char *f) { return *def.field(QString::fromLatin1(f)); };
    const data::FieldDef clie = fd("clie"), vcto = fd("vcto"), valor = fd("valor"), banc = fd("banc"),
                         emissao = fd("emissao");
    InstallmentResult r;
    QStringList columns;
    // A year holds a few hundred dates: each is read once. Rows in date order mostly repeat
    // the row before's date, which is tried first.
    QHash<QString, QDate> dates;
    struct Last
    {
        QString key;
        QDate date;
    } lastVcto, lastEmissao;
    // Looks first at the previous row's text, then in the hash, and converts only when both miss.
    // Three rows in a row with one new date cost a single conversion.
    const auto day = [&](const data::FieldDef &f, const QVariant &v, Last &last) {
        // Nulls and values that do not arrive as text bypass the cache.
        if (v.isNull() || v.typeId() != QMetaType::QString)
            return db.fromSql(f, v).toDate();
        const QString key = v.toString();
        if (key == last.key && !key.isNull())
            return last.date;
        // One hash serves both date columns with the text alone as key, which holds only while
        // both store dates in the same form.
        auto it = dates.constFind(key);
        if (it == dates.constEnd())
            it = dates.insert(key, db.fromSql(f, v).toDate());
        last = {key, *it};
        return *it;
    };
    // The indexes follow the SELECT list of kindSql(). Its last two columns, kind and id, are
    // there for sorting and are not read.
    const bool ok = db.selectRows(sql, binds, &columns, [&](const QVariantList &v) {
        InstallmentTitle &t = r.titles.emplaceBack();
        // Text columns as the storage layer reads them: never null.
        t.nota = v.at(0).isNull() ? QStringLiteral("") : v.at(0).toString();
        t.ndoc = v.at(1).isNull() ? QStringLiteral("") : v.at(1).toString();
        t.clie = int(db.decimalFromSql(v.at(2), clie.decimals).toInteger());
        t.vcto = day(vcto, v.at(3), lastVcto);
        t.valor = db.decimalFromSql(v.at(4), valor.decimals);
        t.banc = int(db.decimalFromSql(v.at(5), banc.decimals).toInteger());
        t.emissao = day(emissao, v.at(6), lastEmissao);
        // One entry per title at this stage; repeats are removed after the query.
        r.invoices << t.nota;
    }, error);
    if (!ok)
        return false;
    // Code-unit order, as QString's own, without its general comparison per step.
    const auto view = [](const QString &s) {
        // The view points into the string's own buffer, so it must not outlive the string. Here it
        // lives for one comparison.
        return std::u16string_view(reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size()));
    };
    // Sorting must come first, because std::unique drops only adjacent repeats: 12, 11, 12 becomes
    // 11, 12, 12 and then 11, 12.
    std::sort(r.invoices.begin(), r.invoices.end(), [&view](const QString &a, const QString &b) { return view(a) < view(b); });
    r.invoices.erase(std::unique(r.invoices.begin(), r.invoices.end(),
                                 [&view](const QString &a, const QString &b) { return view(a) == view(b); }),
                     r.invoices.end());
    out = std::move(r);
    return true;
}

// ---- the selection window ----------------------------------------------------------------

Parcelas::Parcelas(QWidget *parent) : ui::WorkWindow(QStringLiteral("parcelas"), parent)
{
    // No title: the shell gives it no frame, so `final` is the only way out.
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    ui::useBrazilianMarks(this);

    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    auto *grid = new QGridLayout(page);
    const auto label = [page](const char *text) { return new QLabel(QString::fromUtf8(text), page); };
    notaIni_ = new QLineEdit(page);
    notaIni_->setObjectName(QStringLiteral("Tnotaini"));
    notaFim_ = new QLineEdit(page);
    notaFim_->setObjectName(QStringLiteral("Tnotafim"));
    // The same 10 characters that invoiceBound() pads to, so typed numbers are not cut there.
    for (QLineEdit *e : {notaIni_, notaFim_})
        e->setMaxLength(10);
    // The positions are a contract with selection(): 0 and 1 bound the due date, 2 and 3 the
    // emission date.
    const char *dateNames[] = {"Tdataini", "Tdatafim", "Temitini", "Temitfim"};
    const QDate today = QDate::currentDate();
    for (int k = 0; k < 4; ++k) {
        dates_[k] = new PrintDateBox(page);
        dates_[k]->setObjectName(QString::fromLatin1(dateNames[k]));
        // Even positions are the lower ends, 30 days back, and odd ones are today. Opened on 31
        // March, both ranges run from 1 March to 31 March.
        dates_[k]->setDate(k % 2 == 0 ? today.addDays(-30) : today);
    }
    customers_ = new QComboBox(page);
    customers_->setObjectName(QStringLiteral("Tcliente"));
    orders_ = new QComboBox(page);
    orders_->setObjectName(QStringLiteral("Tordenar"));
    // selection() casts the index to InstallmentOrder, so the entries must stay in the order of
    // that enum.
    orders_->addItems({QStringLiteral("Número de nota fiscal"), QStringLiteral("Cliente"),
                       QStringLiteral("Data de emissão"), QStringLiteral("Data de vencimento")});
    grid->addWidget(label("Notas fiscais"), 0, 0);
    grid->addWidget(label("de"), 0, 1);
    grid->addWidget(notaIni_, 0, 2);
    grid->addWidget(label("até"), 0, 3);
    grid->addWidget(notaFim_, 0, 4);
    grid->addWidget(label("Vencimento de"), 1, 0, 1, 2);
    grid->addWidget(dates_[0], 1, 2);
    grid->addWidget(label("até"), 1, 3);
    grid->addWidget(dates_[1], 1, 4);
    grid->addWidget(label("Emissão de"), 2, 0, 1, 2);
    grid->addWidget(dates_[2], 2, 2);
    grid->addWidget(label("até"), 2, 3);
    grid->addWidget(dates_[3], 2, 4);
    grid->addWidget(label("Cliente"), 3, 0, 1, 2);
    grid->addWidget(customers_, 3, 2, 1, 3);
    grid->addWidget(label("Ordenar por:"), 4, 0, 1, 2);
    grid->addWidget(orders_, 4, 2, 1, 3);
    grid->setRowStretch(5, 1);
    tabs->addTab(page, QStringLiteral("Parcelas de nota fiscal"));

    video_ = new QPushButton(QStringLiteral("Vídeo"), this);
    video_->setObjectName(QStringLiteral("Video"));
    video_->setToolTip(QStringLiteral("Relatório no video"));
    final_ = new QPushButton(QStringLiteral("Fecha"), this);
    final_->setObjectName(QStringLiteral("final"));
    final_->setToolTip(QStringLiteral("Fecha esta janela"));
    connect(video_, &QPushButton::clicked, this, [this] { opcao_impressao(); });
    connect(final_, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(video_);
    buttons->addWidget(final_);
    auto *box = new QVBoxLayout(this);
    box->addWidget(tabs);
    box->addLayout(buttons);

    // Every customer in code order; the entry carries the code, so two of one name differ.
    customers_->addItem(QStringLiteral("<Todos os clientes>"));
    data::Database *db = Session::instance().database();
    // Without a database or the customers table the list holds just the entry for all customers,
    // and the window still opens.
    if (db && db->dictionary().contains(QStringLiteral("geral.clientes"))) {
        data::Filter f;
        f.orderBy({QStringLiteral("clie")});
        // selection() gets the code back from this text through entryCode(), so the format must
        // stay one it can read. Code 42 is padded to six characters before the dash.
        for (const data::Row &r : db->table(QStringLiteral("geral.clientes")).rows(f))
            customers_->addItem(QStringLiteral("%1 - %2")
                                    .arg(r.decimal(QStringLiteral("clie")).toInteger(), 6)
                                    .arg(r.text(QStringLiteral("nome")).trimmed()));
    }
    customers_->setCurrentIndex(0);
    orders_->setCurrentIndex(0);
    customers_->setFocus();
}

// Stops at the first box with a bad date, tells the user and moves the focus there. s is filled
// only after all four dates have passed.
bool Parcelas::selection(InstallmentSelection &s)
{
    QDate d[4];
    for (int k = 0; k < 4; ++k) {
        bool ok = false;
        d[k] = dates_[k]->date(&ok);
        if (!ok) {
            ui::messages().message(this, QStringLiteral("Atenção!!!"), QStringLiteral("Data inválida: %1").arg(dates_[k]->text()));
            dates_[k]->setFocus();
            return false;
        }
    }
    // The company is the session's, not a choice in the window.
    s.empr = Session::instance().companyNumero();
    s.notaIni = notaIni_->text();
    s.notaFim = notaFim_->text();
    s.vctoFrom = d[0];
    s.vctoTo = d[1];
    s.emisFrom = d[2];
    s.emisTo = d[3];
    // Entry 0, or no entry at all, becomes -1, for which kindSql() adds no customer condition.
    s.clie = customers_->currentIndex() <= 0 ? -1 : entryCode(customers_->currentText());
    // The clamp turns an index of -1 into 0, the order by invoice, and keeps the cast within the
    // four choices.
    s.order = InstallmentOrder(qBound(0, orders_->currentIndex(), 3));
    return true;
}

// Returns null when no screen was opened: no database, a bad date, a failed query or no rows.
// Otherwise the screen deletes itself on closing, so the pointer must not be kept beyond that.
Telparc *Parcelas::opcao_impressao()
{
    data::Database *db = Session::instance().database();
    InstallmentSelection s;
    if (!db || !selection(s))
        return nullptr;
    InstallmentResult result;
    QString error;
    if (!selectInstallments(*db, s, result, &error)) {
        ui::messages().message(this, QStringLiteral("Atenção!!!"), error);
        return nullptr;
    }
    if (result.isEmpty()) {
        ui::messages().message(this, QStringLiteral("Atenção!!!"), QStringLiteral("Não foi selecionado nenhum registro."),
                               ui::Messages::Icon::Information);
        return nullptr;
    }
    // The rows move into the screen, so result must not be read from here on. The screen shows
    // what was selected now and not later changes to the boxes.
    auto *screen = new Telparc(std::move(result));
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->openWork();
    // The cast gives null when this window is not inside an MDI frame, and the screen then opens
    // as a window of its own.
    QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub && sub->mdiArea()) {
        QMdiSubWindow *own = sub->mdiArea()->addSubWindow(screen, Qt::FramelessWindowHint);
        own->setAttribute(Qt::WA_DeleteOnClose);
        // The frame goes away with the screen however the screen is destroyed, so no empty frame
        // remains in the area.
        connect(screen, &QObject::destroyed, own, &QObject::deleteLater);
        own->show();
    } else {
        screen->show();
    }
    return screen;
}

// Nothing to release: the criteria live in the boxes, and an opened Telparc is not a child of this
// window and stays open.
void Parcelas::closing() {}

void registerInstallmentWindows(shell::WindowRegistry &registry)
{
    // The user's right to the queries is checked when the window opens.
    registry.add(QStringLiteral("parcelas"), [](QWidget *parent) -> ui::WorkWindow * {
        // Without the right to "consultas" the factory gives back null instead of a window.
        return Session::instance().right(QStringLiteral("consultas")) ? new Parcelas(parent) : nullptr;
    });
}

} // namespace fat::titles
