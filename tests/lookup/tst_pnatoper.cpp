/*
 * Drives the Pnatoper window through inclusion, edit and browsing, and checks its messages, its
 * focus and the rows it leaves in the table. Each test stores the natures it needs with nature()
 * and only then calls open(), which adds one tax code and turns to page 1. Environment and window
 * are made anew for each test or data row. The buttons have two roles: IncluirSalvar starts an
 * inclusion or saves, and AlterarDesistir starts an edit.
 */
#include "lookup/pnatoper.h"
#include "lookupi_drive.h"

#include "ui/workwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>

using namespace lookupi;
using fat::lookup::Pnatoper;

class TstPnatoper : public QObject
{
    Q_OBJECT
    std::unique_ptr<fattest::WindowTestEnv> env;
    QPointer<Pnatoper> w;

    // Stores the row directly, without the checks of the window. Leaving out codtrib gives a
    // nature with no tax code.
    void nature(qint64 code, const QString &name, const QString &codtrib = {})
    {
        env->insert(QStringLiteral("geral.natopera"),
                    {{"nato", dec(code)}, {"nome", name}, {"codtrib", codtrib}});
    }
    void open()
    {
        // The tax code must be stored before the window opens, so that the combo can show it with
        // its name.
        env->insert(QStringLiteral("geral.tributac"), {{"trib", "010"}, {"nome", "Tributada"}});
        w = openWindow<Pnatoper>("pnatoper");
        QVERIFY(w);
        w->pages()->setCurrentIndex(1);
    }

private slots:
    void init() { env = std::make_unique<fattest::WindowTestEnv>(); }
    void cleanup()
    {
        delete w;
        env.reset();
    }

    void focusOnTheCodeAfterEverySave_data()
    {
        QTest::addColumn<bool>("inclusion");
        QTest::addColumn<bool>("refused");
        QTest::newRow("inclusion") << true << false;
        QTest::newRow("edit") << false << false;
        QTest::newRow("edit refused by the key") << false << true;
    }
    void focusOnTheCodeAfterEverySave()
    {
        QFETCH(bool, inclusion);
        QFETCH(bool, refused);
        nature(5102, QStringLiteral("Venda"));
        nature(5405, QStringLiteral("Outra"));
        open();
        click(w, inclusion ? "IncluirSalvar" : "AlterarDesistir");
        if (inclusion)
            typeInto(w->keyBox(), QStringLiteral("6102"));
        typeInto(w->nameBox(), QStringLiteral("Venda fora"));
        if (refused) // another station takes the code meanwhile
            env->insert(QStringLiteral("geral.natopera"), {{"nato", dec(1)}, {"nome", "Nova"}});
        // This one button ends both the inclusion and the edit; it starts an inclusion only while
        // the window is browsing.
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        // QCOMPARE needs both sides to have the same type, hence the cast to QWidget.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->keyBox()));
        QCOMPARE(w->keyBox()->objectName(), QStringLiteral("Tcodi"));
    }

    // The code is a number, so a typed 0 counts as not filled in: the inclusion stays open and
    // nothing is stored.
    void zeroCodeIsBlankAtSave()
    {
        open();
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("0"));
        typeInto(w->nameBox(), QStringLiteral("Venda"));
        click(w, "IncluirSalvar");
        QVERIFY(w->incluindo());
        QCOMPARE(env->messages().texts(), QStringList{QStringLiteral("Código - não informado.")});
        QVERIFY(env->rows(QStringLiteral("geral.natopera")).isEmpty());
    }

    void duplicateShownInFull()
    {
        nature(51021, QStringLiteral("Venda"));
        open();
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("51021"));
        typeInto(w->nameBox(), QStringLiteral("Outra"));
        click(w, "IncluirSalvar");
        // On inclusion the message carries the code, with its five digits uncut; the edit test
        // below expects a form without the code.
        QCOMPARE(env->messages().texts(), QStringList{QStringLiteral("Código 51021 já cadastrado.")});
    }

    void editKeepsCodeAndZeroRefused()
    {
        nature(5102, QStringLiteral("Venda"));
        nature(6102, QStringLiteral("Venda fora"));
        open();
        click(w, "AlterarDesistir");
        // An unchanged code passes; another live code and 0 are refused and the old one comes back.
        typeInto(w->nameBox(), QStringLiteral("Venda no estado"));
        QVERIFY(env->messages().shown.isEmpty());
        typeInto(w->keyBox(), QStringLiteral("6102"));
        // Moving the focus away from the key box is what runs the check during an edit, before any
        // save.
        w->nameBox()->setFocus(Qt::TabFocusReason);
        QCOMPARE(env->messages().lastText(), QStringLiteral("Código - já cadastrado."));
        QCOMPARE(w->keyBox()->text(), QStringLiteral("5102"));
        typeInto(w->keyBox(), QStringLiteral("0"));
        w->nameBox()->setFocus(Qt::TabFocusReason);
        QCOMPARE(env->messages().lastText(), QStringLiteral("Código - não informado."));
        QCOMPARE(w->keyBox()->text(), QStringLiteral("5102"));
        typeInto(w->keyBox(), QStringLiteral("5405"));
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        // 5405 is still below 6102, so the edited row comes first whether rows are returned by
        // code or in the order they were stored.
        const auto rows = env->rows(QStringLiteral("geral.natopera"));
        QCOMPARE(rows.first().decimal(QStringLiteral("nato")), fat::Decimal(5405));
        QCOMPARE(rows.first().text(QStringLiteral("nome")), QStringLiteral("Venda no estado"));
    }

    void taxCodeShownAndClearedByDel()
    {
        nature(5102, QStringLiteral("Venda"), QStringLiteral("010"));
        nature(5405, QStringLiteral("Sem código"));
        open();
        QCOMPARE(w->codtrib()->currentText(), QStringLiteral("010 - Tributada"));
        click(w, "Posterior");
        // The second nature has no tax code, so the combo must drop the 010 of the row before it.
        QCOMPARE(w->codtrib()->currentIndex(), -1);
        // Goes back to the nature that has a tax code, so that the Delete key has something to
        // clear.
        click(w, "Anterior");
        click(w, "AlterarDesistir");
        w->codtrib()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->codtrib(), Qt::Key_Delete);
        QCOMPARE(w->codtrib()->currentIndex(), -1);
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(env->rows(QStringLiteral("geral.natopera")).first().text(QStringLiteral("codtrib")), QString());
    }

    // Focus alone takes the window from browsing to editing, and the combo must keep that focus
    // when the edit begins.
    void enteringTheComboStartsAnEdit()
    {
        nature(5102, QStringLiteral("Venda"));
        open();
        QVERIFY(w->browsing());
        w->codtrib()->setFocus(Qt::TabFocusReason);
        QVERIFY(w->alterando());
        QVERIFY(w->codtrib()->hasFocus());
    }

    void mainToolbarStaysEnabled()
    {
        open();
        // The comparison is with the whole set: the menu bar is the only target in it, so the main
        // toolbar is left alone.
        QCOMPARE(w->disables(), fat::ui::Targets(fat::ui::Target::MenuBar));
    }
};

FAT_WINDOW_TEST_MAIN(TstPnatoper)
#include "tst_pnatoper.moc"
