/*
 * Lists materials in a preview or in print, sorted by code, name, category or classification. The
 * window turns its controls into a MaterialSelection, selectMaterials reads the matching rows and
 * the names behind their codes into a dataset, and showListing gets that dataset with the layout
 * name for the same order. registerMaterialLayouts enters the layouts in the registry under those
 * same names. The order value ties the parts together: it picks the sort, the columns and the
 * grouping, so a new order has to be added to each switch here and to the window's list.
 */
#include "masters/rmateria.h"

#include "core/text.h"
#include "data/database.h"
#include "data/error.h"
#include "data/table.h"
#include "masters/mastercontrols.h"
#include "reports/layout.h"
#include "reports/output.h"
#include "reports/registry.h"
#include "ui/format.h"
#include "ui/messages.h"
#include "ui/pagedmodel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIdentityProxyModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace fat::masters {

using data::Filter;
using reports::BandContext;
using reports::Column;
using reports::ReportLayout;

namespace {
const QString Material = QStringLiteral("geral.material");

// The names of a small code table by code.
QHash<QString, QString> namesOf(data::Database &db, const QString &table, const QString &code)
{
    QHash<QString, QString> out;
    // A table the dictionary does not know gives an empty map, so the listing comes out with blank
    // names instead of failing.
    if (!db.dictionary().contains(table))
        return out;
    // A code met twice keeps the name of the later row, since insert replaces. The code goes in
    // just as text() returns it, and selectMaterials looks it up in the same form.
    for (const data::Row &r : db.table(table).rows())
        out.insert(r.text(code), r.text(QStringLiteral("nome")).trimmed());
    return out;
}

Column col(const char *field, const char *heading, int width)
{
    Column c;
    // Field names are plain ASCII, while headings carry accents and so must be decoded as UTF-8.
    c.field = QString::fromLatin1(field);
    c.heading = QString::fromUtf8(heading);
    c.width = width;
    return c;
}

// Trimming turns an all-blank code into an empty string, which is what the group header tests for.
QString cell(const reports::Row &r, const char *field) { return r.value(QString::fromLatin1(field)).toString().trimmed(); }

QStringList countLine(const BandContext &ctx)
{
    // The empty first entry puts a blank line above the total; without a dataset the total is 0.
    return {QString(), QStringLiteral("Total de materiais: %1").arg(ctx.data ? ctx.data->size() : 0)};
}

ReportLayout materialLayoutOf(MaterialSelection::Order order)
{
    ReportLayout l;
    // The name comes from materialLayout, as does the registry key, so the two cannot drift apart.
    l.name = materialLayout(order);
    l.format = {66, 100};
    l.summary = &countLine;
    const Column item = col("item", "Código", 15);
    const Column nome = col("nome", "Descrição", 45);
    Column unid = col("unid", "Un.", 3);
    Column cate = col("cate", "Categ.", 6);
    Column clas = col("clas", "Classif.", 8);
    Column unidName = col("nomeunid", "Unidade", 15);
    switch (order) {
    case MaterialSelection::Order::Code:
    case MaterialSelection::Order::Name:
        l.title = order == MaterialSelection::Order::Code ? QStringLiteral("Relação de Materiais por Código")
                                                          : QStringLiteral("Relação de Materiais por Nome");
        if (order == MaterialSelection::Order::Code)
            l.columns = {item, nome, unid, cate, clas, unidName};
        else
            l.columns = {nome, item, unid, cate, clas, unidName};
        break;
    case MaterialSelection::Order::Category:
    case MaterialSelection::Order::Classification: {
        const bool byCate = order == MaterialSelection::Order::Category;
        l.title = byCate ? QStringLiteral("Relação de Materiais por Categoria")
                         : QStringLiteral("Relação de Materiais por Classificação");
        // selectMaterials sorts by this same field first, so the materials of one group come one
        // after the other. Changing one without the other would split groups.
        l.groupField = byCate ? QStringLiteral("cate") : QStringLiteral("clas");
        // The grouped code stands in the group header and is left out of the columns; the other
        // code keeps its column.
        l.columns = {item, nome, unid, byCate ? clas : cate, unidName};
        // byCate is captured by value because the layout, with this function inside it, outlives
        // the call that builds it. Code "12" named "Tintas" gives "Categoria: 12 - Tintas"; a code
        // without a name drops the dash, and a blank code shows "(sem código)".
        l.groupHeader = [byCate](const BandContext &ctx) {
            const reports::Row &r = *ctx.row;
            const QString code = cell(r, byCate ? "cate" : "clas");
            const QString name = cell(r, byCate ? "nomecate" : "nomeclas");
            return QStringList{QString(), (byCate ? QStringLiteral("Categoria: ") : QStringLiteral("Classificação: "))
                                              + (code.isEmpty() ? QStringLiteral("(sem código)") : code)
                                              + (name.isEmpty() ? QString() : QStringLiteral(" - ") + name)};
        };
        l.groupFooter = [](const BandContext &ctx) {
            return QStringList{QStringLiteral("  Materiais no grupo: %1").arg(ctx.groupRows.size())};
        };
        break;
    }
    }
    return l;
}

// An editable list takes its entries' text in the edit role.
class ShownAsEdited : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the edit role is redirected; other roles pass through unchanged. The box's text is
        // then the whole "<code> - <name>" entry, which boundOf cuts back to the code.
        return QIdentityProxyModel::data(index, role == Qt::EditRole ? int(Qt::DisplayRole) : role);
    }
};

// The code of a list entry "<code> - <name>": its first `width` characters, trailing blanks off.
QString boundOf(const QString &shown, int width)
{
    // With width 8, the entry "12       - Metais" is cut to "12" and six blanks, then trimmed to
    // "12". A code typed alone, shorter than the width, passes whole.
    return rtrim(shown.left(width));
}
} // namespace

QString materialLayout(MaterialSelection::Order order)
{
    switch (order) {
    case MaterialSelection::Order::Code: return QStringLiteral("Lmateria");
    case MaterialSelection::Order::Name: return QStringLiteral("Lmatnome");
    case MaterialSelection::Order::Category: return QStringLiteral("Lmatcat");
    case MaterialSelection::Order::Classification: return QStringLiteral("Lmatclas");
    }
    // Reached only by a value outside the enumeration; the switch has no default, so compilers can
    // warn when a new order is not handled.
    return {};
}

void registerMaterialLayouts(reports::ReportRegistry &registry)
{
    // A factory is registered for each order rather than a finished layout. It captures o by
    // value, since the loop variable does not outlive the loop.
    for (auto o : {MaterialSelection::Order::Code, MaterialSelection::Order::Name, MaterialSelection::Order::Category,
                   MaterialSelection::Order::Classification})
        registry.add(materialLayout(o), [o] { return materialLayoutOf(o); });
}

// Conditions are added only for what the selection sets, so a default MaterialSelection lists the
// active materials by code. Returns false with the message in error when reading fails; an empty
// result still counts as success, and run() handles it.
bool selectMaterials(data::Database &db, const MaterialSelection &s, reports::Dataset &out, QString *error)
{
    using Op = Filter::Op;
    Filter f;
    if (s.category)
        f.equal(QStringLiteral("cate"), *s.category);
    // Both ends of a range are inclusive: from "10" to "20" takes the materials classified "10"
    // and "20" too.
    if (s.classFrom)
        f.add(QStringLiteral("clas"), Op::GreaterOrEqual, *s.classFrom);
    if (s.classTo)
        f.add(QStringLiteral("clas"), Op::LessOrEqual, *s.classTo);
    if (s.itemFrom)
        f.add(QStringLiteral("item"), Op::GreaterOrEqual, *s.itemFrom);
    if (s.itemTo)
        f.add(QStringLiteral("item"), Op::LessOrEqual, *s.itemTo);
    // Active is stored as 1 and inactive as 2. For All no condition is added, so a material with
    // some other value in ativo appears only there.
    if (s.situation != MaterialSelection::Situation::All)
        f.equal(QStringLiteral("ativo"),
                QVariant::fromValue(Decimal(s.situation == MaterialSelection::Situation::Active ? 1 : 2)));
    switch (s.order) {
    case MaterialSelection::Order::Code: f.orderBy({QStringLiteral("item")}); break;
    // The item code as second key gives materials with equal names a fixed order; the category and
    // classification sorts use it the same way.
    case MaterialSelection::Order::Name: f.orderBy({QStringLiteral("nome"), QStringLiteral("item")}); break;
    case MaterialSelection::Order::Category: f.orderBy({QStringLiteral("cate"), QStringLiteral("item")}); break;
    case MaterialSelection::Order::Classification: f.orderBy({QStringLiteral("clas"), QStringLiteral("item")}); break;
    }
    try {
        // The three name tables are read once, before the materials, so that no lookup query is
        // needed for each material. They are read inside the try, so a failure here is reported
        // like one in the main query.
        const auto cates = namesOf(db, QStringLiteral("geral.categori"), QStringLiteral("cate"));
        const auto clases = namesOf(db, QStringLiteral("geral.classifi"), QStringLiteral("clas"));
        const auto unids = namesOf(db, QStringLiteral("geral.unidade"), QStringLiteral("unid"));
        // The rows gather in a local dataset that is moved to out only when complete; after an
        // error out still holds what the caller had.
        reports::Dataset d;
        d.columns = {QStringLiteral("item"), QStringLiteral("nome"), QStringLiteral("cate"), QStringLiteral("clas"),
                     QStringLiteral("unid"), QStringLiteral("nomecate"), QStringLiteral("nomeclas"),
                     QStringLiteral("nomeunid")};
        for (const data::Row &m : db.table(Material).rows(f)) {
            reports::Row r;
            for (const char *field : {"item", "nome", "cate", "clas", "unid"})
                r.insert(QString::fromLatin1(field), m.text(QString::fromLatin1(field)));
            // A code that is not in its table gives an empty name; the material is listed all the
            // same.
            r.insert(QStringLiteral("nomecate"), cates.value(m.text(QStringLiteral("cate"))));
            r.insert(QStringLiteral("nomeclas"), clases.value(m.text(QStringLiteral("clas"))));
            r.insert(QStringLiteral("nomeunid"), unids.value(m.text(QStringLiteral("unid"))));
            d.rows.append(r);
        }
        out = std::move(d);
        return true;
    } catch (const data::DataError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

// ---------------------------------------------------------------------------------------

Rmateria::Rmateria(QWidget *parent) : ui::WorkWindow(QStringLiteral("rmateria"), parent)
{
    setWindowTitle(QStringLiteral("Relatório de materiais"));
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    ui::useBrazilianMarks(this);
    data::Database &db = data::Database::current();

    auto *grid = new QGridLayout(this);
    int row = 0;
    // Places a label and one or two controls on the current grid line, then moves to the next. row
    // is captured by reference, so after the last call it points at the free line where the
    // buttons go.
    const auto add = [&](const char *label, QWidget *a, QWidget *b = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(a, row, 1);
        if (b)
            grid->addWidget(b, row, 2);
        ++row;
    };
    cate_ = new QComboBox(this);
    cate_->setObjectName(QStringLiteral("Tcate"));
    // Index 0 means no category filter, and selection() relies on this entry staying first. The
    // real entries carry their code as item data, so it need not be cut out of the text.
    cate_->addItem(QStringLiteral("<Todas as categorias>"));
    for (const data::Row &r : db.table(QStringLiteral("geral.categori")).rows(Filter().orderBy({QStringLiteral("cate")})))
        cate_->addItem(r.text(QStringLiteral("cate")).leftJustified(5) + QStringLiteral(" - ")
                           + r.text(QStringLiteral("nome")).trimmed(),
                       r.text(QStringLiteral("cate")));
    add("Categoria", cate_);

    clasIni_ = new QComboBox(this);
    clasIni_->setObjectName(QStringLiteral("Tclasini"));
    clasFim_ = new QComboBox(this);
    clasFim_->setObjectName(QStringLiteral("Tclasfim"));
    for (QComboBox *c : {clasIni_, clasFim_}) {
        // The user may type a code instead of picking one; NoInsert keeps the typed text from
        // becoming an entry of the list.
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        for (const data::Row &r : db.table(QStringLiteral("geral.classifi")).rows(Filter().orderBy({QStringLiteral("clas")})))
            c->addItem(r.text(QStringLiteral("clas")).leftJustified(8) + QStringLiteral(" - ")
                       + r.text(QStringLiteral("nome")).trimmed());
    }
    // The presets are the first and the last classification, so an untouched window leaves nothing
    // out. With an empty table both boxes get index -1.
    clasIni_->setCurrentIndex(clasIni_->count() > 0 ? 0 : -1);
    clasFim_->setCurrentIndex(clasFim_->count() - 1);
    add("Classificação inicial/final", clasIni_, clasFim_);

    // Materials may be many: the lists read them a page at a time.
    ui::GridColumn shown{QStringLiteral("item"), QString()};
    // The padding to 15 must match the width selection() passes to boundOf for materials, just as
    // the 8 above must for classifications.
    shown.fromRow = [](const data::Row &r) {
        return r.text(QStringLiteral("item")).leftJustified(15) + QStringLiteral(" - ") + r.text(QStringLiteral("nome")).trimmed();
    };
    materials_ = new ui::PagedRowModel({shown}, this);
    // When the materials can't be read the window still opens, with both material lists empty.
    try {
        materials_->setSource(Material, Filter().orderBy({QStringLiteral("item")}));
        materials_->refresh();
    } catch (const data::DataError &) {
        materials_->clear();
    }
    matIni_ = new QComboBox(this);
    matIni_->setObjectName(QStringLiteral("Tmatini"));
    matFim_ = new QComboBox(this);
    matFim_->setObjectName(QStringLiteral("Tmatfim"));
    // Both boxes share this one proxy over the paged model, so the materials are not loaded twice.
    auto *shownModel = new ShownAsEdited(this);
    shownModel->setSourceModel(materials_);
    for (QComboBox *c : {matIni_, matFim_}) {
        c->setModel(shownModel);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // Making the box editable gives it a default completer that searches the entries; it is
        // removed here, and this has to come after setEditable.
        c->setCompleter(nullptr);
    }
    matIni_->setCurrentIndex(materials_->rowCount() > 0 ? 0 : -1);
    matFim_->setCurrentIndex(materials_->rowCount() - 1);
    add("Material inicial/final", matIni_, matFim_);

    order_ = new QComboBox(this);
    order_->setObjectName(QStringLiteral("Tordenar"));
    // The entries must stay in the order of MaterialSelection::Order, because selection() casts
    // the index straight to it. The same holds for the situation list below and its enumeration.
    order_->addItems({QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Categoria"),
                      QStringLiteral("Classificação")});
    add("Ordenar por:", order_);
    situation_ = new QComboBox(this);
    situation_->setObjectName(QStringLiteral("Tsituacao"));
    situation_->addItems({QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Todos os materiais")});
    add("Situação do material", situation_);

    grid->addLayout(addListingButtons(this, [this](bool preview) { run(preview); }, nullptr), row, 0, 1, 3);
}

QString Rmateria::lowest(const QString &table, const QString &field) const
{
    // Sorts ascending and reads a single row; an empty table gives an empty string.
    const auto r = data::Database::current().table(table).first(Filter().orderBy({field}).limit(1));
    return r ? r->text(field) : QString();
}

QString Rmateria::highest(const QString &table, const QString &field) const
{
    const auto r = data::Database::current().table(table).first(Filter().orderBy({field}).descending().limit(1));
    return r ? r->text(field) : QString();
}

MaterialSelection Rmateria::selection() const
{
    MaterialSelection s;
    // Index 0 is the entry for every category and -1 means none is current; neither sets a filter.
    if (cate_->currentIndex() > 0)
        s.category = cate_->currentData().toString();
    // A bound at the first or the last code leaves nothing out on its side: what sorts
    // beyond it (a blank classification, say) is listed too.
    const auto bounds = [this](QComboBox *from, QComboBox *to, int width, const QString &table, const QString &field,
                               std::optional<QString> &low, std::optional<QString> &high) {
        const QString a = boundOf(from->currentText(), width);
        const QString b = boundOf(to->currentText(), width);
        // With classifications "01" to "90", choosing "01" to "50" sets only the upper bound, so
        // materials with a blank classification are listed too. The end codes are queried afresh
        // on each call, so codes added while the window is open count.
        if (a != lowest(table, field))
            low = a;
        if (b != highest(table, field))
            high = b;
    };
    bounds(clasIni_, clasFim_, 8, QStringLiteral("geral.classifi"), QStringLiteral("clas"), s.classFrom, s.classTo);
    bounds(matIni_, matFim_, 15, Material, QStringLiteral("item"), s.itemFrom, s.itemTo);
    // An index of -1, with nothing current, falls back to the first entry: active materials here,
    // code order below.
    s.situation = static_cast<MaterialSelection::Situation>(std::max(0, situation_->currentIndex()));
    s.order = static_cast<MaterialSelection::Order>(std::max(0, order_->currentIndex()));
    return s;
}

bool Rmateria::run(bool preview)
{
    // The controls are read once, so the sort of the rows and the layout chosen at the end come
    // from the same order.
    const MaterialSelection s = selection();
    reports::Dataset rows;
    QString error;
    if (!selectMaterials(data::Database::current(), s, rows, &error)) {
        ui::messages().message(this, QStringLiteral("Atenção!!!"), error, ui::Messages::Icon::Critical);
        return false;
    }
    // Nothing found is not an error: the user is told and no empty listing is produced.
    if (rows.isEmpty()) {
        ui::messages().message(this, QStringLiteral("Atenção!!!"), QStringLiteral("Não foi selecionado nenhum registro."),
                               ui::Messages::Icon::Information);
        return false;
    }
    return showListing(this, materialLayout(s.order), rows, date_, preview);
}

} // namespace fat::masters
