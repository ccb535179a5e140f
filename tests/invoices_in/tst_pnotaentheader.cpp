// The incoming invoice window's header and grids as the user types into them: the series,
// the supplier's Del key, the freight payer, the unit-price decimals, the End key, the moves
// with their notices, the company bar and another window's invoices.
#include "pnotaent_fixture.h"

#include "data/refreshtimer.h"
#include "data/database.h"
#include "invoices_out/pnota.h"
#include "ui/gridmodel.h"
#include "ui/session.h"

#include <QApplication>
#include <QRadioButton>
#include <QTableView>

using namespace fat;
using fat::invoices_in::Pnotaent;
using pnotaentt::click;
using pnotaentt::dec;
using pnotaentt::decimal;

namespace {
QString shownNumber(Pnotaent *w) { return w->shown() ? w->shown()->nota.nota.trimmed() : QString(); }
}

class TestPnotaentHeader : public QObject
{
    Q_OBJECT
private slots:
    // "1" is stored right-aligned in ten characters; the time typed as six digits is laid
    // out with colons.
    void seriesAndTime()
    {
        pnotaentt::Env env;
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        click(w.get(), "IncluirSalvar");
        pnotaentt::typeInto(w->box("Tnota"), "5");
        pnotaentt::typeInto(w->box("Tserie"), "1");
        QTest::keyClick(w->box("Tserie"), Qt::Key_Tab);
        QCOMPARE(w->shown()->nota.serie, QString(9, u' ') + u'1');
        w->box("Thsaida")->setFocus();
        w->box("Thsaida")->setCursorPosition(0);
        QTest::keyClicks(w->box("Thsaida"), "143005");
        QTest::keyClick(w->box("Thsaida"), Qt::Key_Tab);
        click(w.get(), "IncluirSalvar");
        const data::Row n = env->rows("fatura.nota").first();
        QCOMPARE(n.text("serie"), QString(9, u' ') + u'1');
        QCOMPARE(n.text("hsaida"), QStringLiteral("14:30:05"));
    }

    // Del on the supplier list clears the supplier; the freight payer moves no total.
    void supplierDelAndPayer()
    {
        pnotaentt::Env env;
        env.addTaxRows();
        env.setParam("somafret", true);
        env.addSupplier(7, "Fornecedor Sete");
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        click(w.get(), "IncluirSalvar");
        auto *fornece = w->combo("Tfornece");
        emit fornece->codePicked(dec(7));
        QCOMPARE(w->shown()->nota.forn, 7);
        fornece->setFocus();
        QTest::keyClick(fornece, Qt::Key_Delete);
        QCOMPARE(w->shown()->nota.forn, 0);
        QCOMPARE(fornece->currentIndex(), -1);
        const Decimal before = w->shown()->nota.totnota;
        QTest::mouseClick(w->findChild<QRadioButton *>("Emitente2"), Qt::LeftButton);
        QCOMPARE(w->shown()->nota.rfret, 2);
        QCOMPARE(w->shown()->nota.totnota, before);
    }

    // ndecimal 4: the unit price takes four decimals in the work list and the stored lines.
    void priceDecimals()
    {
        pnotaentt::Env env;
        env.addTaxRows();
        env.setParam("ndecimal", dec(4));
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        QCOMPARE(w->priceDecimals(), 4);
        click(w.get(), "IncluirSalvar");
        pnotaentt::typeInto(w->box("Tnota"), "9");
        ui::WorkListModel *work = w->workList();
        QVERIFY(work->setData(work->index(0, 0), QStringLiteral("A1")));
        QVERIFY(work->setData(work->index(0, 3), QStringLiteral("3")));
        QVERIFY(work->setData(work->index(0, 5), QStringLiteral("1,2345")));
        QCOMPARE(work->index(0, 5).data().toString(), QStringLiteral("1,2345"));
        QCOMPARE(work->row(0).decimal("ptotal"), decimal("3.70"));
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env->rows("fatura.compnota").first().decimal("punit"), decimal("1.2345"));
        QCOMPARE(w->storedList()->index(0, 5).data().toString(), QStringLiteral("1,2345"));
    }

    // End in the material, quantity and price cells leaves the grid for the freight box.
    void endGoesToFreight()
    {
        pnotaentt::Env env;
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        click(w.get(), "IncluirSalvar");
        for (int column : {0, 3, 5}) {
            w->grid2()->setFocus();
            w->grid2()->setCurrentIndex(w->workList()->index(0, column));
            QTest::keyClick(w->grid2(), Qt::Key_End);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->box("Tfrete")));
        }
    }

    // Moves with their notices at both ends; the company bar moves the window to the new
    // company's first invoice while it browses.
    void movesAndCompanyBar()
    {
        pnotaentt::Env env;
        for (const char *n : {"10", "20"})
            env.addInvoice(QString::fromLatin1(n));
        pnotaentt::InvoiceSpec s;
        s.empr = "  2";
        s.nota = "70";
        env.addInvoice(s);
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        env->messages().clear();
        click(w.get(), "Anterior");
        QCOMPARE(env->messages().lastText(), QStringLiteral("Início - Nota fiscal"));
        QCOMPARE(env->messages().shown.last().seconds, 2);
        click(w.get(), "Ultimo");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
        click(w.get(), "Posterior");
        QCOMPARE(env->messages().lastText(), QStringLiteral("Fim - Nota fiscal"));
        ui::Session::instance().selectCompany("  2");
        w->companyChosen();
        QCOMPARE(shownNumber(w.get()), QStringLiteral("70"));
        QCOMPARE(w->box("Tempresa")->text(), QStringLiteral("Empresa Dois"));
        click(w.get(), "IncluirSalvar");
        QCOMPARE(w->shown()->nota.empr, QStringLiteral("  2"));
        // An inclusion keeps the company it began with.
        ui::Session::instance().selectCompany("  1");
        w->companyChosen();
        QCOMPARE(w->shown()->nota.empr, QStringLiteral("  2"));
    }

    // An incoming invoice another window included is only viewed here.
    void anotherWindowsInvoice()
    {
        pnotaentt::Env env;
        pnotaentt::InvoiceSpec s;
        s.nota = "10";
        s.origem = "pcomplem";
        s.lines = 1;
        env.addInvoice(s);
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        QVERIFY(w->foreignInvoice());
        QVERIFY(!w->button("AlterarDesistir")->isEnabled());
        QVERIFY(!w->button("Excluir")->isEnabled());
        QVERIFY(!w->button("Altera_Item")->isEnabled());
        QVERIFY(!w->button("Impressora")->isEnabled());
        QTest::mouseClick(w->box("Tmarca"), Qt::LeftButton);
        QVERIFY(w->browsing());
        w->oitoBotoes(3);
        QCOMPARE(env.count("fatura.nota"), 1);
    }

    // The ICMS base typed by mouse stands at the save; a recompute a cell starts replaces it.
    void typedIcmsBase()
    {
        pnotaentt::Env env;
        env.addTaxRows();
        env.setParam("calc_icms", "M");
        env.setParam("codtrib", "M");
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        click(w.get(), "IncluirSalvar");
        pnotaentt::typeInto(w->box("Tnota"), "31");
        emit w->combo("Tnatura")->codePicked(dec(5));
        ui::WorkListModel *work = w->workList();
        QVERIFY(work->setData(work->index(0, 0), QStringLiteral("A1")));
        QVERIFY(work->setData(work->index(0, 3), QStringLiteral("1")));
        QVERIFY(work->setData(work->index(0, 5), QStringLiteral("100")));
        QCOMPARE(w->shown()->nota.baseicms, decimal("100"));
        QVERIFY(!w->box("Tbaseicms")->isReadOnly());
        QTest::mouseClick(w->box("Tbaseicms"), Qt::LeftButton);
        w->box("Tbaseicms")->selectAll();
        QTest::keyClicks(w->box("Tbaseicms"), "55,00");
        QCOMPARE(w->shown()->nota.baseicms, decimal("55"));
        QVERIFY(work->setData(work->index(0, 3), QStringLiteral("2")));
        QCOMPARE(w->shown()->nota.baseicms, decimal("200"));
        QTest::mouseClick(w->box("Tbaseicms"), Qt::LeftButton);
        w->box("Tbaseicms")->selectAll();
        QTest::keyClicks(w->box("Tbaseicms"), "77,00");
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env->rows("fatura.nota").first().decimal("baseicms"), decimal("77"));
        QVERIFY(w->box("Tbaseicms")->isReadOnly());
    }

    // Another station's change shows at the next re-read; an invoice printed elsewhere leaves
    // the list; nothing is re-read into an edit.
    void otherStationsChangesShow()
    {
        pnotaentt::Env env;
        const qint64 first = env.addInvoice("10");
        env.addInvoice("20");
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        data::Table nota = env.db().table("fatura.nota");
        data::Row change;
        change.setId(first);
        change.set("marca", "OUTRA");
        QVERIFY(nota.update(change).ok());
        emit data::RefreshTimer::instance().refresh();
        QCOMPARE(w->box("Tmarca")->text(), QStringLiteral("OUTRA"));
        change.set("impressa", true);
        QVERIFY(nota.update(change).ok());
        emit data::RefreshTimer::instance().refresh();
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
        click(w.get(), "AlterarDesistir");
        pnotaentt::typeInto(w->box("Tmarca"), "MINHA");
        emit data::RefreshTimer::instance().refresh();
        QCOMPARE(w->box("Tmarca")->text(), QStringLiteral("MINHA"));
    }

    // Undoing an inclusion goes back to the invoice shown before it, or, when another station
    // deleted that one meanwhile, says so and goes to the first.
    void undoGoesBack()
    {
        pnotaentt::Env env;
        env.addInvoice("10");
        const qint64 second = env.addInvoice("20");
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        click(w.get(), "Ultimo");
        click(w.get(), "IncluirSalvar");
        click(w.get(), "AlterarDesistir");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
        click(w.get(), "IncluirSalvar");
        QVERIFY(env.db().table("fatura.nota").remove(second).ok());
        env->messages().clear();
        click(w.get(), "AlterarDesistir");
        QCOMPARE(env->messages().lastText(),
                 QStringLiteral("O registro posicionado anteriormente foi deletado por outro usuário. Você está sendo "
                                "posicionado no começo da tabela"));
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
    }

    // The window counts as an open invoice window while it is open.
    void temnota()
    {
        pnotaentt::Env env;
        ui::Session::instance().setTemnota(false);
        Pnotaent *w = pnotaentt::openPnotaent();
        QVERIFY(ui::Session::instance().temnota());
        w->final();
        QTRY_VERIFY(!ui::Session::instance().temnota());
    }
};

FAT_WINDOW_TEST_MAIN(TestPnotaentHeader)
#include "tst_pnotaentheader.moc"
