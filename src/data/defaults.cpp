#include "data/defaults.h"

#include "data/database.h"
#include "data/error.h"
#include "data/formpositions.h"
#include "data/table.h"

namespace fat::data {

namespace {

void insertOne(Database &db, const QString &table, Row row)
{
    if (!db.dictionary().contains(table))
        return;
    Table t = db.table(table);
    const WriteResult r = t.insert(row);
    if (!r)
        throw DataError(QStringLiteral("%1: %2").arg(table, r.detail));
}

} // namespace

Row defaultPartnota()
{
    Row r;
    r.setDecimal(QStringLiteral("nproduto"), Decimal(20));
    r.setDecimal(QStringLiteral("lin_extenso"), Decimal(2));
    r.setDecimal(QStringLiteral("col_extenso"), Decimal(80));
    r.set(QStringLiteral("cliente"), QStringLiteral("zambrelito"));
    return r;
}

void seedFreshInstallation(Database &db)
{
    // The parameter record: cautious choices, every hand-off and automatic action off, so
    // that nothing reaches a sibling system or numbers a document until the user says so.
    Row p;
    const auto text = [&p](const char *f, const char *v) { p.set(QString::fromLatin1(f), QString::fromLatin1(v)); };
    const auto flag = [&p](const char *f, bool v) { p.set(QString::fromLatin1(f), v); };
    const auto num = [&p](const char *f, qint64 v) { p.setDecimal(QString::fromLatin1(f), Decimal(v)); };
    text("calc_icms", "E");   // ICMS rate by the partner's state
    text("codtrib", "N");     // tax-situation code from the nature of operation
    text("desconto", "S");    // no discount
    text("mododesc", "P");    // discounts typed as percentages
    flag("substrib", false);
    num("nparcela", 12);
    flag("freteicms", false);
    flag("somafret", false);
    flag("feriado", false);
    flag("multipeso", false);
    num("ndecimal", 2);
    flag("autonota", false);
    flag("autopedi", false);
    flag("autoficha", false);
    flag("autodupli", false);
    num("numeroent", 1);
    num("numerosai", 1);
    num("numeroped", 1);
    flag("numeseq", false);
    text("logotipo", "");
    text("cabec", "");
    flag("integramat", false);
    text("precomat", "N");    // no price lookup in the stock system
    flag("cancmat", false);
    flag("integrapag", false);
    flag("integrarec", false);
    flag("agrupaped", false);
    num("baixaprod", 2);      // orders are not posted to stock
    text("comptexto", "");
    text("redemono", "N");    // single station: no locking
    num("numeroclie", 1);
    insertOne(db, QStringLiteral("fatura.parametr"), p);

    insertOne(db, QStringLiteral("fatura.parinteg"), Row());
    insertOne(db, QStringLiteral("fatura.partnota"), defaultPartnota());

    Row c;
    c.set(QStringLiteral("alinhamat"), QStringLiteral("E"));
    insertOne(db, QStringLiteral("geral.parcomum"), c);

    // The shipped print positions of the duplicata and bank-slip forms.
    seedFormPositions(db);
}

} // namespace fat::data
