/*
 * Checks the rules for carriers in two layers: first the Transportadoras functions for the CNPJ,
 * the quick search and the three-character code, then the Ptranspo window that shows them to the
 * user. The window tests build an environment, store carriers, open the window, click and type,
 * and compare messages, focus and stored rows. An inclusion is judged when it is saved, while an
 * edit is already judged when the focus leaves a box. Each window test closes with done().
 */
#include "lookup/ptranspo.h"
#include "lookup/transportadoras.h"
#include "lookupi_drive.h"

#include <QApplication>
#include <QPointer>
#include <QTableView>

#include "core/taxpayer.h"

#include "ui/format.h"

#include <QtTest>

using fat::lookup::Transportadoras;
using fat::data::Row;
using fat::lookup::Ptranspo;
using namespace lookupi;

class TstPtranspo : public QObject
{
    Q_OBJECT
private slots:
    void cnpj_data();
    void cnpj();
    void quickSearch_data();
    void quickSearch();
    void code3();
    void cnpjRefusedOnInclusion();
    void cnpjRefusedOnEdit();
    void zeroCodeRefused();
    void searchBoxMovesTheRow();
    void codeHeldAsANumber();
    void focusOnTheCodeAfterSaveOnly_data();
    void focusOnTheCodeAfterSaveOnly();
    void refusedDeleteNamesTheHolder();
    void lettersStayOutOfTheCnpj();

private:
    std::unique_ptr<fattest::WindowTestEnv> env;
    QPointer<Ptranspo> w;
    // Stores a carrier without passing through the window, so neither code nor CNPJ is checked
    // here. Leaving out cgc gives a blank one.
    void carrier(qint64 code, const QString &name, const QString &cgc = {})
    {
        env->insert(Transportadoras::table(), {{"transp", dec(code)}, {"nome", name}, {"cgc", cgc}});
    }
    // The result lets the test itself stop through QVERIFY if no window was opened.
    bool open()
    {
        w = openWindow<Ptranspo>("ptranspo");
        return w;
    }
    void done()
    {
        // The window must go first, as it was opened inside the environment that is released next.
        delete w;
        env.reset();
    }
};

void TstPtranspo::cnpj_data()
{
    // Takes twelve digits and returns them with the two check digits added, fourteen in all.
    const QString valid = fat::CGC(u"112223330001");
    QTest::addColumn<QString>("cgc");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("blank") << QString() << true;
    QTest::newRow("valid") << valid << true;
    // Puts 00 in place of the check digits, or 01 if they happen to be 00, so the number is wrong
    // whatever the right digits are.
    QTest::newRow("wrong digits") << valid.left(12) + (valid.right(2) == u"00" ? "01" : "00") << false;
    QTest::newRow("blank inside") << QString(valid).replace(3, 1, u' ') << false;
    // Only a wholly blank number may pass; twelve digits without their check digits are refused.
    QTest::newRow("check digits blank") << valid.left(12) << false;
}

void TstPtranspo::cnpj()
{
    QFETCH(QString, cgc);
    QFETCH(bool, accepted);
    QCOMPARE(Transportadoras::cnpjAceito(cgc), accepted);
}

void TstPtranspo::quickSearch_data()
{
    QTest::addColumn<QString>("text");
    // The index counts from zero in the list built by the test: Zeta 0, ZETA 1, Trans A 2, Alfa 3.
    QTest::addColumn<int>("index");
    // Rows in code order: names out of alphabetical order.
    QTest::newRow("first in name order") << "Tr" << 2;
    QTest::newRow("trimmed") << "  Trans " << 2;
    // No name matches in lower case, and a search without a match answers 0, the first row, just
    // as "Q" does below.
    QTest::newRow("case counts") << "tr" << 0;
    QTest::newRow("capitals") << "ZE" << 1;
    // With an empty text all four names match, and the first of them by name is Alfa, at index 3.
    QTest::newRow("empty matches all") << "" << 3;
    QTest::newRow("none") << "Q" << 0;
}

void TstPtranspo::quickSearch()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QList<Row> rows;
    for (const char *name : {"Zeta", "ZETA", "Trans A", "Alfa"}) {
        Row r;
        r.set(QStringLiteral("nome"), QString::fromLatin1(name));
        rows << r;
    }
    QCOMPARE(Transportadoras::quickSearch(rows, text), index);
}

void TstPtranspo::code3()
{
    // Pads on the left to three characters; 123 already fills them.
    QCOMPARE(Transportadoras::codigo3(7), QStringLiteral("  7"));
    QCOMPARE(Transportadoras::codigo3(123), QStringLiteral("123"));
}

void TstPtranspo::cnpjRefusedOnInclusion()
{
    env = std::make_unique<fattest::WindowTestEnv>();
    QVERIFY(open());
    w->pages()->setCurrentIndex(1);
    click(w, "IncluirSalvar");
    typeInto(w->keyBox(), QStringLiteral("7"));
    typeInto(w->nameBox(), QStringLiteral("Rapido"));
    // The same twelve digits as in the other tests, followed by 00, which are not their check
    // digits.
    typeInto(w->cgcBox(), QStringLiteral("11222333000100"));
    click(w, "IncluirSalvar");
    // The refusal keeps the inclusion open with nothing stored, so it can be corrected and saved
    // below without starting again.
    QVERIFY(w->incluindo());
    QCOMPARE(env->messages().texts(), QStringList{QStringLiteral("CGC inválido.")});
    QVERIFY(env->rows(Transportadoras::table()).isEmpty());
    // A blank CNPJ is allowed.
    typeInto(w->cgcBox(), QString());
    click(w, "IncluirSalvar");
    QVERIFY(w->browsing());
    QCOMPARE(env->rows(Transportadoras::table()).size(), 1);
    done();
}

void TstPtranspo::cnpjRefusedOnEdit()
{
    env = std::make_unique<fattest::WindowTestEnv>();
    const QString valid = fat::CGC(u"112223330001");
    carrier(7, QStringLiteral("Rápido"), valid);
    QVERIFY(open());
    w->pages()->setCurrentIndex(1);
    click(w, "AlterarDesistir");
    // Raises the last digit by one and wraps 9 round to 0, so it stays a single digit and always
    // differs from the right one: a final 1 becomes 2.
    typeInto(w->cgcBox(), valid.left(13) + QChar(u'0' + (valid.at(13).digitValue() + 1) % 10));
    // In an edit the number is checked as soon as the focus leaves its box, with no save needed.
    w->nameBox()->setFocus(Qt::TabFocusReason);
    QCOMPARE(env->messages().texts(), QStringList{QStringLiteral("CGC inválido.")});
    // The focus returns to the box and the stored number replaces the wrong one.
    QVERIFY(w->cgcBox()->hasFocus());
    QCOMPARE(fat::ui::stripMask(w->cgcBox()->displayText(), QStringLiteral("99 999 999/9999 99")), valid);
    done();
}

void TstPtranspo::lettersStayOutOfTheCnpj()
{
    env = std::make_unique<fattest::WindowTestEnv>();
    const QString valid = fat::CGC(u"112223330001");
    QVERIFY(open());
    w->pages()->setCurrentIndex(1);
    click(w, "IncluirSalvar");
    typeInto(w->keyBox(), QStringLiteral("7"));
    typeInto(w->nameBox(), QStringLiteral("Rapido"));
    QString typed;
    // Puts a letter after each digit, 28 characters in all; the fourteen digits must still arrive
    // in their order.
    for (QChar c : valid)
        typed += c + QStringLiteral("a");
    typeInto(w->cgcBox(), typed);
    click(w, "IncluirSalvar");
    QVERIFY(w->browsing());
    QCOMPARE(env->rows(Transportadoras::table()).first().text(QStringLiteral("cgc")), valid);
    done();
}

void TstPtranspo::zeroCodeRefused()
{
    env = std::make_unique<fattest::WindowTestEnv>();
    carrier(7, QStringLiteral("Rápido"));
    QVERIFY(open());
    w->pages()->setCurrentIndex(1);
    click(w, "AlterarDesistir");
    typeInto(w->keyBox(), QStringLiteral("0"));
    w->nameBox()->setFocus(Qt::TabFocusReason);
    QCOMPARE(env->messages().lastText(), QStringLiteral("Código - não informado."));
    // The refused 0 is replaced by the code the row had before the edit.
    QCOMPARE(w->keyBox()->text(), QStringLiteral("7"));
    // Gives up the edit first; otherwise the next click on IncluirSalvar would save it instead of
    // starting an inclusion.
    click(w, "AlterarDesistir");
    click(w, "IncluirSalvar");
    typeInto(w->keyBox(), QStringLiteral("0"));
    typeInto(w->nameBox(), QStringLiteral("Outro"));
    click(w, "IncluirSalvar");
    QCOMPARE(env->messages().lastText(), QStringLiteral("Código - não informado."));
    // 7 belongs to the carrier stored above, so this save is refused as well, now as a duplicate,
    // and the inclusion goes on.
    typeInto(w->keyBox(), QStringLiteral("7"));
    click(w, "IncluirSalvar");
    QCOMPARE(env->messages().lastText(), QStringLiteral("Código 7 já cadastrado."));
    QVERIFY(w->incluindo());
    done();
}

void TstPtranspo::searchBoxMovesTheRow()
{
    env = std::make_unique<fattest::WindowTestEnv>();
    carrier(1, QStringLiteral("Zeta"));
    carrier(2, QStringLiteral("TRANS"));
    carrier(3, QStringLiteral("Trans Sul"));
    QVERIFY(open());
    QTest::keyClicks(w->search(), QStringLiteral("Tr"));
    // "TRANS" comes earlier in the table but does not match "Tr", because case counts.
    QCOMPARE(w->currentRow()->text(QStringLiteral("nome")), QStringLiteral("Trans Sul"));
    w->search()->clear();
    QTest::keyClicks(w->search(), QStringLiteral("tr"));
    // "tr" matches no name, so the search falls back to the first row and does not stay on Trans
    // Sul.
    QCOMPARE(w->currentRow()->text(QStringLiteral("nome")), QStringLiteral("Zeta"));
    done();
}

void TstPtranspo::refusedDeleteNamesTheHolder()
{
    env = std::make_unique<fattest::WindowTestEnv>();
    carrier(7, QStringLiteral("Rápido"));
    // This invoice refers to carrier 7 and is what makes the delete fail.
    env->insert(QStringLiteral("fatura.nota"), {{"empr", "  1"}, {"nota", "         1"}, {"transp", dec(7)}});
    QVERIFY(open());
    w->pages()->setCurrentIndex(1);
    // Yes is queued before the click so that the delete is really tried and the refusal comes from
    // the data, not from the answer.
    env->messages().answers = {fat::ui::Messages::Answer::Yes};
    click(w, "Excluir");
    // The message names the table that holds the reference, "nota", without its "fatura" prefix.
    QCOMPARE(env->messages().lastText(),
             QStringLiteral("Código   7 não pode ser excluido.   Arquivo nota utilizando esta TRANSPORTADORA."));
    QCOMPARE(env->rows(Transportadoras::table()).size(), 1);
    done();
}

void TstPtranspo::codeHeldAsANumber()
{
    env = std::make_unique<fattest::WindowTestEnv>();
    carrier(7, QStringLiteral("Rápido"));
    carrier(12, QStringLiteral("Lento"));
    QVERIFY(open());
    // The grid shows the code padded to three characters, while the key box further down shows the
    // bare number.
    QCOMPARE(w->grid()->model()->index(0, 0).data().toString(), QStringLiteral("  7"));
    QCOMPARE(w->grid()->model()->index(1, 0).data().toString(), QStringLiteral(" 12"));
    // The window opened on the first row, so a step back only brings the message.
    click(w, "Anterior");
    QCOMPARE(env->messages().lastText(), QStringLiteral("Início - TRansportadoras"));
    click(w, "Ultimo");
    click(w, "Posterior");
    QCOMPARE(env->messages().lastText(), QStringLiteral("Fim - Transportadoras"));
    // Returns to carrier 7, which the rest of the test edits, and the messages are cleared so that
    // the later check for none is meaningful.
    click(w, "Primeiro");
    env->messages().clear();
    w->pages()->setCurrentIndex(1);
    QCOMPARE(w->keyBox()->text(), QStringLiteral("7"));
    // Typed again with a leading zero it is the same number: no message, and the row keeps it.
    click(w, "AlterarDesistir");
    typeInto(w->keyBox(), QStringLiteral("07"));
    w->nameBox()->setFocus(Qt::TabFocusReason);
    QVERIFY(env->messages().shown.isEmpty());
    // "012" is read as 12, the code of the other carrier, so it is refused and 7 comes back.
    typeInto(w->keyBox(), QStringLiteral("012"));
    w->nameBox()->setFocus(Qt::TabFocusReason);
    QCOMPARE(env->messages().lastText(), QStringLiteral("Código - já cadastrado."));
    QCOMPARE(w->keyBox()->text(), QStringLiteral("7"));
    typeInto(w->keyBox(), QStringLiteral("9"));
    click(w, "IncluirSalvar");
    QVERIFY(w->browsing());
    // 9 is still below 12, so the edited carrier remains the first row.
    QCOMPARE(env->rows(Transportadoras::table()).first().decimal(QStringLiteral("transp")), fat::Decimal(9));
    done();
}

void TstPtranspo::focusOnTheCodeAfterSaveOnly_data()
{
    // The action is read in two halves, the part before the dash for how the change starts and the
    // part after it for how it ends; "delete" stands alone.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("onCode");
    QTest::newRow("save of an inclusion") << QStringLiteral("include-save") << true;
    QTest::newRow("save of an edit") << QStringLiteral("edit-save") << true;
    QTest::newRow("undo of an edit") << QStringLiteral("edit-undo") << false;
    QTest::newRow("undo of an inclusion") << QStringLiteral("include-undo") << false;
    QTest::newRow("delete") << QStringLiteral("delete") << false;
}

void TstPtranspo::focusOnTheCodeAfterSaveOnly()
{
    QFETCH(QString, action);
    QFETCH(bool, onCode);
    env = std::make_unique<fattest::WindowTestEnv>();
    carrier(1, QStringLiteral("Rápido"));
    carrier(2, QStringLiteral("Lento"));
    QVERIFY(open());
    w->pages()->setCurrentIndex(1);
    if (action == u"delete") {
        // Puts the focus on the name box beforehand, so the code box could only have it afterwards
        // if the delete had moved it there.
        w->nameBox()->setFocus(Qt::OtherFocusReason);
        env->messages().answers = {fat::ui::Messages::Answer::Yes};
        click(w, "Excluir");
    } else {
        const bool including = action.startsWith(u"include");
        click(w, including ? "IncluirSalvar" : "AlterarDesistir");
        if (including)
            typeInto(w->keyBox(), QStringLiteral("9"));
        typeInto(w->nameBox(), QStringLiteral("Novo nome"));
        // While a change is open, IncluirSalvar stores it and AlterarDesistir drops it.
        click(w, action.endsWith(u"save") ? "IncluirSalvar" : "AlterarDesistir");
    }
    // Should the window still be in a change, the messages it showed are printed to tell why.
    QVERIFY2(w->browsing(), qPrintable(env->messages().texts().join(u'|')));
    QCOMPARE(QApplication::focusWidget() == w->keyBox(), onCode);
    done();
}

FAT_WINDOW_TEST_MAIN(TstPtranspo)
#include "tst_ptranspo.moc"
