/*
 * Sets up the data that cancellation tests work on: a logged-in user, two companies, and invoices
 * with their lines, commission, duplicatas and fichas. Env installs a recording Handoff, so a test
 * can see which stock and title calls a removal made and can have either one refused. Other
 * helpers count or fetch rows, change a parameter, and turn the invoice tables into text that can
 * be compared before and after or against a golden file. Session, Handoff and WorkWindows are
 * process-wide, so the order of setup and teardown matters.
 */
#include "cancel_fixture.h"

#include "data/database.h"
#include "data/installation.h"
#include "documents/invoice.h"
#include "ui/session.h"
#include "ui/workwindow.h"

namespace canceltest {

using namespace fat;

// The call is noted before the decision, so a refused one is in the list too. The company number
// is trimmed for the note: "  1" is logged as 1. A non-empty refuseStock makes the removal fail
// with that text as its detail.
data::WriteResult RecordingHandoff::invoiceRemoving(data::Database &, const QString &entsaida, const QString &empr,
                                                    qint64 nsaida)
{
    calls << QStringLiteral("stock %1 %2 %3").arg(entsaida, empr.trimmed()).arg(nsaida);
    if (!refuseStock.isEmpty())
        return data::WriteResult::refused(data::WriteResult::Kind::DeleteRefused, refuseStock);
    return {};
}

// Works like the stock call but has its own switch, so a test can let the stock step pass and
// refuse the titles.
data::WriteResult RecordingHandoff::invoiceTitlesRemoving(data::Database &, const QString &entsaida,
                                                          const QString &empr, const QString &nota)
{
    calls << QStringLiteral("titles %1 %2 %3").arg(entsaida, empr.trimmed(), nota.trimmed());
    if (!refuseTitles.isEmpty())
        return data::WriteResult::refused(data::WriteResult::Kind::DeleteRefused, refuseTitles);
    return {};
}

// The rows go in before the session calls that name them: the user before setLoggedInUser, the
// company before selectCompany. Company numbers are text padded to three characters, so "  1" and
// "1" are different keys.
Env::Env(const QString &backend) : env(std::make_unique<fattest::WindowTestEnv>(backend))
{
    env->insert(QStringLiteral("fatura.senhas"), {{"login", "TESTE"}, {"notas", true}, {"relats", true}});
    ui::Session::instance().setLoggedInUser(QStringLiteral("TESTE"), false, false);
    env->insert(QStringLiteral("geral.empresa"), {{"numero", "  1"}, {"razao", "Empresa Um"}});
    env->insert(QStringLiteral("geral.empresa"), {{"numero", "  2"}, {"razao", "Empresa Dois"}});
    ui::Session::instance().selectCompany(QStringLiteral("  1"));
    documents::Handoff::install(&handoff);
}

Env::~Env()
{
    // The destructor body runs before the members are destroyed, so the installed pointer is
    // withdrawn while handoff still exists, and the windows are reset while the database is still
    // there.
    documents::Handoff::install(nullptr);
    ui::WorkWindows::instance().reset();
}

// Saves header and lines through InvoiceStore, then inserts the commission, duplicatas and fichas
// straight into their tables. Those are tied to the invoice by company and aligned number alone.
qint64 Env::add(const Sample &s)
{
    documents::Invoice inv;
    inv.nota = documents::newNota(s.empr, s.entsaida, QStringLiteral("pnota"));
    inv.nota.nota = documents::alignedNumber(s.nota);
    inv.nota.impressa = s.impressa;
    inv.nota.cancela = s.cancela;
    inv.nota.clie = s.clie;
    inv.nota.forn = s.forn;
    inv.nota.vend = s.vend;
    inv.nota.nsaida = s.nsaida;
    inv.nota.emissao = s.emissao;
    inv.nota.nato = s.nato;
    // The parsed value is dereferenced unchecked, so totnota has to be a valid number in the
    // Sample.
    inv.nota.totnota = *Decimal::parse(s.totnota);
    inv.nota.totprod = inv.nota.totnota;
    if (!s.nped.isEmpty())
        inv.nota.nped = documents::alignedNumber(s.nped);
    for (int i = 0; i < s.lines; ++i) {
        documents::Compnota l;
        l.item = QStringLiteral("MAT%1").arg(i + 1);
        l.nomeitem = QStringLiteral("Material %1").arg(i + 1);
        l.qtde = Decimal(i + 1);
        inv.lines.append(l);
    }
    documents::InvoiceStore store(db());
    const data::WriteResult w = store.save(inv);
    if (!w)
        qWarning("invoice %s refused: %s", qPrintable(s.nota), qPrintable(w.detail));
    const QString nota = inv.nota.nota;
    // Seller 0 means no seller, and so no commission row.
    if (s.vend != 0)
        env->insert(QStringLiteral("fatura.comissao"),
                    {{"empr", s.empr}, {"vend", dec(s.vend)}, {"nota", nota}, {"valor", dec("7.50")}});
    // The suffix counts up from A: invoice 12 with two duplicatas gets 12A and 12B. The fichas
    // below follow the same pattern.
    for (int i = 0; i < s.duplicatas; ++i)
        env->insert(QStringLiteral("fatura.duplicat"),
                    {{"empr", s.empr}, {"nota", nota}, {"dupl", nota.trimmed() + QChar(u'A' + i)}, {"valor", dec(50)}});
    for (int i = 0; i < s.fichas; ++i)
        env->insert(QStringLiteral("fatura.fichas"),
                    {{"empr", s.empr}, {"nota", nota}, {"ficha", nota.trimmed() + QChar(u'A' + i)}, {"valor", dec(50)}});
    return inv.id;
}

// The invoice number is aligned here, so a test can pass it as plain "12". The company is used as
// given and needs its padded form.
qint64 Env::countOf(const QString &table, const QString &empr, const QString &nota)
{
    return db().table(table).count(
        data::Filter().equal(QStringLiteral("empr"), empr).equal(QStringLiteral("nota"), documents::alignedNumber(nota)));
}

// Filters on entsaida as well, so two invoices of one company that share a number but differ in it
// are kept apart. The result is empty when no row matches.
std::optional<data::Row> Env::header(const QString &empr, const QString &nota, const QString &entsaida)
{
    return db().table(QStringLiteral("fatura.nota"))
        .first(data::Filter()
                   .equal(QStringLiteral("empr"), empr)
                   .equal(QStringLiteral("entsaida"), entsaida)
                   .equal(QStringLiteral("nota"), documents::alignedNumber(nota)));
}

void Env::setParam(const QString &field, const QVariant &value)
{
    data::Table t = db().table(QStringLiteral("fatura.parametr"));
    auto row = t.first();
    QVERIFY(row.has_value());
    row->set(field, value);
    QVERIFY(t.update(*row).ok());
    // The session keeps the parameters it has loaded, so it has to read them again for the change
    // to take effect.
    ui::Session::instance().reloadParameters();
}

void Env::addCustomer(int clie, const QString &nome, const QString &cgc)
{
    env->insert(QStringLiteral("geral.clientes"), {{"clie", dec(clie)}, {"nome", nome}, {"cgc", cgc}});
}

void Env::addSupplier(int forn, const QString &nome)
{
    env->insert(QStringLiteral("geral.forneced"), {{"forn", dec(forn)}, {"nome", nome}});
}

// One line of text per row, so two snapshots that are equal show that nothing in the five tables
// has changed. Field names are sorted to give each line a fixed layout.
QStringList Env::snapshot()
{
    QStringList out;
    for (const char *t : {"fatura.nota", "fatura.compnota", "fatura.comissao", "fatura.duplicat", "fatura.fichas"})
        for (const data::Row &r : db().table(QString::fromLatin1(t)).rows()) {
            QStringList fields = r.fieldNames();
            fields.sort();
            QString line = QString::fromLatin1(t);
            for (const QString &f : fields) {
                // Decimal is a type of its own that QVariant does not turn into text by itself, so
                // its own toString is used.
                const QVariant v = r.value(f);
                line += u' ' + f + u'='
                        + (v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString() : v.toString());
            }
            out << line;
        }
    return out;
}

// Opens the same installation a second time, to act as another workstation. The caller owns the
// connection and should drop it before env goes.
std::unique_ptr<data::Database> secondStation(Env &env)
{
    auto other = std::make_unique<data::Database>(data::Installation::atRoot(env->root()));
    // The test's own connection stays the current one.
    data::Database::setCurrent(&env.db());
    return other;
}

} // namespace canceltest

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace canceltest {

// Returns an empty string when the text matches and otherwise a message for the test to show. With
// FAT_WRITE_GOLDEN set it writes the file instead and compares nothing.
QString compareGolden(const QString &name, const QString &text)
{
    const QString path = QStringLiteral(FAT_TEST_DIR "/golden/") + name;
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
    // Runs to the longer list; value(k) gives an empty string past the end, so a missing row shows
    // up as a difference unless its counterpart is empty. Rows are counted from 0. Both texts go
    // into one arg call, so a "%1" inside them is not replaced.
    for (int k = 0; k < std::max(want.size(), got.size()); ++k)
        if (want.value(k) != got.value(k))
            return QStringLiteral("row %1 differs:\n want: [%2]\n got:  [%3]").arg(k).arg(want.value(k), got.value(k));
    return {};
}

} // namespace canceltest
