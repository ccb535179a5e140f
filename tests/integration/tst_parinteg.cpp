// The integration defaults window, offscreen, on each backend.
#include "support/windowtest.h"

#include "data/schema.h"
#include "data/table.h"
#include "data/tables/fields.h"
#include "integration/parinteg.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace fat::data;
using fat::integration::Parinteg;
using fat::ui::Messages;

namespace {

// Reads the record through a new Table at each call, so it gives what is in the database and not
// what a window holds. The parameters row must already exist, since first() is dereferenced.
Row stored(fattest::WindowTestEnv &env) { return *Table(env.db(), "fatura.parinteg").first(); }

// Changes only the fields named and leaves the rest of the row as it was. Callers use it before
// building the window, so that the window opens on these values.
void store(fattest::WindowTestEnv &env, const QList<QPair<QString, QVariant>> &values)
{
    Table t(env.db(), "fatura.parinteg");
    Row r = *t.first();
    for (const auto &[field, value] : values)
        r.set(field, value);
    // A failed check leaves this helper only; the calling test is marked failed but runs on.
    QVERIFY(t.update(r).ok());
}

QVariant n(int v) { return QVariant::fromValue(fat::Decimal(v)); }

// Movement XYZ is left out of the lists, so that shows can store a code without a name.
void seedLists(fattest::WindowTestEnv &env)
{
    env.insert("estoque.tdocumen", {{"tdoc", "NF"}, {"nome", "Nota fiscal"}});
    env.insert("estoque.tdocumen", {{"tdoc", "RQ"}, {"nome", "Requisição"}});
    env.insert("geral.tipomov", {{"tmov", "SPV"}, {"nome", "Saída por venda"}});
    Table(env.db(), "geral.natopera");
    Row nat;
    nat.set("nato", n(5102));
    nat.set("nome", QStringLiteral("Venda"));
    QVERIFY(Table(env.db(), "geral.natopera").insert(nat).ok());
}

} // namespace

// Tests share no data through the class: each builds its own environment for the backend of the
// current row.
class TestParinteg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    // Runs before each test function, so a skip here spares the PostgreSQL row of every test when
    // no server is configured.
    void init()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
    }
    void cleanup() { fat::ui::WorkWindows::instance().reset(); }

    // The page, its frames and lists; a stored type shows with the name of its upper-case
    // code, or with nothing when the table lacks it.
    void shows()
    {
        QFETCH_GLOBAL(QString, backend);
        fattest::WindowTestEnv env(backend);
        seedLists(env);
        // Each value takes its own path: a lower-case code with a known name, a code without one,
        // numbers, and plain text.
        store(env, {{"tdoc", "nf"}, {"tmov", "XYZ"}, {"natopera", n(5102)}, {"frete", n(2)}, {"numr", "123"},
                    {"numeos", n(4567)}});
        Parinteg w;
        QVERIFY(fattest::showActive(&w));
        QVERIFY(w.windowTitle().isEmpty());
        QCOMPARE(w.pages()->tabText(0), QStringLiteral("Dados integração"));
        QCOMPARE(w.frame(1)->title(), QStringLiteral("Controle de Estoque"));
        QCOMPARE(w.frame(2)->title(), QStringLiteral("Financeiro"));
        QCOMPARE(w.frame(3)->title(), QStringLiteral("Faturamento"));
        // The name comes from looking up NF, but the code keeps the stored spelling, so this text
        // differs from the list's own entry checked at itemText(0).
        QCOMPARE(w.list("tdoc")->currentText(), QStringLiteral("nf - Nota fiscal"));
        QCOMPARE(w.list("tmov")->currentText(), QStringLiteral("XYZ - "));
        QCOMPARE(w.list("natopera")->currentText(), QStringLiteral("5102"));
        QCOMPARE(w.list("tdoc")->itemText(0), QStringLiteral("NF - Nota fiscal"));
        QCOMPARE(w.frete()->checkedId(), 2);
        QCOMPARE(w.textBox("numr")->text(), QStringLiteral("123"));
        QCOMPARE(w.textBox("numeos")->text(), QStringLiteral("4567"));
        QCOMPARE(w.textBox("descricao")->maxLength(), 40);
        // integrarec is off: the accounts lists offer nothing.
        QCOMPARE(w.list("tipodeb")->count(), 0);
        auto &ww = fat::ui::WorkWindows::instance();
        QCOMPARE(ww.holds(fat::ui::Target::MenuBar), 1);
        // This window does not hold the toolbar while open; it names it among the targets to
        // enable on closing instead.
        QCOMPARE(ww.holds(fat::ui::Target::MainToolbar), 0);
        QVERIFY(w.enablesOnClose().testFlag(fat::ui::Target::MainToolbar));
    }

    // Delete stores 0 in the nature and blanks in the types; the save writes them.
    void deleteKeys()
    {
        QFETCH_GLOBAL(QString, backend);
        fattest::WindowTestEnv env(backend);
        seedLists(env);
        store(env, {{"tdoc", "NF"}, {"tmov", "SPV"}, {"natopera", n(5102)}});
        Parinteg w;
        QVERIFY(fattest::showActive(&w));
        QVERIFY(!w.alterando());
        w.list("natopera")->setFocus();
        // The key press itself starts the edit: alterando was false just before.
        QTest::keyClick(w.list("natopera"), Qt::Key_Delete);
        QVERIFY(w.alterando());
        QCOMPARE(w.list("natopera")->currentText(), QStringLiteral("0"));
        w.list("tdoc")->setFocus();
        QTest::keyClick(w.list("tdoc"), Qt::Key_Delete);
        // A blank code, the separator and no name.
        QCOMPARE(w.list("tdoc")->currentText(), QStringLiteral(" - "));
        QTest::keyClick(w.list("tmov"), Qt::Key_Delete);
        // What the button numbers do depends on the state: during an edit 1 saves and 2 gives up,
        // while outside one 1 starts an edit, as lockedElsewhere shows.
        w.doisBotoes(1);
        QVERIFY(!w.alterando());
        const Row r = stored(env);
        QCOMPARE(r.decimal("natopera"), fat::Decimal(0));
        QCOMPARE(r.text("tdoc").trimmed(), QString());
        QCOMPARE(r.text("tmov").trimmed(), QString());
    }

    // Typing starts an edit; Desistir puts the stored record back and writes nothing.
    void undoRestores()
    {
        QFETCH_GLOBAL(QString, backend);
        fattest::WindowTestEnv env(backend);
        store(env, {{"numr", "A1"}, {"frete", n(1)}, {"tipodeb", n(7)}});
        Parinteg w;
        QVERIFY(fattest::showActive(&w));
        QTest::mouseClick(w.textBox("numr"), Qt::LeftButton);
        QVERIFY(w.alterando());
        // Without the selection the typed text would be added to "A1" instead of replacing it.
        w.textBox("numr")->selectAll();
        QTest::keyClicks(w.textBox("numr"), "ZZ");
        w.frete()->button(2)->click();
        w.list("tipodeb")->setEditText("9");
        w.doisBotoes(2);
        QVERIFY(!w.alterando());
        QCOMPARE(w.textBox("numr")->text(), QStringLiteral("A1"));
        QCOMPARE(w.frete()->checkedId(), 1);
        QCOMPARE(w.list("tipodeb")->currentText(), QStringLiteral("7"));
        // Read again from the database, since the boxes alone would not show a write.
        const Row r = stored(env);
        QCOMPARE(r.text("numr"), QStringLiteral("A1"));
        QCOMPARE(r.decimal("frete"), fat::Decimal(1));

        // And a save keeps what was typed.
        QTest::mouseClick(w.textBox("numr"), Qt::LeftButton);
        w.textBox("numr")->selectAll();
        QTest::keyClicks(w.textBox("numr"), "B2");
        w.list("tipodeb")->setEditText("12");
        w.doisBotoes(1);
        QCOMPARE(stored(env).text("numr"), QStringLiteral("B2"));
        // The typed "12" comes back as a number: the list's text is converted on saving.
        QCOMPARE(stored(env).decimal("tipodeb"), fat::Decimal(12));
    }

    // In network mode the button takes the lock; held elsewhere, the window keeps browsing.
    void lockedElsewhere()
    {
        QFETCH_GLOBAL(QString, backend);
        fattest::WindowTestEnv env(backend);
        env.setRedemono("S");
        const qint64 id = stored(env).id();
        // The lock has to belong to another process to stand for another station, and it lasts
        // until holder is reset.
        fattest::HelperProcess holder = env.holdRowLock("fatura.parinteg", id);
        QVERIFY(holder);
        Parinteg w;
        QVERIFY(fattest::showActive(&w));
        // Outside an edit, button 1 tries to take the lock. Refused, it leaves alterando false and
        // shows a notice for ten seconds.
        w.doisBotoes(1);
        QVERIFY(!w.alterando());
        QCOMPARE(env.messages().shown.last().kind, fat::ui::RecordingMessages::Kind::Notice);
        QCOMPARE(env.messages().shown.last().text, QStringLiteral("Registro sendo utilizado por outra estação"));
        QCOMPARE(env.messages().shown.last().seconds, 10);
        holder.reset();
        // The same call succeeds once the lock is gone, without building the window again.
        w.doisBotoes(1);
        QVERIFY(w.alterando());
    }

    // With integrarec on and the accounts lists installed, the lists offer code and description.
    void accountsLists()
    {
        QFETCH_GLOBAL(QString, backend);
        fattest::WindowTestEnv env(backend);
        Table p(env.db(), "fatura.parametr");
        Row r = *p.first();
        r.set("integrarec", true);
        QVERIFY(p.update(r).ok());
        // The row was changed directly in the table, so the session is told to read its parameters
        // again.
        fat::ui::Session::instance().reloadParameters();
        // The accounts table is created only where the dictionary lacks it, so the test runs with
        // or without it.
        if (!env.db().dictionary().contains("contasbd.tipodoc")) {
            TableDef t;
            t.database = DbContas;
            t.name = "tipodoc";
            t.fields = {fields::number("codigo", 2), fields::text("descr", 30)};
            t.key = {"codigo"};
            Schema(env.db()).createTable(t);
        }
        Row doc;
        doc.set("codigo", n(3));
        doc.set("descr", QStringLiteral("Duplicata"));
        QVERIFY(Table(env.db(), "contasbd.tipodoc").insert(doc).ok());
        const auto entries = Parinteg::accountsList(env.db(), "tipodoc");
        QCOMPARE(entries.size(), 1);
        // The numeric code 3 becomes the text "3", without padding or decimals.
        QCOMPARE(entries[0].first, QStringLiteral("3"));
        QCOMPARE(entries[0].second, QStringLiteral("Duplicata"));
        Parinteg w;
        // The lists are filled while the window is built, without showing it. tipodeb offers the
        // one row of tipodoc; refex stays empty, as nothing was seeded for it here.
        QCOMPARE(w.list("tipodeb")->count(), 1);
        QCOMPARE(w.list("refex")->count(), 0);
    }
};

FAT_WINDOW_TEST_MAIN(TestParinteg)
#include "tst_parinteg.moc"
