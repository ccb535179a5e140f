/*
 * Supplies the rules and defaults for entering an outgoing invoice: which invoices are listed,
 * whether a number may be saved, and what the customer's registers fill in. The functions keep no
 * state; they read the database or store and change the invoice passed in or return a value.
 * Tables or rows that are absent lead to an empty result or to untouched fields, not to an error.
 */
#include "invoices_out/notasaida.h"

#include "data/database.h"
#include "data/error.h"

namespace fat::invoices_out {

using data::Filter;
using data::Row;
using documents::Compnota;
using documents::Nota;

namespace {
const QString Clientes = QStringLiteral("geral.clientes");
const QString Comissio = QStringLiteral("geral.comissio");
const QString Prodclie = QStringLiteral("fatura.prodclie");
const QString Material = QStringLiteral("geral.material");

// Code 0 stands for no code and is not looked up. A missing table and a missing row give the same
// empty result, so callers need a single check.
std::optional<Row> byCode(data::Database &db, const QString &table, const QString &field, qint64 code)
{
    if (code == 0 || !db.dictionary().contains(table))
        return std::nullopt;
    return db.table(table).first(Filter().equal(field, QVariant::fromValue(Decimal(code))).limit(1));
}
} // namespace

Filter listFilter(const QString &empr)
{
    Filter f;
    f.equal(QStringLiteral("empr"), empr)
        .equal(QStringLiteral("entsaida"), documents::Saida)
        .equal(QStringLiteral("cancela"), false)
        .equal(QStringLiteral("impressa"), false);
    // An invoice drops out of the list as soon as it is cancelled or printed.
    return f;
}

QString presalvaMessage(const documents::InvoiceStore &store, const Nota &nota)
{
    // The aligned form is the one looked up in the store; trimming is for the message only. An
    // empty return means the number can be used.
    const QString number = documents::alignedNumber(nota.nota);
    if (number.isEmpty())
        return QStringLiteral("Nota Fiscal nº - não informada.");
    if (store.exists({nota.empr, documents::Saida, number}))
        return QStringLiteral("Nota fiscal ") + number.trimmed() + QStringLiteral(" já cadastrada.");
    return {};
}

void chooseCustomer(data::Database &db, Nota &nota, int clie)
{
    // Set even when the customer is not found. In that case, or when the customer's vend is 0, the
    // invoice keeps its earlier vend and pcomi.
    nota.clie = clie;
    const std::optional<Row> c = byCode(db, Clientes, QStringLiteral("clie"), clie);
    if (!c)
        return;
    const int vend = int(c->decimal(QStringLiteral("vend")).toInteger());
    if (vend == 0)
        return;
    nota.vend = vend;
    if (const std::optional<Row> a = byCode(db, Comissio, QStringLiteral("vend"), vend))
        nota.pcomi = a->decimal(QStringLiteral("perc"));
}

bool copyBillingDefaults(data::Database &db, Nota &nota)
{
    // Works from nota.clie, so the customer has to be set first. False means the customer was not
    // found and nothing was copied.
    const std::optional<Row> c = byCode(db, Clientes, QStringLiteral("clie"), nota.clie);
    if (!c)
        return false;
    // Until the customer register declares them, a field the table lacks copies nothing.
    auto code = [&](const char *field, int &into) {
        const QString f = QString::fromLatin1(field);
        if (c->contains(f))
            into = int(c->decimal(f).toInteger());
    };
    code("nparc", nota.nparc);
    code("modopag", nota.modopag);
    code("ndias", nota.ndias);
    code("nato", nota.nato);
    code("transp", nota.transp);
    if (c->contains(QStringLiteral("avista")))
        nota.avista = c->logical(QStringLiteral("avista"));
    return true;
}

// An empty result means the rate is unknown, which differs from a stored rate of 0. The customer's
// esta is matched with the state's sigla.
std::optional<Decimal> customerStateRate(data::Database &db, int clie)
{
    const std::optional<Row> c = byCode(db, Clientes, QStringLiteral("clie"), clie);
    const QString estados = QStringLiteral("geral.estados");
    if (!c || !db.dictionary().contains(estados))
        return std::nullopt;
    const std::optional<Row> e =
        db.table(estados).first(Filter().equal(QStringLiteral("sigla"), c->text(QStringLiteral("esta"))).limit(1));
    if (!e)
        return std::nullopt;
    return e->decimal(QStringLiteral("icms"));
}

QList<Compnota> usualMaterials(data::Database &db, int clie, int rows)
{
    QList<Compnota> out;
    if (clie == 0 || !db.dictionary().contains(Prodclie))
        return out;
    const QList<Row> usual =
        db.table(Prodclie).rows(Filter().equal(QStringLiteral("clie"), QVariant::fromValue(Decimal(clie))).limit(rows));
    const bool materials = db.dictionary().contains(Material);
    for (const Row &u : usual) {
        Compnota line;
        line.item = u.text(QStringLiteral("item"));
        // A material that is not on file still gives a line with its item code; its name and unit
        // keep their defaults. Quantity and price are not filled here.
        if (materials)
            if (const std::optional<Row> m =
                    db.table(Material).first(Filter().equal(QStringLiteral("item"), line.item).limit(1))) {
                line.nomeitem = m->text(QStringLiteral("nome"));
                line.unid = m->text(QStringLiteral("unid"));
            }
        out.append(line);
    }
    return out;
}

} // namespace fat::invoices_out
