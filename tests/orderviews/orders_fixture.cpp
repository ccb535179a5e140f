#include "orders_fixture.h"

#include "core/decimal.h"
#include "data/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using fat::Decimal;

namespace orderfix {

QDate day(int d, int m, int y) { return QDate(y, m, d); }

QVariant num(const char *text) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(text))); }
QVariant num(int v) { return QVariant::fromValue(Decimal(v)); }

QString stored(const QString &nped) { return nped.trimmed().rightJustified(10, u' '); }

void addCustomer(fattest::WindowTestEnv &env, int clie, const QString &nome, const QString &fanta)
{
    env.insert(QStringLiteral("geral.clientes"),
               {{QStringLiteral("clie"), num(clie)}, {QStringLiteral("nome"), nome},
                {QStringLiteral("fanta"), fanta.isNull() ? nome.left(20) : fanta}});
}

qint64 addOrder(fattest::WindowTestEnv &env, const Order &o)
{
    return env.insert(QStringLiteral("fatura.pedidos"),
                      {{QStringLiteral("empr"), o.empr},
                       {QStringLiteral("nped"), stored(o.nped)},
                       {QStringLiteral("emissao"), o.emissao},
                       {QStringLiteral("hora"), QStringLiteral("10:20:30")},
                       {QStringLiteral("clie"), num(o.clie)},
                       {QStringLiteral("vend"), num(o.vend)},
                       {QStringLiteral("nato"), num(o.nato)},
                       {QStringLiteral("transp"), num(o.transp)},
                       {QStringLiteral("rfret"), num(o.rfret)},
                       {QStringLiteral("totpedi"), num(o.totpedi)},
                       {QStringLiteral("totgeral"), num(o.totpedi)},
                       {QStringLiteral("situacao"), o.situacao},
                       {QStringLiteral("bloq"), o.bloq}});
}

qint64 addLine(fattest::WindowTestEnv &env, const QString &empr, const QString &nped, const QString &item,
               const QString &nomeitem, const char *qtde, const char *punit, const char *qtda)
{
    const Decimal total = *Decimal::parse(QString::fromLatin1(qtde)) * *Decimal::parse(QString::fromLatin1(punit));
    return env.insert(QStringLiteral("fatura.compedi"),
                      {{QStringLiteral("empr"), empr},
                       {QStringLiteral("nped"), stored(nped)},
                       {QStringLiteral("item"), item},
                       {QStringLiteral("nomeitem"), nomeitem},
                       {QStringLiteral("unid"), QStringLiteral("pc")},
                       {QStringLiteral("qtde"), num(qtde)},
                       {QStringLiteral("punit"), num(punit)},
                       {QStringLiteral("qtda"), num(qtda)},
                       {QStringLiteral("ptotal"), QVariant::fromValue(total)}});
}

void setNproduto(fattest::WindowTestEnv &env, int n)
{
    fat::data::Table t = env.db().table(QStringLiteral("fatura.partnota"));
    auto row = t.first();
    if (row) {
        row->set(QStringLiteral("nproduto"), num(n));
        QVERIFY(t.update(*row).ok());
    } else {
        env.insert(QStringLiteral("fatura.partnota"), {{QStringLiteral("nproduto"), num(n)}});
    }
}

QString compareGolden(const QString &name, const QString &actual)
{
    const QString path = QStringLiteral(FAT_TEST_DIR "/golden/") + name;
    if (qEnvironmentVariableIsSet("FAT_WRITE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write %1").arg(path);
        f.write(actual.toUtf8() + "\n");
        return QString();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("no golden file %1").arg(path);
    QString expected = QString::fromUtf8(f.readAll());
    if (expected.endsWith(u'\n'))
        expected.chop(1);
    if (expected == actual)
        return QString();
    const QStringList e = expected.split(u'\n'), a = actual.split(u'\n');
    for (int k = 0; k < qMax(e.size(), a.size()); ++k)
        if (e.value(k) != a.value(k))
            return QStringLiteral("%1 row %2:\n expected [%3]\n actual   [%4]").arg(name).arg(k).arg(e.value(k), a.value(k));
    return QStringLiteral("%1 differs").arg(name);
}

} // namespace orderfix
