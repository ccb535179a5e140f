/*
 * Stores one complete invoice with its master data in a test database, then lets tests alter it,
 * read it back and compare printed text with golden files. The constructor creates the legacy
 * tables first, inserts the company, customer and materials, and then adds the header, lines and
 * duplicatas under the shared key. Later changes look a row up and send back only its id and the
 * changed fields. Database failures go through QVERIFY, which returns only from the function it
 * stands in, so a caller carries on after a failed insert. The golden comparison returns its
 * reason as text and leaves the failing to the test.
 */
#include "print_fixture.h"

#include "data/database.h"
#include "data/table.h"
#include "data/tables/tables.h"

#include <QDir>
#include <QFile>

using fat::data::Filter;
using fat::data::Row;

namespace printfix {

// The text must be a number that Decimal::parse accepts, with a point as the decimal mark, as in
// "25.5", because the result is dereferenced directly.
QVariant dec(const char *plain) { return QVariant::fromValue(*fat::Decimal::parse(QString::fromLatin1(plain))); }

namespace {

// Whole numbers are wrapped in Decimal too, so numeric fields get the same value type as those
// filled through dec().
QVariant num(int v) { return QVariant::fromValue(fat::Decimal(v)); }

// Inserts a row holding just the listed fields. The table name goes into the failure text because
// the constructor makes many inserts in a row.
void put(fattest::WindowTestEnv &env, const QString &table, const QList<QPair<QString, QVariant>> &values)
{
    Row r;
    for (const auto &[field, value] : values)
        r.set(field, value);
    const auto w = env.db().table(table).insert(r);
    QVERIFY2(w.ok(), qPrintable(table + u' ' + w.detail));
}

// Changes the record with the lowest id, or inserts one when the table is empty, so the parameter
// setters work whether or not the installation brought a record.
void update(fattest::WindowTestEnv &env, const QString &table, const QList<QPair<QString, QVariant>> &values)
{
    auto t = env.db().table(table);
    // Ordering by id makes the choice the same on either backend if the table holds several rows.
    auto row = t.first(Filter().orderBy({QStringLiteral("id")}));
    if (!row) {
        put(env, table, values);
        return;
    }
    // The new row carries the id and the fields to change, not the values just read.
    Row r;
    r.setId(row->id());
    for (const auto &[field, value] : values)
        r.set(field, value);
    const auto w = t.update(r);
    QVERIFY2(w.ok(), qPrintable(w.detail));
}

// Used for the header's issue and departure, for both duplicatas' issue and for the first due
// date. The batch tests select December 2026, so a date outside that month would empty their
// selections.
const QDate Emissao(2026, 12, 28);

} // namespace

// The environment is kept by reference and must outlive the fixture. The key already has its
// values when the body runs, since it is initialised in the class.
Fixture::Fixture(fattest::WindowTestEnv &e) : env(e)
{
    // The customer table comes with the installed data until its window declares it.
    fat::data::tables::ensureLegacyTables(env.db());
    // The company number is right-aligned in three characters, the same text as key.empr.
    put(env, QStringLiteral("geral.empresa"),
        {{"numero", QStringLiteral("  1")}, {"razao", QStringLiteral("Comércio Lumbrena Ltda")},
         {"logradouro", QStringLiteral("Rua das Flores")}, {"nume", QStringLiteral("120")},
         {"compl", QStringLiteral("sala 3")}, {"bairro", QStringLiteral("Centro")},
         {"cidade", QStringLiteral("São Paulo")}, {"ufempresa", QStringLiteral("SP")},
         {"fone", QStringLiteral("001134567890")}});
    put(env, QStringLiteral("geral.clientes"),
        {{"clie", num(1234)}, {"nome", QStringLiteral("José da Conceição Açougue ME")},
         {"fanta", QStringLiteral("Açougue Zé")}, {"fone1", QStringLiteral("001198765432")},
         {"logra", QStringLiteral("Avenida Paulista 900")}, {"bair", QStringLiteral("Bela Vista")},
         {"cida", QStringLiteral("São Paulo")}, {"esta", QStringLiteral("SP")}, {"cep", QStringLiteral("01310100")},
         {"cgc", QStringLiteral("12345678000195")}, {"insc", QStringLiteral("110042490114")}});
    put(env, QStringLiteral("geral.tributac"), {{"trib", QStringLiteral("000")}, {"nome", QStringLiteral("Tributada")}});
    // Only the first nature gets a record here; the header's second one, 5405, has none.
    put(env, QStringLiteral("geral.natopera"),
        {{"nato", num(5102)}, {"nome", QStringLiteral("Venda de produção")}, {"codtrib", QStringLiteral("000")}});
    put(env, QStringLiteral("fatura.transpor"),
        {{"transp", num(7)}, {"nome", QStringLiteral("Transportes Rápidos Ltda")},
         {"ende", QStringLiteral("Rua do Porto 45")}, {"muni", QStringLiteral("Santos")},
         {"esta", QStringLiteral("SP")}, {"cgc", QStringLiteral("98765432000110")},
         {"insce", QStringLiteral("633123456")}});
    put(env, QStringLiteral("geral.comissio"), {{"vend", num(12)}, {"nome", QStringLiteral("Antônio Vendedor")}});
    put(env, QStringLiteral("geral.classifi"), {{"clas", QStringLiteral("01")}, {"nome", QStringLiteral("Fixação")}});
    // The material's name differs from the name on the invoice line below, so a print that takes
    // the wrong one shows it. A100 and C300 share the fiscal class 7318.15.00, which gives two
    // distinct classes for three materials.
    put(env, QStringLiteral("geral.material"),
        {{"item", QStringLiteral("A100")}, {"nome", QStringLiteral("Parafuso sextavado de aço inox com porca")},
         {"clas", QStringLiteral("01")}, {"cfis", QStringLiteral("7318.15.00")}, {"trib", QStringLiteral("010")},
         {"redfis", QStringLiteral("01")}});
    put(env, QStringLiteral("geral.material"),
        {{"item", QStringLiteral("B200")}, {"nome", QStringLiteral("Arruela lisa")},
         {"cfis", QStringLiteral("7318.22.00")}, {"trib", QStringLiteral("020")}, {"redfis", QStringLiteral("02")}});
    put(env, QStringLiteral("geral.material"),
        {{"item", QStringLiteral("C300")}, {"nome", QStringLiteral("Porca borboleta")}, {"clas", QStringLiteral("01")},
         {"cfis", QStringLiteral("7318.15.00")}, {"trib", QStringLiteral("010")}, {"redfis", QStringLiteral("01")}});

    // The totals follow from the lines: 25.00 + 15.00 + 11.00 = 51.00 of goods, 18% of that is
    // 9.18 of ICMS, and IPI is 2.50 + 0.55 = 3.05. The invoice total 54.05 is goods plus IPI,
    // without the freight.
    put(env, QStringLiteral("fatura.nota"),
        {{"empr", key.empr}, {"nota", key.nota}, {"entsaida", key.entsaida}, {"emissao", Emissao},
         {"dsaida", Emissao}, {"hsaida", QStringLiteral("14:30:00")}, {"clie", num(1234)}, {"vend", num(12)},
         {"nato", num(5102)}, {"nato2", num(5405)}, {"transp", num(7)}, {"placa", QStringLiteral("ABC1D23")},
         {"ufplaca", QStringLiteral("SP")}, {"qtdevolume", num(3)}, {"especie", QStringLiteral("CAIXA")},
         {"marca", QStringLiteral("LMB")}, {"volume", QStringLiteral("1/3")}, {"pesobrut", dec("25.5")},
         {"pesoliq", dec("24.25")}, {"rfret", num(1)}, {"icms", dec("18")}, {"totprod", dec("51.00")},
         {"baseicms", dec("51.00")}, {"toticms", dec("9.18")}, {"totipi", dec("3.05")}, {"frete", dec("10.00")},
         {"totnota", dec("54.05")}, {"nped", QStringLiteral("      4521")}, {"nparc", num(2)},
         {"mensagem", QStringLiteral("Pedido do cliente nº 4521.\nNão aceitamos devoluções após 7 dias.")},
         {"observa", QStringLiteral("Entregar pela manhã.\nPortão lateral.")}, {"origem", QStringLiteral("pnota")}});
    // Written out of key order, to show the prints take the key's.
    const auto line = [&](const char *item, const char *nomeitem, const char *qtde, const char *punit,
                          const char *ptotal, const char *ipi, const char *unid) {
        // Names are read as UTF-8 because they carry accents; item codes and units are plain
        // ASCII.
        put(env, QStringLiteral("fatura.compnota"),
            {{"empr", key.empr}, {"nota", key.nota}, {"entsaida", key.entsaida}, {"item", QString::fromLatin1(item)},
             {"nomeitem", QString::fromUtf8(nomeitem)}, {"qtde", dec(qtde)}, {"punit", dec(punit)},
             {"ptotal", dec(ptotal)}, {"ipi", dec(ipi)}, {"icms", dec("18")}, {"unid", QString::fromLatin1(unid)}});
    };
    line("C300", "Porca borboleta galvanizada", "2.75", "4", "11.00", "5", "KG");
    // The first thirty characters end right after "inox", so a print that cuts the name in pieces
    // of thirty starts the second piece with a space.
    line("A100", "Parafuso sextavado de aço inox 1/4 polegada com porca e arruela", "10", "2.5", "25.00", "10", "PC");
    line("B200", "Arruela lisa", "100", "0.15", "15.00", "0", "PC");
    // The two instalments, 27.03 and 27.02, add up to the invoice total of 54.05.
    put(env, QStringLiteral("fatura.duplicat"),
        {{"empr", key.empr}, {"nota", key.nota}, {"dupl", QStringLiteral("        57A")}, {"emissao", Emissao},
         {"vcto", Emissao}, {"valor", dec("27.03")}, {"clie", num(1234)}});
    put(env, QStringLiteral("fatura.duplicat"),
        {{"empr", key.empr}, {"nota", key.nota}, {"dupl", QStringLiteral("        57B")}, {"emissao", Emissao},
         {"vcto", QDate(2027, 1, 27)}, {"valor", dec("27.02")}, {"clie", num(1234)}});
    setPartnota(11, QStringLiteral("lumbrena"));
    setParametr({{"codtrib", QStringLiteral("N")}, {"ndecimal", num(2)}, {"redemono", QStringLiteral("S")}});
}

// Each call also rewrites the two extenso fields with the same constants; only the product count
// and the layout name vary.
void Fixture::setPartnota(int nproduto, const QString &cliente)
{
    update(env, QStringLiteral("fatura.partnota"),
           {{"nproduto", num(nproduto)}, {"lin_extenso", num(1)}, {"col_extenso", num(190)}, {"cliente", cliente}});
}

void Fixture::setParametr(const QList<QPair<QString, QVariant>> &values)
{
    update(env, QStringLiteral("fatura.parametr"), values);
}

// The header is found by its number alone, so another invoice added by a test needs a different
// number.
void Fixture::setNota(const QList<QPair<QString, QVariant>> &values)
{
    auto t = env.db().table(QStringLiteral("fatura.nota"));
    auto row = t.first(Filter().equal(QStringLiteral("nota"), key.nota));
    QVERIFY(row);
    Row r;
    r.setId(row->id());
    for (const auto &[field, value] : values)
        r.set(field, value);
    const auto w = t.update(r);
    QVERIFY2(w.ok(), qPrintable(w.detail));
}

// An existing material is left as it is, and `cfis` then has no effect. The header totals are not
// adjusted for the added line.
void Fixture::addLine(const QString &item, const QString &nomeitem, const QString &cfis)
{
    if (!env.db().table(QStringLiteral("geral.material")).first(Filter().equal(QStringLiteral("item"), item)))
        put(env, QStringLiteral("geral.material"), {{"item", item}, {"nome", nomeitem}, {"cfis", cfis}});
    put(env, QStringLiteral("fatura.compnota"),
        {{"empr", key.empr}, {"nota", key.nota}, {"entsaida", key.entsaida}, {"item", item}, {"nomeitem", nomeitem},
         {"qtde", dec("1")}, {"punit", dec("1")}, {"ptotal", dec("1")}, {"unid", QStringLiteral("PC")}});
}

namespace {

void rewrite(fattest::WindowTestEnv &env, const QString &table, const QString &field, const QString &value,
             const QList<QPair<QString, QVariant>> &values)
{
    auto t = env.db().table(table);
    auto row = t.first(Filter().equal(field, value));
    // Returns before the id is read when no row matches.
    QVERIFY(row);
    Row r;
    r.setId(row->id());
    for (const auto &[f, v] : values)
        r.set(f, v);
    const auto w = t.update(r);
    QVERIFY2(w.ok(), qPrintable(w.detail));
}

} // namespace

// The item code alone picks the row, without the invoice key, so it should occur in one stored
// line only.
void Fixture::setLine(const QString &item, const QList<QPair<QString, QVariant>> &values)
{
    rewrite(env, QStringLiteral("fatura.compnota"), QStringLiteral("item"), item, values);
}

void Fixture::setDuplicata(const QString &dupl, const QList<QPair<QString, QVariant>> &values)
{
    rewrite(env, QStringLiteral("fatura.duplicat"), QStringLiteral("dupl"), dupl, values);
}

// Empties the whole table, including duplicatas of other invoices, and stops at the first removal
// that fails.
void Fixture::removeDuplicatas()
{
    auto t = env.db().table(QStringLiteral("fatura.duplicat"));
    for (const Row &r : t.rows())
        QVERIFY(t.remove(r.id()).ok());
}

// Reads the table again on each call, so it sees what the printing code stored. The header must
// exist.
bool Fixture::impressa() const
{
    return env.db().table(QStringLiteral("fatura.nota")).first(Filter().equal(QStringLiteral("nota"), key.nota))
        ->logical(QStringLiteral("impressa"));
}

QString Fixture::redfis(const QString &item) const
{
    return env.db().table(QStringLiteral("geral.material")).first(Filter().equal(QStringLiteral("item"), item))
        ->text(QStringLiteral("redfis"));
}

// FAT_TEST_DIR has to expand to a string literal, which fixes the folder at build time.
QString goldenPath(const QString &name) { return QDir(QStringLiteral(FAT_TEST_DIR)).filePath(QStringLiteral("golden/") + name); }

// In writing mode a successful write returns empty, so such a run passes without comparing
// anything. Otherwise the first differing row is reported, counted from zero.
QString compareGolden(const QString &name, const QString &text)
{
    const QString path = goldenPath(name);
    if (!qEnvironmentVariableIsEmpty("FAT_WRITE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write ") + path;
        out.write(text.toUtf8());
        return {};
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("no golden file ") + path;
    const QStringList want = QString::fromUtf8(in.readAll()).split(u'\n');
    const QStringList got = text.split(u'\n');
    // value() gives an empty string past the end of the shorter list, so missing rows at the end
    // count as equal to blank ones: "a" matches "a" followed by a line break.
    for (int k = 0; k < std::max(want.size(), got.size()); ++k)
        if (want.value(k) != got.value(k))
            return QStringLiteral("row %1 differs:\n want: [%2]\n got:  [%3]").arg(k).arg(want.value(k), got.value(k));
    return {};
}

} // namespace printfix
