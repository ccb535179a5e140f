/*
 * Supplies the data and checks that printing tests share. sampleTitle and sampleCustomer build
 * objects in memory, while the add functions and setLayout write rows through the WindowTestEnv
 * they are given, so its database must be open. addCustomer first completes the customers table,
 * since the forms read fields that the table may lack. compareGolden holds printed text against a
 * file in the golden folder, or rewrites that file when an environment variable asks for it.
 */
#include "print_fixture.h"

#include "data/schema.h"
#include "data/table.h"
#include "data/tables/fields.h"
#include "data/tables/tables.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>

namespace printfix {

using fat::Decimal;

// The text must be a valid number: the parse result is dereferenced without a check.
Decimal dec(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }
QDate day(int d, int m, int y) { return QDate(y, m, d); }

// The number fields are padded on the left as stored: 3 characters for the company, 10 for the
// note, and the title number is the note plus a letter. The due date is 30 days after the issue,
// 15 May to 14 June 2026.
fat::documents::Title sampleTitle()
{
    fat::documents::Title t;
    t.empr = QStringLiteral("  1");
    t.numero = QStringLiteral("      1234A");
    t.nota = QStringLiteral("      1234");
    t.emissao = day(15, 5);
    t.vcto = day(14, 6);
    t.valor = dec("1234.56");
    t.clie = 15;
    t.banc = 1;
    t.desconto = dec("2.5");
    t.praca = QStringLiteral("São Paulo - Praça da Sé");
    t.cesp = QStringLiteral("  Protestar após 5 dias");
    return t;
}

// found is set by hand because no lookup takes place. insc stays empty while inscm is filled, so a
// form has to cope with one registration and not the other.
fat::titles::PrintCustomer sampleCustomer()
{
    fat::titles::PrintCustomer c;
    c.found = true;
    c.nome = QStringLiteral("José Conceição & Filhos Ltda");
    c.fanta = QStringLiteral("Conceição");
    c.logra = QStringLiteral("Rua São João");
    c.nume = QStringLiteral("123");
    c.complemento = QStringLiteral("Sala 4");
    c.cep = QStringLiteral("01234567");
    c.cida = QStringLiteral("Ribeirão Preto");
    c.esta = QStringLiteral("SP");
    c.cgc = QStringLiteral("12345678000195");
    c.inscm = QStringLiteral("9876543");
    c.lograc = QStringLiteral("Avenida Paulista");
    c.numec = QStringLiteral("1000");
    c.complc = QStringLiteral("Conjunto 12");
    c.bairc = QStringLiteral("Bela Vista");
    c.cidac = QStringLiteral("São Paulo");
    c.estac = QStringLiteral("SP");
    c.cepc = QStringLiteral("01310100");
    return c;
}

QString compareGolden(const QString &name, const QString &actual)
{
    const QString path = QStringLiteral(FAT_TEST_DIR "/golden/") + name;
    // In this mode nothing is compared and the result is empty, so the calling test passes
    // whatever the text was.
    if (qEnvironmentVariableIsSet("FAT_WRITE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(actual.toUtf8() + "\n");
        return QString();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("no golden file %1").arg(path);
    QString expected = QString::fromUtf8(f.readAll());
    // Takes off the single newline that the writing branch adds; further newlines belong to the
    // text and count in the comparison.
    if (expected.endsWith(u'\n'))
        expected.chop(1);
    if (expected == actual)
        return QString();
    const QStringList e = expected.split(u'\n'), a = actual.split(u'\n');
    // value(k) gives an empty string past the end, so a shorter text is compared as if padded with
    // empty rows. Rows are numbered from 0.
    for (int k = 0; k < qMax(e.size(), a.size()); ++k)
        if (e.value(k) != a.value(k))
            return QStringLiteral("%1 row %2:\n expected [%3]\n actual   [%4]").arg(name).arg(k).arg(e.value(k), a.value(k));
    // Reached when the texts differ only by empty rows at the end: "A" and "A" plus a newline
    // match row by row, yet are not equal.
    return QStringLiteral("%1 differs").arg(name);
}

// Can be called repeatedly: a new table gets the extra fields in its definition, an existing one
// gets those it lacks, and a field already there is left as it is.
void ensureCustomers(fat::data::Database &db)
{
    using namespace fat::data;
    Schema schema(db);
    const QString t = QStringLiteral("geral.clientes");
    const QList<FieldDef> extra = {fields::text(QStringLiteral("nume"), 6), fields::text(QStringLiteral("compl"), 15),
                                   fields::text(QStringLiteral("inscm"), 20), fields::text(QStringLiteral("numec"), 6),
                                   fields::text(QStringLiteral("complc"), 15)};
    if (!schema.tableExists(t)) {
        TableDef def = tables::clientesTable();
        // The definition may already hold some of these names, and a second field of the same name
        // must not be added.
        for (const FieldDef &f : extra)
            if (!def.field(f.name))
                def.fields.append(f);
        schema.createTable(def);
        return;
    }
    for (const FieldDef &f : extra)
        if (!schema.fieldExists(t, f.name))
            schema.addField(t, f);
}

qint64 addCustomer(fattest::WindowTestEnv &env, int clie, const fat::titles::PrintCustomer &c)
{
    ensureCustomers(env.db());
    QList<QPair<QString, QVariant>> v{{QStringLiteral("clie"), QVariant::fromValue(Decimal(clie))}};
    const QStringList names = fat::titles::printCustomerFields();
    // Values are paired with printCustomerFields() by position, so a change in that list's order
    // or length must be made here too. The array has 18 entries, and the loop below runs to the
    // length of the name list.
    const QString values[] = {c.nome,  c.fanta, c.logra,  c.nume,  c.complemento, c.cep,   c.cida,
                              c.esta,  c.cgc,   c.insc,   c.inscm, c.lograc,      c.numec, c.complc,
                              c.bairc, c.cidac, c.estac,  c.cepc};
    for (int k = 0; k < names.size(); ++k)
        v.append({names.at(k), values[k]});
    return env.insert(QStringLiteral("geral.clientes"), v);
}

void addCompany(fattest::WindowTestEnv &env, const QString &numero, const QString &razao)
{
    env.insert(QStringLiteral("geral.empresa"), {{QStringLiteral("numero"), numero}, {QStringLiteral("razao"), razao}});
}

void addBank(fattest::WindowTestEnv &env, const QString &empresa, int codigo, const QString &nome)
{
    env.insert(QStringLiteral("geral.bancos"), {{QStringLiteral("empresa"), empresa},
                                                {QStringLiteral("codigo"), QVariant::fromValue(Decimal(codigo))},
                                                {QStringLiteral("nome"), nome}});
}

// The table and the name of its number field both depend on the kind. The note is the first 10
// characters of the number, so "      1234A" gives "      1234".
qint64 addTitle(fattest::WindowTestEnv &env, fat::documents::TitleKind kind, const QString &empr, const QString &numero,
                const QDate &emissao, const QDate &vcto, const char *valor, int clie, int banc, bool emitida)
{
    return env.insert(fat::documents::titleTable(kind),
                      {{QStringLiteral("empr"), empr},
                       {fat::documents::titleNumberField(kind), numero},
                       {QStringLiteral("nota"), numero.left(10)},
                       {QStringLiteral("emissao"), emissao},
                       {QStringLiteral("vcto"), vcto},
                       {QStringLiteral("valor"), QVariant::fromValue(dec(valor))},
                       {QStringLiteral("clie"), QVariant::fromValue(Decimal(clie))},
                       {QStringLiteral("banc"), QVariant::fromValue(Decimal(banc))},
                       {QStringLiteral("emitida"), emitida}});
}

// The layout lives in the first row of the table, which is updated, or inserted when the table is
// empty.
void setLayout(fattest::WindowTestEnv &env, const QString &layout, int lin, int col)
{
    fat::data::Table t = env.db().table(QStringLiteral("fatura.partnota"));
    std::optional<fat::data::Row> r = t.first();
    // The row is a copy, so r still tells below whether to update or insert.
    fat::data::Row row = r ? *r : fat::data::Row();
    row.set(QStringLiteral("cliente"), layout);
    row.setDecimal(QStringLiteral("lin_extenso"), Decimal(lin));
    row.setDecimal(QStringLiteral("col_extenso"), Decimal(col));
    const fat::data::WriteResult w = r ? t.update(row) : t.insert(row);
    QVERIFY2(w.ok(), qPrintable(w.detail));
}

} // namespace printfix
