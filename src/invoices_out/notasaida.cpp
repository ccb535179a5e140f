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
    return f;
}

QString presalvaMessage(const documents::InvoiceStore &store, const Nota &nota)
{
    const QString number = documents::alignedNumber(nota.nota);
    if (number.isEmpty())
        return QStringLiteral("Nota Fiscal nº - não informada.");
    if (store.exists({nota.empr, documents::Saida, number}))
        return QStringLiteral("Nota fiscal ") + number.trimmed() + QStringLiteral(" já cadastrada.");
    return {};
}

QString exitTime(const QString &typed)
{
    QString digits;
    for (QChar c : typed)
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
    if (digits.isEmpty())
        return {};
    digits = digits.left(6).leftJustified(6, u'0');
    return digits.mid(0, 2) + u':' + digits.mid(2, 2) + u':' + digits.mid(4, 2);
}

QString formattedCnpj(const QString &cgc)
{
    const QString c = cgc.leftJustified(14, u' ');
    return c.mid(0, 2) + u' ' + c.mid(2, 3) + u' ' + c.mid(5, 3) + u'/' + c.mid(8, 4) + u' ' + c.mid(12, 2);
}

QString customerText(const Row &cliente)
{
    QString text = cliente.text(QStringLiteral("nome")).trimmed();
    text += QStringLiteral(" (") + QString::number(cliente.decimal(QStringLiteral("clie")).toInteger()) + u')';
    text += QStringLiteral(" (") + formattedCnpj(cliente.text(QStringLiteral("cgc"))) + u')';
    return text;
}

QString codeText(qint64 code, int width, const QString &name)
{
    return QString::number(code).rightJustified(width, u' ') + QStringLiteral(" - ") + name.trimmed();
}

QString costCentreText(const QString &custo, const QString &name)
{
    const QString c = custo.leftJustified(11, u' ');
    return c.mid(0, 5) + u'.' + c.mid(5, 3) + u'.' + c.mid(8, 3) + QStringLiteral(" - ") + name.trimmed();
}

void chooseCustomer(data::Database &db, Nota &nota, int clie)
{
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

QStringList GridShape::fields() const
{
    QStringList f = {QStringLiteral("item"), QStringLiteral("nomeitem"), QStringLiteral("unid"),
                     QStringLiteral("qtde"), QStringLiteral("peso")};
    if (percentColumn)
        f << QStringLiteral("percdesc");
    if (valueColumn)
        f << QStringLiteral("valodesc");
    f << QStringLiteral("punit") << QStringLiteral("ipi");
    if (substitution)
        f << QStringLiteral("substrib");
    f << QStringLiteral("ptotal");
    return f;
}

QString GridShape::priceMask() const
{
    return QStringLiteral("9,999,999,999.") + QString(priceDecimals, u'9');
}

GridShape montagrid(const Row &parametr)
{
    GridShape s;
    s.substitution = parametr.logical(QStringLiteral("substrib"));
    const qint64 nd = parametr.decimal(QStringLiteral("ndecimal")).toInteger();
    s.priceDecimals = nd >= 3 && nd <= 6 ? int(nd) : 2;
    const QString desconto = parametr.text(QStringLiteral("desconto"));
    const QString mododesc = parametr.text(QStringLiteral("mododesc"));
    if (desconto == u"M") {
        s.valueColumn = mododesc == u"V";
        s.percentColumn = !s.valueColumn;
    } else if (desconto == u"N") {
        s.header = mododesc == u"P" ? GridShape::HeaderDiscount::Percent : GridShape::HeaderDiscount::Value;
    }
    return s;
}

} // namespace fat::invoices_out
