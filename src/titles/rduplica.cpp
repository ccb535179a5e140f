/*
 * Lists a company's issued duplicatas or fichas as a report, on screen or on the printer. A
 * TitleSelection drives the path: the window fills it from its form and bank list, titleReportSql
 * turns it into one statement with bound values, readTitleReport converts the rows into a dataset,
 * and titleReportPages lays that out. Kind and order pick the layout's name and heading from two
 * small tables, which registration and lookup both read. The layouts must be in the report
 * registry before pages can be made.
 */
#include "titles/rduplica.h"

#include "data/database.h"
#include "data/table.h"
#include "reports/layout.h"
#include "reports/output.h"
#include "reports/registry.h"
#include "shell/windowregistry.h"
#include "titles/printreport.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fat::titles {

using documents::TitleKind;
using ui::Session;

namespace {

reports::Column col(const QString &field, const QString &heading, int width, reports::Column::Kind kind,
                    int decimals = 0)
{
    reports::Column c;
    c.field = field;
    c.heading = heading;
    c.width = width;
    c.kind = kind;
    c.decimals = decimals;
    return c;
}

// Sits at index 0 of the bank list. selection() goes by that index and not by the text, so the
// accounts have to be added after it.
const QString AllBanks = QStringLiteral("<Todos os bancos>");

struct Flavour
{
    // Plain ASCII, so it is read as Latin-1; the title has accents and needs fromUtf8.
    const char *layout;
    const char *title;
};

// Per kind, in the order of TitleOrder.
const Flavour Duplicatas[] = {{"Rduplica", "Duplicatas emitidas por número"},
                              {"Rdupemis", "Duplicatas emitidas por data de emissão"},
                              {"Rdupvcto", "Duplicatas emitidas por data de vencimento"},
                              {"Rdupclie", "Duplicatas emitidas por cliente"}};
// Must keep the same sequence as Duplicatas, since flavour() uses one index for both tables.
const Flavour Fichas[] = {{"Rfichas", "Fichas de compensação emitidas por número"},
                          {"Rficemis", "Fichas de compensação emitidas por data de emissão"},
                          {"Rficvcto", "Fichas de compensação emitidas por data de vencimento"},
                          {"Rficclie", "Fichas de compensação emitidas por cliente"}};

// Clamps the order to 0..3 so that the index stays inside the tables: 7 gives 3, the by-customer
// entry, and -1 gives 0.
const Flavour &flavour(TitleKind kind, int order)
{
    const int k = qBound(0, order, 3);
    return kind == TitleKind::Duplicata ? Duplicatas[k] : Fichas[k];
}

QString cell(const reports::Row &r, const QString &f) { return r.value(f).toString(); }

// Builds the layout from kind and order alone; the rows come later, as the data given to layOut.
// The field names must match the dataset columns of readTitleReport. The order changes just the
// name and title here: the seven columns stay the same, and the sorting is done by the statement.
reports::ReportLayout titleLayout(TitleKind kind, int order)
{
    const Flavour &fl = flavour(kind, order);
    const QString number = documents::titleNumberField(kind);
    reports::ReportLayout l;
    l.name = QString::fromLatin1(fl.layout);
    l.title = QString::fromUtf8(fl.title);
    l.format = {66, 100};
    using K = reports::Column::Kind;
    reports::Column title = col(number, kind == TitleKind::Duplicata ? QStringLiteral("Duplicata") : QStringLiteral("Ficha"),
                                11, K::Text);
    reports::Column nota = col(QStringLiteral("nota"), QStringLiteral("Nota"), 10, K::Text);
    reports::Column emissao = col(QStringLiteral("emissao"), QStringLiteral("Emissão"), 10, K::Date);
    reports::Column vcto = col(QStringLiteral("vcto"), QStringLiteral("Vencimento"), 10, K::Date);
    reports::Column clie = col(QStringLiteral("clie"), QStringLiteral("Cliente"), 24, K::Text);
    // Code and name share one column, so nome is a dataset field without a column of its own. The
    // code is padded to at least 6 places: code 12 gives four blanks, 12, a blank and the name.
    clie.text = [](const reports::Row &r) {
        return QStringLiteral("%1 %2").arg(cell(r, QStringLiteral("clie")), 6).arg(cell(r, QStringLiteral("nome")).trimmed());
    };
    reports::Column banc = col(QStringLiteral("banc"), QStringLiteral("Banco"), 16, K::Text);
    // The same pattern with 3 places, taking the name from banco. If the title's account was not
    // found, the code is followed by an empty name.
    banc.text = [](const reports::Row &r) {
        return QStringLiteral("%1 %2").arg(cell(r, QStringLiteral("banc")), 3).arg(cell(r, QStringLiteral("banco")).trimmed());
    };
    reports::Column valor = col(QStringLiteral("valor"), QStringLiteral("Valor"), 12, K::Number, 2);
    l.columns = {title, nota, emissao, vcto, clie, banc, valor};
    // Adds up valor over the whole dataset. Titles of 10.00, 20.00 and 12.50 give a count of 3 and
    // a total of 42.50, the total being fitted to 15 places before the two texts are spread over
    // the page width. The lambda captures nothing, so it stays valid after this function returns.
    l.summary = [](const reports::BandContext &ctx) {
        Decimal total;
        for (const reports::Row &r : ctx.data->rows)
            total = total + r.value(QStringLiteral("valor")).value<Decimal>();
        const int w = ctx.format.width;
        return QStringList{QString(w, u'-'),
                           reports::spread(QStringLiteral("Títulos: %1").arg(ctx.data->size()),
                                           QStringLiteral("Total: %1").arg(reports::fitRight(total.toBrazilian(2), 15)),
                                           w)};
    };
    return l;
}

// Can be null; the window code tests for that before using it.
data::Database *database() { return Session::instance().database(); }

} // namespace

// Has to give the name under which registerTitleListReports adds the layout, so both take it from
// flavour().
QString titleReportLayout(TitleKind kind, TitleOrder order) { return QString::fromLatin1(flavour(kind, int(order)).layout); }

// A condition and its value are added together, so the values stand in the order of the question
// marks, all of which are in the WHERE part. With just emissaoFrom and customer 7 set, the
// conditions are on empr, emissao and clie, with three values in that order. A null bound is
// accepted when the text alone is wanted.
QString titleReportSql(data::Database &db, const TitleSelection &s, QVariantList *bound)
{
    const QString number = documents::titleNumberField(s.kind);
    const data::TableDef &def = db.dictionary().require(documents::titleTable(s.kind));
    const auto q = [](const QString &name) { return u'"' + name + u'"'; };
    QVariantList binds{s.empr};
    QStringList where{QStringLiteral("t.\"empr\" = ?")};
    // An invalid date leaves that side of the period open; both ends are inclusive. Once a bound
    // is set, a title whose date is NULL drops out, because the comparison does not hold for it.
    const auto dateBound = [&](const char *f, const QDate &d, const char *op) {
        if (!d.isValid())
            return;
        where << QStringLiteral("t.%1 %2 ?").arg(q(QString::fromLatin1(f)), QString::fromLatin1(op));
        // Converted by the field's own definition, so that the value is compared in the form the
        // column uses. The field must exist in the dictionary, as the pointer is dereferenced
        // unchecked.
        binds << db.toSql(*def.field(QString::fromLatin1(f)), d);
    };
    dateBound("emissao", s.emissaoFrom, ">=");
    dateBound("emissao", s.emissaoTo, "<=");
    dateBound("vcto", s.vctoFrom, ">=");
    dateBound("vcto", s.vctoTo, "<=");
    // A negative code means no restriction, while 0 is filtered on like a real code. The same goes
    // for banc.
    if (s.clie >= 0) {
        where << QStringLiteral("t.\"clie\" = ?");
        binds << db.decimalToSql(Decimal(s.clie), 0);
    }
    if (s.banc >= 0) {
        where << QStringLiteral("t.\"banc\" = ?");
        binds << db.decimalToSql(Decimal(s.banc), 0);
    }
    QString order;
    // The chosen field goes in front of the sort keys. Number and id follow in all four orders, so
    // titles sharing a date or customer keep a steady sequence: Vencimento sorts by vcto, number,
    // id.
    switch (s.order) {
    case TitleOrder::Numero: order = QString(); break;
    case TitleOrder::Emissao: order = QStringLiteral("t.\"emissao\", "); break;
    case TitleOrder::Vencimento: order = QStringLiteral("t.\"vcto\", "); break;
    case TitleOrder::Cliente: order = QStringLiteral("t.\"clie\", "); break;
    }
    order += QStringLiteral("t.") + q(number) + QStringLiteral(", t.\"id\"");
    // Without a customers table the join is left out and NULL takes the place of the name, so the
    // result keeps its nine columns.
    const bool customers = db.dictionary().contains(QStringLiteral("geral.clientes"));
    const QString customer = customers ? QStringLiteral("c.\"nome\"") : QStringLiteral("NULL");
    // Codes may repeat in imported customers: the first one answers for the code.
    const QString join = customers ? QStringLiteral(" LEFT JOIN \"geral\".\"clientes\" c ON c.\"id\" = "
                                                    "(SELECT MIN(x.\"id\") FROM \"geral\".\"clientes\" x WHERE x.\"clie\" = t.\"clie\")")
                                   : QString();
    if (bound)
        *bound = binds;
    // readTitleReport takes these columns by position, so both must change together. The LEFT
    // JOINs keep titles whose customer or account is missing. The multi-argument arg() fills the
    // places in one pass, so a percent sign inside an inserted part is not taken for a place.
    // section() drops the schema from the table name because the text already has it.
    return QStringLiteral("SELECT t.%1, t.\"emissao\", t.\"vcto\", t.\"clie\", t.\"valor\", t.\"nota\", t.\"banc\", "
                          "%2 AS \"c_nome\", b.\"nome\" AS \"b_nome\" FROM \"fatura\".%3 t%4"
                          " LEFT JOIN \"geral\".\"bancos\" b ON b.\"empresa\" = t.\"empr\" AND b.\"codigo\" = t.\"banc\""
                          " WHERE %5 ORDER BY %6")
        .arg(q(number), customer, q(documents::titleTable(s.kind).section(u'.', 1)), join,
             where.join(QStringLiteral(" AND ")), order);
}

// Converts the rows by the dictionary's field definitions. They are gathered in a local dataset
// and moved to out on success, so a failed read leaves the caller's dataset as it was.
bool readTitleReport(data::Database &db, const TitleSelection &s, reports::Dataset &out, QString *error)
{
    QVariantList binds;
    const QString sql = titleReportSql(db, s, &binds);
    const data::TableDef &def = db.dictionary().require(documents::titleTable(s.kind));
    const auto fd = [&def](const char *f) { return *def.field(QString::fromLatin1(f)); };
    const data::FieldDef numero = *def.field(documents::titleNumberField(s.kind));
    const data::FieldDef emissao = fd("emissao"), vcto = fd("vcto"), clie = fd("clie"), valor = fd("valor"),
                         nota = fd("nota"), banc = fd("banc");
    reports::Dataset d;
    // Same sequence as values[] below. The last two, nome and banco, are what the layout's text
    // functions look up.
    d.columns = {numero.name, QStringLiteral("emissao"), QStringLiteral("vcto"), QStringLiteral("clie"),
                 QStringLiteral("valor"), QStringLiteral("nota"), QStringLiteral("banc"), QStringLiteral("nome"),
                 QStringLiteral("banco")};
    const QStringList &c = d.columns;
    QStringList names;
    // A year holds a few hundred dates: each is read once.
    QHash<QString, QVariant> dates;
    // Null and non-text values are converted directly. The cache key is the text without the
    // field, so emissao and vcto share entries and must convert the same text alike.
    const auto day = [&](const data::FieldDef &f, const QVariant &v) {
        if (v.isNull() || v.typeId() != QMetaType::QString)
            return db.fromSql(f, v);
        const QString key = v.toString();
        auto it = dates.constFind(key);
        if (it == dates.constEnd())
            it = dates.insert(key, db.fromSql(f, v));
        return *it;
    };
    // Each row is a copy of one with every column, its values set in place: no key is hashed
    // again per row.
    reports::Row proto;
    for (const QString &name : c)
        proto.insert(name, QVariant());
    QList<int> place;
    // place[k] is the column number of the k-th key in the row's iteration order. If that order
    // starts with banc, place[0] is 6 and the first slot takes values[6]. This relies on a copy of
    // proto iterating in the same order as proto.
    for (auto it = proto.cbegin(); it != proto.cend(); ++it)
        place << int(c.indexOf(it.key()));
    // Reused from row to row: all nine are assigned again before they are moved into the next row.
    QVariant values[9];
    const bool ok = db.selectRows(sql, binds, &names, [&](const QVariantList &v) {
        values[0] = db.fromSql(numero, v.at(0));
        values[1] = day(emissao, v.at(1));
        values[2] = day(vcto, v.at(2));
        values[3] = int(db.decimalFromSql(v.at(3), clie.decimals).toInteger());
        values[4] = QVariant::fromValue(db.decimalFromSql(v.at(4), valor.decimals));
        values[5] = db.fromSql(nota, v.at(5));
        values[6] = int(db.decimalFromSql(v.at(6), banc.decimals).toInteger());
        values[7] = v.at(7).isNull() ? QString() : v.at(7).toString();
        values[8] = v.at(8).isNull() ? QString() : v.at(8).toString().trimmed();
        reports::Row r = proto;
        int k = 0;
        // place holds each column number once, so no value is moved from twice.
        for (auto it = r.begin(); it != r.end(); ++it, ++k)
            it.value() = std::move(values[place.at(k)]);
        d.rows.append(std::move(r));
    }, error);
    if (ok)
        out = std::move(d);
    return ok;
}

// Fails when the rows cannot be read, with the reason from readTitleReport, or when the registry
// has no layout of that name, with the message set here. pages is assigned last and stays
// untouched on failure.
bool titleReportPages(data::Database &db, const TitleSelection &s, reports::ReportPages &pages, QString *error,
                      QDate date)
{
    reports::Dataset data;
    if (!readTitleReport(db, s, data, error))
        return false;
    // Comes before the lookup so that the report does not depend on an earlier registration.
    registerTitleLayouts();
    const auto layout = reports::ReportRegistry::instance().find(titleReportLayout(s.kind, s.order));
    if (!layout) {
        if (error)
            *error = QStringLiteral("Relatório %1 não encontrado.").arg(titleReportLayout(s.kind, s.order));
        return false;
    }
    pages = layout->layOut(data, date);
    return true;
}

// Adds eight layouts, two kinds by four orders. Kind and order are captured by value so that the
// factories stay valid after the loops end; a layout is built when its factory is called.
void registerTitleListReports(reports::ReportRegistry &registry)
{
    for (const TitleKind kind : {TitleKind::Duplicata, TitleKind::Ficha})
        for (int order = 0; order < 4; ++order)
            registry.add(QString::fromLatin1(flavour(kind, order).layout), [kind, order] { return titleLayout(kind, order); });
}

// ---- the window ------------------------------------------------------------------------

Rduplica::Rduplica(TitleKind kind, QWidget *parent)
    : ui::WorkWindow(kind == TitleKind::Duplicata ? QStringLiteral("rduplica") : QStringLiteral("rfichas"), parent),
      kind_(kind)
{
    const bool dupl = kind == TitleKind::Duplicata;
    const QString caption = dupl ? QStringLiteral("Duplicatas emitidas") : QStringLiteral("Fichas de compensação emitidas");
    // No title: the shell gives it no frame, so the close button is the only way out.
    // The menu bar alone is off while it is open; closing turns the toolbar on as well.
    setEnablesOnClose(ui::Target::MainToolbar);

    tabs_ = new QTabWidget(this);
    auto *page = new QWidget(tabs_);
    // The four labels follow the sequence of the layout tables.
    form_ = new PrintSelectionForm({dupl ? QStringLiteral("Número de duplicata") : QStringLiteral("Número de ficha"),
                                    QStringLiteral("Data de emissão"), QStringLiteral("Data de vencimento"),
                                    QStringLiteral("Cliente")},
                                   page);
    banks_ = new QComboBox(page);
    banks_->setObjectName(QStringLiteral("banco"));
    auto *bankRow = new QHBoxLayout;
    bankRow->addWidget(new QLabel(QStringLiteral("Banco"), page));
    bankRow->addWidget(banks_, 1);
    auto *pl = new QVBoxLayout(page);
    pl->addWidget(form_);
    pl->addLayout(bankRow);
    pl->addStretch();
    tabs_->addTab(page, caption);

    const auto makeButton = [this](const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setToolTip(tip);
        return b;
    };
    preview_ = makeButton(QStringLiteral("Vídeo"), QStringLiteral("Relatório no video"));
    print_ = makeButton(QStringLiteral("Imprime"), QStringLiteral("Imprime relatório"));
    close_ = makeButton(QStringLiteral("Fecha"), QStringLiteral("Fecha esta janela"));
    connect(preview_, &QPushButton::clicked, this, [this] { opcao_impressao(true); });
    connect(print_, &QPushButton::clicked, this, [this] { opcao_impressao(false); });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(preview_);
    buttons->addWidget(print_);
    buttons->addWidget(close_);
    auto *box = new QVBoxLayout(this);
    box->addWidget(tabs_);
    box->addLayout(buttons);

    // The selected company's accounts: a title is linked to its own company's account.
    data::Database *db = database();
    // Without a database or a selected company the list holds this entry alone.
    banks_->addItem(AllBanks);
    if (db && Session::instance().hasCompany()) {
        data::Filter f;
        f.equal(QStringLiteral("empresa"), Session::instance().companyNumero()).orderBy({QStringLiteral("codigo")});
        // An entry is the code padded to 3 places, a dash and the name. selection() gets the code
        // back from this text through entryCode, so a change of format has to suit both.
        for (const data::Row &r : db->table(QStringLiteral("geral.bancos")).rows(f))
            banks_->addItem(QStringLiteral("%1 - %2")
                                .arg(r.decimal(QStringLiteral("codigo")).toInteger(), 3)
                                .arg(r.text(QStringLiteral("nome")).trimmed()));
    }
    resetLists();
}

QString Rduplica::caption() const
{
    return kind_ == TitleKind::Duplicata ? QStringLiteral("Duplicatas emitidas") : QStringLiteral("Fichas de compensação emitidas");
}

// Touches the three lists and leaves the other inputs of the form alone.
void Rduplica::resetLists()
{
    banks_->setCurrentIndex(0);
    form_->customers()->setCurrentIndex(0);
    form_->orders()->setCurrentIndex(0);
}

// Acts when the window becomes active, not when it loses activation. Coming back from another
// window therefore puts bank, customer and order on their first entries, and an earlier choice is
// not kept.
void Rduplica::changeEvent(QEvent *event)
{
    ui::WorkWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        resetLists();
}

// The form fills its part first and can refuse. Bank index 0, and -1 for no current entry, both
// become -1, for which titleReportSql adds no condition.
bool Rduplica::selection(TitleSelection &s)
{
    if (!form_->selection(s, this))
        return false;
    s.kind = kind_;
    s.banc = banks_->currentIndex() <= 0 ? -1 : entryCode(banks_->currentText());
    return true;
}

// Screen and printer share the path up to the finished pages and differ in the last call. Without
// a database it returns with no message; a failed report shows its reason and outputs nothing.
void Rduplica::opcao_impressao(bool preview)
{
    data::Database *db = database();
    TitleSelection s;
    if (!db || !selection(s))
        return;
    reports::ReportPages pages;
    QString error;
    if (!titleReportPages(*db, s, pages, &error)) {
        ui::messages().message(this, QStringLiteral("Atenção !!!"), error);
        return;
    }
    if (preview)
        reports::ReportOutput::instance().preview(pages, this);
    else
        reports::ReportOutput::instance().print(pages, this);
}

// The two keys are the same names the constructor passes to WorkWindow for each kind.
void registerTitleReportWindows(shell::WindowRegistry &registry)
{
    // The user's right to the reports is checked when a window opens.
    registry.add(QStringLiteral("rduplica"), [](QWidget *parent) -> ui::WorkWindow * {
        // Without the relats right the factory returns nullptr, so no window is built.
        return Session::instance().right(QStringLiteral("relats")) ? new Rduplica(TitleKind::Duplicata, parent) : nullptr;
    });
    registry.add(QStringLiteral("rfichas"), [](QWidget *parent) -> ui::WorkWindow * {
        return Session::instance().right(QStringLiteral("relats")) ? new Rduplica(TitleKind::Ficha, parent) : nullptr;
    });
}

} // namespace fat::titles
