#include "data/upgrade.h"

#include "core/decimal.h"
#include "data/database.h"
#include "data/defaults.h"
#include "data/error.h"
#include "data/formpositions.h"
#include "data/lockmanager.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/tables/tables.h"
#include "data/transaction.h"
#include "data/notices.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <functional>

namespace fat::data {

bool UpgradeSummary::changedAnything() const
{
    for (const UpgradeStepResult &s : steps)
        if (s.outcome == UpgradeStepResult::Outcome::Changed)
            return true;
    return false;
}

QStringList UpgradeSummary::changes() const
{
    QStringList out;
    for (const UpgradeStepResult &s : steps)
        out += s.changes;
    return out;
}

const UpgradeStepResult *UpgradeSummary::step(int number) const
{
    for (const UpgradeStepResult &s : steps)
        if (s.step == number)
            return &s;
    return nullptr;
}

namespace {

using Outcome = UpgradeStepResult::Outcome;

// How a step reports a refused table lock.
enum class OnRefusal { Message, Silent, NoLock };

FieldDef text(const char *name, int width) { return {QString::fromLatin1(name), FieldType::Character, width, 0}; }
FieldDef number(const char *name, int width, int decimals = 0)
{
    return {QString::fromLatin1(name), FieldType::Numeric, width, decimals};
}
FieldDef logical(const char *name) { return {QString::fromLatin1(name), FieldType::Logical, 1, 0}; }

void showRefusal()
{
    notifyUser(QStringLiteral("ATENÇÃO !!!"), QStringLiteral("Arquivo sendo utilizado por outra estação"));
}

struct Step
{
    int number;
    QString table;
    OnRefusal onRefusal;
    std::function<bool()> present; // false: the step passes in silence
    std::function<bool()> inPlace;
    std::function<void(QStringList &changes)> change;
};

class Runner
{
public:
    explicit Runner(Database &db) : db_(db), schema_(db) {}

    UpgradeSummary run()
    {
        UpgradeSummary summary;
        for (const Step &s : steps())
            summary.steps.append(runStep(s));
        return summary;
    }

private:
    UpgradeStepResult runStep(const Step &s)
    {
        UpgradeStepResult r;
        r.step = s.number;
        r.table = s.table;
        try {
            if (!s.present()) {
                r.outcome = Outcome::Absent;
                return r;
            }
            if (s.inPlace()) {
                r.outcome = Outcome::InPlace;
                return r;
            }
        } catch (const DataError &e) {
            return failed(r, e.message());
        }

        const bool locking = s.onRefusal != OnRefusal::NoLock;
        if (locking && !db_.locks().lockTable(s.table)) {
            if (s.onRefusal == OnRefusal::Message)
                showRefusal();
            r.outcome = Outcome::Refused;
            return r;
        }
        try {
            Transaction tx(db_);
            QStringList changes;
            s.change(changes);
            if (!tx.commit())
                throw DataError(tx.error());
            r.outcome = Outcome::Changed;
            r.changes = changes;
        } catch (const DataError &e) {
            failed(r, e.message());
        }
        if (locking)
            db_.locks().unlockTable(s.table);
        return r;
    }

    // A change that fails is reported like a refused lock: the table could not be had as
    // the change needed it. The dictionary is re-read so that it matches the rolled-back layout.
    UpgradeStepResult &failed(UpgradeStepResult &r, const QString &why)
    {
        try {
            db_.reloadDictionary();
        } catch (const DataError &) {
        }
        r.outcome = Outcome::Failed;
        r.detail = why;
        r.changes.clear();
        showRefusal();
        return r;
    }

    bool hasTable(const QString &table) const
    {
        const QString database = table.section(u'.', 0, 0);
        return db_.hasDatabase(database) && schema_.tableExists(table);
    }
    bool declared(const QString &table) const { return Dictionary::builtin().contains(table); }

    // The installed fields of `table` that are narrower than their target and of the same
    // kind. Wider fields are left as they are: cutting them would lose data shared with the
    // sibling systems. Absent fields are not this test's business.
    QList<FieldDef> narrower(const QString &table, const QList<FieldDef> &targets) const
    {
        QList<FieldDef> out;
        for (const FieldDef &t : targets) {
            const std::optional<FieldDef> f = schema_.field(table, t.name);
            if (f && f->type == t.type && f->width < t.width)
                out.append(t);
        }
        return out;
    }
    void widen(const QString &table, const QList<FieldDef> &targets, QStringList &changes)
    {
        for (const FieldDef &t : narrower(table, targets)) {
            FieldDef target = t;
            const std::optional<FieldDef> f = schema_.field(table, t.name);
            // Never fewer decimals than stored: widening must not round the data.
            if (f && f->type == FieldType::Numeric && f->decimals > target.decimals)
                target.decimals = f->decimals;
            schema_.alterField(table, t.name, target);
            changes << QStringLiteral("%1: %2 widened to %3").arg(table, t.name).arg(t.width);
        }
    }

    QList<FieldDef> missing(const QString &table, const QList<FieldDef> &fields) const
    {
        QList<FieldDef> out;
        for (const FieldDef &f : fields)
            if (!schema_.fieldExists(table, f.name))
                out.append(f);
        return out;
    }
    void add(const QString &table, const QList<FieldDef> &fields, QStringList &changes)
    {
        for (const FieldDef &f : missing(table, fields)) {
            schema_.addField(table, f);
            changes << QStringLiteral("%1: %2 added").arg(table, f.name);
        }
    }

    Step widening(int n, const char *table, OnRefusal onRefusal, QList<FieldDef> targets)
    {
        const QString t = QString::fromLatin1(table);
        return {n, t, onRefusal, [this, t] { return hasTable(t); },
                [this, t, targets] { return narrower(t, targets).isEmpty(); },
                [this, t, targets](QStringList &c) { widen(t, targets, c); }};
    }
    Step adding(int n, const char *table, OnRefusal onRefusal, QList<FieldDef> fields,
                std::function<void(QStringList &)> followUp = {})
    {
        const QString t = QString::fromLatin1(table);
        return {n, t, onRefusal, [this, t] { return hasTable(t); },
                [this, t, fields] { return missing(t, fields).isEmpty(); },
                [this, t, fields, followUp](QStringList &c) {
                    add(t, fields, c);
                    if (followUp)
                        followUp(c);
                }};
    }
    // Creates a declared table that the installation lacks, from its declaration less the
    // fields that later steps add.
    Step creating(int n, const char *table, QStringList laterFields, std::function<void(QStringList &)> followUp = {})
    {
        const QString t = QString::fromLatin1(table);
        return {n, t, OnRefusal::NoLock,
                [this, t] { return declared(t) && db_.hasDatabase(t.section(u'.', 0, 0)); },
                [this, t] { return schema_.tableExists(t); },
                [this, t, laterFields, followUp](QStringList &c) {
                    TableDef def = Dictionary::builtin().require(t);
                    def.fields.removeIf([&](const FieldDef &f) { return laterFields.contains(f.name); });
                    schema_.createTable(def);
                    c << QStringLiteral("%1: created").arg(t);
                    if (followUp)
                        followUp(c);
                }};
    }

    void insertRow(const QString &table, Row row)
    {
        Table t = db_.table(table);
        const WriteResult w = t.insert(row);
        if (!w)
            throw DataError(QStringLiteral("%1: %2").arg(table, w.detail));
    }

    QList<Step> steps()
    {
        const auto M = OnRefusal::Message;
        const auto S = OnRefusal::Silent;
        QList<Step> out;

        out << adding(1, "geral.material", M, {number("ativo", 1)}, [this](QStringList &c) {
            db_.exec(QStringLiteral("UPDATE geral.material SET ativo = ?"), {db_.decimalToSql(Decimal(1), 0)});
            c << QStringLiteral("geral.material: ativo set to 1");
        });
        out << widening(2, "geral.clientes", M, {text("email", 70), text("home", 70)});
        out << widening(3, "geral.forneced", M, {text("email", 70), text("home", 70)});
        out << widening(4, "fatura.compnota", M, {number("substrib", 6, 2)});
        out << creating(5, "fatura.comissao", {});
        out << adding(6, "fatura.parametr", M, {text("logotipo", 15), text("cabec", 15)});
        out << widening(7, "geral.clientes", M, {text("bair", 30), text("bairc", 30), text("baire", 30)});
        out << widening(8, "fatura.fichas", M, {number("ndias", 3)});
        out << widening(9, "fatura.duplicat", M, {number("ndias", 3)});
        out << adding(10, "fatura.parametr", M, {logical("cancmat")});
        out << creating(11, "fatura.parinteg", {QStringLiteral("numeos")}, [this](QStringList &c) {
            insertRow(QStringLiteral("fatura.parinteg"), Row());
            c << QStringLiteral("fatura.parinteg: blank record added");
        });
        out << adding(12, "fatura.parinteg", M, {number("numeos", 10)});
        out << parcomumStep(13);
        out << alinhamatStep(14);
        out << adding(15, "fatura.pedidos", M, {text("formapag", 1), logical("entregaped")});
        out << adding(16, "fatura.parametr", M, {number("numeroclie", 6)});
        out << comissioStep(17);
        out << adding(18, "geral.clientes", S, {number("descmax", 6, 2), number("descmini", 6, 2)});
        // The master tables of an installation made before they were declared.
        out << creating(19, "geral.material", {});
        out << creating(20, "geral.fornmate", {});
        out << creating(21, "geral.comissio", {});
        out << creating(22, "geral.forneced", {});
        out << completing(23, "geral.forneced");
        // Invoices: the whole header, one number per company and direction, line values with
        // three decimals, lines that know their invoice's direction.
        out << declaredFields(24, "fatura.nota", M);
        out << notaDirectionStep(25);
        out << ptotalStep(26);
        out << adding(27, "fatura.compnota", M, {text("entsaida", 1)},
                      [this](QStringList &c) { fillLineDirections(c); });
        out << creating(28, "fatura.partnota", {});
        out << deleteRulesStep(29);
        out << formPositionsStep(30);
        // Customers: the whole register, active from the start, with its name order, and
        // their usual materials.
        out << creating(31, "geral.clientes", {QStringLiteral("ativo")});
        out << adding(32, "geral.clientes", S, {number("ativo", 1)}, [this](QStringList &c) {
            db_.exec(QStringLiteral("UPDATE geral.clientes SET ativo = ?"), {db_.decimalToSql(Decimal(1), 0)});
            c << QStringLiteral("geral.clientes: ativo set to 1");
        });
        out << completing(33, "geral.clientes");
        out << indexing(34, "geral.clientes", {QStringLiteral("nome"), QStringLiteral("ativo")});
        out << creating(35, "fatura.prodclie", {});
        // Each invoice line keeps what it took from its order line.
        out << adding(37, "fatura.compnota", M, {number("qtdeped", 14, 3)},
                      [this](QStringList &c) { fillOrderTakes(c); });
        // A company's invoices of a period read by one index.
        out << indexing(38, "fatura.nota", {QStringLiteral("notaper")});
        // Orders: the whole header (the planned installments are a table of their own, which
        // the next step creates).
        out << declaredFields(39, "fatura.pedidos", M);
        out << missingTablesStep(40);
        // Unit prices hold the lines' whole range at six decimals.
        out << priceWidthStep(41, "fatura.compedi");
        out << priceWidthStep(42, "fatura.compnota");
        appendDocumentSteps(out);
        // The order search: customers by trade name, and a customer's orders.
        out << indexing(91, "geral.clientes", {QStringLiteral("fanta")});
        out << indexing(92, "fatura.pedidos", {QStringLiteral("clie")});
        return out;
    }

    // A unit price N(14,6) held seven integer digits where the lines take ten: widened, no
    // value changed.
    Step priceWidthStep(int n, const char *table)
    {
        return widening(n, table, OnRefusal::Message, {number("punit", tables::PriceWidth, 6)});
    }

    // Adds the declared fields that the installed table lacks, at its end.
    Step declaredFields(int n, const char *table, OnRefusal onRefusal)
    {
        const QString t = QString::fromLatin1(table);
        const auto fields = [t] { return Dictionary::builtin().require(t).fields; };
        return {n, t, onRefusal, [this, t] { return declared(t) && hasTable(t); },
                [this, t, fields] { return missing(t, fields()).isEmpty(); },
                [this, t, fields](QStringList &c) { add(t, fields(), c); }};
    }

    // Two invoices of one company and direction with one number cannot be told apart: the
    // unique index makes the table refuse them. Repeated numbers already stored are left for
    // the user to mend; the step then fails and is tried again at the next start.
    Step notaDirectionStep(int n)
    {
        const QString t = QStringLiteral("fatura.nota");
        return {n, t, OnRefusal::Message, [this, t] { return declared(t) && hasTable(t); },
                [this, t] { return hasIndex(t, tables::NotaDirectionIndex); },
                [this, t](QStringList &c) {
                    QSqlQuery q = db_.exec(QStringLiteral("SELECT empr, entsaida, nota FROM fatura.nota GROUP BY "
                                                          "empr, entsaida, nota HAVING COUNT(*) > 1"));
                    if (q.next())
                        throw DataError(QStringLiteral("%1: a nota %2 (%3) da empresa %4 está repetida")
                                            .arg(t, q.value(2).toString().trimmed(), q.value(1).toString(),
                                                 q.value(0).toString().trimmed()));
                    for (const IndexDef &i : Dictionary::builtin().require(t).indexes)
                        if (i.name == tables::NotaDirectionIndex)
                            schema_.createIndex(t, i);
                    c << QStringLiteral("%1: index %2 built").arg(t, tables::NotaDirectionIndex);
                }};
    }

    // A line value keeps three decimals and one more place, so that every stored value still
    // fits; the values are rescaled, none rounded.
    Step ptotalStep(int n)
    {
        const QString t = QStringLiteral("fatura.compnota");
        const QString f = QStringLiteral("ptotal");
        return {n, t, OnRefusal::Message, [this, t, f] { return hasTable(t) && schema_.field(t, f).has_value(); },
                [this, t, f] {
                    const std::optional<FieldDef> installed = schema_.field(t, f);
                    return installed->type != FieldType::Numeric
                        || (installed->decimals >= 3 && installed->width >= 15);
                },
                [this, t, f](QStringList &c) {
                    const FieldDef installed = *schema_.field(t, f);
                    const int decimals = std::max(installed.decimals, 3);
                    const int width = std::max(installed.width + decimals - installed.decimals, 15);
                    schema_.alterField(t, f, {f, FieldType::Numeric, width, decimals});
                    c << QStringLiteral("%1: %2 set to 3 decimals").arg(t, f);
                }};
    }

    // Lines stored before they carried the direction take their invoice's: incoming when
    // only an incoming invoice of the company has that number, outgoing otherwise.
    void fillLineDirections(QStringList &changes)
    {
        if (!hasTable(QStringLiteral("fatura.nota")) || !schema_.fieldExists(QStringLiteral("fatura.nota"), QStringLiteral("entsaida")))
            return;
        const QString header = QStringLiteral("SELECT 1 FROM fatura.nota n WHERE n.empr = compnota.empr AND "
                                              "n.nota = compnota.nota AND n.entsaida = ?");
        db_.exec(QStringLiteral("UPDATE fatura.compnota SET entsaida = ? WHERE entsaida = ? AND EXISTS (%1) "
                                "AND NOT EXISTS (%1)")
                     .arg(header),
                 {QStringLiteral("E"), QString(QStringLiteral("")), QStringLiteral("E"), QStringLiteral("S")});
        db_.exec(QStringLiteral("UPDATE fatura.compnota SET entsaida = ? WHERE entsaida = ?"),
                 {QStringLiteral("S"), QString(QStringLiteral(""))});
        changes << QStringLiteral("fatura.compnota: entsaida taken from the invoices");
    }

    // Older lines did not record what they took from their order lines. Each order line's
    // invoiced quantity is shared out among the lines of the outgoing, uncancelled invoices
    // that bill it, earliest invoice first, a line taking at most its own quantity; the rest
    // get 0. A later give-back then never returns more than the order line holds.
    void fillOrderTakes(QStringList &changes)
    {
        const QString compediName = QStringLiteral("fatura.compedi");
        const QString notaName = QStringLiteral("fatura.nota");
        const QString qtda = QStringLiteral("qtda");
        const QString linesName = QStringLiteral("fatura.compnota");
        const QString empr = QStringLiteral("empr"), nota = QStringLiteral("nota"), entsaida = QStringLiteral("entsaida");
        const QString nped = QStringLiteral("nped"), item = QStringLiteral("item"), nomeitem = QStringLiteral("nomeitem");
        if (!hasTable(compediName) || !hasTable(notaName))
            return;
        const auto has = [this](const QString &table, const QStringList &fields) {
            return std::all_of(fields.cbegin(), fields.cend(), [&](const QString &f) { return schema_.fieldExists(table, f); });
        };
        // A layout too old to name orders on its lines has nothing to share out.
        if (!has(compediName, {qtda, item, nomeitem}) || !has(notaName, {nped, entsaida})
            || !has(linesName, {item, nomeitem, QStringLiteral("qtde"), entsaida}))
            return;
        const bool lineRefs = schema_.fieldExists(linesName, nped);
        Table headers = db_.table(notaName);
        Table lines = db_.table(linesName);
        Table compedi = db_.table(compediName);
        const bool cancelFlag = schema_.fieldExists(notaName, QStringLiteral("cancela"));
        const auto withOrder = [&] {
            return Filter().equal(entsaida, QStringLiteral("S")).add(nped, Filter::Op::NotEqual, QString());
        };
        // The invoices that bill an order in the header or on a line, in the order they were made.
        QMap<qint64, Row> invoices;
        for (const Row &h : headers.rows(withOrder()))
            invoices.insert(h.id(), h);
        for (const Row &l : lineRefs ? lines.rows(withOrder()) : QList<Row>())
            if (const std::optional<Row> h = headers.first(
                    Filter().equal(empr, l.text(empr)).equal(nota, l.text(nota)).equal(entsaida, QStringLiteral("S")).limit(1)))
                invoices.insert(h->id(), *h);
        QHash<qint64, Decimal> unshared; // order line -> invoiced quantity not yet given to a line
        int filled = 0;
        for (const Row &h : std::as_const(invoices)) {
            if (cancelFlag && h.logical(QStringLiteral("cancela")))
                continue;
            const Filter own = Filter()
                                   .equal(empr, h.text(empr))
                                   .equal(nota, h.text(nota))
                                   .equal(entsaida, QStringLiteral("S"))
                                   .orderBy({QStringLiteral("id")});
            for (const Row &l : lines.rows(own)) {
                const QString own = lineRefs ? l.text(nped) : QString();
                const QString ref = own.trimmed().isEmpty() ? h.text(nped) : own;
                if (ref.trimmed().isEmpty())
                    continue;
                const std::optional<Row> ordered = compedi.first(Filter()
                                                                     .equal(empr, h.text(empr))
                                                                     .equal(nped, ref)
                                                                     .equal(item, l.text(item))
                                                                     .equal(nomeitem, l.text(nomeitem))
                                                                     .limit(1));
                if (!ordered)
                    continue;
                auto left = unshared.find(ordered->id());
                if (left == unshared.end())
                    left = unshared.insert(ordered->id(), ordered->decimal(qtda));
                const Decimal take = std::min(l.decimal(QStringLiteral("qtde")), *left);
                if (take <= Decimal())
                    continue;
                *left -= take;
                Row change;
                change.setId(l.id());
                change.setDecimal(QStringLiteral("qtdeped"), take);
                if (const WriteResult w = lines.update(change); !w)
                    throw DataError(QStringLiteral("fatura.compnota: %1").arg(w.detail));
                ++filled;
            }
        }
        if (filled)
            changes << QStringLiteral("fatura.compnota: qtdeped of %1 lines taken from their orders").arg(filled);
    }

    static bool sameRules(const QList<DeleteRule> &a, const QList<DeleteRule> &b)
    {
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i)
            if (a[i].table != b[i].table || a[i].fields != b[i].fields || a[i].parentFields != b[i].parentFields)
                return false;
        return true;
    }
    // The delete rules of every installed table as declared; the rules are read by the
    // program, not by the backend, so no table lock is needed.
    QList<TableDef> ruleTables() const
    {
        QList<TableDef> out;
        const Dictionary &builtin = Dictionary::builtin();
        for (const QString &name : builtin.tableNames())
            out << builtin.require(name);
        if (!builtin.contains(tables::clientesTable().qualifiedName()))
            out << tables::clientesTable();
        return out;
    }
    QStringList staleRules() const
    {
        QStringList out;
        for (const TableDef &t : ruleTables()) {
            const TableDef *installed = db_.dictionary().table(t.qualifiedName());
            if (installed && !sameRules(installed->deleteRules, t.deleteRules))
                out << t.qualifiedName();
        }
        return out;
    }
    Step deleteRulesStep(int n)
    {
        return {n, QString(), OnRefusal::NoLock, [] { return true; }, [this] { return staleRules().isEmpty(); },
                [this](QStringList &c) {
                    const QList<TableDef> declaredTables = ruleTables();
                    for (const QString &name : staleRules())
                        for (const TableDef &t : declaredTables)
                            if (t.qualifiedName() == name) {
                                schema_.setDeleteRules(name, t.deleteRules);
                                c << QStringLiteral("%1: delete rules as declared").arg(name);
                            }
                }};
    }

    // The print positions of the duplicata and bank-slip forms and the bank slips' texts:
    // the tables where they are absent, and the shipped rows that are missing.
    Step formPositionsStep(int n)
    {
        const QStringList tables = {QStringLiteral("fatura.parpdupl"), QStringLiteral("fatura.parpbloq"),
                                    QStringLiteral("fatura.instrucao")};
        return {n, QString(), OnRefusal::NoLock, [this] { return db_.hasDatabase(DbFatura); },
                [this, tables] {
                    for (const QString &t : tables)
                        if (declared(t) && !schema_.tableExists(t))
                            return false;
                    return formPositionsInPlace(db_);
                },
                [this, tables](QStringList &c) {
                    for (const QString &t : tables)
                        if (declared(t) && !schema_.tableExists(t)) {
                            schema_.createTable(Dictionary::builtin().require(t));
                            c << QStringLiteral("%1: created").arg(t);
                        }
                    seedFormPositions(db_, &c);
                }};
    }

    // Last: every declared table of a present database that the installation still lacks
    // (an installation made before the table was declared), created as declared.
    QStringList missingTables() const
    {
        QStringList out;
        const Dictionary &builtin = Dictionary::builtin();
        for (const QString &name : builtin.tableNames())
            if (db_.hasDatabase(builtin.require(name).database) && !schema_.tableExists(name))
                out << name;
        return out;
    }
    Step missingTablesStep(int n)
    {
        return {n, QString(), OnRefusal::NoLock, [] { return true; }, [this] { return missingTables().isEmpty(); },
                [this](QStringList &c) {
                    for (const QString &name : missingTables()) {
                        schema_.createTable(Dictionary::builtin().require(name));
                        c << QStringLiteral("%1: created").arg(name);
                    }
                }};
    }

    // The common record, created with the alignment that parametr still holds, so that an
    // installation aligned to the right keeps matching its stored codes.
    Step parcomumStep(int n)
    {
        const QString t = QStringLiteral("geral.parcomum");
        return {n, t, OnRefusal::NoLock, [this, t] { return declared(t) && db_.hasDatabase(DbGeral); },
                [this, t] { return schema_.tableExists(t); },
                [this, t](QStringList &c) {
                    QString align = QStringLiteral("E");
                    const QString parametr = QStringLiteral("fatura.parametr");
                    if (hasTable(parametr) && schema_.fieldExists(parametr, QStringLiteral("alinhamat"))) {
                        const std::optional<Row> p = db_.table(parametr).first();
                        const QString old = p ? p->text(QStringLiteral("alinhamat")).trimmed() : QString();
                        if (old == QLatin1String("D") || old == QLatin1String("E"))
                            align = old;
                    }
                    schema_.createTable(Dictionary::builtin().require(t));
                    Row r;
                    r.set(QStringLiteral("alinhamat"), align);
                    insertRow(t, r);
                    c << QStringLiteral("%1: created with alinhamat \"%2\"").arg(t, align);
                }};
    }

    // The old alignment column goes once parcomum holds the value; while parcomum is missing
    // it stays, being the only copy.
    Step alinhamatStep(int n)
    {
        const QString t = QStringLiteral("fatura.parametr");
        return {n, t, OnRefusal::Silent, [this, t] { return hasTable(t); },
                [this, t] {
                    return !schema_.fieldExists(t, QStringLiteral("alinhamat"))
                        || !hasTable(QStringLiteral("geral.parcomum"));
                },
                [this, t](QStringList &c) {
                    schema_.dropField(t, QStringLiteral("alinhamat"));
                    c << QStringLiteral("%1: alinhamat dropped").arg(t);
                }};
    }

    // A table made with part of its declared fields (the legacy import's suppliers): the
    // missing ones are added and the narrower widened, in silence.
    Step completing(int n, const char *table)
    {
        const QString t = QString::fromLatin1(table);
        const auto fields = [t] { return Dictionary::builtin().require(t).fields; };
        return {n, t, OnRefusal::Silent, [this, t] { return declared(t) && hasTable(t); },
                [this, t, fields] { return missing(t, fields()).isEmpty() && narrower(t, fields()).isEmpty(); },
                [this, t, fields](QStringList &c) {
                    add(t, fields(), c);
                    widen(t, fields(), c);
                }};
    }

    // Builds the declared indexes that the installed table lacks.
    Step indexing(int n, const char *table, const QStringList &indexes)
    {
        const QString t = QString::fromLatin1(table);
        const auto lacking = [this, t, indexes] {
            QStringList out;
            for (const QString &i : indexes)
                if (!hasIndex(t, i))
                    out << i;
            return out;
        };
        return {n, t, OnRefusal::Silent, [this, t] { return declared(t) && hasTable(t); },
                [lacking] { return lacking().isEmpty(); },
                [this, t, lacking](QStringList &c) {
                    for (const QString &name : lacking())
                        for (const IndexDef &i : Dictionary::builtin().require(t).indexes)
                            if (i.name == name) {
                                schema_.createIndex(t, i);
                                c << QStringLiteral("%1: index %2 built").arg(t, name);
                            }
                }};
    }

    // The agents' login: the password field holds a hash string, so it is as wide as one.
    Step comissioStep(int n)
    {
        const QString t = QStringLiteral("geral.comissio");
        const QList<FieldDef> fields = {text("empr", 3), text("usuario", 8),
                                        text("senha", SchemaUpgrade::PasswordHashWidth)};
        const QList<FieldDef> wide = {text("senha", SchemaUpgrade::PasswordHashWidth)};
        return {n, t, OnRefusal::Silent, [this, t] { return hasTable(t); },
                [this, t, fields, wide] {
                    return missing(t, fields).isEmpty() && narrower(t, wide).isEmpty() && hasLoginIndex(t);
                },
                [this, t, fields, wide](QStringList &c) {
                    add(t, fields, c);
                    widen(t, wide, c);
                    if (!hasLoginIndex(t)) {
                        schema_.createIndex(t, {QStringLiteral("login"), {QStringLiteral("usuario")}, false});
                        c << QStringLiteral("%1: index login built").arg(t);
                    }
                }};
    }

    // Steps of the invoice save and print path, after the tables are all there.
    void appendDocumentSteps(QList<Step> &out)
    {
        out << placeholderTitlesStep(45);
        out << partnotaRecordStep(46);
    }

    // Titles written under an inclusion's placeholder (before titles were saved with their
    // invoice) that no invoice holds: an undo or a crash left them, and they would pass for
    // receivables.
    QList<QPair<QString, qint64>> placeholderTitles() const
    {
        QList<QPair<QString, qint64>> out;
        for (const QString &t : {QStringLiteral("fatura.duplicat"), QStringLiteral("fatura.fichas")}) {
            if (!hasTable(t))
                continue;
            QStringList columns;
            QString error;
            const bool ok = db_.selectRows(
                QStringLiteral("SELECT t.id, t.nota FROM %1 t WHERE t.nota LIKE ? AND NOT EXISTS "
                               "(SELECT 1 FROM fatura.nota n WHERE n.empr = t.empr AND n.nota = t.nota)")
                    .arg(t),
                {QStringLiteral("NF%")}, &columns,
                [&](const QVariantList &row) {
                    // "NF" and eight letters or digits, as the inclusions made them (LIKE may ignore case).
                    const QString nota = row.value(1).toString();
                    if (nota.size() == 10 && nota.startsWith(QLatin1String("NF")))
                        out.append({t, row.value(0).toLongLong()});
                },
                &error);
            if (!ok)
                throw DataError(error);
        }
        return out;
    }
    // The print parameters' one record, for an installation made before it was installed.
    Step partnotaRecordStep(int n)
    {
        const QString t = QStringLiteral("fatura.partnota");
        return {n, t, OnRefusal::NoLock, [this, t] { return hasTable(t); },
                [this, t] { return db_.table(t).count() > 0; },
                [this, t](QStringList &c) {
                    insertRow(t, defaultPartnota());
                    c << QStringLiteral("%1: record added").arg(t);
                }};
    }

    Step placeholderTitlesStep(int n)
    {
        return {n, QString(), OnRefusal::NoLock, [this] { return hasTable(QStringLiteral("fatura.nota")); },
                [this] { return placeholderTitles().isEmpty(); },
                [this](QStringList &c) {
                    QMap<QString, int> removed;
                    for (const auto &[table, id] : placeholderTitles()) {
                        const WriteResult w = db_.table(table).remove(id);
                        if (!w)
                            throw DataError(QStringLiteral("%1: %2").arg(table, w.detail));
                        ++removed[table];
                    }
                    for (auto it = removed.cbegin(); it != removed.cend(); ++it)
                        c << QStringLiteral("%1: %2 titles of no invoice removed").arg(it.key()).arg(it.value());
                }};
    }

    bool hasIndex(const QString &table, const QString &index) const
    {
        const TableDef *def = db_.dictionary().table(table);
        if (!def)
            return false;
        for (const IndexDef &i : def->indexes)
            if (i.name == index)
                return true;
        return false;
    }

    bool hasLoginIndex(const QString &table) const
    {
        const TableDef *def = db_.dictionary().table(table);
        if (!def)
            return false;
        for (const IndexDef &i : def->indexes)
            if (i.name == QLatin1String("login"))
                return true;
        return false;
    }

    Database &db_;
    Schema schema_;
};

} // namespace

UpgradeSummary SchemaUpgrade::run() { return Runner(db_).run(); }

} // namespace fat::data
