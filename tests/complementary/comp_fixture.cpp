/*
 * Fills a new test database with one linked set of partners, natures, carrier and agent, and gives
 * the tests helpers that work on that data. The Env constructor inserts the rows first, then
 * selects the company and clears the partner and invoice searches, which are reached through free
 * functions and not through Env. Invoices are written through InvoiceStore, while parameters are
 * changed straight in their table and then reloaded into the session. The print helpers add a
 * fully filled invoice whose values the layout tests expect cell by cell, and compareGolden checks
 * whole texts against stored files.
 */
#include "comp_fixture.h"

#include "complementary/complementarywindows.h"
#include "data/database.h"
#include "data/tables/tables.h"
#include "shell/windowregistry.h"
#include "ui/invoicesearch.h"
#include "ui/partnersearch.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace compt {

using namespace fat;
using data::Filter;
using data::Row;

// Takes values with a fraction, such as "2.75", which the integer overload cannot express. The
// text has to be a valid decimal, because the parse result is dereferenced directly.
QVariant dec(const char *plain) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(plain))); }

// The order matters: the user row is stored before that login is set, and the company rows before
// company "  1" is selected.
Env::Env(const QString &backend) : env(std::make_unique<fattest::WindowTestEnv>(backend))
{
    data::tables::ensureLegacyTables(db());
    env->insert(QStringLiteral("fatura.senhas"), {{"login", "TESTE"}, {"notas", true}});
    ui::Session::instance().setLoggedInUser(QStringLiteral("TESTE"), false, false);
    // Company numbers are right-aligned in three characters. The same padded text appears in
    // InvoiceSpec, stored() and selectCompany, so a change of padding here has to be made there
    // too.
    env->insert(QStringLiteral("geral.empresa"),
                {{"numero", "  1"}, {"razao", "Comércio Lumbrena Ltda"}, {"logradouro", "Rua das Flores"},
                 {"nume", "120"}, {"compl", "sala 3"}, {"bairro", "Centro"}, {"cidade", "São Paulo"},
                 {"ufempresa", "SP"}, {"fone", "001134567890"}});
    // A second company lets a test store the same invoice number twice and check that the
    // companies are kept apart.
    env->insert(QStringLiteral("geral.empresa"), {{"numero", "  2"}, {"razao", "Empresa Dois"}});
    // The two names differ so that a test can tell which one a layout prints: the order slip shows
    // "Acougue Ze", the firm layout "Jose da Conc". The accents exercise the conversion to plain
    // letters, and vend 12 points to the agent inserted below.
    env->insert(QStringLiteral("geral.clientes"),
                {{"clie", dec(1234)}, {"nome", "José da Conceição Açougue ME"}, {"fanta", "Açougue Zé"},
                 {"fone1", "001198765432"}, {"logra", "Avenida Paulista"}, {"nume", "900"}, {"compl", "loja 2"},
                 {"bair", "Bela Vista"}, {"cida", "São Paulo"}, {"esta", "SP"}, {"cep", "01310100"},
                 {"cgc", "12345678000195"}, {"insc", "110042490114"}, {"vend", dec(12)}});
    env->insert(QStringLiteral("geral.forneced"),
                {{"forn", dec(77)}, {"nome", "Metalúrgica Irmãos Ávila"}, {"fone1", "001933334444"},
                 {"logra", "Rua da Fundição"}, {"nume", "15"}, {"bair", "Distrito Industrial"},
                 {"cida", "Campinas"}, {"esta", "SP"}, {"cep", "13050000"}, {"cgc", "11222333000181"},
                 {"insc", "244555666777"}});
    // The tax code "000" differs from the "010" that the layout tests give their material, so a
    // printed code shows which of the two it came from.
    env->insert(QStringLiteral("geral.natopera"),
                {{"nato", dec(5102)}, {"nome", "Complemento de preço"}, {"codtrib", "000"}});
    env->insert(QStringLiteral("geral.natopera"), {{"nato", dec(5405)}, {"nome", "Substituição"}});
    env->insert(QStringLiteral("fatura.transpor"),
                {{"transp", dec(7)}, {"nome", "Transportes Rápidos Ltda"}, {"ende", "Rua do Porto 45"},
                 {"muni", "Santos"}, {"esta", "SP"}, {"cgc", "98765432000110"}, {"insce", "633123456"}});
    env->insert(QStringLiteral("geral.comissio"), {{"vend", dec(12)}, {"nome", "Antônio Vendedor"}});
    ui::Session::instance().selectCompany(QStringLiteral("  1"));
    ui::clearPartnerSearches();
    ui::clearInvoiceSearch();
}

// This body runs before the member env is destroyed, so the searches and work windows are reset
// while the test database still exists.
Env::~Env()
{
    ui::clearPartnerSearches();
    ui::clearInvoiceSearch();
    ui::WorkWindows::instance().reset();
}

// A refused save is logged as a warning and does not fail the test, so a caller that depends on
// the invoice should check for it.
qint64 Env::addInvoice(const InvoiceSpec &wanted)
{
    documents::Invoice inv;
    inv.nota = documents::newNota(wanted.empr, wanted.entsaida, wanted.origem);
    // stored() passes its number through the same alignment, which is what lets a test look up
    // "1234" without knowing the padding.
    inv.nota.nota = documents::alignedNumber(wanted.nota);
    inv.nota.impressa = wanted.impressa;
    inv.nota.cancela = wanted.cancela;
    // Numbers run from 1: with lines = 2 the invoice gets MAT1 with quantity 1 and MAT2 with
    // quantity 2. The default of 0 stores a header without lines.
    for (int i = 0; i < wanted.lines; ++i) {
        documents::Compnota l;
        l.item = QStringLiteral("MAT%1").arg(i + 1);
        l.nomeitem = QStringLiteral("Material %1").arg(i + 1);
        l.qtde = Decimal(i + 1);
        inv.lines.append(l);
    }
    documents::InvoiceStore store(db());
    const data::WriteResult w = store.save(inv);
    if (!w)
        qWarning("invoice %s refused: %s", qPrintable(wanted.nota), qPrintable(w.detail));
    return inv.id;
}

// Works on the first parameter row, which must exist. A failed QVERIFY leaves this method but not
// the calling test, which goes on with its next statement.
void Env::setParam(const QString &field, const QVariant &value)
{
    data::Table t = db().table(QStringLiteral("fatura.parametr"));
    auto row = t.first();
    QVERIFY(row.has_value());
    row->set(field, value);
    QVERIFY(t.update(*row).ok());
    ui::Session::instance().reloadParameters();
}

// Reads the table and not the session, so it also sees values that other processes have written,
// as the concurrency test needs.
QVariant Env::param(const QString &field)
{
    return db().table(QStringLiteral("fatura.parametr")).first()->value(field);
}

std::optional<documents::Nota> Env::stored(const QString &nota, const QString &entsaida)
{
    return documents::InvoiceStore(db()).header({QStringLiteral("  1"), entsaida, documents::alignedNumber(nota)});
}

// Returns null when the name yields no complementary window or the window cannot be made active.
// The window is created without a parent, so the caller has to delete it.
complementary::ComplementaryWindow *openWindow(const QString &name)
{
    shell::WindowRegistry registry;
    complementary::registerComplementaryWindows(registry);
    auto *w = qobject_cast<complementary::ComplementaryWindow *>(registry.create(name, nullptr));
    if (w)
        w->openWork();
    if (w && !fattest::showActive(w)) {
        delete w;
        return nullptr;
    }
    return w;
}

// Both directions share the same values except for origin, partner and agent, so one set of
// expected cells serves the tests of either direction.
documents::InvoiceKey addPrintedInvoice(Env &env, const QString &entsaida)
{
    const bool out = entsaida == documents::Saida;
    documents::Invoice inv;
    documents::Nota &n = inv.nota;
    n = documents::newNota(QStringLiteral("  1"), entsaida, out ? QStringLiteral("pnotainf") : QStringLiteral("pnotinfe"));
    n.nota = documents::alignedNumber(QStringLiteral("1234"));
    n.serie = documents::alignedNumber(QStringLiteral("A1"));
    // Issue and departure dates are a day apart, so a layout that prints the wrong one is noticed.
    n.emissao = QDate(2026, 12, 28);
    n.dsaida = QDate(2026, 12, 29);
    n.hsaida = QStringLiteral("08h15");
    (out ? n.clie : n.forn) = out ? 1234 : 77;
    n.vend = out ? 12 : 0;
    n.nato = 5102;
    n.nato2 = 5405;
    n.transp = 7;
    n.rfret = 2;
    n.placa = QStringLiteral("ABC1D23");
    n.ufplaca = QStringLiteral("SP");
    n.qtdevolume = 3;
    n.especie = QStringLiteral("CAIXA");
    n.volume = QStringLiteral("1/3");
    n.marca = QStringLiteral("LMB");
    n.pesobrut = *Decimal::parse(QStringLiteral("25.5"));
    n.pesoliq = *Decimal::parse(QStringLiteral("24.25"));
    n.baseicms = *Decimal::parse(QStringLiteral("1000"));
    n.toticms = *Decimal::parse(QStringLiteral("180"));
    n.basesub = *Decimal::parse(QStringLiteral("0"));
    n.totipi = *Decimal::parse(QStringLiteral("50.5"));
    n.totprod = *Decimal::parse(QStringLiteral("1000"));
    n.frete = *Decimal::parse(QStringLiteral("12.34"));
    n.seguro = *Decimal::parse(QStringLiteral("5"));
    n.despaces = *Decimal::parse(QStringLiteral("1.5"));
    // The total agrees with the parts above: 1000 + 50.5 + 12.34 + 5 + 1.5 = 1069.34. The 180 of
    // toticms is not added, so a change to any of the other amounts has to be carried over here.
    n.totnota = *Decimal::parse(QStringLiteral("1069.34"));
    // The line break makes two message rows, which the layout tests look for separately.
    n.mensagem = QStringLiteral("Complemento de preço da NF 998 de 01/12/2026.\nDiferença de ICMS.");
    n.observa = QStringLiteral("Não sai no formulário lumbrena.");
    documents::InvoiceStore store(env.db());
    const data::WriteResult w = store.save(inv);
    if (!w)
        qWarning("print invoice refused: %s", qPrintable(w.detail));
    // n refers into inv, so the key is built from the header as it stands after the save.
    return documents::InvoiceKey::of(n);
}

void setPartnota(Env &env, const QString &cliente)
{
    data::Table t = env.db().table(QStringLiteral("fatura.partnota"));
    // The row is built anew and takes over just the id of an existing one. That id then decides
    // between update and insert, so repeated calls keep to one row.
    Row r;
    if (auto row = t.first())
        r.setId(row->id());
    r.set(QStringLiteral("nproduto"), dec(11));
    r.set(QStringLiteral("cliente"), cliente);
    const auto w = r.id() ? t.update(r) : t.insert(r);
    QVERIFY2(w.ok(), qPrintable(w.detail));
}

QString compareGolden(const QString &name, const QString &text)
{
    const QString path = QDir(QStringLiteral(FAT_TEST_DIR)).filePath(QStringLiteral("golden/") + name);
    // In writing mode the result is empty, as for a match, so a run with the variable set compares
    // nothing. A variable set to an empty text counts as not set.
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
    // Runs to the longer of the two lists. value() gives an empty string past the end, so texts
    // that differ just in trailing empty lines count as equal. Row numbers in the message start at
    // 0.
    for (int k = 0; k < std::max(want.size(), got.size()); ++k)
        if (want.value(k) != got.value(k))
            return QStringLiteral("row %1 differs:\n want: [%2]\n got:  [%3]").arg(k).arg(want.value(k), got.value(k));
    return {};
}

} // namespace compt
