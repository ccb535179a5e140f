/*
 * Reads commissions for the settlement screen and for the printed statement, writes single dates
 * back, and defines the statement's layout. Both readers build their SQL from the same period,
 * payment and customer-name helpers, then convert raw columns with the dictionary's field
 * definitions. Conditions and bound values are collected in two parallel lists, so each
 * placeholder must be added together with its value. The statement's rows are keyed by column
 * name, and the layout picks them up by those same names.
 */
#include "periodic/commissions.h"

#include "core/text.h"
#include "data/database.h"
#include "data/lockmanager.h"
#include "data/transaction.h"
#include "reports/layout.h"
#include "reports/registry.h"

namespace fat::periodic {

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }
const QString Comissao = QStringLiteral("fatura.comissao");

// Falls back to a character field without decimals when the dictionary lacks the table or the
// field, so callers always get a usable definition to convert with.
data::FieldDef field(data::Database &db, const QString &table, const char *name)
{
    const data::TableDef *t = db.dictionary().table(table);
    const data::FieldDef *fd = t ? t->field(f(name)) : nullptr;
    return fd ? *fd : data::FieldDef{f(name), data::FieldType::Character, 0, 0};
}

QString textOf(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// The emission period and the payment condition, appended to `where` and `binds`.
void commonConditions(data::Database &db, const QDate &from, const QDate &to, Payment payment, QStringList &where,
                      QVariantList &binds)
{
    // The column's definition decides how a date is turned into its stored form, so the comparison
    // is made in the same form as the column.
    const data::FieldDef emissao = field(db, Comissao, "emissao");
    if (from.isValid()) {
        where << QStringLiteral("c.emissao >= ?");
        binds << db.toSql(emissao, from);
    }
    if (to.isValid()) {
        where << QStringLiteral("c.emissao <= ?");
        binds << db.toSql(emissao, to);
    }
    // Payment::All adds no condition, leaving both filled and empty payment dates in the result.
    if (payment == Payment::Paid)
        where << QStringLiteral("c.datapag IS NOT NULL");
    else if (payment == Payment::Unpaid)
        where << QStringLiteral("c.datapag IS NULL");
}

// Returns the join text and puts the matching name expression in `name`. Callers run it in a
// statement of its own, since `name` must be filled before the SQL is put together. The LEFT JOIN
// keeps commissions without a customer, and the MIN(id) subquery limits the match to one customer,
// so a repeated code can't multiply commission rows and inflate totals.
QString customerJoin(data::Database &db, QString *name)
{
    // Codes may repeat in imported customers: the first one answers for the code.
    if (!db.dictionary().contains(f("geral.clientes"))) {
        *name = QStringLiteral("NULL");
        // With no customer table the name becomes a literal NULL, which keeps the number and order
        // of selected columns unchanged.
        return QString();
    }
    *name = QStringLiteral("cl.nome");
    return QStringLiteral(" LEFT JOIN geral.clientes cl ON cl.id = (SELECT MIN(x.id) FROM geral.clientes x "
                          "WHERE x.clie = c.clie)");
}

} // namespace

QList<Agent> settlementAgents(data::Database &db, int vendini, int vendfim)
{
    // An uninstalled agent table and a reversed range such as 20 to 10 both give an empty list;
    // otherwise both ends are included.
    QList<Agent> out;
    if (!db.dictionary().contains(f("geral.comissio")) || vendini > vendfim)
        return out;
    data::Filter filter;
    filter.add(f("vend"), data::Filter::Op::GreaterOrEqual, QVariant::fromValue(Decimal(vendini)))
        .add(f("vend"), data::Filter::Op::LessOrEqual, QVariant::fromValue(Decimal(vendfim)))
        .orderBy({f("vend")});
    for (const data::Row &r : db.table(f("geral.comissio")).rows(filter))
        out.append({int(r.decimal(f("vend")).toInteger()), r.text(f("nome"))});
    return out;
}

// Reads one agent's commissions; the agent comes from `vend`, while the range in `s` is not looked
// at here. `out` is replaced only when the query succeeds, so a failed read leaves the caller's
// previous rows in place.
bool settlementRows(data::Database &db, const SettlementSelection &s, int vend, QList<SettlementRow> &out,
                    QString *error)
{
    QStringList where{QStringLiteral("c.empr = ?"), QStringLiteral("c.vend = ?")};
    // These two values answer the first two placeholders, so they must stay ahead of those
    // commonConditions() appends.
    QVariantList binds{s.empr, db.decimalToSql(Decimal(vend), 0)};
    commonConditions(db, s.emitini, s.emitfim, s.payment, where, binds);
    QString name;
    const QString join = customerJoin(db, &name);
    const QString sql = QStringLiteral("SELECT c.id, c.nota, %1, c.emissao, c.totnota, c.pcomi, c.valor, c.datapag "
                                       "FROM fatura.comissao c%2 WHERE %3 ORDER BY c.nota, c.id")
                            .arg(name, join, where.join(QStringLiteral(" AND ")));
    const data::FieldDef emissao = field(db, Comissao, "emissao"), datapag = field(db, Comissao, "datapag");
    const int dt = field(db, Comissao, "totnota").decimals, dp = field(db, Comissao, "pcomi").decimals,
              dv = field(db, Comissao, "valor").decimals;
    QList<SettlementRow> rows;
    QStringList columns;
    const bool ok = db.selectRows(sql, binds, &columns, [&](const QVariantList &v) {
        // Positions follow the SELECT list: inserting a column there shifts the indexes below.
        SettlementRow r;
        r.id = v.at(0).toLongLong();
        r.nota = textOf(v.at(1));
        r.cliente = textOf(v.at(2));
        r.emissao = db.fromSql(emissao, v.at(3)).toDate();
        r.totnota = db.decimalFromSql(v.at(4), dt);
        r.pcomi = db.decimalFromSql(v.at(5), dp);
        r.valor = db.decimalFromSql(v.at(6), dv);
        r.datapag = db.fromSql(datapag, v.at(7)).toDate();
        rows.append(r);
    }, error);
    if (ok)
        out = std::move(rows);
    return ok;
}

// Restricts changes to the two date fields, takes the row lock unless it is already held, and
// writes inside a transaction. The returned text is empty on success and otherwise holds the
// reason for the user.
QString writeCommissionDate(data::Database &db, qint64 id, const QString &fieldName, const QDate &value)
{
    if (fieldName != u"emissao" && fieldName != u"datapag")
        return QStringLiteral("Campo %1 não pode ser alterado.").arg(fieldName);
    data::Table table(db, Comissao);
    data::LockManager &locks = db.locks();
    // A lock held before the call belongs to the caller and is left in place at the end; only a
    // lock taken here is released here.
    const bool held = locks.holdsRow(Comissao, id);
    if (!held && !locks.lockRow(Comissao, id))
        return QStringLiteral("Registro sendo utilizado por outra estação");
    // The inner block ends the transaction before the lock is released, so another station can't
    // take the row while the transaction object is still alive. The reason is copied out because
    // it has to outlive `tx`.
    QString why;
    {
        data::Transaction tx(db);
        // Only the date typed: what another station changed meanwhile in the row stays.
        data::Row r;
        r.setId(id);
        r.set(fieldName, value);
        const data::WriteResult w = table.update(r);
        if (!w.ok())
            why = QStringLiteral("A comissão não foi gravada.\n") + w.detail;
        else if (!tx.commit())
            why = QStringLiteral("A comissão não foi gravada.\n") + tx.error();
    }
    if (!held)
        locks.unlockRow(Comissao, id);
    return why;
}

// Builds the dataset in `d` and hands it over only on success. The agent join is an inner one, so
// commissions without an agent drop out, and MIN(id) keeps a repeated agent code from doubling
// rows.
bool statementRows(data::Database &db, const StatementSelection &s, reports::Dataset &out, QString *error)
{
    reports::Dataset d;
    d.columns = {f("vend"), f("nome"), f("emissao"), f("clie"), f("nota"), f("perc"), f("totnota"), f("valor"),
                 f("datapag"), f("nomeclie")};
    // Without agents no commission could pass the join, so the answer is a successful dataset with
    // columns and no rows.
    if (!db.dictionary().contains(f("geral.comissio"))) {
        out = d;
        return true;
    }
    QStringList where;
    QVariantList binds;
    commonConditions(db, s.dataini, s.datafim, s.payment, where, binds);
    if (s.clie != 0) {
        where << QStringLiteral("c.clie = ?");
        binds << db.decimalToSql(Decimal(s.clie), 0);
    }
    if (s.vend != 0) {
        where << QStringLiteral("c.vend = ?");
        binds << db.decimalToSql(Decimal(s.vend), 0);
    }
    // Null, not emptiness, means no restriction: a type of three blanks still adds the condition,
    // with its trailing blanks removed.
    if (!s.tipo.isNull()) {
        where << QStringLiteral("a.tipo = ?");
        binds << rtrim(s.tipo.left(3));
    }
    QString name;
    const QString join = customerJoin(db, &name);
    // Ordering by agent first keeps an agent's rows together for the layout, which groups on
    // `vend`; the id settles ties.
    const QString sql =
        QStringLiteral("SELECT c.vend, a.nome, c.emissao, c.clie, c.nota, c.pcomi, c.totnota, c.valor, c.datapag, %1 "
                       "FROM fatura.comissao c JOIN geral.comissio a ON a.id = "
                       "(SELECT MIN(y.id) FROM geral.comissio y WHERE y.vend = c.vend)%2%3 "
                       "ORDER BY c.vend, c.emissao, c.nota, c.id")
            .arg(name, join,
                 where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")));
    const data::FieldDef emissao = field(db, Comissao, "emissao"), datapag = field(db, Comissao, "datapag");
    const int dp = field(db, Comissao, "pcomi").decimals, dt = field(db, Comissao, "totnota").decimals,
              dv = field(db, Comissao, "valor").decimals;
    QStringList columns;
    const bool ok = db.selectRows(sql, binds, &columns, [&](const QVariantList &v) {
        reports::Row r;
        // The agent and customer codes are stored as int because the layout reads them back with
        // toInt().
        r.insert(f("vend"), int(db.decimalFromSql(v.at(0), 0).toInteger()));
        r.insert(f("nome"), textOf(v.at(1)));
        r.insert(f("emissao"), db.fromSql(emissao, v.at(2)));
        r.insert(f("clie"), int(db.decimalFromSql(v.at(3), 0).toInteger()));
        r.insert(f("nota"), textOf(v.at(4)));
        r.insert(f("perc"), QVariant::fromValue(db.decimalFromSql(v.at(5), dp)));
        r.insert(f("totnota"), QVariant::fromValue(db.decimalFromSql(v.at(6), dt)));
        r.insert(f("valor"), QVariant::fromValue(db.decimalFromSql(v.at(7), dv)));
        r.insert(f("datapag"), db.fromSql(datapag, v.at(8)));
        r.insert(f("nomeclie"), textOf(v.at(9)));
        d.rows.append(std::move(r));
    }, error);
    if (ok)
        out = std::move(d);
    return ok;
}

namespace {

reports::Column column(const char *name, const char *heading, int width, reports::Column::Kind kind, int decimals = 0)
{
    reports::Column c;
    c.field = f(name);
    c.heading = QString::fromUtf8(heading);
    c.width = width;
    c.kind = kind;
    c.decimals = decimals;
    return c;
}

// Adds up `valor`, which statementRows() stores as a Decimal inside the variant; the total stays
// decimal, without floating-point rounding.
Decimal sum(const QList<const reports::Row *> &rows)
{
    Decimal total;
    for (const reports::Row *r : rows)
        total += r->value(f("valor")).value<Decimal>();
    return total;
}

} // namespace

void registerCommissionLayout()
{
    // Repeated print requests call this again; the flag lets only the first one add the layout.
    static bool done = false;
    if (done)
        return;
    done = true;
    reports::ReportRegistry::instance().add(f("Comissao"), [] {
        using K = reports::Column::Kind;
        reports::ReportLayout l;
        l.name = f("Comissao");
        l.title = QStringLiteral("DEMONSTRATIVO DE COMISSÕES");
        l.format = {66, 132};
        // The Cliente column joins two dataset fields. The code takes 6 places and a blank 1,
        // leaving 25 of the 32 for the name. The name is substituted last, so a percent sign
        // inside it is not taken for a placeholder.
        reports::Column clie = column("clie", "Cliente", 32, K::Text);
        clie.text = [](const reports::Row &r) {
            return QStringLiteral("%1 %2").arg(r.value(f("clie")).toInt(), 6).arg(r.value(f("nomeclie")).toString().trimmed());
        };
        l.columns = {column("emissao", "Emissão", 10, K::Date), column("nota", "Nota", 10, K::Text), clie,
                     column("totnota", "Total da nota", 16, K::Number, 2), column("perc", "% Comissão", 10, K::Number, 2),
                     column("valor", "Valor", 16, K::Number, 2), column("datapag", "Pagamento", 10, K::Date)};
        l.groupField = f("vend");
        l.groupHeader = [](const reports::BandContext &ctx) {
            return QStringList{QStringLiteral("Comissionado: %1 - %2")
                                   .arg(ctx.row->value(f("vend")).toInt(), 4)
                                   .arg(ctx.row->value(f("nome")).toString().trimmed())};
        };
        // Totals only the rows of the group just finished, right-aligned to the page width; the
        // empty second string adds a blank line before the next agent.
        l.groupFooter = [](const reports::BandContext &ctx) {
            return QStringList{reports::fitRight(QStringLiteral("Total do comissionado: ")
                                                     + reports::fitRight(sum(ctx.groupRows).toBrazilian(2), 16),
                                                 ctx.format.width),
                               QString()};
        };
        // Works from the whole dataset rather than a group. It collects pointers to the rows so
        // that sum() serves both totals without copying rows.
        l.summary = [](const reports::BandContext &ctx) {
            QList<const reports::Row *> all;
            for (const reports::Row &r : ctx.data->rows)
                all << &r;
            return QStringList{QString(ctx.format.width, u'-'),
                               reports::spread(QStringLiteral("Comissões: %1").arg(ctx.data->size()),
                                               QStringLiteral("Total geral: ") + reports::fitRight(sum(all).toBrazilian(2), 16),
                                               ctx.format.width)};
        };
        return l;
    });
}

} // namespace fat::periodic
