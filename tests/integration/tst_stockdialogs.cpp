// The Estoque and Baixaped dialogs and the stock hand-off, offscreen, on fixture documents.
#include "stock_fixture.h"

#include "data/error.h"
#include "data/stockgateway.h"
#include "data/transaction.h"
#include "documents/handoff.h"
#include "integration/stockdialog.h"
#include "integration/stockhandoff.h"
#include "ui/session.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <optional>

using namespace fat::data;
using fat::integration::Baixaped;
using fat::integration::Estoque;
using fat::integration::StockDialog;
using fat::integration::StockHandoff;
using Answer = fat::ui::Messages::Answer;
using fattest::dec;

namespace {

const QString E1 = QStringLiteral("  1");

// Takes quantity and price as text for dec, so no binary floating-point value is involved.
StockLine line(const char *item, const char *qtde, const char *punit)
{
    return {QString::fromLatin1(item), dec(qtde), dec(punit)};
}

// Only layout calls this. The entry movement EPC is left unnamed, which is why its row expects
// "EPC - ".
void seedTypes(fattest::StockInstallation &inst)
{
    inst.insert("estoque.tdocumen", {{"tdoc", "NF"}, {"nome", "Nota Fiscal"}});
    inst.insert("geral.tipomov", {{"tmov", "SPV"}, {"nome", "Saída por venda"}});
}

// Clicks the button of the hand-off dialog once it is open (the hand-off runs it modally).
void clickWhenOpen()
{
    // The hand-off blocks in its modal dialog, so the click has to come from its event loop:
    // callers start this timer first and then make the call. It has no parent and frees itself
    // after the click.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<StockDialog *>(w); d && d->isVisible()) {
                // Stopped before the click, because the click runs the whole posting and a further
                // tick must not click again. deleteLater is needed since the timer is still
                // emitting this signal.
                timer->stop();
                timer->deleteLater();
                QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
                return;
            }
    });
    timer->start(10);
}

// Set in the environment of the started process, this variable tells runHandoffStation which role
// to play; the test passes the same constant to startHelper.
const char *const HandoffVariable = "FAT_STOCK_HANDOFF_STATION";

// The other station: the hand-off of invoice <id> "1" of company 1, its dialog left open
// until the process is killed.
int runHandoffStation(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(HandoffVariable))
        return fattest::runStockHelper(argc, argv);
    QApplication app(argc, argv);
    try {
        // Arguments follow the list given to startHelper: 1 is the installation's root and 2 the
        // invoice id, 0 being the program itself.
        Database db(Installation::atRoot(app.arguments().value(1)));
        // Built by hand, because this process is given only the invoice's id. The line of 2 BROCA
        // at 3 is what the test later finds staged as 2.000 and 3.000000.
        StockDocument doc;
        doc.notaId = app.arguments().value(2).toLongLong();
        doc.empr = E1;
        doc.ndoc = QStringLiteral("1");
        doc.emissao = QDate(2026, 12, 28);
        doc.clie = 42;
        doc.lines = {line("BROCA", "2", "3")};
        StockHandoff().afterInvoiceIncluded(nullptr, QStringLiteral("pnota"), doc, QStringLiteral("X"));
        return 0;
    } catch (const fat::data::DataError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 4;
    }
}

// Writes to the stock tables refused by the database itself, as a read-only file refuses them.
void makeStockReadOnly(Database &db)
{
    // Both branches leave the connection itself writable and refuse rows by a trigger on
    // estoque.saidas, so the fatura tables can still take the staged copy.
    if (db.isPostgres()) {
        // The function comes before the trigger that names it. ERRCODE 25006 is PostgreSQL's own
        // state for a write in a read-only transaction, so the error arrives with the code a real
        // refusal has.
        db.exec(QStringLiteral("CREATE FUNCTION estoque.somente_leitura() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$BEGIN RAISE EXCEPTION 'cannot execute INSERT in a read-only transaction' "
                               "USING ERRCODE = '25006'; END$$"));
        db.exec(QStringLiteral("CREATE TRIGGER somente_leitura BEFORE INSERT OR UPDATE ON estoque.saidas "
                               "FOR EACH ROW EXECUTE FUNCTION estoque.somente_leitura()"));
    } else {
        // SQLite takes the schema on the trigger's name and the bare table name after ON. ABORT
        // undoes the failing statement but leaves the transaction open, so undoing the rest is up
        // to the caller.
        db.exec(QStringLiteral("CREATE TRIGGER estoque.somente_leitura BEFORE INSERT ON saidas "
                               "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END"));
    }
}

} // namespace

// Tests without a backend column run on SQLite alone. What can pass from one test to the next sits
// outside the class, such as the session and the installed hand-off.
class TestStockDialogs : public QObject
{
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("movement");
        QTest::newRow("pnota") << "pnota" << "Cliente" << "SPV - Saída por venda";
        QTest::newRow("pnotaped") << "pnotaped" << "Cliente" << "SPV - Saída por venda";
        // An entry swaps the partner to the supplier and the movement to EPC; the list has no name
        // for it, so nothing follows the dash.
        QTest::newRow("pnotaent") << "pnotaent" << "Fornecedor" << "EPC - ";
        QTest::newRow("pedidos") << "pedidos" << "Cliente" << "SPV - Saída por venda";
    }
    void layout()
    {
        QFETCH(QString, caller);
        QFETCH(QString, partner);
        QFETCH(QString, movement);
        fattest::StockInstallation inst("sqlite");
        seedTypes(inst);
        // The number is stored padded to ten characters; the dialog shows it without the blanks,
        // as "321".
        StockDocument doc = inst.invoice(E1, "       321", caller == u"pnotaent" ? "E" : "S");
        std::unique_ptr<StockDialog> d;
        if (caller == u"pedidos")
            d = std::make_unique<Baixaped>(inst.db(), doc, "JOSE DA SILVA");
        else
            d = std::make_unique<Estoque>(inst.db(), caller, doc, "JOSE DA SILVA");
        // show() returns at once, unlike exec(), so the checks can go on although the dialog is
        // modal.
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QCOMPARE(d->windowTitle(), QStringLiteral("Integração Gerência de Materiais"));
        QVERIFY(d->isModal());
        QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(d->dateBox()->text(), QStringLiteral("28/12/2026"));
        QCOMPARE(d->numberBox()->text(), QStringLiteral("321"));
        QCOMPARE(d->documentTypeList()->currentText(), QStringLiteral("NF - Nota Fiscal"));
        QCOMPARE(d->movementTypeList()->currentText(), movement);
        QCOMPARE(d->partnerLabel()->text(), partner);
        QCOMPARE(d->partnerBox()->text(), QStringLiteral("JOSE DA SILVA"));
        QCOMPARE(d->confirmButton()->toolTip(), QStringLiteral("Confirma integração de dados"));
        QCOMPARE(QApplication::focusWidget(), d->dateBox());
        // Nothing typed reaches the posting: every box and list is read-only.
        QTest::keyClicks(d->dateBox(), "01/01/2020");
        QTest::keyClicks(d->numberBox(), "999");
        QCOMPARE(d->dateBox()->text(), QStringLiteral("28/12/2026"));
        QCOMPARE(d->numberBox()->text(), QStringLiteral("321"));
        QVERIFY(d->partnerBox()->isReadOnly());
        QVERIFY(!d->documentTypeList()->isEnabled());
        QVERIFY(!d->movementTypeList()->isEnabled());
    }

    // Yes posts and writes nsaida; No writes nothing. The question defaults to No.
    void confirm_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("entry");
        QTest::newRow("exit yes") << true << false;
        QTest::newRow("exit no") << false << false;
        QTest::newRow("entry yes") << true << true;
        QTest::newRow("entry no") << false << true;
    }
    void confirm()
    {
        QFETCH(bool, yes);
        QFETCH(bool, entry);
        fattest::StockInstallation inst("sqlite");
        const StockDocument doc = inst.invoice(E1, "       321", entry ? "E" : "S", {line("BROCA", "2", "3")});
        Estoque d(inst.db(), entry ? "pnotaent" : "pnota", doc, "X");
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        inst.messages().answers = {yes ? Answer::Yes : Answer::No};
        d.confirmButton()->setFocus();
        // Space presses the focused button, so this covers the keyboard where other tests use the
        // mouse.
        QTest::keyClick(d.confirmButton(), Qt::Key_Space);
        QVERIFY(!d.isVisible());
        QCOMPARE(inst.messages().shown.size(), 1);
        const auto &q = inst.messages().shown.first();
        QCOMPARE(q.title, QStringLiteral("Atenção !!!"));
        QCOMPARE(q.text, QStringLiteral("Confirma a integração com Gerência de Materiais?"));
        QCOMPARE(q.defaultAnswer, Answer::No);
        QCOMPARE(q.buttons, fat::ui::Messages::Buttons::YesNo);
        // The first movement in an empty stock database gets number 1, so nsaida, the header
        // count, the balance count and result().numero agree on 1 after Yes and 0 after No.
        QCOMPARE(inst.nsaidaOf(doc), yes ? 1 : 0);
        QCOMPARE(inst.count(entry ? "estoque.entradas" : "estoque.saidas"), yes ? 1 : 0);
        QCOMPARE(inst.count("estoque.estoque"), yes ? 1 : 0);
        QCOMPARE(d.result().numero, yes ? 1 : 0);
    }

    // A posting that fails says so and leaves the invoice unposted.
    void failureShown()
    {
        fattest::StockInstallation inst("sqlite");
        // A returned text refuses the row and an empty one lets it through. BROCA's line is
        // accepted before ULTIMO fails, and the zero counts below show that nothing of the header,
        // the first line's posting or the balance remains.
        inst.db().setInsertRule("estoque.compsaid", [](Database &, const Row &row, const Row *) {
            return row.text("item") == u"ULTIMO" ? QStringLiteral("falha provocada") : QString();
        });
        const StockDocument doc = inst.invoice(E1, "1", "S", {line("BROCA", "1", "1"), line("ULTIMO", "1", "1")});
        Estoque d(inst.db(), "pnota", doc, "X");
        d.show();
        inst.messages().answers = {Answer::Yes};
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        QCOMPARE(inst.messages().shown.size(), 2);
        QVERIFY(inst.messages().lastText().startsWith("Integração com Gerência de Materiais não efetuada."));
        QVERIFY(inst.messages().lastText().contains("falha provocada"));
        QCOMPARE(inst.nsaidaOf(doc), 0);
        QCOMPARE(inst.count("estoque.saidas"), 0);
        QCOMPARE(inst.count("estoque.estoque"), 0);
    }

    // What the stock system cannot take is staged for the transfer and the message says so: a
    // refused write, the stock tables held by another station past the wait, writes refused
    // as by a read-only file. Declined, nothing stays staged.
    void failedPostingIsStaged_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("cause");
        for (const char *b : {"sqlite", "postgresql"})
            for (const char *c : {"refused", "busy", "read-only", "declined"})
                QTest::newRow(qPrintable(QString::fromLatin1(b) + u' ' + QString::fromLatin1(c))) << QString::fromLatin1(b) << QString::fromLatin1(c);
    }
    void failedPostingIsStaged()
    {
        QFETCH(QString, backend);
        QFETCH(QString, cause);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        fattest::StockInstallation inst(backend);
        Database &db = inst.db();
        // Each BROCA contains 2 PONTA, so a line of 2 BROCA is staged as 2.000 BROCA and 2 x 2 =
        // 4.000 PONTA.
        inst.insert("geral.composic", {{"item", "BROCA"}, {"item_compo", "PONTA"}, {"qtde", QVariant::fromValue(dec("2"))}});
        const StockDocument doc = inst.invoice(E1, "1", "S", {line("BROCA", "2", "3")});
        Estoque d(db, "pnota", doc, "X");
        // Staging comes before the question, and before the obstacles set up below, so the copy is
        // there whatever becomes of the posting.
        QVERIFY(d.stageFirst());
        QCOMPARE(inst.dump("fatura.intsaida", {"empr", "numero", "ndoc", "tmov", "clie"}),
                 QStringList{"empr=  1;numero=1;ndoc=1;tmov=SPV;clie=42"});
        QCOMPARE(inst.dump("fatura.intcsaid", {"item", "qtde"}), (QStringList{"item=BROCA;qtde=2.000", "item=PONTA;qtde=4.000"}));
        // Declared in this order so that the transaction is destroyed before the connection it
        // runs on.
        std::unique_ptr<Database> other;
        std::optional<fat::data::Transaction> holding;
        if (cause == u"refused")
            db.setInsertRule("estoque.compsaid", [](Database &, const Row &, const Row *) { return QStringLiteral("falha provocada"); });
        if (cause == u"read-only")
            makeStockReadOnly(db);
        if (cause == u"busy") {
            // Shortens the wait on this connection to 300 milliseconds, so that the posting gives
            // up soon.
            db.exec(db.isPostgres() ? QStringLiteral("SET lock_timeout = 300") : QStringLiteral("PRAGMA busy_timeout = 300"));
            other = std::make_unique<Database>(db.installation());
            holding.emplace(*other);
            // PostgreSQL locks the table outright. On SQLite a DELETE that is meant to match
            // nothing still takes the write lock on that database, which lasts until the
            // transaction ends.
            if (other->isPostgres())
                other->exec(QStringLiteral("LOCK TABLE estoque.saidas IN ACCESS EXCLUSIVE MODE"));
            else
                other->exec(QStringLiteral("DELETE FROM estoque.saidas WHERE numero = -1"));
        }
        d.show();
        inst.messages().answers = {cause == u"declined" ? Answer::No : Answer::Yes};
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        // Ends the other station's transaction before the counts below, which on PostgreSQL would
        // otherwise wait for its table lock. For the other causes the optional is empty and this
        // does nothing.
        holding.reset();
        if (cause == u"declined") {
            QCOMPARE(inst.messages().shown.size(), 1);
            // No withdraws the copy made by stageFirst, header and lines, and no second message
            // appears.
            QCOMPARE(inst.count("fatura.intsaida"), 0);
            QCOMPARE(inst.count("fatura.intcsaid"), 0);
            return;
        }
        QCOMPARE(inst.messages().shown.size(), 2);
        const QString said = inst.messages().lastText();
        QVERIFY2(said.startsWith("Integração com Gerência de Materiais não efetuada."), qPrintable(said));
        // The message starts with the failure and ends with the staging notice on a line of its
        // own; the cause, checked for the busy case, stands between them.
        QVERIFY2(said.endsWith(u'\n' + StockGateway::stagedMessage()), qPrintable(said));
        if (cause == u"busy")
            QVERIFY2(said.contains(Database::busyText()), qPrintable(said));
        QCOMPARE(inst.nsaidaOf(doc), 0);
        QCOMPARE(inst.count("estoque.saidas"), 0);
        QCOMPARE(inst.count("fatura.intsaida"), 1);
        QCOMPARE(inst.count("fatura.intcsaid"), 2);
        // The copy survives whole: one header, the two lines for BROCA and PONTA, and its number 1
        // in staged().
        QCOMPARE(d.staged(), 1);
    }

    // Posted, the staged copy goes in the same transaction: never both.
    void postingTakesTheStagedCopy()
    {
        fattest::StockInstallation inst("sqlite");
        const StockDocument doc = inst.invoice(E1, "1", "S", {line("BROCA", "2", "3")});
        Estoque d(inst.db(), "pnota", doc, "X");
        // Without this call there would be no copy for the posting to remove, and the zero counts
        // below would prove nothing.
        QVERIFY(d.stageFirst());
        d.show();
        inst.messages().answers = {Answer::Yes};
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        QCOMPARE(inst.nsaidaOf(doc), 1);
        QCOMPARE(inst.count("estoque.saidas"), 1);
        QCOMPARE(inst.count("fatura.intsaida"), 0);
        QCOMPARE(inst.count("fatura.intcsaid"), 0);
    }

    // A station that dies (kill -9) with the confirmation open leaves the movement staged.
    void stationDiesWithTheDialogOpen_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void stationDiesWithTheDialogOpen()
    {
        QFETCH(QString, backend);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        fattest::StockInstallation inst(backend);
        inst.setParametr({{"integramat", true}});
        const StockDocument doc = inst.invoice(E1, "1", "S");
        std::unique_ptr<QProcess> station = fattest::startHelper(HandoffVariable, {inst.root(), QString::number(doc.notaId)});
        QVERIFY(station->waitForStarted());
        // Polls through this process's own connection, so it sees the row only once the station
        // has committed it. Up to 20 seconds are allowed, the start of the process included.
        QTRY_COMPARE_WITH_TIMEOUT(inst.count("fatura.intsaida"), 1, 20000);
        QVERIFY(station->state() == QProcess::Running); // the dialog is open
        // kill() gives the process no chance to clean up, so what is found afterwards was already
        // committed.
        station->kill();
        QVERIFY(station->waitForFinished(10000));
        QCOMPARE(inst.dump("fatura.intcsaid", {"item", "qtde", "punit"}), QStringList{"item=BROCA;qtde=2.000;punit=3.000000"});
        QCOMPARE(inst.count("estoque.saidas"), 0);
        QCOMPARE(inst.nsaidaOf(doc), 0);
    }

    // The installed hand-off after an invoice's first save.
    void invoiceHandoff()
    {
        fattest::StockInstallation inst("sqlite");
        // Installed for the whole process; the last line of the test takes it out again, so later
        // tests do not run with it.
        fat::integration::installStockHandoff();
        auto &h = fat::documents::handoff();
        StockDocument doc = inst.invoice(E1, "1", "S", {line("BROCA", "1", "1")});

        // Switch off: nothing offered.
        QCOMPARE(h.afterInvoiceIncluded(nullptr, "pnota", doc, "X"), 0);
        QVERIFY(inst.messages().shown.isEmpty());

        inst.setParametr({{"integramat", true}});
        // The bar moved to another company meanwhile: the invoice's own company is posted.
        inst.insert("geral.empresa", {{"numero", "  2"}});
        fat::ui::Session::instance().selectCompany("  2");
        inst.messages().answers = {Answer::Yes};
        clickWhenOpen();
        const qint64 n = h.afterInvoiceIncluded(nullptr, "pnota", doc, "X");
        QCOMPARE(n, 1);
        QCOMPARE(inst.nsaidaOf(doc), 1);
        // The session stands on company "  2", yet the row carries empr "  1" from the document.
        QCOMPARE(inst.dump("estoque.saidas", {"empr", "numero"}), QStringList{"empr=  1;numero=1"});

        // A later call for the posted invoice offers nothing.
        inst.messages().clear();
        // The test records the number in its own copy of the document; with nsaida set, the
        // hand-off gives back that number, 1, instead of offering the dialog. No timer is armed,
        // so a dialog here would block the test.
        doc.nsaida = n;
        QCOMPARE(h.afterInvoiceIncluded(nullptr, "pnota", doc, "X"), 1);
        QVERIFY(inst.messages().shown.isEmpty());
        QCOMPARE(inst.count("estoque.saidas"), 1);
        fat::documents::Handoff::install(nullptr);
    }

    void invoiceHandoffWithoutStockDatabase()
    {
        fattest::StockInstallation inst("sqlite", {DbGeral, DbFatura});
        inst.setParametr({{"integramat", true}});
        StockHandoff h;
        const StockDocument doc = inst.invoice(E1, "1", "S", {line("BROCA", "1", "1")});
        QCOMPARE(h.afterInvoiceIncluded(nullptr, "pnota", doc, "X"), 0);
        QCOMPARE(inst.messages().shown.size(), 1);
        QVERIFY(inst.messages().lastText().startsWith(StockGateway::absentMessage()));
        // Waiting for the transfer, and the message says so.
        QVERIFY(inst.messages().lastText().endsWith(u'\n' + StockGateway::stagedMessage()));
        QCOMPARE(inst.count("fatura.intsaida"), 1);
        QCOMPARE(inst.nsaidaOf(doc), 0);
    }

    // A new order is written off only with the switch and "Com pedido".
    void orderHandoff_data()
    {
        QTest::addColumn<bool>("integramat");
        QTest::addColumn<int>("baixaprod");
        QTest::addColumn<bool>("posted");
        // baixaprod 1 writes the stock off with the order, while 2 posts nothing at this point;
        // the switch has to be on as well.
        QTest::newRow("with order") << true << 1 << true;
        QTest::newRow("with invoice") << true << 2 << false;
        QTest::newRow("switch off") << false << 1 << false;
    }
    void orderHandoff()
    {
        QFETCH(bool, integramat);
        QFETCH(int, baixaprod);
        QFETCH(bool, posted);
        fattest::StockInstallation inst("sqlite");
        inst.setParametr({{"integramat", integramat}, {"baixaprod", QVariant::fromValue(fat::Decimal(baixaprod))}});
        StockHandoff h;
        StockDocument order;
        order.empr = E1;
        order.ndoc = "        77";
        order.emissao = QDate(2026, 12, 1);
        order.vend = 3;
        order.pcomi = dec("2");
        order.lines = {line("BROCA", "1", "1")};
        inst.messages().answers = {Answer::Yes};
        // Armed only where a dialog is expected: a timer that finds none would keep polling and
        // could click the dialog of a later test.
        if (posted)
            clickWhenOpen();
        h.afterOrderIncluded(nullptr, order, "X");
        QCOMPARE(inst.dump("estoque.saidas", {"ndoc", "vend"}),
                 posted ? QStringList{"ndoc=        77;vend=3"} : QStringList{});
        // Even a posted order leaves the balance table without a row, whereas an invoice posted in
        // confirm creates one.
        QCOMPARE(inst.count("estoque.estoque"), 0);
    }
};

// Passes runHandoffStation to the test's main, for processes started to play the other station.
HELPER_TEST_MAIN(TestStockDialogs, runHandoffStation)
#include "tst_stockdialogs.moc"
