/*
 * Reads printed invoice headers and appends rows to the fiscal books or their staging tables; Book
 * and Target together pick one of four tables through tableOf. Data comes in as FiscalInvoice and
 * goes out as FiscalBookRow, and turning one into the other is left to the caller. find and
 * postedKeys tell which rows a table already has, and append makes no such check itself. Widths
 * and decimals come from the dictionary and shape both the bound values and the numbers read back.
 * The insert statement of a table is worked out at its first append and kept in inserts_.
 */
#include "data/fiscalgateway.h"

#include "data/database.h"
#include "data/error.h"
#include "core/text.h"
#include "data/sql_p.h"

#include <QSqlError>

#include <limits>

namespace fat::data {

namespace {

QString f(const char *name) { return QString::fromLatin1(name); }

} // namespace

// The database is asked for first, then both tables: with only one of the two in the dictionary
// the books count as absent, so a run cannot post one direction to the books and find the other
// missing.
bool FiscalGateway::isPresent() const
{
    return db_.hasDatabase(DbEscrita) && db_.dictionary().contains(tableOf(Book::Outgoing, Target::Books))
        && db_.dictionary().contains(tableOf(Book::Incoming, Target::Books));
}

bool FiscalGateway::hasStaging() const
{
    return db_.dictionary().contains(tableOf(Book::Outgoing, Target::Staging))
        && db_.dictionary().contains(tableOf(Book::Incoming, Target::Staging));
}

// The four names are the keys of the dictionary and of inserts_, so a change here must match the
// dictionary's spelling, database prefix included.
QString FiscalGateway::tableOf(Book book, Target target)
{
    if (target == Target::Books)
        return book == Book::Outgoing ? QStringLiteral("escrita.saidas") : QStringLiteral("escrita.entradas");
    return book == Book::Outgoing ? QStringLiteral("fatura.intlivro") : QStringLiteral("fatura.intlivre");
}

QString FiscalGateway::partnerField(Book book)
{
    return book == Book::Outgoing ? f("cliente") : f("fornec");
}

// Looks for one row by all four parts of its identity. Each value is converted by the definition
// of its own field, so it is compared in the form the field stores. An unknown table throws in
// require before any SQL is built.
bool FiscalGateway::find(Book book, Target target, const QString &empresa, qint64 nota, qint64 partner,
                         const QString &serie)
{
    const QString table = tableOf(book, target);
    const TableDef &def = db_.dictionary().require(table);
    const QString partnerName = partnerField(book);
    // Company and number lead, so the search runs on the company-and-number index.
    bool found = false;
    QString error;
    // LIMIT 1 ends the search at the first match; the callback runs only when there is a row, so
    // found stays false on an empty result.
    if (!db_.selectKept(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ? AND %5 = ? LIMIT 1")
                            .arg(sql::table(table), sql::id(f("empresa")), sql::id(f("nota")), sql::id(partnerName),
                                 sql::id(f("serie"))),
                        {db_.toSql(*def.field(f("empresa")), empresa),
                         db_.toSql(*def.field(f("nota")), QVariant::fromValue(Decimal(nota))),
                         db_.toSql(*def.field(partnerName), QVariant::fromValue(Decimal(partner))),
                         db_.toSql(*def.field(f("serie")), serie)},
                        [&](const ResultRow &) { found = true; }, &error))
        throw DataError(error);
    return found;
}

// The control character between the parts keeps them apart: number 12 with partner 3 and number 1
// with partner 23 would both read 123 without it. Build the key to look up with this same
// function, or it will not match the set.
QString FiscalGateway::postedKey(qint64 nota, qint64 partner, const QString &serie)
{
    return QString::number(nota) + u'\x1f' + QString::number(partner) + u'\x1f' + serie;
}

// Does the work of many find calls with one statement. The result is a set, so rows that repeat a
// number, partner and series leave a single key.
QSet<QString> FiscalGateway::postedKeys(Book book, Target target, const QString &empresa, qint64 first, qint64 last)
{
    const QString table = tableOf(book, target);
    const TableDef &def = db_.dictionary().require(table);
    const QString partnerName = partnerField(book);
    const FieldDef &nota = *def.field(f("nota"));
    const FieldDef &partner = *def.field(partnerName);
    QSet<QString> out;
    QString error;
    // %1 stands in three places and is replaced in each by the number field. Both bounds are
    // inclusive; first equal to last reads one number, and first above last gives an empty set.
    if (!db_.selectKept(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %1 >= ? AND %1 <= ?")
                            .arg(sql::id(f("nota")), sql::id(partnerName), sql::id(f("serie")), sql::table(table),
                                 sql::id(f("empresa"))),
                        {db_.toSql(*def.field(f("empresa")), empresa), db_.toSql(nota, QVariant::fromValue(Decimal(first))),
                         db_.toSql(nota, QVariant::fromValue(Decimal(last)))},
                        [&](const ResultRow &q) {
                            // Number and partner go through toInteger so that they are written
                            // without decimals, as postedKey writes its qint64 arguments.
                            out.insert(postedKey(q.decimal(0, nota.decimals).toInteger(),
                                                 q.decimal(1, partner.decimals).toInteger(), q.text(2)));
                        },
                        &error))
        throw DataError(error);
    return out;
}

// Builds one SELECT whose column order is fixed by names, then the partner, then the partner's
// state. The reads in the callback go by position, so a field added to names in the middle shifts
// each index after it.
QList<FiscalInvoice> FiscalGateway::invoices(Book book, const QString &empr, const QDate &from, const QDate &to,
                                             const QString &first, const QString &last)
{
    const QString notaTable = QStringLiteral("fatura.nota");
    const TableDef &def = db_.dictionary().require(notaTable);
    const bool incoming = book == Book::Incoming;
    const QString partner = incoming ? f("forn") : f("clie");
    // The order of these is the order of the reads below.
    const char *const names[] = {"empr",       "nota",       "serie",   "emissao", "dsaida",    "nato",     "nato2",
                                 "totprod",    "totnota",    "baseicms", "icms",   "toticms",   "isentaicms",
                                 "outrasicms", "baseipi",    "totipi",  "isentaipi", "outrasipi", "cancela"};
    QList<const FieldDef *> fields;
    for (const char *name : names) {
        const FieldDef *fd = def.field(f(name));
        // A field missing from the dictionary is reported here by name, before its definition is
        // used for a column or a conversion.
        if (!fd)
            throw DataError(QStringLiteral("%1 não tem o campo %2").arg(notaTable, f(name)));
        fields << fd;
    }
    // The 19 names above take positions 0 to 18, so the partner code is column 19.
    fields << def.field(partner);
    QStringList cols;
    for (const FieldDef *fd : fields)
        cols << QStringLiteral("n.") + sql::id(fd->name);
    // The partner's state in the same read: a repeated legacy code gives its first row's.
    const QString partnerTable = incoming ? QStringLiteral("geral.forneced") : QStringLiteral("geral.clientes");
    // Either branch adds exactly one column, number 20. Without the partner table a constant holds
    // the place, so the read of estado needs no case of its own.
    if (db_.dictionary().contains(partnerTable))
        cols << QStringLiteral("(SELECT p.%1 FROM %2 p WHERE p.%3 = n.%3 ORDER BY p.%4 LIMIT 1)")
                    .arg(sql::id(f("esta")), sql::table(partnerTable), sql::id(partner), sql::id(f("id")));
    else
        cols << QStringLiteral("''");
    // A period is read through the company, direction and issue-date index.
    QString where = QStringLiteral("n.%1 = ? AND n.%2 = ? AND n.%3 = ?")
                        .arg(sql::id(f("empr")), sql::id(f("entsaida")), sql::id(f("impressa")));
    // These three values answer the three marks of the where text in the same order.
    QVariantList binds{db_.toSql(*def.field(f("empr")), empr),
                       db_.toSql(*def.field(f("entsaida")), incoming ? f("E") : f("S")),
                       db_.toSql(*def.field(f("impressa")), true)};
    // Adds a condition and its value in one step, so the marks in where and the entries of binds
    // cannot get out of order.
    auto bound = [&](const char *field, const char *op, const QVariant &value) {
        where += QStringLiteral(" AND n.%1 %2 ?").arg(sql::id(f(field)), f(op));
        binds << db_.toSql(*def.field(f(field)), value);
    };
    // An invalid date or an empty number adds no condition, which leaves that end of the range
    // open. Each bound is independent of the others.
    if (from.isValid())
        bound("emissao", ">=", from);
    if (to.isValid())
        bound("emissao", "<=", to);
    if (!first.isEmpty())
        bound("nota", ">=", first);
    if (!last.isEmpty())
        bound("nota", "<=", last);
    QList<FiscalInvoice> out;
    QString error;
    const bool ok = db_.selectKept(
        QStringLiteral("SELECT %1 FROM %2 n WHERE %3 ORDER BY n.%4, n.%5, n.%6")
            .arg(cols.join(u','), sql::table(notaTable), where, sql::id(f("empr")), sql::id(f("nota")), sql::id(f("id"))),
        binds,
        [&](const ResultRow &q) {
            // The index serves both the result column and fields, so it holds for 0 to 19 only:
            // column 20, the state, has no entry in fields.
            auto dec = [&](int i) { return q.decimal(i, fields[i]->decimals); };
            FiscalInvoice v;
            v.empr = q.text(0);
            v.nota = q.text(1);
            v.serie = q.text(2);
            v.emissao = q.date(3);
            v.dsaida = q.date(4);
            v.nato = dec(5);
            v.nato2 = dec(6);
            v.totprod = dec(7);
            v.totnota = dec(8);
            v.baseicms = dec(9);
            v.icms = dec(10);
            v.toticms = dec(11);
            v.isentaicms = dec(12);
            v.outrasicms = dec(13);
            v.baseipi = dec(14);
            v.totipi = dec(15);
            v.isentaipi = dec(16);
            v.outrasipi = dec(17);
            v.cancela = q.logical(18);
            v.partner = dec(19).toInteger();
            v.estado = q.text(20);
            out << std::move(v);
        },
        &error);
    // Rows collected before a failure are dropped with the exception; the caller gets the whole
    // list or none.
    if (!ok)
        throw DataError(error);
    return out;
}

namespace {

// The members of a book row, by field name.
enum Slot {
    // SPartner serves both cliente and fornec, since a table has the one or the other. SNone marks
    // a field that FiscalBookRow has no member for.
    SEmpresa, SPartner, SNota, SSerie, SEntrada, SEstado, SEspecie, SEmissao, SCfo, SVlcontabil, SBaseicms,
    SAliqicms, SVlicms, SIsentasicms, SOutrasicms, SBaseipi, SVlipi, SIsentasipi, SOutrasipi, SObserv, SNone
};

// Built on the first call and shared afterwards. A name not listed gives SNone, which append fills
// with the field's blank value, so a new member of FiscalBookRow needs an entry here, a Slot and a
// case in append.
Slot slotOf(const QString &name)
{
    static const QHash<QString, Slot> members = {
        {f("empresa"), SEmpresa},       {f("cliente"), SPartner},         {f("fornec"), SPartner},
        {f("nota"), SNota},             {f("serie"), SSerie},             {f("entrada"), SEntrada},
        {f("estado"), SEstado},         {f("especie"), SEspecie},         {f("emissao"), SEmissao},
        {f("cfo"), SCfo},               {f("vlcontabil"), SVlcontabil},   {f("baseicms"), SBaseicms},
        {f("aliqicms"), SAliqicms},     {f("vlicms"), SVlicms},           {f("isentasicms"), SIsentasicms},
        {f("outrasicms"), SOutrasicms}, {f("baseipi"), SBaseipi},         {f("vlipi"), SVlipi},
        {f("isentasipi"), SIsentasipi}, {f("outrasipi"), SOutrasipi},     {f("observ"), SObserv}};
    return members.value(name, SNone);
}

} // namespace

// Gives ten to the power of the digits a field can hold, counted without the point. Width 8 with 2
// decimals leaves 7 digits, so the limit is 10000000 and the largest mantissa 9999999, which is
// 99999.99.
qint64 FiscalGateway::limitOf(const FieldDef &fd)
{
    // Digits the field holds besides the point; a negative value gives one more to the sign.
    const int digits = fd.width - (fd.decimals > 0 ? 1 : 0);
    qint64 limit = 1;
    // The second condition stops before the multiplication could overflow: the limit ends at 10^18
    // at most, however wide the field.
    for (int i = 0; i < digits && limit <= std::numeric_limits<qint64>::max() / 10; ++i)
        limit *= 10;
    return limit;
}

// Rounds before checking, because rounding can carry a value into one more digit.
QVariant FiscalGateway::number(const FieldDef &fd, qint64 limit, const Decimal &value, const QString &table) const
{
    const Decimal r = value.rounded(fd.decimals);
    const qint64 m = r.mantissa();
    // With a limit of 10000000 at 2 decimals, 99999.99 passes and 100000.00 is refused. The sign
    // takes a place of the width, so negatives get a tenth of that: -9999.99 passes and -10000.00
    // is refused.
    if (m >= limit || -m >= limit / 10)
        throw DataError(QStringLiteral("O valor %1 não cabe em %2.%3").arg(r.toString(), table, fd.name));
    return db_.decimalToSql(r, fd.decimals);
}

// Turns one row into the values of an insert that names every field of the table, in dictionary
// order. A value that does not fit throws before the statement runs, so nothing of that row is
// written.
void FiscalGateway::append(Book book, Target target, const FiscalBookRow &row)
{
    const QString table = tableOf(book, target);
    auto it = inserts_.find(table);
    if (it == inserts_.end()) {
        // Worked out once per table with its field list: a run appends hundreds of rows,
        // through the connection's kept statement.
        Insert ins;
        ins.fields = db_.dictionary().require(table).fields;
        QStringList cols, marks;
        // fields, members and limits grow together and share one index, which is also the position
        // of the mark in the statement.
        for (const FieldDef &fd : ins.fields) {
            cols << sql::id(fd.name);
            marks << QStringLiteral("?");
            ins.members << slotOf(fd.name);
            ins.limits << limitOf(fd);
        }
        ins.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(sql::table(table), cols.join(u','), marks.join(u','));
        it = inserts_.insert(table, ins);
    }
    // The kept entry holds its own field list, so a dictionary changed after the first append to a
    // table is not seen by this gateway object.
    Insert &ins = *it;
    QVariantList binds;
    binds.reserve(ins.fields.size());
    for (int i = 0; i < ins.fields.size(); ++i) {
        const FieldDef &fd = ins.fields[i];
        auto money = [&](const Decimal &d) { return number(fd, ins.limits[i], d, table); };
        // Texts as the field stores them: cut to its width, without trailing blanks, never null.
        auto text = [&](const QString &t) -> QVariant {
            // The cut comes before the trim, since cutting can expose a blank: at width 5, "ABCD
            // EF" becomes "ABCD " and then "ABCD".
            const QString v = rtrim(t.size() > fd.width ? QStringView(t).left(fd.width) : QStringView(t));
            // Qt binds a null QString as SQL NULL, so a null text is replaced by an empty,
            // non-null one.
            return v.isNull() ? QStringLiteral("") : v;
        };
        QVariant v;
        switch (Slot(ins.members[i])) {
        case SEmpresa: v = text(row.empresa); break;
        case SPartner: v = money(Decimal(row.partner)); break;
        case SNota: v = money(Decimal(row.nota)); break;
        case SSerie: v = text(row.serie); break;
        case SEntrada: v = db_.toSql(fd, row.entrada); break;
        case SEstado: v = text(row.estado); break;
        case SEspecie: v = text(row.especie); break;
        case SEmissao: v = db_.toSql(fd, row.emissao); break;
        case SCfo: v = text(row.cfo); break;
        case SVlcontabil: v = money(row.vlcontabil); break;
        case SBaseicms: v = money(row.baseicms); break;
        case SAliqicms: v = money(row.aliqicms); break;
        case SVlicms: v = money(row.vlicms); break;
        case SIsentasicms: v = money(row.isentasicms); break;
        case SOutrasicms: v = money(row.outrasicms); break;
        case SBaseipi: v = money(row.baseipi); break;
        case SVlipi: v = money(row.vlipi); break;
        case SIsentasipi: v = money(row.isentasipi); break;
        case SOutrasipi: v = money(row.outrasipi); break;
        case SObserv: v = text(row.observ); break;
        // The statement lists these fields too, so they need a value; they get the blank one of
        // their type.
        case SNone: v = db_.toSql(fd, Table::blankValue(fd)); break;
        }
        binds.append(v);
    }
    QString error;
    // No transaction is opened here: after a failure, rows appended earlier stand or fall with the
    // caller's transaction.
    if (!db_.execKept(ins.sql, binds, &error))
        throw DataError(error);
}

QList<Row> FiscalGateway::rows(Book book, Target target, const QString &empresa) const
{
    return Table(db_, tableOf(book, target)).rows(Filter().equal(f("empresa"), empresa));
}

} // namespace fat::data
