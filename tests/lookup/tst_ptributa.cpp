/*
 * Checks the Ptributa window from clicks and keys down to the stored row, and two rules of
 * Tributacao that need no window: the lookup of a code's entry and the ceiling on a reduction. A
 * window test builds env and inserts its rows, then calls open(), acts, and compares widgets,
 * recorded messages or rows. IncluirSalvar both starts a record and saves it, and AlterarDesistir
 * both edits and abandons, so the effect of a click depends on the window's mode.
 */
#include "lookup/ptributa.h"
#include "lookup/tributacao.h"
#include "lookupi_drive.h"

#include <QComboBox>
#include <QPointer>
#include <QTableView>

#include <QtTest>

using fat::lookup::Tributacao;
using fat::lookup::Ptributa;
using namespace lookupi;

class TstPtributa : public QObject
{
    Q_OBJECT
private slots:
    void entries();
    void redutor_data();
    void redutor();
    void treatmentsRequiredInOrder();
    void combosFollowTheRow();
    void reductionAboveHundredRefused();
    void listHeadings();

private:
    std::unique_ptr<fattest::WindowTestEnv> env;
    QPointer<Ptributa> w;
    // Expects env to be built and any rows inserted already. Gives false when no window came back.
    bool open()
    {
        w = openWindow<Ptributa>("ptributa");
        if (w)
            w->pages()->setCurrentIndex(1);
        return w;
    }
    void done()
    {
        // The window goes first, while the environment it works on still stands.
        delete w;
        env.reset();
    }
};

void TstPtributa::entries()
{
    // A code's place in the list is its number less one: "4" sits at 3 for IPI, while the ICMS
    // list ends at "3", so the same code gives -1 there, as a blank does.
    QCOMPARE(Tributacao::indiceDe(Tributacao::entradasIpi(), QStringLiteral("4")), 3);
    QCOMPARE(Tributacao::indiceDe(Tributacao::entradasIcms(), QStringLiteral("4")), -1);
    QCOMPARE(Tributacao::indiceDe(Tributacao::entradasIcms(), QStringLiteral(" ")), -1);
    QCOMPARE(Tributacao::indiceDe(Tributacao::entradasIcms(), QStringLiteral("2")), 1);
}

void TstPtributa::redutor_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("hundred") << "100.00" << true;
    // The ceiling is inclusive: 100.00 passes and the next hundredth is refused.
    QTest::newRow("above") << "100.01" << false;
    QTest::newRow("mask maximum") << "999.99" << false;
}

void TstPtributa::redutor()
{
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QCOMPARE(Tributacao::redutorAceito(*fat::Decimal::parse(value)), accepted);
}

void TstPtributa::treatmentsRequiredInOrder()
{
    env = std::make_unique<fattest::WindowTestEnv>();
    QVERIFY(open());
    click(w, "IncluirSalvar");
    QCOMPARE(w->tipi()->currentIndex(), -1);
    // The first click only opened an empty record; this one tries to save it. The missing fields
    // are reported in one pass, and the focus then goes to the first of them.
    click(w, "IncluirSalvar");
    QCOMPARE(env->messages().texts(),
             (QStringList{"Código - não informado.", "Descrição - não informado.", "IPI - não informado.",
                          "ICMS - não informado."}));
    QVERIFY(w->keyBox()->hasFocus());
    env->messages().clear();
    typeInto(w->keyBox(), QStringLiteral("010"));
    typeInto(w->nameBox(), QStringLiteral("Tributada"));
    // Entry 3 must be stored as "4" and entry 0 as "1": the row keeps the code, not the index.
    w->tipi()->setCurrentIndex(3);
    w->ticms()->setCurrentIndex(0);
    click(w, "IncluirSalvar");
    QVERIFY(w->browsing());
    QCOMPARE(env->messages().texts(), QStringList());
    const auto row = env->rows(QStringLiteral("geral.tributac")).first();
    QCOMPARE(row.text(QStringLiteral("tipi")), QStringLiteral("4"));
    QCOMPARE(row.text(QStringLiteral("ticms")), QStringLiteral("1"));
    QCOMPARE(w->ticms()->count(), 3);
    done();
}

void TstPtributa::combosFollowTheRow()
{
    env = std::make_unique<fattest::WindowTestEnv>();
    env->insert(QStringLiteral("geral.tributac"), {{"trib", "010"}, {"nome", "A"}, {"tipi", "2"}, {"ticms", "3"}});
    env->insert(QStringLiteral("geral.tributac"), {{"trib", "020"}, {"nome", "B"}});
    QVERIFY(open());
    QCOMPARE(w->tipi()->currentText(), QStringLiteral("2- Isento"));
    click(w, "Posterior");
    QCOMPARE(w->tipi()->currentIndex(), -1);
    QCOMPARE(w->ticms()->currentIndex(), -1);
    click(w, "Anterior");
    // Starts a record and abandons it, which has to bring the stored ICMS choice back into the
    // combo.
    click(w, "IncluirSalvar");
    click(w, "AlterarDesistir");
    QCOMPARE(w->ticms()->currentText(), QStringLiteral("3- Outros"));
    done();
}

void TstPtributa::reductionAboveHundredRefused()
{
    env = std::make_unique<fattest::WindowTestEnv>();
    env->insert(QStringLiteral("geral.tributac"), {{"trib", "010"}, {"nome", "A"}, {"tipi", "1"}, {"ticms", "1"}});
    QVERIFY(open());
    click(w, "AlterarDesistir");
    typeInto(w->redicms(), QStringLiteral("100,5"));
    click(w, "IncluirSalvar");
    // A refused save leaves the edit open, so the value can be corrected and saved without
    // starting again.
    QVERIFY(w->alterando());
    QCOMPARE(env->messages().texts(), QStringList{Tributacao::redutorRecusado()});
    typeInto(w->redicms(), QStringLiteral("33,33"));
    click(w, "IncluirSalvar");
    QVERIFY(w->browsing());
    QCOMPARE(env->rows(QStringLiteral("geral.tributac")).first().decimal(QStringLiteral("redicms")),
             *fat::Decimal::parse(u"33.33"));
    done();
}

void TstPtributa::listHeadings()
{
    env = std::make_unique<fattest::WindowTestEnv>();
    QVERIFY(open());
    QStringList headings;
    auto *m = w->grid()->model();
    for (int c = 0; c < m->columnCount(); ++c)
        headings << m->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headings, (QStringList{QStringLiteral("Código"), QStringLiteral("Descrição")}));
    done();
}

FAT_WINDOW_TEST_MAIN(TstPtributa)
#include "tst_ptributa.moc"
