#include "titles/printselection.h"

#include "data/database.h"
#include "data/schema.h"
#include "data/table.h"

namespace fat::titles {

using documents::TitleKind;

namespace {

const QStringList TitleFields = {QStringLiteral("empr"),    QStringLiteral("nota"),  QStringLiteral("emissao"),
                                 QStringLiteral("vcto"),    QStringLiteral("valor"), QStringLiteral("clie"),
                                 QStringLiteral("banc"),    QStringLiteral("emitida"), QStringLiteral("ndias")};
const QStringList DuplicataFields = {QStringLiteral("desconto"), QStringLiteral("dlim"), QStringLiteral("praca"),
                                     QStringLiteral("cesp")};

QString q(const QString &name) { return u'"' + name + u'"'; }

// The customer fields the installed clientes table has.
QStringList customerColumns(data::Database &db)
{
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
    const QString head = entry.section(QStringLiteral(" - "), 0, 0).trimmed();
    bool ok = false;
    const int n = head.toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

QString selectionSql(data::Database &db, const TitleSelection &s, QVariantList *bound)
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
    const QStringList customer = customerColumns(db);
    QString joins;
    if (!customer.isEmpty()) {
        cols << QStringLiteral("c.\"id\" AS \"c_id\"");
        for (const QString &f : customer)
            cols << QStringLiteral("c.%1 AS \"c_%2\"").arg(q(f), f);
        // Codes may repeat in imported customers: the first one answers for the code.
        joins += QStringLiteral(" LEFT JOIN \"geral\".\"clientes\" c ON t.\"clie\" <> ? AND c.\"id\" = "
                                "(SELECT MIN(x.\"id\") FROM \"geral\".\"clientes\" x WHERE x.\"clie\" = t.\"clie\")");
    }
    cols << QStringLiteral("b.\"nome\" AS \"b_nome\"");
    joins += QStringLiteral(" LEFT JOIN \"geral\".\"bancos\" b ON b.\"empresa\" = t.\"empr\" AND b.\"codigo\" = t.\"banc\"");

    QVariantList binds;
    if (!customer.isEmpty())
        binds << db.decimalToSql(Decimal(0), 0);
    QStringList where;
    if (s.id > 0) {
        where << QStringLiteral("t.\"id\" = ?");
        binds << s.id;
    } else {
        where << QStringLiteral("t.\"empr\" = ?");
        binds << s.empr;
    }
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
    if (s.clie >= 0) {
        where << QStringLiteral("t.\"clie\" = ?");
        binds << db.decimalToSql(Decimal(s.clie), 0);
    }
    if (s.banc >= 0) {
        where << QStringLiteral("t.\"banc\" = ?");
        binds << db.decimalToSql(Decimal(s.banc), 0);
    }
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
    if (s.order == TitleOrder::Numero)
        order = QStringLiteral("t.") + order;
    if (bound)
        *bound = binds;
    return QStringLiteral("SELECT %1 FROM %2 t%3 WHERE %4 ORDER BY %5, t.\"id\"")
        .arg(cols.join(QStringLiteral(", ")), table, joins, where.join(QStringLiteral(" AND ")), order);
}

bool selectTitles(data::Database &db, const TitleSelection &s, QList<PrintTitle> &out, QString *error)
{
    QVariantList binds;
    const QString sql = selectionSql(db, s, &binds);
    const bool dupl = s.kind == TitleKind::Duplicata;
    const data::TableDef &def = db.dictionary().require(documents::titleTable(s.kind));
    const QString number = documents::titleNumberField(s.kind);
    QStringList fields{number};
    fields += TitleFields;
    if (dupl)
        fields += DuplicataFields;
    QList<data::FieldDef> defs;
    for (const QString &f : fields)
        defs << *def.field(f);
    const QStringList customer = customerColumns(db);
    const data::FieldDef textDef{QString(), data::FieldType::Character, 70, 0};

    QList<PrintTitle> rows;
    QStringList columns;
    const bool ok = db.selectRows(sql, binds, &columns, [&](const QVariantList &v) {
        data::Row r;
        r.setId(v.at(0).toLongLong());
        int i = 1;
        for (const data::FieldDef &f : defs)
            r.set(f.name, db.fromSql(f, v.at(i++)));
        PrintTitle pt;
        documents::Title &t = pt.title;
        t.id = r.id();
        t.empr = r.text(QStringLiteral("empr"));
        t.numero = r.text(number);
        t.nota = r.text(QStringLiteral("nota"));
        t.emissao = r.date(QStringLiteral("emissao"));
        t.vcto = r.date(QStringLiteral("vcto"));
        t.valor = r.decimal(QStringLiteral("valor"));
        t.clie = int(r.decimal(QStringLiteral("clie")).toInteger());
        t.banc = int(r.decimal(QStringLiteral("banc")).toInteger());
        t.emitida = r.logical(QStringLiteral("emitida"));
        t.ndias = int(r.decimal(QStringLiteral("ndias")).toInteger());
        if (dupl) {
            t.desconto = r.decimal(QStringLiteral("desconto"));
            t.dlim = r.date(QStringLiteral("dlim"));
            t.praca = r.text(QStringLiteral("praca"));
            t.cesp = r.text(QStringLiteral("cesp"));
        }
        if (!customer.isEmpty()) {
            const bool found = !v.at(i).isNull();
            ++i;
            data::Row c;
            for (const QString &f : customer)
                c.set(f, db.fromSql(textDef, v.at(i++)));
            if (found)
                pt.customer = PrintCustomer::fromRow(c);
        }
        pt.bankName = v.at(i).toString().trimmed();
        rows.append(std::move(pt));
    }, error);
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
    if (id <= 0 || !selectTitles(db, s, rows) || rows.isEmpty())
        return false;
    out = rows.first();
    return true;
}

} // namespace fat::titles
