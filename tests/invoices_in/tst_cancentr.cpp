// The cancellation of printed incoming invoices: its list, the question, the reversal of the
// stock entry and the removal of the payables through the hand-off, the lines deleted and
// the header kept as cancelled, locks, the empty list.
#include "pnotaent_fixture.h"

#include "data/database.h"
#include "data/schema.h"
#include "data/stockgateway.h"
#include "integration/accountshandoff.h"
#include "invoices_in/invoicesinwindows.h"
#include "shell/windowregistry.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QApplication>
#include <QPointer>
#include <QTableView>

using namespace fat;
using fat::invoices_in::Cancentr;
using pnotaentt::click;
using pnotaentt::dec;
using pnotaentt::decimal;
using pnotaentt::money;
using Answer = fat::ui::Messages::Answer;

namespace {

// The number is stored padded with blanks, hence the trim. An empty string means the window shows
// no invoice.
QString shownNumber(Cancentr *w) { return w->shown() ? w->shown()->nota.nota.trimmed() : QString(); }

// Adds a printed incoming invoice of company 1, the kind the cancellation window lists. With
// nsaida 0 the invoice has no stock entry to reverse.
qint64 printed(pnotaentt::Env &env, const char *nota, int nsaida = 0, int lines = 2)
{
    pnotaentt::InvoiceSpec s;
    s.nota = QString::fromLatin1(nota);
    s.impressa = true;
    s.nsaida = nsaida;
    s.lines = lines;
    return env.addInvoice(s);
}

} // namespace

// Each test builds its own Env before opening a window. Answers to questions are queued in
// messages() before the click that raises them, because the question is answered during that
// click.
class TestCancentr : public QObject
{
    Q_OBJECT
private slots:
    // Only the company's printed, uncancelled incoming invoices are listed, in number order,
    // with notices at both ends.
    void listAndMoves()
    {
        pnotaentt::Env env;
        // Added in descending order, so that finding 10 first shows the list is sorted by number
        // and not by insertion.
        printed(env, "30");
        printed(env, "10");
        // The same spec is reused and altered step by step, so each invoice keeps what the
        // previous one set. Each of the four misses the list for one reason: 20 is not printed, 15
        // is outgoing, 25 is cancelled and 12 belongs to company 2.
        pnotaentt::InvoiceSpec s;
        s.nota = "20"; // not printed
        env.addInvoice(s);
        s.nota = "15";
        s.impressa = true;
        s.entsaida = "S";
        s.origem = "pnota";
        env.addInvoice(s);
        s.nota = "25";
        s.entsaida = "E";
        s.origem = "pnotaent";
        s.cancela = true;
        env.addInvoice(s);
        s.nota = "12";
        s.cancela = false;
        s.empr = "  2";
        env.addInvoice(s);
        std::unique_ptr<Cancentr> w(pnotaentt::openCancentr());
        QVERIFY(w);
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        // Two rows because printed() gives each invoice two lines; the grid holds the lines of the
        // invoice shown, not the list of invoices.
        QCOMPARE(w->grid1()->model()->rowCount(), 2);
        QVERIFY(w->box("Tnota")->isReadOnly());
        QVERIFY(!w->box("Tempresa")->isEnabled());
        click(w.get(), "Posterior");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("30"));
        env->messages().clear();
        click(w.get(), "Posterior");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("30"));
        QCOMPARE(env->messages().lastText(), QStringLiteral("Fim - Nota fiscal"));
        QCOMPARE(env->messages().shown.last().seconds, 2);
        // Primeiro goes back to 10, so Anterior has nothing before it: the invoice stays and the
        // notice for the start appears.
        click(w.get(), "Primeiro");
        click(w.get(), "Anterior");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        QCOMPARE(env->messages().lastText(), QStringLiteral("Início - Nota fiscal"));
        ui::Session::instance().selectCompany("  2");
        // The change of company in the session is followed by telling the window, which then lists
        // company 2 and finds 12, the number left out above.
        w->companyChosen();
        QCOMPARE(shownNumber(w.get()), QStringLiteral("12"));
    }

    // No changes nothing; Yes reverses the stock entry and removes the payables through the
    // hand-off, deletes the lines and keeps the header, cancelled, with its totals; the window
    // moves on; the last one leaves it empty, and its next activation says so and closes it.
    void cancelThroughTheHandOff()
    {
        pnotaentt::Env env;
        const qint64 first = printed(env, "10", 31);
        {
            // The row carries only the id and one field, and the update leaves the other columns
            // alone: nsaida 31 and the printed mark are still there in the checks below.
            data::Row r;
            r.setId(first);
            r.set("totnota", money("123.45"));
            QVERIFY(env.db().table("fatura.nota").update(r).ok());
        }
        printed(env, "30", 0, 1);
        pnotaentt::RecordingHandoff h(env.db());
        // Declared after h, so it is destroyed first and the hand-off is uninstalled before the
        // object it points to goes away.
        pnotaentt::Installed installed(&h);
        std::unique_ptr<Cancentr> w(pnotaentt::openCancentr());
        env->messages().answers = {Answer::No};
        click(w.get(), "Cancela");
        QCOMPARE(env->messages().shown.last().text, QStringLiteral("Deseja cancelar esta nota fiscal?"));
        QCOMPARE(env->messages().shown.last().defaultAnswer, Answer::No);
        QVERIFY(h.calls.isEmpty());
        // Two lines of invoice 10 and one of invoice 30, none of them deleted after No.
        QCOMPARE(env.count("fatura.compnota"), 3);

        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");
        // The order matters: the stock entry 31 is reversed first, then the titles of number 10
        // are removed.
        QCOMPARE(h.calls, (QStringList{"reverse E 1 31", "titles E 1 10"}));
        const data::Row n = *env.db().table("fatura.nota").byId(first);
        QVERIFY(n.logical("cancela"));
        QVERIFY(n.logical("impressa"));
        QCOMPARE(n.decimal("totnota"), decimal("123.45"));
        QCOMPARE(n.decimal("nsaida"), Decimal(31));
        // The two lines of invoice 10 are gone and the single line of 30 remains.
        QCOMPARE(env.count("fatura.compnota"), 1);
        QCOMPARE(shownNumber(w.get()), QStringLiteral("30"));

        h.calls.clear();
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");
        QCOMPARE(h.calls, QStringList{"titles E 1 30"}); // no stock entry was posted
        QVERIFY(!w->shown());
        QCOMPARE(env.count("fatura.compnota"), 0);
        env->messages().clear();
        // Closing deletes the window.
        QPointer<Cancentr> gone(w.release());
        gone->activated();
        QCOMPARE(env->messages().lastText(), QStringLiteral("Não existem notas fiscais cadastradas."));
        QCOMPARE(env->messages().shown.last().title, QStringLiteral("Atenção ..."));
        // The deletion comes through the event loop, so the check is repeated until the pointer is
        // null.
        QTRY_VERIFY(gone.isNull());
    }

    // A refusal of the reversal (stock database gone) leaves the invoice whole.
    void refusedReversalChangesNothing()
    {
        pnotaentt::Env env;
        printed(env, "10", 31);
        class Refusing : public pnotaentt::RecordingHandoff
        {
        public:
            using RecordingHandoff::RecordingHandoff;
            // Refuses the second of the two calls. The inherited invoiceRemoving() has by then
            // accepted the reversal of entry 31, so the test shows that a late refusal still
            // leaves the header uncancelled and both lines in place.
            data::WriteResult invoiceTitlesRemoving(data::Database &, const QString &, const QString &,
                                                    const QString &) override
            {
                return data::WriteResult::refused(data::WriteResult::Kind::DeleteRefused, QStringLiteral("recusado"));
            }
        } h(env.db());
        pnotaentt::Installed installed(&h);
        std::unique_ptr<Cancentr> w(pnotaentt::openCancentr());
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");
        // The text given with the refusal has to reach the user in the message.
        QVERIFY(env->messages().lastText().contains(QStringLiteral("recusado")));
        QVERIFY(!env->rows("fatura.nota").first().logical("cancela"));
        QCOMPARE(env.count("fatura.compnota"), 2);
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
    }

    // The two parameters are independent: cancmat decides whether the stock entry is reversed,
    // integrapag whether the payables are removed. Each is switched off once with the other on.
    void realIntegration_data()
    {
        QTest::addColumn<bool>("cancmat");
        QTest::addColumn<bool>("integrapag");
        QTest::newRow("stock and payables") << true << true;
        QTest::newRow("stock kept") << false << true;
        QTest::newRow("payables kept") << true << false;
    }

    // Through the installed integration: the entry's quantities come off the balances and the
    // entry goes (its purchase stamps stay); the company's payables of this number go, staged
    // ones included, while those of 1, 123 and of another company stay.
    void realIntegration()
    {
        QFETCH(bool, cancmat);
        QFETCH(bool, integrapag);
        pnotaentt::Env env;
        // Set before the window is opened and in all three rows, so only the two fetched
        // parameters vary.
        env.setParam("integramat", true);
        env.setParam("cancmat", cancmat);
        env.setParam("integrapag", integrapag);
        // The balance starts at 5 and the entry posted below adds 10, making 15. Cancelling brings
        // it back to 5 when cancmat is on and leaves 15 when it is off.
        env->insert("estoque.estoque", {{"empr", "  1"}, {"item", "MAT1"}, {"sdis", money("5")}});
        const qint64 id = printed(env, "12", 0, 1);
        data::StockDocument doc;
        // Ties the stock entry to the invoice, which was itself saved with nsaida 0.
        doc.notaId = id;
        doc.empr = "  1";
        doc.emissao = QDate(2026, 5, 4);
        // The document number is right-aligned in ten characters: eight blanks and "12".
        doc.ndoc = "        12";
        doc.lines = {{"MAT1", decimal("10"), decimal("2.5")}};
        const data::StockPosting p = data::StockGateway(env.db()).postEntry(doc);
        QVERIFY2(p.ok, qPrintable(p.error));
        QCOMPARE(env->rows("estoque.estoque").first().decimal("sdis"), decimal("15"));
        int nume = 0;
        // Only the first title matches both company and number. Numbers 1 and 123 would be caught
        // by a comparison of part of the text, and company 2's 12 by a removal that ignored the
        // company.
        for (const auto &[empresa, nota] : {std::pair{"  1", "12"}, {"  1", "1"}, {"  1", "123"}, {"  2", "12"}})
            env->insert("contasbd.credito",
                        {{"empresa", empresa}, {"nume", dec(++nume)}, {"nota", nota}, {"valc", money("10")}});
        // The same title waiting in staging: it has to go too, or a later transfer would bring the
        // payable back.
        env->insert("fatura.intpagar", {{"empresa", "  1"}, {"nume", dec(1)}, {"nota", "12"}, {"valc", money("10")}});
        integration::installIntegrationHandoff();
        std::unique_ptr<Cancentr> w(pnotaentt::openCancentr());
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");
        documents::Handoff::install(nullptr);
        QVERIFY(env->rows("fatura.nota").first().logical("cancela"));
        const data::Row balance = env->rows("estoque.estoque").first();
        QCOMPARE(balance.decimal("sdis"), decimal(cancmat ? "5" : "15"));
        // The purchase date written by the entry stays in all three rows, even where the quantity
        // has been taken back.
        QCOMPARE(balance.date("duco"), QDate(2026, 5, 4));
        QCOMPARE(env.count("estoque.entradas"), cancmat ? 0 : 1);
        QCOMPARE(env.count("estoque.compentr"), cancmat ? 0 : 1);
        QStringList left;
        for (const data::Row &r : env->rows("contasbd.credito"))
            left << r.text("empresa").trimmed() + u':' + r.text("nota");
        // When the payables are kept, all four titles remain in the order in which they were
        // inserted.
        QCOMPARE(left, integrapag ? QStringList({"1:1", "1:123", "2:12"}) : QStringList({"1:12", "1:1", "1:123", "2:12"}));
        QCOMPARE(env.count("fatura.intpagar"), integrapag ? 0 : 1);
    }

    // Another station holding the invoice: the lock notice, nothing changed.
    void lockHeldByAnotherStation()
    {
        pnotaentt::Env env;
        const qint64 id = printed(env, "10");
        env->setRedemono("R");
        // The lock belongs to another process and has to last until after the click, so the helper
        // is kept in a variable for the whole test.
        fattest::HelperProcess other = env->holdRowLock("fatura.nota", id);
        QVERIFY(other);
        std::unique_ptr<Cancentr> w(pnotaentt::openCancentr());
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");
        QCOMPARE(env->messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
        // This notice carries 10 seconds, against the 2 of the end-of-list notices.
        QCOMPARE(env->messages().shown.last().seconds, 10);
        QVERIFY(!env->rows("fatura.nota").first().logical("cancela"));
        QCOMPARE(env.count("fatura.compnota"), 2);
    }

    // End in the material, name, quantity, price and total columns goes to the freight box.
    void endKeyGoesToTheFreight()
    {
        pnotaentt::Env env;
        printed(env, "10");
        std::unique_ptr<Cancentr> w(pnotaentt::openCancentr());
        for (int column : {0, 1, 3, 5, 7}) {
            // The focus has to return to the grid on each pass, because the End key of the
            // previous pass moved it to Tfrete.
            w->grid1()->setFocus();
            w->grid1()->setCurrentIndex(w->grid1()->model()->index(0, column));
            QTest::keyClick(w->grid1(), Qt::Key_End);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->box("Tfrete")));
        }
        w->grid1()->setFocus();
        // Column 2 is not among the five, so End keeps its usual meaning there and the focus stays
        // in the grid.
        w->grid1()->setCurrentIndex(w->grid1()->model()->index(0, 2));
        QTest::keyClick(w->grid1(), Qt::Key_End);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->grid1()));
    }

    // With the stock reversal asked for and the stock database gone, nothing is cancelled.
    void stockDatabaseAbsent()
    {
        pnotaentt::Env env;
        env.setParam("integramat", true);
        env.setParam("cancmat", true);
        // An nsaida of 4 gives the invoice a stock entry number, so that there is something to
        // reverse.
        printed(env, "10", 4);
        // Dropping this one table is enough for the real integration to refuse the reversal; the
        // invoice tables stay usable, so the checks below can read them.
        data::Schema(env.db()).dropTable("estoque.estoque");
        integration::installIntegrationHandoff();
        std::unique_ptr<Cancentr> w(pnotaentt::openCancentr());
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");
        documents::Handoff::install(nullptr);
        // The message names the stock reversal, which tells this refusal apart from one over the
        // payables.
        QVERIFY(env->messages().lastText().contains(QStringLiteral("estorno do estoque")));
        QVERIFY(!env->rows("fatura.nota").first().logical("cancela"));
        QCOMPARE(env.count("fatura.compnota"), 2);
    }

    // The viewer: the same list, the cost centre shown, nothing to cancel, moves always on
    // without tooltips; it leaves m.temnota alone while open.
    void viewer()
    {
        pnotaentt::Env env;
        env->insert("geral.custos", {{"custo", "00001001001"}, {"nome", "Compras"}});
        const qint64 id = printed(env, "10");
        printed(env, "20");
        pnotaentt::InvoiceSpec s;
        s.nota = "15";
        env.addInvoice(s); // not printed
        data::Row r;
        r.setId(id);
        r.set("custo", "00001001001");
        QVERIFY(env.db().table("fatura.nota").update(r).ok());
        // Set to a known value first, so that the check after opening would notice the viewer
        // changing it.
        ui::Session::instance().setTemnota(false);
        shell::WindowRegistry registry;
        invoices_in::registerInvoiceInWindows(registry);
        // The viewer is the same class registered under another name, which is why the cast to
        // Cancentr succeeds. openPnotaent() and openCancentr() use other names, so the registry is
        // used directly.
        std::unique_ptr<Cancentr> w(qobject_cast<Cancentr *>(registry.create("emitdent", nullptr)));
        QVERIFY(w);
        w->openWork();
        QVERIFY(fattest::showActive(w.get()));
        QVERIFY(!ui::Session::instance().temnota());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        // The stored code has eleven digits and is shown in groups of five, three and three,
        // followed by the name from geral.custos.
        QCOMPARE(w->box("Tncusto")->text(), QStringLiteral("00001.001.001 - Compras"));
        QVERIFY(!w->findChild<QPushButton *>("Cancela"));
        QVERIFY(!w->findChild<QPushButton *>("Command2"));
        QVERIFY(w->findChild<QPushButton *>("Anterior")->isEnabled());
        QVERIFY(w->findChild<QPushButton *>("Anterior")->toolTip().isEmpty());
        click(w.get(), "Posterior");
        // From 10 straight to 20: number 15 lies between them but is not printed.
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
        click(w.get(), "Posterior");
        QCOMPARE(env->messages().lastText(), QStringLiteral("Fim - Nota fiscal"));
        QVERIFY(!w->box("Tncusto")->text().contains(QStringLiteral("Compras"))); // its own cost centre: none
        // The viewer has no button for this, so the method is called directly: it must do nothing
        // even then.
        w->cancela();
        QVERIFY(!env->rows("fatura.nota").first().logical("cancela"));
    }

    // The viewer closes itself on an empty list as the cancellation window does, but its notice
    // says "emitidas" where the other says "cadastradas".
    void viewerEmpty()
    {
        pnotaentt::Env env;
        shell::WindowRegistry registry;
        invoices_in::registerInvoiceInWindows(registry);
        // A QPointer and not a unique_ptr, since the window deletes itself and the test has to
        // notice it.
        QPointer<ui::WorkWindow> w(registry.create(QStringLiteral("emitdent"), nullptr));
        w->openWork();
        w->show();
        w->activateWindow();
        QTRY_VERIFY(w.isNull());
        QCOMPARE(env->messages().lastText(), QStringLiteral("Não existem notas fiscais emitidas."));
    }

    // The window is shown and activated by hand instead of through openCancentr(), which waits for
    // an active window and would work with a pointer to one that is closing itself.
    void emptyListClosesTheWindow()
    {
        pnotaentt::Env env;
        // Opened as the shell opens it: the window closes (and deletes) itself.
        shell::WindowRegistry registry;
        invoices_in::registerInvoiceInWindows(registry);
        QPointer<ui::WorkWindow> w(registry.create(QStringLiteral("cancentr"), nullptr));
        QVERIFY(w);
        w->openWork();
        w->show();
        w->activateWindow();
        // Runs the event loop until the window has closed and been deleted; only then is its last
        // message read.
        QTRY_VERIFY(w.isNull());
        QCOMPARE(env->messages().lastText(), QStringLiteral("Não existem notas fiscais cadastradas."));
    }
};

FAT_WINDOW_TEST_MAIN(TestCancentr)
#include "tst_cancentr.moc"
