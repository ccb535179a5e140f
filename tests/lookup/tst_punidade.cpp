/*
 * Plays unit and state registration through the Punidade and Pestados windows and compares what
 * reaches the tables, the messages and the window's mode. A test inserts its rows before opening
 * the window, moves to the second page, and keeps the pointer in w as well, so that cleanup() can
 * close it. The same two buttons serve several modes: IncluirSalvar begins a record when browsing
 * and saves it otherwise, while AlterarDesistir begins an edit or drops the current one.
 */
#include "lookup/pestados.h"
#include "lookup/punidade.h"
#include "lookupi_drive.h"

#include "data/lockmanager.h"
#include "ui/workwindow.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPointer>

using namespace lookupi;
using fat::lookup::Pestados;
using fat::lookup::Punidade;

// Units and states: the two windows that only add fields to the protocol.
class TstPunidade : public QObject
{
    Q_OBJECT
    std::unique_ptr<fattest::WindowTestEnv> env;
    // Held as the base class both windows share, so one cleanup() serves either. In a test that
    // opened no window it is null, and deleting it does nothing.
    QPointer<fat::ui::TelaCadastro> w;

private slots:
    void init() { env = std::make_unique<fattest::WindowTestEnv>(); }
    // Qt Test calls this after a failed check too. The window goes first, while the environment it
    // works on still stands.
    void cleanup()
    {
        delete w;
        env.reset();
    }

    void newUnitMultipliesTheQuantity()
    {
        auto *u = openWindow<Punidade>("punidade");
        w = u;
        QVERIFY(u);
        u->pages()->setCurrentIndex(1);
        click(u, "IncluirSalvar");
        // A new unit starts on choice 1, and saving it untouched stores 1 in multip.
        QCOMPARE(u->opmultip()->checkedId(), 1);
        typeInto(u->keyBox(), QStringLiteral("KG"));
        typeInto(u->nameBox(), QStringLiteral("Quilo"));
        click(u, "IncluirSalvar");
        QVERIFY(u->browsing());
        QCOMPARE(env->rows(QStringLiteral("geral.unidade")).first().decimal(QStringLiteral("multip")),
                 fat::Decimal(1));
    }

    void choosingWeightStartsAnEdit()
    {
        env->insert(QStringLiteral("geral.unidade"), {{"unid", "KG"}, {"nome", "Quilo"}, {"multip", dec(1)}});
        auto *u = openWindow<Punidade>("punidade");
        w = u;
        QVERIFY(u);
        u->pages()->setCurrentIndex(1);
        // Clicking a choice while browsing is itself enough to enter edit mode; no AlterarDesistir
        // comes first.
        u->opmultip()->button(2)->click();
        QVERIFY(u->alterando());
        QCOMPARE(u->opmultip()->checkedId(), 2);
        // Stored only by the save button.
        QCOMPARE(env->rows(QStringLiteral("geral.unidade")).first().decimal(QStringLiteral("multip")),
                 fat::Decimal(1));
        click(u, "IncluirSalvar");
        QCOMPARE(env->rows(QStringLiteral("geral.unidade")).first().decimal(QStringLiteral("multip")),
                 fat::Decimal(2));
    }

    void stateCodeInCapitalsAndRatesZero()
    {
        auto *e = openWindow<Pestados>("pestados");
        w = e;
        QVERIFY(e);
        QCOMPARE(e->disables(), fat::ui::Targets(fat::ui::Target::MenuBar));
        e->pages()->setCurrentIndex(1);
        click(e, "IncluirSalvar");
        typeInto(e->keyBox(), QStringLiteral("sp"));
        typeInto(e->nameBox(), QStringLiteral("Sao Paulo"));
        click(e, "IncluirSalvar");
        QVERIFY(e->browsing());
        const auto row = env->rows(QStringLiteral("geral.estados")).first();
        QCOMPARE(row.text(QStringLiteral("sigla")), QStringLiteral("SP"));
        QCOMPARE(row.decimal(QStringLiteral("icms")), fat::Decimal());
        QCOMPARE(row.decimal(QStringLiteral("iss")), fat::Decimal());
        // With a single state on file it is both last and first, so one step either way meets an
        // end message.
        click(e, "Posterior");
        QCOMPARE(env->messages().lastText(), QStringLiteral("Fim - Estados"));
        click(e, "Anterior");
        QCOMPARE(env->messages().lastText(), QStringLiteral("Início - Estados"));
        // Not widened to the protocol's 800: the window keeps the width its content asks.
        QCOMPARE(e->width(), e->sizeHint().expandedTo(e->minimumSizeHint()).width());
    }

    void stateRatesStored()
    {
        auto *e = openWindow<Pestados>("pestados");
        w = e;
        QVERIFY(e);
        e->pages()->setCurrentIndex(1);
        click(e, "IncluirSalvar");
        typeInto(e->keyBox(), QStringLiteral("RJ"));
        typeInto(e->nameBox(), QStringLiteral("Rio"));
        typeInto(e->icmsBox(), QStringLiteral("18,5"));
        click(e, "IncluirSalvar");
        QCOMPARE(env->rows(QStringLiteral("geral.estados")).first().decimal(QStringLiteral("icms")),
                 *fat::Decimal::parse(u"18.5"));
    }

    void stateMessagesWording()
    {
        env->insert(QStringLiteral("geral.estados"), {{"sigla", "SP"}, {"nome", "Sao Paulo"}});
        auto *e = openWindow<Pestados>("pestados");
        w = e;
        QVERIFY(e);
        e->pages()->setCurrentIndex(1);
        click(e, "AlterarDesistir");
        typeInto(e->nameBox(), QString());
        // The check runs as Tab leaves the box: it warns and keeps the focus on the name.
        QTest::keyClick(e->nameBox(), Qt::Key_Tab);
        QCOMPARE(env->messages().lastText(), QStringLiteral("Nome - não informado."));
        QCOMPARE(env->messages().shown.last().title, QStringLiteral("Atenção ..."));
        QVERIFY(e->nameBox()->hasFocus());
        click(e, "AlterarDesistir");
        // Drops the warning above, so that the list below holds only what the failed save reports.
        env->messages().clear();
        click(e, "IncluirSalvar");
        click(e, "IncluirSalvar");
        QCOMPARE(env->messages().texts(), (QStringList{"Sigla - não informada.", "Nome - não informado."}));
        QVERIFY(e->incluindo());
    }

    void stateBoxesTakeNoLock()
    {
        const qint64 id = env->insert(QStringLiteral("geral.estados"), {{"sigla", "SP"}, {"nome", "Sao Paulo"}});
        env->setRedemono(QStringLiteral("R"));
        auto holder = env->holdRowLock(QStringLiteral("geral.estados"), id);
        QVERIFY(holder);
        // The lock stays held for the whole test, so repeating the attempt could not succeed.
        env->db().locks().setTries(1);
        auto *e = openWindow<Pestados>("pestados");
        w = e;
        QVERIFY(e);
        e->pages()->setCurrentIndex(1);
        // Entering a box and clicking in it starts an edit without asking for the row's lock, so
        // no message appears although another process holds it. Each pass abandons its edit, so
        // that the next box is again entered from browsing.
        for (QLineEdit *box : {e->keyBox(), e->nameBox(), e->icmsBox()}) {
            box->setFocus(Qt::TabFocusReason);
            QTest::mouseClick(box, Qt::LeftButton);
            QVERIFY(env->messages().shown.isEmpty());
            QVERIFY(e->alterando());
            click(e, "AlterarDesistir");
            QVERIFY(e->browsing());
        }
        // The edit button still locks.
        click(e, "AlterarDesistir");
        QVERIFY(e->browsing());
        QCOMPARE(env->messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
    }
};

FAT_WINDOW_TEST_MAIN(TstPunidade)
#include "tst_punidade.moc"
