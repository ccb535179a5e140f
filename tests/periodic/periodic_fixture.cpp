/*
 * Builds one test's installation on a chosen backend and fills its geral and fatura tables for the
 * commission and fiscal file tests. The constructor opens the environment and registers two bare
 * widgets with the window registry, the row helpers each turn their arguments into one list of
 * column and value pairs for insert, and the destructor takes the setup down in an order that
 * matters. Quantities and amounts arrive as text and become Decimal, so no binary floating point
 * touches them.
 */
#include "periodic_fixture.h"

#include <QApplication>

#include "ui/session.h"
#include "ui/workwindow.h"

#include <QTest>

namespace perfix {

using fat::Decimal;

// The text must be a number that parse accepts, such as "1234.56", because the result is
// dereferenced directly.
Decimal dec(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }
QDate day(int d, int m, int y) { return QDate(y, m, d); }

void addBackendRows()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

// Only "postgresql" depends on the environment; any other name counts as available. A variable
// that is set but empty counts as not set.
bool Env::available(const QString &backend)
{
    return backend != u"postgresql" || !qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG");
}

Env::Env(const QString &backend) : env_(std::make_unique<fattest::WindowTestEnv>(backend))
{
    // The registry is one object for the whole process, so what an earlier test registered is
    // cleared before this test's widgets go in.
    fat::ui::WorkWindows::instance().reset();
    fat::ui::WorkWindows::instance().setTarget(fat::ui::Target::MenuBar, &menuBar_);
    fat::ui::WorkWindows::instance().setTarget(fat::ui::Target::MainToolbar, &toolbar_);
}

Env::~Env()
{
    // The registry was given the addresses of menuBar_ and toolbar_, which die with this object,
    // so it must let go of them first.
    fat::ui::WorkWindows::instance().reset();
    // Result screens a test left open hold this installation's database: they close first,
    // so that no refresh of theirs reaches a closed connection during the next test.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_DeleteOnClose))
            w->close();
    // Closing a widget with WA_DeleteOnClose only posts its deletion. Sending the posted deletions
    // here runs those destructors while env_ still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    env_.reset();
}

namespace {
QVariant d(const char *t) { return QVariant::fromValue(dec(t)); }
QVariant n(qint64 v) { return QVariant::fromValue(Decimal(v)); }
} // namespace

void Env::company(const QString &numero, const QList<QPair<QString, QVariant>> &more)
{
    QList<QPair<QString, QVariant>> v{{"numero", numero}, {"razao", QStringLiteral("Empresa %1").arg(numero.trimmed())}};
    // The caller's pairs follow the defaults, so a column such as razao may stand in the list
    // twice, the caller's value last.
    v += more;
    insert(QStringLiteral("geral.empresa"), v);
}

void Env::customer(int clie, const QString &nome, const QString &cgc, const QString &insc, const QString &esta)
{
    insert(QStringLiteral("geral.clientes"),
           {{"clie", n(clie)}, {"nome", nome}, {"cgc", cgc}, {"insc", insc}, {"esta", esta}, {"ativo", n(1)}});
}

void Env::supplier(int forn, const QString &nome, const QString &cgc, const QString &insc, const QString &esta)
{
    insert(QStringLiteral("geral.forneced"), {{"forn", n(forn)}, {"nome", nome}, {"cgc", cgc}, {"insc", insc}, {"esta", esta}});
}

void Env::nature(int nato, const QString &nome, const QString &codtrib)
{
    insert(QStringLiteral("geral.natopera"), {{"nato", n(nato)}, {"nome", nome}, {"codtrib", codtrib}});
}

void Env::treatment(const QString &trib, const QString &ticms, const char *redicms)
{
    insert(QStringLiteral("geral.tributac"), {{"trib", trib}, {"nome", trib}, {"ticms", ticms}, {"redicms", d(redicms)}});
}

void Env::material(const QString &item, const QString &nome, const QString &cate, const QString &trib, const char *ipi,
                   const char *icms, const QString &unid)
{
    insert(QStringLiteral("geral.material"), {{"item", item}, {"nome", nome}, {"cate", cate}, {"trib", trib},
                                              {"ipi", d(ipi)}, {"icms", d(icms)}, {"unid", unid}, {"ativo", n(1)}});
}

void Env::category(const QString &cate, const QString &nome)
{
    insert(QStringLiteral("geral.categori"), {{"cate", cate}, {"nome", nome}});
}

qint64 Env::nota(const Nota &x)
{
    // Invoice numbers are stored right-aligned in ten positions: "1234" becomes six blanks and
    // 1234. The lines and commissions pad theirs the same way, or they would not match their
    // invoice.
    return insert(QStringLiteral("fatura.nota"),
                  {{"empr", x.empr}, {"nota", x.nota.rightJustified(10)}, {"entsaida", x.entsaida},
                   {"emissao", x.emissao}, {"nato", n(x.nato)}, {"clie", n(x.clie)}, {"forn", n(x.forn)},
                   {"totnota", d(x.totnota)}, {"totprod", d(x.totprod)}, {"baseicms", d(x.baseicms)},
                   {"toticms", d(x.toticms)}, {"icms", d(x.icms)}, {"serie", x.serie}, {"cancela", x.cancela}});
}

qint64 Env::line(const QString &nota, const QString &item, const char *qtde, const char *punit, const char *ptotal,
                 const QString &entsaida, const char *icms, const char *ipi, const char *valodesc, const QString &empr)
{
    // Without ptotal the total is quantity times price, so "2" and "5" store 10. Passing ptotal
    // lets a test store a total that differs from the product.
    const Decimal total = ptotal ? dec(ptotal) : dec(qtde) * dec(punit);
    return insert(QStringLiteral("fatura.compnota"),
                  {{"empr", empr}, {"nota", nota.rightJustified(10)}, {"entsaida", entsaida}, {"item", item},
                   {"qtde", d(qtde)}, {"punit", d(punit)}, {"ptotal", QVariant::fromValue(total)}, {"icms", d(icms)},
                   {"ipi", d(ipi)}, {"valodesc", d(valodesc)}});
}

void Env::agent(int vend, const QString &nome, const QString &tipo)
{
    // The agent's own row is always of company "  1", even when its commissions are stored under
    // another company.
    insert(QStringLiteral("geral.comissio"), {{"vend", n(vend)}, {"nome", nome}, {"tipo", tipo}, {"empr", QStringLiteral("  1")}});
}

void Env::agentType(const QString &tipo, const QString &nome)
{
    insert(QStringLiteral("geral.tipovend"), {{"tipovend", tipo}, {"nome", nome}});
}

qint64 Env::commission(const QString &empr, int vend, const QString &nota, int clie, const QDate &emissao,
                       const char *valor, const QDate &datapag)
{
    // valor also fills totnota and the percentage is fixed at 5, so the three do not agree as a
    // calculation. An omitted datapag is an invalid date, which means unpaid.
    return insert(QStringLiteral("fatura.comissao"),
                  {{"empr", empr}, {"vend", n(vend)}, {"nota", nota.rightJustified(10)}, {"clie", n(clie)},
                   {"emissao", emissao}, {"valor", d(valor)}, {"totnota", d(valor)}, {"pcomi", d("5")},
                   {"datapag", datapag}});
}

} // namespace perfix
