/*
 * Builds one SELECT over the duplicata or ficha table, joined to customer, bank account and
 * company, and turns each result row into a PrintTitle. buildSql writes the column list and
 * selectTitles reads the values back by position, so the two must change together. The customer
 * columns depend on what the installed table has, so their number varies from one installation to
 * another and the positions after them move with it. selectionSql returns the bare statement,
 * while readPrintTitle runs the same path for a single id.
 */
#include "titles/printselection.h"

#include "data/database.h"
#include "data/schema.h"
#include "data/table.h"

namespace fat::titles {

using documents::TitleKind;

namespace {

// The order is fixed: after the id and the number at 0 and 1, selectTitles reads these at
// positions 2 to 10.
const QStringList TitleFields = {QStringLiteral("empr"),    QStringLiteral("nota"),  QStringLiteral("emissao"),
                                 QStringLiteral("vcto"),    QStringLiteral("valor"), QStringLiteral("clie"),
                                 QStringLiteral("banc"),    QStringLiteral("emitida"), QStringLiteral("ndias")};
// Selected for duplicatas alone, where they take positions 11 to 14 and push the customer columns
// from 11 to 15.
const QStringList DuplicataFields = {QStringLiteral("desconto"), QStringLiteral("dlim"), QStringLiteral("praca"),
                                     QStringLiteral("cesp")};

QString q(const QString &name) { return u'"' + name + u'"'; }

// The customer fields the installed clientes table has.
QStringList customerColumns(data::Database &db)
{
    // An empty result makes buildSql leave out the customer join, so titles still print where the
    // customer table is absent.
    QStringList out;
    const QString t = QStringLiteral("geral.clientes");
    data::Schema schema(db);
    if (!db.hasDatabase(QStringLiteral("geral")) || !schema.tableExists(t))
        return out;
    for (const QString &f : printCustomerFields())
        if (schema.fieldExists(t, f))
            out << f;
    return out;
}

} // namespace

int entryCode(const QString &entry)
{
    // Only the text before the first " - " counts, so "  7 - Casa - Sul" gives 7. Text without the
    // separator is tried whole, and a negative number is refused because -1 already means no code.
    const QString head = entry.section(QStringLiteral(" - "), 0, 0).trimmed();
    bool ok = false;
    const int n = head.toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

namespace {

// The placeholders are positional: values must be appended to the bind list in the order their
// question marks appear in the finished text, joins first and conditions after.
QString buildSql(data::Database &db, const TitleSelection &s, const QStringList &customer, QVariantList *bound)
{
    const bool dupl = s.kind == TitleKind::Duplicata;
    const QString number = documents::titleNumberField(s.kind);
    const QString table = dupl ? QStringLiteral("\"fatura\".\"duplicat\"") : QStringLiteral("\"fatura\".\"fichas\"");
    const data::TableDef &def = db.dictionary().require(documents::titleTable(s.kind));
    const auto field = [&def](const QString &f) { return *def.field(f); };

    QStringList cols{QStringLiteral("t.\"id\""), QStringLiteral("t.") + q(number)};
    for (const QString &f : TitleFields)
        cols << QStringLiteral("t.") + q(f);
    if (dupl)
        for (const QString &f : DuplicataFields)
            cols << QStringLiteral("t.") + q(f);
    QString joins;
    if (!customer.isEmpty()) {
        // The customer's id goes ahead of its fields as a marker: it is null when the left join
        // matched nobody, which blank fields alone could not show.
        cols << QStringLiteral("c.\"id\" AS \"c_id\"");
        for (const QString &f : customer)
            cols << QStringLiteral("c.%1 AS \"c_%2\"").arg(q(f), f);
        // Codes may repeat in imported customers: the first one answers for the code.
        joins += QStringLiteral(" LEFT JOIN \"geral\".\"clientes\" c ON t.\"clie\" <> ? AND c.\"id\" = "
                                "(SELECT MIN(x.\"id\") FROM \"geral\".\"clientes\" x WHERE x.\"clie\" = t.\"clie\")");
    }
    cols << QStringLiteral("b.\"nome\" AS \"b_nome\"");
    joins += QStringLiteral(" LEFT JOIN \"geral\".\"bancos\" b ON b.\"empresa\" = t.\"empr\" AND b.\"codigo\" = t.\"banc\"");
    // The acceptance text names the title's own company.
    cols << QStringLiteral("e.\"razao\" AS \"e_razao\"");
    joins += QStringLiteral(" LEFT JOIN \"geral\".\"empresa\" e ON e.\"numero\" = t.\"empr\"");

    // This zero fills the placeholder in the customer join, so it has to be the first value bound.
    // It keeps a title with customer code 0 from being matched to a customer.
    QVariantList binds;
    if (!customer.isEmpty())
        binds << db.decimalToSql(Decimal(0), 0);
    QStringList where;
    // An id takes the place of the company condition only. The conditions below are still added
    // when set, so readPrintTitle leaves them at their open defaults.
    if (s.id > 0) {
        where << QStringLiteral("t.\"id\" = ?");
        binds << s.id;
    } else {
        where << QStringLiteral("t.\"empr\" = ?");
        binds << s.empr;
    }
    // An open bound adds neither a condition nor a value, which keeps placeholders and values in
    // step.
    const auto dateBound = [&](const char *f, const QDate &d, const char *op) {
        if (!d.isValid())
            return;
        where << QStringLiteral("t.%1 %2 ?").arg(q(QString::fromLatin1(f)), QString::fromLatin1(op));
        binds << db.toSql(field(QString::fromLatin1(f)), d);
    };
    dateBound("emissao", s.emissaoFrom, ">=");
    dateBound("emissao", s.emissaoTo, "<=");
    dateBound("vcto", s.vctoFrom, ">=");
    dateBound("vcto", s.vctoTo, "<=");
    // Zero is a code like another here and does filter; only a negative value leaves the condition
    // out.
    if (s.clie >= 0) {
        where << QStringLiteral("t.\"clie\" = ?");
        binds << db.decimalToSql(Decimal(s.clie), 0);
    }
    if (s.banc >= 0) {
        where << QStringLiteral("t.\"banc\" = ?");
        binds << db.decimalToSql(Decimal(s.banc), 0);
    }
    // A title whose flag was never filled in counts as unissued, hence the test for NULL beside
    // the one for false.
    if (s.unissuedOnly) {
        where << QStringLiteral("(t.\"emitida\" IS NULL OR t.\"emitida\" = ?)");
        binds << db.toSql(field(QStringLiteral("emitida")), false);
    }
    QString order;
    switch (s.order) {
    case TitleOrder::Numero: order = q(number); break;
    case TitleOrder::Emissao: order = QStringLiteral("t.\"emissao\", t.") + q(number); break;
    case TitleOrder::Vencimento: order = QStringLiteral("t.\"vcto\", t.") + q(number); break;
    case TitleOrder::Cliente: order = QStringLiteral("t.\"clie\", t.") + q(number); break;
    }
    // The Numero case above holds just the quoted column, and gets its table alias here.
    if (s.order == TitleOrder::Numero)
        order = QStringLiteral("t.") + order;
    if (bound)
        *bound = binds;
    // The closing id settles ties, so titles with equal sort values come out in the same order on
    // every run.
    return QStringLiteral("SELECT %1 FROM %2 t%3 WHERE %4 ORDER BY %5, t.\"id\"")
        .arg(cols.join(QStringLiteral(", ")), table, joins, where.join(QStringLiteral(" AND ")), order);
}

} // namespace

QString selectionSql(data::Database &db, const TitleSelection &s, QVariantList *bound)
{
    return buildSql(db, s, customerColumns(db), bound);
}

bool selectTitles(data::Database &db, const TitleSelection &s, QList<PrintTitle> &out, QString *error)
{
    // The list is read once and serves both the statement and the mapping of its values below, so
    // the two cannot disagree.
    const QStringList customer = customerColumns(db);
    QVariantList binds;
    const QString sql = buildSql(db, s, customer, &binds);
    const bool dupl = s.kind == TitleKind::Duplicata;
    const data::TableDef &def = db.dictionary().require(documents::titleTable(s.kind));
    const auto fd = [&def](const char *f) { return *def.field(QString::fromLatin1(f)); };
    const data::FieldDef numero = *def.field(documents::titleNumberField(s.kind));
    const data::FieldDef empr = fd("empr"), nota = fd("nota"), emissao = fd("emissao"), vcto = fd("vcto"),
                         valor = fd("valor"), clie = fd("clie"), banc = fd("banc"), emitida = fd("emitida"),
                         ndias = fd("ndias");
    // These stay at their defaults for a ficha, whose rows have no such columns; the row reader
    // uses them under the same test.
    data::FieldDef desconto, dlim, praca, cesp;
    if (dupl) {
        desconto = fd("desconto");
        dlim = fd("dlim");
        praca = fd("praca");
        cesp = fd("cesp");
    }
    const data::FieldDef textDef{QString(), data::FieldType::Character, 70, 0};
    const auto text = [&](const data::FieldDef &f, const QVariant &v) { return db.fromSql(f, v).toString(); };
    const auto number = [&](const data::FieldDef &f, const QVariant &v) { return db.decimalFromSql(v, f.decimals); };
    const auto whole = [&](const data::FieldDef &f, const QVariant &v) { return int(number(f, v).toInteger()); };

    // For each selected customer field, its index in printCustomerFields(). With fields 0, 1 and 3
    // present, the third value goes to targets[3], the street number `nume`, and targets[2] stays
    // blank. The targets array below must therefore follow the order of printCustomerFields().
    QList<int> places;
    for (const QString &f : customer)
        places << int(printCustomerFields().indexOf(f));

    QList<PrintTitle> rows;
    QStringList columns;
    const bool ok = db.selectRows(sql, binds, &columns, [&](const QVariantList &v) {
        PrintTitle pt;
        documents::Title &t = pt.title;
        t.id = v.at(0).toLongLong();
        t.numero = text(numero, v.at(1));
        t.empr = text(empr, v.at(2));
        t.nota = text(nota, v.at(3));
        t.emissao = db.fromSql(emissao, v.at(4)).toDate();
        t.vcto = db.fromSql(vcto, v.at(5)).toDate();
        t.valor = number(valor, v.at(6));
        t.clie = whole(clie, v.at(7));
        t.banc = whole(banc, v.at(8));
        t.emitida = db.fromSql(emitida, v.at(9)).toBool();
        t.ndias = whole(ndias, v.at(10));
        // From here positions vary. A duplicata with all 18 customer fields has the customer id at
        // 15, the fields at 16 to 33, the bank name at 34 and the company name at 35.
        int i = 11;
        if (dupl) {
            t.desconto = number(desconto, v.at(i++));
            t.dlim = db.fromSql(dlim, v.at(i++)).toDate();
            t.praca = text(praca, v.at(i++));
            t.cesp = text(cesp, v.at(i++));
        }
        if (!customer.isEmpty()) {
            const bool found = !v.at(i).isNull();
            ++i;
            if (found) {
                PrintCustomer &c = pt.customer;
                c.found = true;
                QString *targets[] = {&c.nome,  &c.fanta,  &c.logra, &c.nume,  &c.complemento, &c.cep,
                                      &c.cida,  &c.esta,   &c.cgc,   &c.insc,  &c.inscm,       &c.lograc,
                                      &c.numec, &c.complc, &c.bairc, &c.cidac, &c.estac,       &c.cepc};
                for (const int place : places)
                    *targets[place] = text(textDef, v.at(i++));
            } else {
                // Unmatched customer columns are still in the row and must be stepped over, or the
                // bank name would be read from one of them.
                i += int(customer.size());
            }
        }
        pt.bankName = v.at(i++).toString().trimmed();
        pt.companyName = v.at(i).toString().trimmed();
        rows.append(std::move(pt));
    }, error);
    // The caller's list is replaced only after a complete read; on failure it keeps what it held.
    if (ok)
        out = std::move(rows);
    return ok;
}

bool readPrintTitle(data::Database &db, documents::TitleKind kind, qint64 id, PrintTitle &out)
{
    TitleSelection s;
    s.kind = kind;
    s.id = id;
    QList<PrintTitle> rows;
    // The id is tested first because TitleSelection takes 0 as "no id", which would select by
    // company instead. A failed read and a missing title both return false.
    if (id <= 0 || !selectTitles(db, s, rows) || rows.isEmpty())
        return false;
    out = rows.first();
    return true;
}

} // namespace fat::titles
