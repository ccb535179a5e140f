/*
 * Prepares and shows listings of clients or suppliers. listing() turns the window's options into a
 * PartnerListing; run() passes it to selectPartners, which builds the SQL, reads the rows and adds
 * the descriptions of tipo and ramo, and then hands the rows to showListing with a layout name.
 * That name comes from partnerLayout, which registerPartnerLayouts also uses, so both sides agree
 * on it. Printed fields that the installed table lacks are left out of the query and appear as
 * blanks.
 */
#include "masters/prelcli.h"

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

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fat::masters {

using data::Filter;
using reports::BandContext;
using reports::Column;
using reports::ReportLayout;

namespace {
const QString Tipocf = QStringLiteral("geral.tipocf");

QString cell(const reports::Row &r, const QString &field) { return r.value(field).toString().trimmed(); }
QString cell(const reports::Row &r, const char *field) { return cell(r, QString::fromLatin1(field)); }

QString masked(const QString &digits, const char *mask)
{
    const QString m = QString::fromLatin1(mask);
    // The mask is applied only if it has one 9 per character: 01310100 with 99999-999 gives
    // 01310-100, while 01310-100, nine characters long, is returned as it is. The equal counts
    // also keep digits.at(i++) within range.
    if (digits.isEmpty() || digits.size() != m.count(u'9'))
        return digits;
    QString out;
    int i = 0;
    for (QChar c : m)
        out += c == u'9' ? digits.at(i++) : c;
    return out;
}

QString fone(const reports::Row &r, const char *field)
{
    // Tested before the mask is applied, so a blank phone stays empty and joined can drop it.
    const QString v = r.value(QString::fromLatin1(field)).toString();
    return v.trimmed().isEmpty() ? QString() : ui::applyMask(v, QStringLiteral("(####)-####.####"));
}

QString code6(const reports::Row &r, const QString &field)
{
    return alignRight(QString::number(r.value(field).value<Decimal>().toInteger()), 6);
}

// Blank parts are dropped with their separator: Rua A, an empty number and Centro give "Rua A,
// Centro". With nothing left the result is empty, which lets callers leave out a whole line.
QString joined(const QStringList &parts, const QString &sep)
{
    QStringList kept;
    for (const QString &p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(sep);
}

Column computed(const char *heading, int width, std::function<QString(const reports::Row &)> text)
{
    Column c;
    c.heading = QString::fromUtf8(heading);
    c.width = width;
    c.text = std::move(text);
    return c;
}

ReportLayout partnerLayoutOf(bool suppliers, PartnerListing::Kind kind)
{
    ReportLayout l;
    l.name = partnerLayout(suppliers, kind);
    l.format = {66, 100};
    const QString code = suppliers ? QStringLiteral("forn") : QStringLiteral("clie");
    const QString noun = suppliers ? QStringLiteral("Fornecedores") : QStringLiteral("Clientes");
    // noun is copied because this function runs after the enclosing one has returned. Without a
    // dataset the total is 0.
    l.summary = [noun](const BandContext &ctx) {
        return QStringList{QString(), QStringLiteral("Total de %1: %2").arg(noun.toLower()).arg(ctx.data ? ctx.data->size() : 0)};
    };
    const Column codeCol = computed("Código", 6, [code](const reports::Row &r) { return code6(r, code); });
    switch (kind) {
    case PartnerListing::Kind::Complete: {
        l.title = QStringLiteral("Cadastro de %1 - Completo").arg(noun);
        l.columns = {codeCol, computed("Razão social", 50, [](const reports::Row &r) { return cell(r, "nome"); }),
                     computed("Nome fantasia", 20, [](const reports::Row &r) { return cell(r, "fanta"); }),
                     computed("Tipo", 20, [](const reports::Row &r) { return cell(r, "descrtipo"); })};
        // The columns are copied into the function, as l no longer exists here when it runs. The
        // copy is made at this point, so the columns must be set before it.
        l.detail = [cols = l.columns](const BandContext &ctx) {
            const reports::Row &r = *ctx.row;
            const QString pad(7, u' ');
            QStringList lines{ReportLayout::columnLine(cols, 100, &r)};
            const QString street = joined({cell(r, "logra"), cell(r, "nume"), cell(r, "compl"), cell(r, "bair")},
                                          QStringLiteral(", "));
            const QString city = joined({cell(r, "cida"), cell(r, "esta")}, QStringLiteral("-"));
            // Gives a line such as "Rua A, 10, Centro / Santos-SP / 11010-100". It is added even
            // when all three parts are blank, unlike the lines that follow.
            lines << pad + joined({street, city, masked(cell(r, "cep"), "99999-999")}, QStringLiteral(" / "));
            QString ids;
            if (!cell(r, "cgc").isEmpty())
                ids = QStringLiteral("CNPJ ") + masked(cell(r, "cgc"), "99.999.999/9999-99");
            // joined drops ids while it is still empty, so a partner with a CPF and no CNPJ gets
            // no leading blanks.
            if (!cell(r, "cpf").isEmpty())
                ids = joined({ids, QStringLiteral("CPF ") + masked(cell(r, "cpf"), "999.999.999-99")}, QStringLiteral("  "));
            if (!cell(r, "insc").isEmpty())
                ids = joined({ids, QStringLiteral("IE ") + cell(r, "insc")}, QStringLiteral("  "));
            if (!ids.isEmpty())
                lines << pad + ids;
            const QString phones = joined({fone(r, "fone1"), fone(r, "fone2")}, QStringLiteral("  "));
            // A label is added only with its value: a label alone is not blank, so joined would
            // keep it.
            const QString contact = joined({phones.isEmpty() ? QString() : QStringLiteral("Fone ") + phones,
                                            cell(r, "fax1").isEmpty() ? QString() : QStringLiteral("Fax ") + fone(r, "fax1"),
                                            cell(r, "contato").isEmpty() ? QString() : QStringLiteral("Contato ") + cell(r, "contato")},
                                           QStringLiteral("  "));
            if (!contact.isEmpty())
                lines << pad + contact;
            if (!cell(r, "email").isEmpty() || !cell(r, "descrramo").isEmpty())
                lines << pad + joined({cell(r, "email"), cell(r, "descrramo").isEmpty() ? QString() : QStringLiteral("Ramo ") + cell(r, "descrramo")},
                                      QStringLiteral("  "));
            // The blank line parts one partner from the next. A partner takes three to six lines,
            // depending on how many of the three optional ones are present.
            lines << QString();
            return lines;
        };
        break;
    }
    case PartnerListing::Kind::Summary:
        l.title = QStringLiteral("Cadastro de %1 - Resumido").arg(noun);
        // The widths, 6 + 40 + 16 + 15 + 19, add up to 96 of the 100 columns, so there is little
        // room to widen one.
        l.columns = {codeCol, computed("Razão social", 40, [](const reports::Row &r) { return cell(r, "nome"); }),
                     computed("Telefone", 16, [](const reports::Row &r) { return fone(r, "fone1"); }),
                     computed("Contato", 15, [](const reports::Row &r) { return cell(r, "contato"); }),
                     computed("Cidade/UF", 19, [](const reports::Row &r) {
                         return joined({cell(r, "cida"), cell(r, "esta")}, QStringLiteral("/"));
                     })};
        break;
    case PartnerListing::Kind::Synthetic:
        l.title = QStringLiteral("Cadastro de %1 - Sintético").arg(noun);
        l.columns = {codeCol, computed("Razão social", 50, [](const reports::Row &r) { return cell(r, "nome"); }),
                     computed("Nome fantasia", 20, [](const reports::Row &r) { return cell(r, "fanta"); })};
        break;
    }
    return l;
}
} // namespace

// Suppliers have two layouts, so for them Synthetic gives the same name as Summary.
QString partnerLayout(bool suppliers, PartnerListing::Kind kind)
{
    if (suppliers)
        return kind == PartnerListing::Kind::Complete ? QStringLiteral("Rfornec") : QStringLiteral("Rfornecr");
    switch (kind) {
    case PartnerListing::Kind::Complete: return QStringLiteral("Rcliente");
    case PartnerListing::Kind::Summary: return QStringLiteral("Rclientr");
    case PartnerListing::Kind::Synthetic: return QStringLiteral("Rclients");
    }
    return {};
}

void registerPartnerLayouts(reports::ReportRegistry &registry)
{
    using K = PartnerListing::Kind;
    // k is captured by value because the builder can run after the loop has ended.
    for (K k : {K::Complete, K::Summary, K::Synthetic})
        registry.add(partnerLayout(false, k), [k] { return partnerLayoutOf(false, k); });
    // Synthetic is left out, as its name would be Rfornecr a second time.
    for (K k : {K::Complete, K::Summary})
        registry.add(partnerLayout(true, k), [k] { return partnerLayoutOf(true, k); });
}

namespace {
// The fields the layouts print, as far as the installed table has them.
QStringList printedFields(data::Database &db, bool suppliers)
{
    const QString table = suppliers ? QStringLiteral("geral.forneced") : QStringLiteral("geral.clientes");
    QStringList out;
    const data::TableDef &def = db.dictionary().require(table);
    // The code field depends on the table; the other names are shared. tipo and ramo are not
    // printed themselves: selectPartners needs them to find the descriptions.
    for (const char *f : {suppliers ? "forn" : "clie", "nome", "fanta", "contato", "fone1", "fone2", "fax1", "logra",
                          "nume", "compl", "bair", "cida", "esta", "cep", "cgc", "cpf", "insc", "email", "tipo", "ramo"})
        if (def.field(QString::fromLatin1(f)))
            out << QString::fromLatin1(f);
    return out;
}

// The type code of a description: the first type in code order that has it; none when no type has it.
std::optional<QString> typeCode(data::Database &db, const QString &description)
{
    // Both sides are trimmed because the window offers trimmed descriptions, but the code is
    // returned untrimmed, ready to be compared with tipo.
    for (const data::Row &r : db.table(Tipocf).rows(Filter().orderBy({QStringLiteral("codigo")})))
        if (r.text(QStringLiteral("descr")).trimmed() == description.trimmed())
            return r.text(QStringLiteral("codigo"));
    return std::nullopt;
}
} // namespace

// Gives nullopt instead of SQL when the type asked for does not exist, which selectPartners treats
// as an empty result. bound is emptied first, so it holds the value for the one placeholder or
// nothing.
std::optional<QString> partnerSelectionSql(data::Database &db, const PartnerListing &p, QVariantList &bound)
{
    const QString table = p.suppliers ? QStringLiteral("geral.forneced") : QStringLiteral("geral.clientes");
    const QString code = p.suppliers ? QStringLiteral("forn") : QStringLiteral("clie");
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(printedFields(db, p.suppliers).join(QStringLiteral(", ")), table);
    bound.clear();
    // An empty description means all types, and the statement then has no WHERE.
    if (!p.typeDescription.isEmpty()) {
        const auto tipo = typeCode(db, p.typeDescription);
        if (!tipo)
            return std::nullopt;
        sql += QStringLiteral(" WHERE tipo = ?");
        bound << db.toSql(*db.dictionary().require(table).field(QStringLiteral("tipo")), *tipo);
    }
    // id settles the order of partners with the same name. A client listing by name ends in "ORDER
    // BY nome, id", one by code in "ORDER BY clie, id".
    sql += QStringLiteral(" ORDER BY %1, id").arg(p.byName ? QStringLiteral("nome") : code);
    return sql;
}

// out is written only on success; on failure it keeps what it had. Errors arrive in two ways, as
// false from selectRows, which is given the error pointer, or as a DataError thrown on the way,
// and both end in returning false.
bool selectPartners(data::Database &db, const PartnerListing &p, reports::Dataset &out, QString *error)
{
    const QString table = p.suppliers ? QStringLiteral("geral.forneced") : QStringLiteral("geral.clientes");
    try {
        // Both code tables are read once up front, so no lookup query runs per partner.
        QHash<QString, QString> tipos, ramos;
        for (const data::Row &r : db.table(Tipocf).rows())
            tipos.insert(r.text(QStringLiteral("codigo")), r.text(QStringLiteral("descr")).trimmed());
        for (const data::Row &r : db.table(QStringLiteral("geral.ramoativ")).rows())
            ramos.insert(r.text(QStringLiteral("codigo")), r.text(QStringLiteral("descr")).trimmed());
        QVariantList bound;
        const auto sql = partnerSelectionSql(db, p, bound);
        reports::Dataset d;
        if (!sql) { // a type nobody has: the layout gets no row
            out = std::move(d);
            return true;
        }
        const data::TableDef &def = db.dictionary().require(table);
        const QString descrtipo = QStringLiteral("descrtipo"), descrramo = QStringLiteral("descrramo");
        QStringList columns;
        // Every row is a copy of one blank row, filled in that row's own key order, so no
        // key is hashed per row.
        reports::Row blank;
        QList<int> source;           // per slot of the blank row's order: the column, or -1/-2
        QList<bool> converted;       // per column: numbers and dates take their application form
        QList<const data::FieldDef *> fields;
        int tipoAt = -1, ramoAt = -1;
        // The row function reads the names in columns, so selectRows has to fill them before it
        // delivers the first row.
        const bool ok = db.selectRows(*sql, bound, &columns, [&](const QVariantList &values) {
            // An empty source marks the first row. The set-up adds at least the two description
            // slots, so it runs once.
            if (source.isEmpty()) {
                for (int i = 0; i < columns.size(); ++i) {
                    blank.insert(columns.at(i), QVariant());
                    fields << def.field(columns.at(i));
                    // A column without a definition is passed on as it came, like a character
                    // field.
                    converted << (fields.last() && fields.last()->type != data::FieldType::Character);
                }
                tipoAt = int(columns.indexOf(QStringLiteral("tipo")));
                ramoAt = int(columns.indexOf(QStringLiteral("ramo")));
                blank.insert(descrtipo, QString());
                blank.insert(descrramo, QString());
                // If blank holds its keys in the order nome, descrtipo, clie, tipo, descrramo and
                // the query gave clie, nome, tipo, source becomes 1, -1, 0, 2, -2. No key may be
                // added to blank after this, or slots and keys would no longer match.
                for (auto it = blank.cbegin(); it != blank.cend(); ++it)
                    source << (it.key() == descrtipo ? -1 : it.key() == descrramo ? -2 : int(columns.indexOf(it.key())));
            }
            reports::Row r = blank;
            int slot = 0;
            for (auto it = r.begin(); it != r.end(); ++it, ++slot) {
                // -1 and -2 take the description from the code tables. An unknown code gives empty
                // text, and if the table has no tipo or ramo column the empty text from blank
                // stays.
                const int c = source.at(slot);
                if (c >= 0)
                    it.value() = converted.at(c) ? db.fromSql(*fields.at(c), values.at(c)) : values.at(c);
                else if (c == -1 && tipoAt >= 0)
                    it.value() = tipos.value(values.at(tipoAt).toString());
                else if (c == -2 && ramoAt >= 0)
                    it.value() = ramos.value(values.at(ramoAt).toString());
            }
            d.rows.append(std::move(r));
        }, error);
        if (!ok)
            return false;
        d.columns = columns + QStringList{descrtipo, descrramo};
        out = std::move(d);
        return true;
    } catch (const data::DataError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

// ---------------------------------------------------------------------------------------

Prelcli::Prelcli(bool suppliers, QWidget *parent)
    : ui::WorkWindow(suppliers ? QStringLiteral("prelfor") : QStringLiteral("prelcli"), parent), suppliers_(suppliers)
{
    setWindowTitle(suppliers ? QStringLiteral("Relatório de fornecedores") : QStringLiteral("Relatório de clientes"));
    setDisables(ui::Target::MenuBar);
    ui::useBrazilianMarks(this);

    auto *outer = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget;
    tabs->addTab(page, suppliers ? QStringLiteral("Fornecedores") : QStringLiteral("Clientes"));
    outer->addWidget(tabs);
    auto *pl = new QVBoxLayout(page);

    // Button ids follow the order of names, from 0. listing() casts the id of the report group to
    // Kind, so those names must stand in the order of the enumeration. group is a reference,
    // through which the call sets kinds_ or orders_.
    const auto optionGroup = [&](const QString &title, const QStringList &names, QButtonGroup *&group, const char *name) {
        auto *box = new QGroupBox(title, page);
        box->setObjectName(QString::fromLatin1(name));
        auto *bl = new QHBoxLayout(box);
        group = new QButtonGroup(box);
        for (int i = 0; i < names.size(); ++i) {
            auto *b = new QRadioButton(names[i], box);
            b->setObjectName(QStringLiteral("Option%1").arg(i + 1));
            group->addButton(b, i);
            bl->addWidget(b);
        }
        group->button(0)->setChecked(true);
        pl->addWidget(box);
    };
    QStringList kinds{QStringLiteral("Completo"), QStringLiteral("Resumido")};
    // Suppliers are not offered this kind, as no layout of theirs is registered for it.
    if (!suppliers)
        kinds << QStringLiteral("Sintetico");
    optionGroup(QStringLiteral(" Relatório "), kinds, kinds_, "Opcao_relatorio");
    optionGroup(QStringLiteral(" Ordem "), {QStringLiteral("Código"), QStringLiteral("Alfabética")}, orders_, "Opcao_ordem");

    auto *tl = new QHBoxLayout;
    tl->addWidget(new QLabel(suppliers ? QStringLiteral("Tipo de Fornecedor") : QStringLiteral("Tipo de Cliente"), page));
    types_ = new QComboBox(page);
    types_->setObjectName(QStringLiteral("Ttipo"));
    // Must stay at index 0, which listing() takes as no filter.
    types_->addItem(QStringLiteral("<Todos>"));
    // Each description once, in code order; an empty one is not offered.
    QStringList seen;
    for (const data::Row &r : data::Database::current().table(Tipocf).rows(Filter().orderBy({QStringLiteral("codigo")}))) {
        const QString d = r.text(QStringLiteral("descr")).trimmed();
        if (!d.isEmpty() && !seen.contains(d)) {
            seen << d;
            types_->addItem(d);
        }
    }
    tl->addWidget(types_);
    pl->addLayout(tl);

    QPushButton *video = nullptr;
    // video is set by this call, so the focus lines have to come after it.
    outer->addLayout(addListingButtons(this, [this](bool preview) { run(preview); }, &video));
    setFocusProxy(video);
    video->setFocus(Qt::OtherFocusReason);
}

PartnerListing Prelcli::listing() const
{
    PartnerListing p;
    p.suppliers = suppliers_;
    // checkedId() is -1 when no button is checked; max turns that into the first kind.
    p.kind = static_cast<PartnerListing::Kind>(std::max(0, kinds_->checkedId()));
    // 1 is the id of Alfabética, the second name given to the order group.
    p.byName = orders_->checkedId() == 1;
    if (types_->currentIndex() > 0)
        p.typeDescription = types_->currentText();
    return p;
}

// Returns false after showing the message when the selection fails, and otherwise what showListing
// returns.
bool Prelcli::run(bool preview)
{
    const PartnerListing p = listing();
    reports::Dataset rows;
    QString error;
    if (!selectPartners(data::Database::current(), p, rows, &error)) {
        ui::messages().message(this, QStringLiteral("Atenção !!!"), error, ui::Messages::Icon::Critical);
        return false;
    }
    // A type without rows gives the layout none; no message.
    return showListing(this, partnerLayout(p.suppliers, p.kind), rows, date_, preview);
}

} // namespace fat::masters
