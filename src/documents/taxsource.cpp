#include "documents/taxsource.h"

#include "data/database.h"
#include "data/table.h"

#include <QSet>

namespace fat::documents {

using data::Filter;
using data::Row;

namespace {

const QString Material = QStringLiteral("geral.material");
const QString Unidade = QStringLiteral("geral.unidade");
const QString Tributac = QStringLiteral("geral.tributac");
const QString Natopera = QStringLiteral("geral.natopera");
const QString Estados = QStringLiteral("geral.estados");

QChar firstChar(const QString &s) { return s.isEmpty() ? QChar() : s.at(0); }

std::optional<Row> byKey(data::Database &db, const QString &table, const QString &field, const QVariant &value)
{
    if (!db.dictionary().contains(table))
        return std::nullopt;
    return db.table(table).first(Filter().equal(field, value).limit(1));
}

QString trimmedRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

} // namespace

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

TaxLookups loadTaxLookups(data::Database &db, int nato, int clie, const QList<CompnotaFields> &lines,
                          const QString &partnerTable, const QString &partnerField)
{
    TaxLookups out;
    QSet<QString> tribs;
    auto addTributac = [&](const QString &trib) {
        const QString k = trimmedRight(trib);
        if (k.isEmpty() || tribs.contains(k))
            return;
        tribs.insert(k);
        if (const std::optional<Row> t = byKey(db, Tributac, QStringLiteral("trib"), trib)) {
            TributacRow r;
            r.trib = t->text(QStringLiteral("trib"));
            r.tipi = firstChar(t->text(QStringLiteral("tipi")));
            r.ticms = firstChar(t->text(QStringLiteral("ticms")));
            r.redicms = t->decimal(QStringLiteral("redicms"));
            r.icms_ipi = t->logical(QStringLiteral("icms_ipi"));
            r.destaca = t->logical(QStringLiteral("destaca"));
            out.addTributac(r);
        }
    };

    if (nato != 0)
        if (const std::optional<Row> n = byKey(db, Natopera, QStringLiteral("nato"), QVariant::fromValue(Decimal(nato)))) {
            out.natopera = NatoperaRow{nato, n->text(QStringLiteral("codtrib"))};
            addTributac(out.natopera->codtrib);
        }

    if (clie != 0)
        if (const std::optional<Row> c =
                byKey(db, partnerTable, partnerField, QVariant::fromValue(Decimal(clie)))) {
            out.cliente = ClienteRow{c->text(QStringLiteral("esta"))};
            if (const std::optional<Row> e = byKey(db, Estados, QStringLiteral("sigla"), out.cliente->esta))
                out.addEstado({e->text(QStringLiteral("sigla")), e->decimal(QStringLiteral("icms"))});
        }

    QSet<QString> items, units;
    for (const CompnotaFields &l : lines) {
        const QString item = trimmedRight(l.item);
        if (!item.isEmpty() && !items.contains(item)) {
            items.insert(item);
            if (const std::optional<Row> m = byKey(db, Material, QStringLiteral("item"), l.item)) {
                MaterialRow r{m->text(QStringLiteral("item")), m->text(QStringLiteral("trib")),
                              m->decimal(QStringLiteral("icms"))};
                out.addMaterial(r);
                addTributac(r.trib);
            }
        }
        const QString unid = trimmedRight(l.unid);
        if (!unid.isEmpty() && !units.contains(unid)) {
            units.insert(unid);
            if (const std::optional<Row> u = byKey(db, Unidade, QStringLiteral("unid"), l.unid))
                out.addUnidade({u->text(QStringLiteral("unid")), int(u->decimal(QStringLiteral("multip")).toInteger())});
        }
    }
    return out;
}

} // namespace fat::documents
