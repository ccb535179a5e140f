/*
 * Collects the stored rows an invoice's tax computation needs and splits them by how long they may
 * be reused. A load runs in a fixed order: the nature, the partner and its state, the materials,
 * then the tax rows and units. The order matters because the nature and the materials name the tax
 * rows to fetch. TaxLookupCache decides what must be read and keeps the stable rows between loads,
 * while Reader turns each need into a prepared statement and hands the rows back through
 * callbacks. A failed statement surfaces as data::DataError.
 */
#include "documents/taxsource.h"

#include "data/database.h"
#include "data/error.h"
#include "data/table.h"

#include <QSet>
#include <functional>

namespace fat::documents {

using data::Row;

namespace {

// Names as the dictionary knows them. Each one is tested with Reader::has before it is read, so an
// installation without the table simply yields no rows.
const QString Material = QStringLiteral("geral.material");
const QString Unidade = QStringLiteral("geral.unidade");
const QString Tributac = QStringLiteral("geral.tributac");
const QString Natopera = QStringLiteral("geral.natopera");
const QString Estados = QStringLiteral("geral.estados");

// An empty text gives a null QChar, because at(0) needs at least one character.
QChar firstChar(const QString &s) { return s.isEmpty() ? QChar() : s.at(0); }

// Removes blanks at the right end only, so a code padded to its column width and the same code
// without padding share one cache key: "A1  " and "A1" both give "A1". Blanks at the left stay
// part of the code.
QString trimmedRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

// The reads of one load: every statement goes through the connection's kept statements.
class Reader
{
public:
    // Holds a reference only, so the database must outlive the reader. load makes a new reader for
    // each call.
    explicit Reader(data::Database &db) : db_(db) {}

    bool has(const QString &table) const { return db_.dictionary().contains(table); }

    // The scale to read a numeric column with, taken from the dictionary. A field the dictionary
    // lacks counts as having no decimals.
    int decimals(const QString &table, const QString &field) const
    {
        const data::FieldDef *f = db_.dictionary().require(table).field(field);
        return f ? f->decimals : 0;
    }

    // `columns` of the rows of `table` whose `field` is one of `codes`: one statement for up
    // to 512 codes, the list padded to a power of two (by repeating its last code) so that an
    // invoice of any length uses one of a few kept statements.
    void readIn(const QString &table, const QString &field, const QString &columns, const QList<QVariant> &codes,
                const std::function<void(const data::ResultRow &)> &row)
    {
        const data::TableDef &def = db_.dictionary().require(table);
        const data::FieldDef *f = def.field(field);
        // An unknown field ends the read without calling `row`, so to the caller it looks the same
        // as finding nothing.
        if (!f)
            return;
        constexpr int Chunk = 512;
        // Each pass takes the next 512 codes; 600 codes run as one statement of 512 and one for
        // the remaining 88, padded to 128. With no codes the loop never runs and no statement is
        // sent.
        for (qsizetype first = 0; first < codes.size(); first += Chunk) {
            const qsizetype n = std::min<qsizetype>(Chunk, codes.size() - first);
            // Smallest power of two that holds n: 5 codes give 8, and a full chunk gives exactly
            // 512. List lengths are therefore limited to 1, 2, 4 and so on up to 512.
            qsizetype padded = 1;
            while (padded < n)
                padded *= 2;
            QVariantList binds;
            binds.reserve(padded);
            // Past the last code the index stays at n - 1. With 5 codes in 8 places, places 5 to 7
            // repeat code 4, which adds no rows because IN ignores duplicates.
            for (qsizetype i = 0; i < padded; ++i)
                binds.append(db_.toSql(*f, codes[first + std::min(i, n - 1)]));
            QString marks = QStringLiteral("?");
            marks.reserve(int(padded) * 2);
            for (qsizetype i = 1; i < padded; ++i)
                marks += QStringLiteral(",?");
            // Names are placed into the text and only the codes are bound, so table, field and
            // columns must be identifiers chosen by the program. The number of marks must equal
            // the number of binds.
            run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)").arg(columns, table, field, marks), binds, row);
        }
    }

    // `columns` of the first row of `table` whose `field` is `value`, in key order.
    void readFirst(const QString &table, const QString &field, const QString &columns, const QVariant &value,
                   const std::function<void(const data::ResultRow &)> &row)
    {
        const data::TableDef &def = db_.dictionary().require(table);
        const data::FieldDef *f = def.field(field);
        if (!f)
            return;
        // The id comes last to break ties, so when several rows share the key the same one is
        // picked on every read.
        QStringList order = def.key;
        order.append(QStringLiteral("id"));
        run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4 LIMIT 1")
                .arg(columns, table, field, order.join(QStringLiteral(", "))),
            {db_.toSql(*f, value)}, row);
    }

private:
    void run(const QString &sql, const QVariantList &binds, const std::function<void(const data::ResultRow &)> &row)
    {
        // Turns the false result of selectKept into an exception, so load needs no check after
        // each read.
        QString error;
        if (!db_.selectKept(sql, binds, row, &error))
            throw data::DataError(error);
    }

    data::Database &db_;
};

} // namespace

// Reduces each text switch to one upper-case letter, so a stored " p" becomes 'P'. A blank switch
// takes the fallback given here, and callers never meet an empty one.
ParametrFields parametrFields(const Row &p)
{
    ParametrFields f;
    auto ch = [&](const char *name, QChar fallback) {
        const QString t = p.text(QString::fromLatin1(name)).trimmed().toUpper();
        return t.isEmpty() ? fallback : t.at(0);
    };
    f.calc_icms = ch("calc_icms", u'E');
    f.codtrib = ch("codtrib", u'N');
    f.desconto = ch("desconto", u'S');
    f.mododesc = ch("mododesc", u'P');
    f.multipeso = p.logical(QStringLiteral("multipeso"));
    f.somafret = p.logical(QStringLiteral("somafret"));
    f.freteicms = p.logical(QStringLiteral("freteicms"));
    return f;
}

void TaxLookupCache::clear()
{
    db_ = nullptr;
    natures_.clear();
    states_.clear();
    taxRows_.clear();
    units_.clear();
}

TaxLookups TaxLookupCache::load(data::Database &db, int nato, int clie, const QList<CompnotaFields> &lines,
                                const QString &partnerTable, const QString &partnerField)
{
    // Kept rows belong to one database. Another address drops them all before anything is read, so
    // codes of two databases never mix. The partner and the materials are not part of the kept
    // state.
    if (db_ != &db) {
        clear();
        db_ = &db;
    }
    Reader read(db);
    TaxLookups out;

    // The nature and the tax row it names.
    QStringList tribs; // the tax rows wanted, in order of first need, without trailing blanks
    // Zero means no nature was given: nothing is read and nothing is cached for it.
    if (nato != 0) {
        if (!natures_.contains(nato)) {
            std::optional<NatoperaRow> found;
            if (read.has(Natopera))
                read.readFirst(Natopera, QStringLiteral("nato"), QStringLiteral("codtrib"),
                               QVariant::fromValue(Decimal(nato)),
                               [&](const data::ResultRow &r) { found = NatoperaRow{nato, r.text(0)}; });
            // Stored even when empty, so a nature that does not exist costs one read and not one
            // on every recompute.
            natures_.insert(nato, found);
        }
        out.natopera = natures_.value(nato);
        // The tax row of the nature goes in first, ahead of those the materials name. A blank code
        // asks for no tax row.
        if (out.natopera && !trimmedRight(out.natopera->codtrib).isEmpty())
            tribs.append(trimmedRight(out.natopera->codtrib));
    }

    // The partner, read afresh, and its state.
    if (clie != 0 && read.has(partnerTable)) {
        // The callback runs only if a row comes back, so out.cliente stays empty for an unknown
        // partner and the state is then skipped.
        read.readFirst(partnerTable, partnerField, QStringLiteral("esta"), QVariant::fromValue(Decimal(clie)),
                       [&](const data::ResultRow &r) { out.cliente = ClienteRow{r.text(0)}; });
        if (out.cliente) {
            const QString sigla = trimmedRight(out.cliente->esta);
            // Only the state is cached. If the partner's state changes between two loads, the new
            // sigla misses here and is read, while the earlier one stays kept.
            if (!sigla.isEmpty() && !states_.contains(sigla)) {
                std::optional<EstadoRow> found;
                if (read.has(Estados)) {
                    const int d = read.decimals(Estados, QStringLiteral("icms"));
                    read.readFirst(Estados, QStringLiteral("sigla"), QStringLiteral("sigla, icms"), sigla,
                                   [&](const data::ResultRow &r) { found = EstadoRow{r.text(0), r.decimal(1, d)}; });
                }
                states_.insert(sigla, found);
            }
            if (const std::optional<EstadoRow> e = states_.value(sigla))
                out.addEstado(*e);
        }
    }

    // The distinct materials and units of the lines.
    QSet<QString> itemSeen, unitSeen;
    // The set answers whether a code was already seen and the list keeps the order of the lines.
    // Lines with items B, A, B give B, A, so each code is bound once.
    QList<QVariant> items;
    QStringList unitCodes;
    for (const CompnotaFields &l : lines) {
        const QString item = trimmedRight(l.item);
        if (!item.isEmpty() && !itemSeen.contains(item)) {
            itemSeen.insert(item);
            items.append(item);
        }
        const QString unid = trimmedRight(l.unid);
        if (!unid.isEmpty() && !unitSeen.contains(unid)) {
            unitSeen.insert(unid);
            unitCodes.append(unid);
        }
    }

    // The materials, read afresh: one statement for all of them.
    if (!items.isEmpty() && read.has(Material)) {
        // Fetched once here because the callback needs the same scale for every row.
        const int d = read.decimals(Material, QStringLiteral("icms"));
        read.readIn(Material, QStringLiteral("item"), QStringLiteral("item, trib, icms"), items,
                    [&](const data::ResultRow &r) {
                        const MaterialRow m{r.text(0), r.text(1), r.decimal(2, d)};
                        out.addMaterial(m);
                    });
        // the tax rows of the materials, in the order of the lines
        for (const QVariant &item : std::as_const(items))
            if (const MaterialRow *m = out.material(item.toString()))
                if (const QString t = trimmedRight(m->trib); !t.isEmpty() && !tribs.contains(t))
                    tribs.append(t);
    }

    // The tax rows and units not yet held: one statement each.
    QList<QVariant> missingTribs;
    // Codes held from an earlier load are left out, including those known not to exist. A
    // recompute that brings no new code sends no statement for this table.
    for (const QString &t : std::as_const(tribs))
        if (!taxRows_.contains(t))
            missingTribs.append(t);
    if (!missingTribs.isEmpty()) {
        // Every wanted code is first marked as not found, and the rows that come back then replace
        // their marks. An IN query says nothing about codes without a row, so this is how they get
        // remembered.
        for (const QVariant &t : std::as_const(missingTribs))
            taxRows_.insert(t.toString(), std::nullopt);
        if (read.has(Tributac)) {
            const int d = read.decimals(Tributac, QStringLiteral("redicms"));
            read.readIn(Tributac, QStringLiteral("trib"), QStringLiteral("trib, tipi, ticms, redicms, icms_ipi, destaca"),
                        missingTribs, [&](const data::ResultRow &r) {
                            TributacRow t;
                            t.trib = r.text(0);
                            t.tipi = firstChar(r.text(1));
                            t.ticms = firstChar(r.text(2));
                            t.redicms = r.decimal(3, d);
                            t.icms_ipi = r.logical(4);
                            t.destaca = r.logical(5);
                            // The key is trimmed because the column may return the code with
                            // padding, while the look-ups below use the trimmed form.
                            taxRows_.insert(trimmedRight(t.trib), t);
                        });
        }
    }
    // Takes the rows from the cache in the order of tribs, so the result does not depend on the
    // order the database returned them or on which were already held.
    for (const QString &t : std::as_const(tribs))
        if (const std::optional<TributacRow> row = taxRows_.value(t))
            out.addTributac(*row);

    // Units follow the same scheme as the tax rows: find the missing ones, mark them, read them,
    // then hand them out in line order.
    QList<QVariant> missingUnits;
    for (const QString &u : std::as_const(unitCodes))
        if (!units_.contains(u))
            missingUnits.append(u);
    if (!missingUnits.isEmpty()) {
        for (const QVariant &u : std::as_const(missingUnits))
            units_.insert(u.toString(), std::nullopt);
        if (read.has(Unidade)) {
            const int d = read.decimals(Unidade, QStringLiteral("multip"));
            read.readIn(Unidade, QStringLiteral("unid"), QStringLiteral("unid, multip"), missingUnits,
                        [&](const data::ResultRow &r) {
                            // The multiplier is read with the column's own decimals and then
                            // reduced to a whole number.
                            const UnidadeRow u{r.text(0), int(r.decimal(1, d).toInteger())};
                            units_.insert(trimmedRight(u.unid), u);
                        });
        }
    }
    for (const QString &u : std::as_const(unitCodes))
        if (const std::optional<UnidadeRow> row = units_.value(u))
            out.addUnidade(*row);
    return out;
}

TaxLookups loadTaxLookups(data::Database &db, int nato, int clie, const QList<CompnotaFields> &lines,
                          const QString &partnerTable, const QString &partnerField)
{
    // A cache that lives for one call starts empty, so everything is read from the database
    // through the same path as load.
    TaxLookupCache once;
    return once.load(db, nato, clie, lines, partnerTable, partnerField);
}

} // namespace fat::documents
