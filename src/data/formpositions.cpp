/*
 * Compares the form positions and instruction record built into the program with what the database
 * holds, and inserts the difference. shipped reads the JSON resource, missing works out the absent
 * rows without writing, and seedFormPositions inserts them; formPositionsInPlace asks the same
 * missing, so the check and the seeding agree on what is absent. A refused insert becomes a
 * DataError and ends the seeding.
 */
#include "data/formpositions.h"

#include "core/decimal.h"
#include "data/database.h"
#include "data/error.h"
#include "data/schema.h"
#include "data/table.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

// Outside any namespace: the resource's initialiser is a global function.
static void initFormPositionResource()
{
    // When the resource sits in a static library the linker can drop its automatic registration;
    // this call makes the file available before shipped opens it.
    Q_INIT_RESOURCE(formpositions);
}

namespace fat::data {

namespace {

const QString Parpdupl = QStringLiteral("fatura.parpdupl");
const QString Parpbloq = QStringLiteral("fatura.parpbloq");
const QString Instrucao = QStringLiteral("fatura.instrucao");

const QJsonObject &shipped()
{
    // Read and parsed once, then shared. If the lambda throws, the static stays uninitialised and
    // the next call tries again.
    static const QJsonObject doc = [] {
        initFormPositionResource();
        QFile f(QStringLiteral(":/data/formpositions.json"));
        if (!f.open(QIODevice::ReadOnly))
            throw DataError(QStringLiteral("Posições de impressão de fábrica não encontradas."));
        QJsonParseError err;
        const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &err);
        // Covers unreadable JSON and also a document whose top level is not an object.
        if (!d.isObject())
            throw DataError(QStringLiteral("Posições de impressão de fábrica ilegíveis: %1").arg(err.errorString()));
        return d.object();
    }();
    return doc;
}

Row itemRow(const QJsonObject &o)
{
    Row r;
    r.setDecimal(QStringLiteral("numero"), Decimal(o.value(QStringLiteral("numero")).toInteger()));
    r.set(QStringLiteral("campo"), o.value(QStringLiteral("campo")).toString());
    r.setDecimal(QStringLiteral("linha"), Decimal(o.value(QStringLiteral("linha")).toInteger()));
    r.setDecimal(QStringLiteral("coluna"), Decimal(o.value(QStringLiteral("coluna")).toInteger()));
    // An item without this key counts as printed.
    r.set(QStringLiteral("imprimir"), o.value(QStringLiteral("imprimir")).toBool(true));
    return r;
}

// The part before the dot names the database. The checks run from attached, to known in the
// dictionary, to really there, and the schema is asked only once the first two hold.
bool installed(Database &db, const QString &table)
{
    return db.hasDatabase(table.section(u'.', 0, 0)) && db.dictionary().contains(table)
        && Schema(db).tableExists(table);
}

// What seeding would insert, table by table.
struct Missing
{
    QList<Row> parpdupl;
    QList<Row> parpbloq;
    bool instrucao = false;
    bool empty() const { return parpdupl.isEmpty() && parpbloq.isEmpty() && !instrucao; }
};

// Only reads, so it may be called at any time. The three tables are judged separately, and each by
// its own rule.
Missing missing(Database &db)
{
    Missing m;
    if (installed(db, Parpdupl)) {
        const QJsonArray items = shipped().value(QStringLiteral("parpdupl")).toArray();
        // Items are addressed by their place in the table: only those past its end are missing.
        const qint64 have = db.table(Parpdupl).count();
        // With 18 shipped items and 15 rows in the table, those at indexes 15 to 17 are added;
        // with 18 rows or more the loop does not run.
        for (qsizetype k = have; k < items.size(); ++k)
            m.parpdupl.append(itemRow(items.at(k).toObject()));
    }
    if (installed(db, Parpbloq)) {
        QSet<QString> have;
        // The key is bank and item number. The stored bank is trimmed, while model names from the
        // data file are compared as they stand, so they must carry no surrounding blanks.
        for (const Row &r : db.table(Parpbloq).rows())
            have.insert(r.text(QStringLiteral("banco")).trimmed() + u'|' + QString::number(r.decimal(QStringLiteral("numero")).toInteger()));
        const QJsonObject bloq = shipped().value(QStringLiteral("parpbloq")).toObject();
        const QJsonArray items = bloq.value(QStringLiteral("itens")).toArray();
        for (const QJsonValue &model : bloq.value(QStringLiteral("modelos")).toArray())
            for (const QJsonValue &item : items) {
                Row r = itemRow(item.toObject());
                if (have.contains(model.toString() + u'|' + QString::number(r.decimal(QStringLiteral("numero")).toInteger())))
                    continue;
                r.set(QStringLiteral("banco"), model.toString());
                m.parpbloq.append(r);
            }
    }
    // A single record is enough, whatever its contents.
    if (installed(db, Instrucao))
        m.instrucao = db.table(Instrucao).count() == 0;
    return m;
}

void insert(Database &db, const QString &table, Row row)
{
    const WriteResult w = db.table(table).insert(row);
    if (!w)
        throw DataError(QStringLiteral("%1: %2").arg(table, w.detail));
}

} // namespace

QStringList shippedSlipModels()
{
    QStringList out;
    for (const QJsonValue &v : shipped().value(QStringLiteral("parpbloq")).toObject().value(QStringLiteral("modelos")).toArray())
        out << v.toString();
    return out;
}

bool formPositionsInPlace(Database &db) { return missing(db).empty(); }

void seedFormPositions(Database &db, QStringList *changes)
{
    // Worked out in full before the first insert, so the counts reported at the end are those of
    // the rows added.
    const Missing m = missing(db);
    for (const Row &r : m.parpdupl)
        insert(db, Parpdupl, r);
    for (const Row &r : m.parpbloq)
        insert(db, Parpbloq, r);
    if (m.instrucao) {
        const QJsonObject o = shipped().value(QStringLiteral("instrucao")).toObject();
        Row r;
        for (const char *f : {"locpag", "instruc1", "instruc2", "instruc3", "instruc4", "instruc5"})
            r.set(QString::fromLatin1(f), o.value(QString::fromLatin1(f)).toString());
        for (const char *f : {"percdesc", "permanenc"}) {
            // A number that cannot be parsed is stored as zero and does not stop the seeding.
            const auto d = Decimal::parse(o.value(QString::fromLatin1(f)).toString());
            r.setDecimal(QString::fromLatin1(f), d ? *d : Decimal());
        }
        const QDate lim = QDate::fromString(o.value(QStringLiteral("dlimite")).toString(), Qt::ISODate);
        r.set(QStringLiteral("dlimite"), lim);
        insert(db, Instrucao, r);
    }
    // Reached only after every insert succeeded: an exception leaves the caller's list as it was.
    if (changes) {
        if (!m.parpdupl.isEmpty())
            *changes << QStringLiteral("%1: %2 items added").arg(Parpdupl).arg(m.parpdupl.size());
        if (!m.parpbloq.isEmpty())
            *changes << QStringLiteral("%1: %2 items added").arg(Parpbloq).arg(m.parpbloq.size());
        if (m.instrucao)
            *changes << QStringLiteral("%1: record added").arg(Instrucao);
    }
}

} // namespace fat::data
