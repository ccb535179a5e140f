/*
 * Checks that a cost centre code is accepted only when its parent is stored, first on the
 * CustoTree functions alone and then through the Pcustos window. A code has eleven positions: five
 * for the department, three for the sector and three for the section. The function tests use a
 * plain set of codes in place of the table. The window tests build an environment, store any rows
 * they need, open the window and finish with done(), because there is no init() or cleanup() to do
 * this for them.
 */
#include "lookup/custostree.h"
#include "lookup/pcustos.h"
#include "lookupi_drive.h"
#include "ui/format.h"

#include <QPointer>

#include <QSet>
#include <QtTest>

using fat::lookup::CustoTree;
using fat::lookup::Pcustos;
using namespace lookupi;

class TstPcustos : public QObject
{
    Q_OBJECT
private slots:
    void blankCodes_data();
    void blankCodes();
    void tree_data();
    void tree();
    void texts();
    void emptyTableOpensOnEditPage();
    void saveOfInclusion_data();
    void saveOfInclusion();
    void editTestsTheTreeEvenUnchanged();
    void lettersStayOutOfTheCode();

private:
    // Stays null during the tests that only call CustoTree, which need no environment.
    std::unique_ptr<fattest::WindowTestEnv> env;
    QPointer<Pcustos> w;
    // Writes straight to the table, past the checks of the window, so a test can store a section
    // whose sector is absent.
    void centre(const QString &code)
    {
        env->insert(QStringLiteral("geral.custos"), {{"custo", code}, {"nome", QStringLiteral("C ") + code}});
    }
    // Returns a bool so that the caller can wrap it in QVERIFY; a QVERIFY failing in here would
    // only leave this helper and let the test go on.
    bool open()
    {
        w = openWindow<Pcustos>("pcustos");
        return w;
    }
    void done()
    {
        // The window is deleted while its environment still exists.
        delete w;
        env.reset();
    }
};

// An empty code, one of blanks and one of eleven zeros all count as blank, but zeros with a
// position missing do not.
void TstPcustos::blankCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("blanks") << QStringLiteral("           ") << true;
    QTest::newRow("eleven zeros") << QStringLiteral("00000000000") << true;
    QTest::newRow("ten zeros") << QStringLiteral("0000000000") << false; // last position blank
    QTest::newRow("department") << QStringLiteral("10000000000") << false;
}

void TstPcustos::blankCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, blank);
    QCOMPARE(CustoTree::isBlank(code), blank);
}

void TstPcustos::tree_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("live");
    QTest::addColumn<int>("result");
    const int ok = int(CustoTree::Result::Ok);
    // These two names give the level of the code being checked, whereas the enumerators give the
    // parent that is missing: a section lacks its sector, a sector lacks its department.
    const int section = int(CustoTree::Result::MissingSector);
    const int sector = int(CustoTree::Result::MissingDepartment);
    const QString dept = QStringLiteral("10000000000");
    const QString sect = QStringLiteral("10000200000");

    QTest::newRow("department alone") << dept << QStringList() << ok;
    QTest::newRow("sector with department") << sect << QStringList{dept} << ok;
    QTest::newRow("sector without department") << sect << QStringList() << sector;
    // Only the sector is live and the code still passes, so the check looks one level up and does
    // not ask for the department as well.
    QTest::newRow("section with sector") << QStringLiteral("10000200300") << QStringList{sect} << ok;
    QTest::newRow("section with only department") << QStringLiteral("10000200300") << QStringList{dept} << section;
    // The sector part is 000, so the parent of this section is the department 10000000000 itself.
    QTest::newRow("section under department") << QStringLiteral("10000000300") << QStringList{dept} << ok;
    // The result follows the level of the code typed: the missing parent is a department here, yet
    // the answer is the one for a section.
    QTest::newRow("section under missing department") << QStringLiteral("10000000300") << QStringList() << section;
    // The parent would be the all-zero code, which is no row even if one were stored.
    QTest::newRow("sector of department 00000")
        << QStringLiteral("00000200000") << QStringList{QStringLiteral("00000000000")} << sector;
    QTest::newRow("section below it") << QStringLiteral("00000200300") << QStringList{QStringLiteral("00000200000")}
                                      << ok;
    // Only the department typed: the section is blanks, the parent "10000   000" is absent.
    QTest::newRow("department only typed") << QStringLiteral("10000") << QStringList{dept} << section;
}

void TstPcustos::tree()
{
    QFETCH(QString, code);
    QFETCH(QStringList, live);
    QFETCH(int, result);
    const QSet<QString> rows(live.begin(), live.end());
    QStringList asked;
    // Stands in for the table and records each code asked for. They must have the full width,
    // since a shorter string could not match a stored code.
    const auto got = CustoTree::check(code, [&](const QString &c) {
        asked << c;
        return rows.contains(c);
    });
    QCOMPARE(int(got), result);
    for (const QString &c : asked)
        QCOMPARE(c.size(), CustoTree::Width);
}

// The label before the dash comes from the caller. The window tests below meet both: "Código" when
// an inclusion is saved and "Centro de Custos" when the key box is left during an edit.
void TstPcustos::texts()
{
    QCOMPARE(CustoTree::text(CustoTree::Result::MissingSector, QStringLiteral("Código")),
             QStringLiteral("Código - Não existe departamento e setor para esta seção"));
    QCOMPARE(CustoTree::text(CustoTree::Result::MissingDepartment, QStringLiteral("Centro de Custos")),
             QStringLiteral("Centro de Custos - Não existe departamento para este setor"));
}

void TstPcustos::emptyTableOpensOnEditPage()
{
    env = std::make_unique<fattest::WindowTestEnv>();
    QVERIFY(open());
    QCOMPARE(w->pages()->currentIndex(), 1);
    // Gathers the names of the enabled buttons so that a failure shows the whole set. With no row
    // there is nothing to change, delete or move to.
    QStringList on;
    for (const char *b : {"IncluirSalvar", "AlterarDesistir", "Excluir", "Anterior", "Posterior", "Primeiro",
                          "Ultimo", "Final"})
        if (w->button(QString::fromLatin1(b))->isEnabled())
            on << QString::fromLatin1(b);
    QCOMPARE(on, (QStringList{"IncluirSalvar", "Final"}));
    done();
}

// An empty texts column means that the save succeeds; otherwise the column holds the one message
// that stops it.
void TstPcustos::saveOfInclusion_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("department") << QStringList() << "10000000000" << QStringList();
    QTest::newRow("sector") << QStringList{"10000000000"} << "10000200000" << QStringList();
    QTest::newRow("sector alone") << QStringList() << "10000200000"
                                  << QStringList{"Código - Não existe departamento para este setor"};
    QTest::newRow("section alone") << QStringList{"10000000000"} << "10000200300"
                                   << QStringList{"Código - Não existe departamento e setor para esta seção"};
    QTest::newRow("section of department") << QStringList{"10000000000"} << "10000000300" << QStringList();
    QTest::newRow("all zeros") << QStringList() << "00000000000"
                               << QStringList{"Centro de Custos - não informado."};
    // The six positions not typed are blanks and not zeros, so this is not the stored department
    // 10000000000, and it is judged as a section.
    QTest::newRow("only department typed")
        << QStringList{"10000000000"} << "10000"
        << QStringList{"Código - Não existe departamento e setor para esta seção"};
}

void TstPcustos::saveOfInclusion()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, typed);
    QFETCH(QStringList, texts);
    env = std::make_unique<fattest::WindowTestEnv>();
    for (const QString &c : stored)
        centre(c);
    QVERIFY(open());
    w->pages()->setCurrentIndex(1);
    // The same button first starts the inclusion and, clicked again below, saves it.
    click(w, "IncluirSalvar");
    typeInto(w->keyBox(), typed);
    typeInto(w->nameBox(), QStringLiteral("Novo"));
    click(w, "IncluirSalvar");
    QCOMPARE(env->messages().texts(), texts);
    // A refused save leaves the window in inclusion and the table as it was. For "section of
    // department" one stored row becomes two; for "sector alone" the table stays empty.
    QCOMPARE(w->incluindo(), !texts.isEmpty());
    QCOMPARE(env->rows(QStringLiteral("geral.custos")).size(), stored.size() + (texts.isEmpty() ? 1 : 0));
    done();
}

void TstPcustos::editTestsTheTreeEvenUnchanged()
{
    env = std::make_unique<fattest::WindowTestEnv>();
    centre(QStringLiteral("10000200300")); // its sector has gone
    QVERIFY(open());
    w->pages()->setCurrentIndex(1);
    click(w, "AlterarDesistir");
    // Nothing was typed in the key box: leaving it is enough to run the check, and the focus is
    // sent back to it.
    w->nameBox()->setFocus(Qt::TabFocusReason);
    QCOMPARE(env->messages().texts(),
             QStringList{QStringLiteral("Centro de Custos - Não existe departamento e setor para esta seção")});
    QVERIFY(w->keyBox()->hasFocus());
    // texts() returns the whole list, so the first message must go before the second is compared.
    env->messages().clear();
    typeInto(w->keyBox(), QStringLiteral("00000000000"));
    w->nameBox()->setFocus(Qt::TabFocusReason);
    QCOMPARE(env->messages().texts(), QStringList{QStringLiteral("Centro de Custos - não informado.")});
    done();
}

void TstPcustos::lettersStayOutOfTheCode()
{
    env = std::make_unique<fattest::WindowTestEnv>();
    QVERIFY(open());
    w->pages()->setCurrentIndex(1);
    click(w, "IncluirSalvar");
    // Without the letters this leaves eleven digits, 10000 000 000, which fill the mask exactly.
    typeInto(w->keyBox(), QStringLiteral("1A0B0C0D0E000f000x"));
    // displayText() includes the separators of the mask, so they are stripped before the
    // comparison.
    QCOMPARE(fat::ui::stripMask(w->keyBox()->displayText(), QStringLiteral("99999.999.999")),
             QStringLiteral("10000000000"));
    typeInto(w->nameBox(), QStringLiteral("Novo"));
    click(w, "IncluirSalvar");
    QVERIFY(w->browsing());
    QCOMPARE(env->rows(QStringLiteral("geral.custos")).first().text(QStringLiteral("custo")), QStringLiteral("10000000000"));
    done();
}

FAT_WINDOW_TEST_MAIN(TstPcustos)
#include "tst_pcustos.moc"
