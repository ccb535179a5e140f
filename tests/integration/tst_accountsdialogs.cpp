// Contarec, Contapag and Pconcli offscreen, and the installed hand-off's accounts steps, on
// fixture invoices and fixture callers.
#include "accounts_fixture.h"

#include "data/tables/tables.h"
#include "data/transaction.h"
#include "documents/handoff.h"
#include "documents/installments.h"
#include "integration/accountsdialogs.h"
#include "integration/accountshandoff.h"
#include "integration/pconcli.h"
#include "ui/format.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <optional>

using namespace fat::data;
using fat::integration::Contapag;
using fat::integration::Contarec;
using fat::integration::Pconcli;
using Answer = fat::ui::Messages::Answer;
using fattest::dec;

namespace {

// The company key is three characters wide, padded with blanks on the left; it equals the default
// company of AccountsNota, so titles and headers match.
const QString E1 = QStringLiteral("  1");

// Gives each of the three pick lists two codes, one of one digit and one of two. With the blank
// entry a list then has 3 items, and index 2 is code 12.
void seedPicks(fattest::StockInstallation &inst)
{
    for (const char *t : {"contasbd.tipodoc", "contasbd.tipocobr", "contasbd.refexter"}) {
        inst.insert(t, {{"codigo", QVariant::fromValue(dec("1"))}, {"descr", "Primeiro"}});
        inst.insert(t, {{"codigo", QVariant::fromValue(dec("12"))}, {"descr", "Segundo"}});
    }
}

// Runs `act` on the dialog of `name` once the hand-off has opened it modally.
void whenOpen(const QString &name, std::function<void(QDialog *)> act)
{
    // Must be armed before the call that opens the dialog, since that call does not return until
    // the dialog closes. The timer keeps firing in the dialog's own event loop and looks for the
    // window every 10 ms.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, act] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && d->objectName() == name) {
                // Stopped before `act` runs, so that events processed inside `act` cannot trigger
                // it a second time.
                timer->stop();
                timer->deleteLater();
                act(d);
                return;
            }
    });
    timer->start(10);
}

// One string per row with the cells joined by "|", as displayed, so formatting is compared
// together with content.
QStringList gridTexts(QTableView *grid)
{
    QStringList out;
    QAbstractItemModel *m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        out << cells.join(u'|');
    }
    return out;
}

QStringList headers(QTableView *grid)
{
    QStringList out;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        out << grid->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

// A window that offers the consult.
class FixtureCaller : public QWidget, public fat::documents::AccountConsultCaller
{
public:
    // 0 stands for a caller without a customer.
    int customer = 0;
    int consultCustomer() const override { return customer; }
    // Mapped to the widget's enabled state, so a test can read from isEnabled() whether the
    // consult has locked its caller.
    void setConsultCallerEnabled(bool on) override { setEnabled(on); }
};

// The payables dialog of an incoming invoice of 10,00, on screen, split in two.
std::unique_ptr<Contapag> splitOnScreen(fattest::StockInstallation &inst)
{
    // The total of 10,00 gives two rows of 5,00, which sumAndCount relies on.
    AccountsInvoice inv;
    fattest::AccountsNota n;
    n.entsaida = "E";
    n.totnota = "10.00";
    fattest::storeNota(inst, n, &inv);
    auto d = std::make_unique<Contapag>(inst.db(), inv, false, false);
    d->show();
    // A warning instead of QVERIFY, because that macro returns without a value and this function
    // returns a dialog.
    if (!QTest::qWaitForWindowExposed(d.get()))
        qWarning("payables dialog not exposed");
    d->countBox()->setValue(2);
    d->split();
    return d;
}

} // namespace

// Each test builds its own installation, stores an invoice and titles, drives a dialog by mouse
// and keys, then reads the tables back with dump or count. Answers to message boxes are put into
// `answers` before the click that raises the question; the recorded messages are compared
// afterwards. Most tests use SQLite; contarecPostsTheStoredTitles also covers PostgreSQL.
class TestAccountsDialogs : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test and each data row. The registry of work windows is shared
    // by the process, so holds left by one test would otherwise be counted in the next.
    void cleanup() { fat::ui::WorkWindows::instance().reset(); }

    // --- Contarec -------------------------------------------------------------------------

    void contarecLayout()
    {
        // Checks the receivables dialog as first shown: title, modality, focus, list contents,
        // field lengths and the grid's texts.
        fattest::StockInstallation inst("sqlite");
        seedPicks(inst);
        AccountsInvoice inv;
        fattest::AccountsNota n;
        n.nparc = 3;
        fattest::storeNota(inst, n, &inv);
        // An amount above a thousand shows both marks of the Brazilian format: 1234.56 becomes
        // "1.234,56".
        fattest::storeTitle(inst, "fatura.fichas", E1, n.nota, "       123A", QDate(2027, 1, 27), "1234.56");
        fattest::storeTitle(inst, "fatura.fichas", E1, n.nota, "       123B", QDate(2027, 2, 26), "10.00");
        Contarec d(inst.db(), inv, "FICHAS");
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.windowTitle(), QStringLiteral("Integração Contas a receber"));
        QVERIFY(d.isModal());
        // Without a close button, and with Escape ignored as checked at the end, the user has to
        // answer through the dialog itself.
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(QApplication::focusWidget(), d.tipoList());
        for (QComboBox *list : {d.tipoList(), d.refeList(), d.cobrList()}) {
            // The blank entry plus the two codes of seedPicks; the blank one is current at first.
            QCOMPARE(list->count(), 3);
            QCOMPARE(list->currentText(), QString());
            QCOMPARE(list->itemText(2), QStringLiteral("12 - Segundo"));
        }
        QCOMPARE(d.numrBox()->maxLength(), 9);
        QCOMPARE(d.descrBox()->maxLength(), 40);
        QCOMPARE(d.grupBox()->maxLength(), 15);
        QCOMPARE(d.cctpBox()->maxLength(), 5);
        QCOMPARE(headers(d.grid()), (QStringList{"Documento", "Vencimento", "Valor"}));
        QCOMPARE(gridTexts(d.grid()), (QStringList{"       123A|27/01/2027|1.234,56", "       123B|26/02/2027|10,00"}));
        QCOMPARE(d.confirmButton()->toolTip(), QStringLiteral("Confirma integração de dados"));
        // Escape does not leave.
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(d.isVisible());
    }

    // The kind, in any letter case, chooses the installments; "Nota" is the invoice as one title.
    void contarecKinds_data()
    {
        // The rows are what the grid must show from the same stored titles. "pnota" is no known
        // kind and gives an empty grid, not the whole invoice.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("fichas") << "fichas" << QStringList{"       123A|27/01/2027|100,00"};
        QTest::newRow("Duplicat") << "Duplicat" << QStringList{"       123A|28/01/2027|200,00", "       123B|28/02/2027|100,00"};
        QTest::newRow("DUPLICAT") << "DUPLICAT" << QStringList{"       123A|28/01/2027|200,00", "       123B|28/02/2027|100,00"};
        QTest::newRow("Nota") << "Nota" << QStringList{"       123|28/12/2026|300,00"};
        QTest::newRow("nota") << "nota" << QStringList{"       123|28/12/2026|300,00"};
        QTest::newRow("other") << "pnota" << QStringList{};
    }
    void contarecKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, rows);
        fattest::StockInstallation inst("sqlite");
        AccountsInvoice inv;
        fattest::AccountsNota n;
        fattest::storeNota(inst, n, &inv);
        fattest::storeTitle(inst, "fatura.fichas", E1, n.nota, "       123A", QDate(2027, 1, 27), "100.00");
        // Installment B is stored before A, so the expected order A, B shows that the grid sorts
        // by number rather than by order of storage.
        fattest::storeTitle(inst, "fatura.duplicat", E1, n.nota, "       123B", QDate(2027, 2, 28), "100.00");
        fattest::storeTitle(inst, "fatura.duplicat", E1, n.nota, "       123A", QDate(2027, 1, 28), "200.00");
        // Another invoice's titles are not listed.
        fattest::storeTitle(inst, "fatura.duplicat", E1, "       124", "       124A", QDate(2027, 1, 28), "1.00");
        // The dialog is not shown here: the grid is filled by the constructor already.
        Contarec d(inst.db(), inv, kind);
        QCOMPARE(gridTexts(d.grid()), rows);
    }

    // Slips chosen over duplicatas; installments without titles: no hand-off.
    void receivablesKind()
    {
        // The last argument is the invoice's number of installments. With 0 the invoice itself is
        // the title; with 2 and no titles stored the answer is empty. Once both tables hold
        // titles, fichas wins over duplicat.
        fattest::StockInstallation inst("sqlite");
        using fat::documents::receivablesKind;
        QCOMPARE(receivablesKind(inst.db(), E1, "         1", 0), QStringLiteral("Nota"));
        QCOMPARE(receivablesKind(inst.db(), E1, "         1", 2), QString());
        fattest::storeTitle(inst, "fatura.duplicat", E1, "         1", "         1A", QDate(2027, 1, 1), "1");
        QCOMPARE(receivablesKind(inst.db(), E1, "         1", 2), QStringLiteral("Duplicat"));
        fattest::storeTitle(inst, "fatura.fichas", E1, "         1", "         1A", QDate(2027, 1, 1), "1");
        QCOMPARE(receivablesKind(inst.db(), E1, "         1", 2), QStringLiteral("fichas"));
        // The same invoice number in another company finds no titles, so the search is by company
        // as well.
        QCOMPARE(receivablesKind(inst.db(), "  2", "         1", 2), QString());
    }

    // Yes writes one title per row with the chosen codes (a blank list is 0); No writes
    // nothing. Both close; the question defaults to No.
    void contarecConfirm_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void contarecConfirm()
    {
        // Drives a whole confirmation by keyboard for both answers, with the invoice as a single
        // title.
        QFETCH(bool, yes);
        fattest::StockInstallation inst("sqlite");
        seedPicks(inst);
        AccountsInvoice inv;
        fattest::AccountsNota n;
        fattest::storeNota(inst, n, &inv);
        Contarec d(inst.db(), inv, "Nota");
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Index 2 is code 12 and index 1 is code 1. The kind list stays on its blank entry, which
        // is what yields tipd=0 below.
        d.refeList()->setCurrentIndex(2);
        d.cobrList()->setCurrentIndex(1);
        QTest::keyClicks(d.numrBox(), "N1");
        QTest::keyClicks(d.descrBox(), "Venda");
        QTest::keyClicks(d.grupBox(), "G");
        QTest::keyClicks(d.cctpBox(), "123");
        // Queued before the button is pressed, because the question is asked and answered within
        // that key press.
        inst.messages().answers = {yes ? Answer::Yes : Answer::No};
        d.confirmButton()->setFocus();
        QTest::keyClick(d.confirmButton(), Qt::Key_Space);
        QVERIFY(!d.isVisible());
        QCOMPARE(inst.messages().shown.size(), 1);
        const auto &q = inst.messages().shown.first();
        QCOMPARE(q.title, QStringLiteral("Atenção !!!"));
        QCOMPARE(q.text, QStringLiteral("Confirma a integração com Contas a Receber?"));
        QCOMPARE(q.defaultAnswer, Answer::No);
        // snum keeps the invoice number's leading blanks, while nota and dp are stored without
        // them. The bank and cost centre come from the invoice header, and datit is the day of the
        // run.
        QCOMPARE(inst.dump("contasbd.debito", {"nume", "snum", "nota", "dp", "vcto", "vald", "tipd", "refe", "numr",
                                               "cobr", "descr", "grup", "cctp", "datit", "banc", "ccusto"}),
                 yes ? QStringList{"nume=1;snum=       123;nota=123;dp=123;vcto=2026-12-28;vald=300.00;tipd=0;refe=12;"
                                   "numr=N1;cobr=1;descr=Venda;grup=G;cctp=123;datit="
                                   + QDate::currentDate().toString(Qt::ISODate) + ";banc=5;ccusto=CC01"}
                     : QStringList{});
    }

    // The posting reads the invoice and its titles again: a title another station revalued
    // is posted at its amount now; an invoice another station deleted gets no title, and
    // nothing stays staged. A posting the accounts system cannot take (held by another
    // station past the wait, writes refused as by a read-only file) is staged in intreceb with
    // the chosen classification, and the message says so.
    void contarecPostsTheStoredTitles_data()
    {
        // Two backends by four events give eight rows, named such as "sqlite busy".
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("meanwhile");
        for (const char *b : {"sqlite", "postgresql"})
            for (const char *m : {"revalued", "deleted", "busy", "read-only"})
                QTest::newRow(qPrintable(QString::fromLatin1(b) + u' ' + QString::fromLatin1(m))) << QString::fromLatin1(b) << QString::fromLatin1(m);
    }
    void contarecPostsTheStoredTitles()
    {
        // An invoice of two titles of 150.00 is staged when the dialog opens, something happens on
        // a second connection, and then the user confirms. The checks cover the posted titles, the
        // staged ones and the message.
        QFETCH(QString, backend);
        QFETCH(QString, meanwhile);
        // Skipped by hand: here the backend is a column of this test's own rows, while
        // STOCK_BACKEND fetches a global one.
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        fattest::StockInstallation inst(backend);
        Database &db = inst.db();
        AccountsInvoice inv;
        fattest::AccountsNota n;
        const qint64 notaId = fattest::storeNota(inst, n, &inv);
        fattest::storeTitle(inst, "fatura.duplicat", E1, n.nota, "       123A", QDate(2027, 1, 28), "150.00");
        fattest::storeTitle(inst, "fatura.duplicat", E1, n.nota, "       123B", QDate(2027, 2, 28), "150.00");
        Contarec d(db, inv, "duplicat");
        // Staging writes one intreceb row per title before the user has chosen anything, hence 2
        // rows with no description yet.
        QVERIFY(d.stageFirst());
        QCOMPARE(inst.count("fatura.intreceb"), 2);
        QTest::keyClicks(d.descrBox(), "Venda");
        // A second connection to the same installation plays the other station.
        Database other(db.installation());
        std::optional<fat::data::Transaction> holding;
        // Title B goes from 150.00 to 170.00 after the dialog has read it, so a posting from the
        // dialog's old copy would show 150.00.
        if (meanwhile == u"revalued") {
            Table dup = other.table("fatura.duplicat");
            Row b = *dup.first(Filter().equal("dupl", "       123B"));
            b.setDecimal("valor", dec("170.00"));
            QVERIFY(dup.update(b).ok());
        } else if (meanwhile == u"deleted") {
            QVERIFY(other.table("fatura.nota").remove(notaId).ok());
        } else if (meanwhile == u"busy") {
            // Shortens the wait for a lock to 300 ms on the dialog's connection, so the test need
            // not sit out the normal wait.
            db.exec(db.isPostgres() ? QStringLiteral("SET lock_timeout = 300") : QStringLiteral("PRAGMA busy_timeout = 300"));
            // The open transaction keeps its lock until holding.reset() below, so it spans the
            // whole confirmation.
            holding.emplace(other);
            // PostgreSQL locks just this one table, so staging in another table still works. On
            // SQLite a DELETE that matches no row is enough to take the write lock without
            // changing data.
            if (other.isPostgres())
                other.exec(QStringLiteral("LOCK TABLE contasbd.debito IN ACCESS EXCLUSIVE MODE"));
            else
                other.exec(QStringLiteral("DELETE FROM contasbd.debito WHERE nume = -1"));
        } else {
            // A trigger refuses inserts into debito with the error a read-only database would
            // give, while fatura stays writable for staging. On PostgreSQL the error code 25006 is
            // the one for a read-only transaction.
            if (db.isPostgres()) {
                db.exec(QStringLiteral("CREATE FUNCTION contasbd.somente_leitura() RETURNS trigger LANGUAGE plpgsql AS "
                                       "$$BEGIN RAISE EXCEPTION 'cannot execute INSERT in a read-only transaction' "
                                       "USING ERRCODE = '25006'; END$$"));
                db.exec(QStringLiteral("CREATE TRIGGER somente_leitura BEFORE INSERT ON contasbd.debito "
                                       "FOR EACH ROW EXECUTE FUNCTION contasbd.somente_leitura()"));
            } else {
                db.exec(QStringLiteral("CREATE TRIGGER contasbd.somente_leitura BEFORE INSERT ON debito "
                                       "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END"));
            }
        }
        d.show();
        // One answer is enough: the second message, if any, is a notice and not a question.
        inst.messages().answers = {Answer::Yes};
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        // Released before the checks, since reading debito on PostgreSQL would otherwise wait for
        // the exclusive lock.
        holding.reset();
        // Success shows nothing beyond the question, posts B at 170.00 and clears the staged rows.
        if (meanwhile == u"revalued") {
            QCOMPARE(inst.messages().shown.size(), 1);
            QCOMPARE(inst.dump("contasbd.debito", {"dp", "vald"}), (QStringList{"dp=123A;vald=150.00", "dp=123B;vald=170.00"}));
            QCOMPARE(inst.count("fatura.intreceb"), 0);
            return;
        }
        // The question, then the notice that the posting did not take place.
        QCOMPARE(inst.messages().shown.size(), 2);
        const QString said = inst.messages().lastText();
        QVERIFY2(said.startsWith("Integração com Contas a Receber não efetuada."), qPrintable(said));
        QCOMPARE(inst.count("contasbd.debito"), 0);
        // With the invoice gone there is nothing to keep for later, so the staged rows are removed
        // too.
        if (meanwhile == u"deleted") {
            QVERIFY2(said.contains("A nota fiscal 123 foi excluída por outra estação."), qPrintable(said));
            QCOMPARE(inst.count("fatura.intreceb"), 0);
            return;
        }
        if (meanwhile == u"busy")
            QVERIFY2(said.contains(Database::busyText()), qPrintable(said));
        // The note about staging must be the last line, after the reason.
        QVERIFY2(said.endsWith(u'\n' + AccountsGateway::stagedMessage()), qPrintable(said));
        // On SQLite a station holding the accounts file holds every write: the copy staged when
        // the dialog opened stays, unclassified; elsewhere the chosen values replace it.
        const QString descr = meanwhile == u"busy" && !db.isPostgres() ? QString() : QStringLiteral("Venda");
        QCOMPARE(inst.dump("fatura.intreceb", {"dp", "vald", "descr"}),
                 (QStringList{"dp=123A;vald=150.00;descr=" + descr, "dp=123B;vald=150.00;descr=" + descr}));
    }

    // A failure at the last title writes nothing and says so.
    void contarecFailure()
    {
        // The rule returns a text to refuse a row and an empty string to let it pass. Title 123A
        // is accepted and 123B refused; a count of 0 afterwards shows that A was rolled back with
        // it.
        fattest::StockInstallation inst("sqlite");
        inst.db().setInsertRule("contasbd.debito", [](Database &, const Row &row, const Row *) {
            return row.text("dp").endsWith(u'B') ? QStringLiteral("falha provocada") : QString();
        });
        AccountsInvoice inv;
        fattest::AccountsNota n;
        fattest::storeNota(inst, n, &inv);
        fattest::storeTitle(inst, "fatura.duplicat", E1, n.nota, "       123A", QDate(2027, 1, 28), "150.00");
        fattest::storeTitle(inst, "fatura.duplicat", E1, n.nota, "       123B", QDate(2027, 2, 28), "150.00");
        Contarec d(inst.db(), inv, "duplicat");
        d.show();
        inst.messages().answers = {Answer::Yes};
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        // The question and the failure notice, which carries the rule's own text.
        QCOMPARE(inst.messages().shown.size(), 2);
        QVERIFY(inst.messages().lastText().startsWith("Integração com Contas a Receber não efetuada."));
        QVERIFY(inst.messages().lastText().contains("falha provocada"));
        QCOMPARE(inst.count("contasbd.debito"), 0);
        // The caller can learn from result() that nothing was posted, although the question was
        // answered Yes.
        QVERIFY(!d.result().ok);
    }

    // --- the installed hand-off -------------------------------------------------------------

    void receivablesHandoff()
    {
        // Goes through the installed hand-off rather than opening the dialogs directly: first
        // receivables, then payables, each with its parameter off and then on.
        fattest::StockInstallation inst("sqlite");
        // Replaces the process-wide hand-off, so the test has to take it out again at its end.
        fat::integration::installIntegrationHandoff();
        auto &h = fat::documents::handoff();
        fattest::AccountsNota n;
        const qint64 id = fattest::storeNota(inst, n);
        // Just the row id, company and number are set; the date and amount checked below come from
        // the stored header.
        StockDocument doc;
        doc.notaId = id;
        doc.empr = E1;
        doc.ndoc = n.nota;

        // Switch off: nothing offered.
        h.afterInvoiceSaved(nullptr, "pnota", doc, "X", "Nota");
        QVERIFY(inst.messages().shown.isEmpty());

        // The whole-invoice title is handed off with parametr.nparcela 0 as well.
        inst.setParametr({{"integrarec", true}, {"nparcela", QVariant::fromValue(fat::Decimal(0))}});
        h.afterInvoiceAccounts(nullptr, "pnota", id, QString()); // nothing to hand off
        QVERIFY(inst.messages().shown.isEmpty());
        // Both the answer and the click are prepared first, since afterInvoiceSaved blocks while
        // the modal dialog is open.
        inst.messages().answers = {Answer::Yes};
        whenOpen("Contarec", [](QDialog *d) {
            QTest::mouseClick(static_cast<Contarec *>(d)->confirmButton(), Qt::LeftButton);
        });
        h.afterInvoiceSaved(nullptr, "pnotaped", doc, "X", "Nota");
        QCOMPARE(inst.dump("contasbd.debito", {"nume", "dp", "vcto", "vald"}),
                 QStringList{"nume=1;dp=123;vcto=2026-12-28;vald=300.00"});

        // An incoming invoice goes to payables, straight into credito while it is there.
        fattest::AccountsNota in;
        in.entsaida = "E";
        // The document now points to a second header, stored as incoming; its other fields are
        // reused because company and number are the same.
        doc.notaId = fattest::storeNota(inst, in);
        h.afterInvoiceSaved(nullptr, "pnotaent", doc, "X", "nota"); // switch off
        inst.setParametr({{"integrapag", true}});
        inst.messages().answers = {Answer::Yes};
        // Starts as true so that the check below also fails if the dialog never opened and the
        // callback did not run.
        bool staged = true;
        whenOpen("Contapag", [&staged](QDialog *d) {
            auto *p = static_cast<Contapag *>(d);
            staged = p->isStaged();
            QTest::mouseClick(p->confirmButton(), Qt::LeftButton);
        });
        h.afterInvoiceSaved(nullptr, "pnotaent", doc, "X", "nota");
        QVERIFY(!staged);
        QCOMPARE(inst.dump("contasbd.credito", {"nume", "dp", "valc"}), QStringList{"nume=1;dp=123;valc=300.00"});
        // The title went straight into credito, so no staged copy may remain.
        QCOMPARE(inst.count("fatura.intpagar"), 0);
        // Removes the hand-off, so later tests in this process do not run with it.
        fat::documents::Handoff::install(nullptr);
    }

    void handoffWithoutAccountsDatabase()
    {
        // The installation is created with just geral and fatura, so there is no contasbd to post
        // to. Receivables are then refused with a message, while payables go to fatura.intpagar.
        fattest::StockInstallation inst("sqlite", {DbGeral, DbFatura});
        inst.setParametr({{"integrarec", true}, {"integrapag", true}});
        fat::integration::IntegrationHandoff h;
        fattest::AccountsNota n;
        const qint64 out = fattest::storeNota(inst, n);
        h.afterInvoiceAccounts(nullptr, "pnota", out, "Nota");
        // One message and no question: the receivables dialog is not opened at all.
        QCOMPARE(inst.messages().shown.size(), 1);
        QVERIFY(inst.messages().lastText().startsWith(AccountsGateway::absentMessage()));
        // Payables are staged instead.
        n.entsaida = "E";
        const qint64 in = fattest::storeNota(inst, n);
        inst.messages().answers = {Answer::Yes};
        // Starts as false here, the opposite of the value expected, so a callback that did not run
        // is noticed.
        bool staged = false;
        whenOpen("Contapag", [&staged](QDialog *d) {
            auto *p = static_cast<Contapag *>(d);
            staged = p->isStaged();
            QTest::mouseClick(p->confirmButton(), Qt::LeftButton);
        });
        h.afterInvoiceAccounts(nullptr, "pnotaent", in, "nota");
        QVERIFY(staged);
        QCOMPARE(inst.dump("fatura.intpagar", {"nume", "dp", "valc"}), QStringList{"nume=1;dp=123;valc=300.00"});
    }

    // --- Contapag ---------------------------------------------------------------------------

    // Confirming at once: one title of the whole invoice, numbers without blanks.
    void contapagAtOnce()
    {
        // The count box stays at 0 and nothing is split; the dialog still offers one row for the
        // whole invoice.
        fattest::StockInstallation inst("sqlite");
        AccountsInvoice inv;
        fattest::AccountsNota n;
        n.entsaida = "E";
        fattest::storeNota(inst, n, &inv);
        Contapag d(inst.db(), inv, false, false);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.windowTitle(), QStringLiteral("Integração  Entradas/Contas a pagar"));
        QVERIFY(d.isModal());
        QCOMPARE(QApplication::focusWidget(), d.tipoList());
        QVERIFY(!d.tipoNumber());
        QCOMPARE(d.countBox()->value(), 0);
        // Mode 1 is preset, and 0 days puts the due date on the issue date.
        QVERIFY(d.modeButton(1)->isChecked());
        QCOMPARE(headers(d.grid()), (QStringList{"Documento", "Vcto em dias", "Vencimento", "Valor"}));
        QCOMPARE(gridTexts(d.grid()), QStringList{"       123|0|28/12/2026|300,00"});
        inst.messages().answers = {Answer::Yes};
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(inst.messages().shown.first().text, QStringLiteral("Confirma a integração com Contas a Pagar?"));
        // The grid shows the number with its blanks, the stored title has "123" in all four number
        // fields. The bank is 0 although the header names bank 5.
        QCOMPARE(inst.dump("contasbd.credito", {"nume", "forn", "snum", "nota", "dp", "fat", "vcto", "valc", "banc"}),
                 QStringList{"nume=1;forn=17;snum=123;nota=123;dp=123;fat=123;vcto=2026-12-28;valc=300.00;banc=0"});
        QCOMPARE(inst.count("fatura.intpagar"), 0);
    }

    void split_data()
    {
        // Shares are cut to whole reais and the last title takes the rest: 10.00 by 4 gives 2,00
        // three times and 4,00; 100.50 by 2 gives 50,00 and 50,50.
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("amounts");
        QTest::newRow("10.00/4") << "10.00" << 4 << QStringList{"2,00", "2,00", "2,00", "4,00"};
        QTest::newRow("100.50/2") << "100.50" << 2 << QStringList{"50,00", "50,50"};
        QTest::newRow("99.00/3") << "99.00" << 3 << QStringList{"33,00", "33,00", "33,00"};
        // Below a real each, whole reais would leave titles of nothing: cents instead.
        QTest::newRow("3.00/4") << "3.00" << 4 << QStringList{"0,75", "0,75", "0,75", "0,75"};
        // 0.35 by 10 is 0.035, cut to 0,03; nine of them make 0.27, so the last title carries
        // 0,08.
        QTest::newRow("0.35/10") << "0.35" << 10
                                 << QStringList{"0,03", "0,03", "0,03", "0,03", "0,03", "0,03", "0,03", "0,03", "0,03", "0,08"};
    }

    // A value the grid cannot take is refused with the reason, and the row keeps what it had.
    void gridRefusalsSayWhy_data()
    {
        // Column 1 holds the days and column 3 the amount, by the grid's header order.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative amount") << 3 << "-1,00" << "Valor - valor negativo não é aceito.";
        QTest::newRow("letters") << 3 << "abc" << "Valor - valor inválido.";
        // One cent above the largest amount that fits.
        QTest::newRow("amount too large") << 3 << "100.000.000.000,00"
                                          << "Valor - valor não cabe no campo (máximo 99.999.999.999,99).";
        // One above the largest number of days.
        QTest::newRow("1000 days") << 1 << "1000" << "Vcto em dias - valor não cabe no campo (máximo 999).";
        QTest::newRow("negative days") << 1 << "-5" << "Vcto em dias - valor negativo não é aceito.";
        // Digits followed by a letter are refused as a whole, not read as 12.
        QTest::newRow("letters for days") << 1 << "12a" << "Vcto em dias - valor inválido.";
    }
    void gridRefusalsSayWhy()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        fattest::StockInstallation inst("sqlite");
        const std::unique_ptr<Contapag> d = splitOnScreen(inst);
        QAbstractItemModel *m = d->grid()->model();
        const QString before = m->index(0, column).data().toString();
        // Cleared so that the message compared below can come only from this refusal.
        inst.messages().clear();
        QVERIFY(!m->setData(m->index(0, column), text));
        // Polled while events are processed, so the check also holds if the message is shown after
        // setData has returned.
        QTRY_COMPARE(inst.messages().lastText(), message);
        QCOMPARE(m->index(0, column).data().toString(), before);
    }
    void split()
    {
        QFETCH(QString, total);
        QFETCH(int, count);
        QFETCH(QStringList, amounts);
        fattest::StockInstallation inst("sqlite");
        AccountsInvoice inv;
        fattest::AccountsNota n;
        n.entsaida = "E";
        // totnota is a bare pointer into this array, so `t` must live until storeNota has read it.
        const QByteArray t = total.toLatin1();
        n.totnota = t.constData();
        fattest::storeNota(inst, n, &inv);
        Contapag d(inst.db(), inv, false, false);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Typed into the count box and left by Tab.
        d.countBox()->setFocus();
        // Selected first, so the typed count replaces the 0 instead of being added to it.
        d.countBox()->selectAll();
        QTest::keyClicks(d.countBox(), QString::number(count));
        // Leaving the box is what triggers the split; split() is not called here.
        QTest::keyClick(d.countBox(), Qt::Key_Tab);
        QStringList shown;
        for (int r = 0; r < d.rows().size(); ++r)
            shown << d.grid()->model()->index(r, 3).data().toString();
        QCOMPARE(shown, amounts);
        // Once split, the document is the number without its blanks plus a letter, A for the
        // first.
        QCOMPARE(d.rows().first().ndoc, QStringLiteral("123A"));
        inst.messages().answers = {Answer::Yes};
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        // One credito row per installment shown.
        QCOMPARE(inst.count("contasbd.credito"), count);
    }

    // Due dates by mode and days (issue dates: Friday 04/12/2026, Monday 28/12/2026).
    void dueDates_data()
    {
        QTest::addColumn<QDate>("emissao");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("feriado");
        QTest::addColumn<QDate>("vcto");
        // 4 December plus 30 days is Sunday 3 January; mode 1 keeps it even with the last flag on.
        QTest::newRow("DD 30 onto a Sunday stays") << QDate(2026, 12, 4) << 1 << 30 << true << QDate(2027, 1, 3);
        // Mode 2 counts from the Monday after the issue week: from Monday 28 December that is 4
        // January, a full week later.
        QTest::newRow("DFS 0 from a Monday") << QDate(2026, 12, 28) << 2 << 0 << true << QDate(2027, 1, 4);
        // 4 January plus 5 days is Saturday 9 January; with the flag on it moves to Monday the
        // 11th, with it off it stays.
        QTest::newRow("DFS 5 onto Saturday, moved") << QDate(2026, 12, 28) << 2 << 5 << true << QDate(2027, 1, 11);
        QTest::newRow("DFS 5 onto Saturday, kept") << QDate(2026, 12, 28) << 2 << 5 << false << QDate(2027, 1, 9);
        // Mode 3 counts from the end of the fortnight: an issue on the 4th gives the 16th, the day
        // after the 15th.
        QTest::newRow("DFQ 0 before the 15th") << QDate(2026, 12, 4) << 3 << 0 << true << QDate(2026, 12, 16);
    }
    void dueDates()
    {
        // Enters the days through the cell editor as a user would, then checks both the row in the
        // dialog and the stored title.
        QFETCH(QDate, emissao);
        QFETCH(int, mode);
        QFETCH(int, days);
        QFETCH(bool, feriado);
        QFETCH(QDate, vcto);
        fattest::StockInstallation inst("sqlite");
        AccountsInvoice inv;
        fattest::AccountsNota n;
        n.entsaida = "E";
        n.emissao = emissao;
        fattest::storeNota(inst, n, &inv);
        Contapag d(inst.db(), inv, false, feriado);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Changing the value alone is not relied on for the split; the click on the mode below
        // does it.
        d.countBox()->setValue(2);
        QTest::mouseClick(d.modeButton(mode), Qt::LeftButton); // choosing a mode splits
        QCOMPARE(d.rows().size(), 2);
        // The days typed into the first row's cell and left by Tab.
        const QModelIndex cell = d.grid()->model()->index(0, 1);
        d.grid()->setFocus();
        d.grid()->setCurrentIndex(cell);
        // Setting the current cell may already have opened its editor, in which case a line edit
        // has the focus; otherwise the editor is opened here.
        if (!qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            d.grid()->edit(cell);
        QWidget *editor = QApplication::focusWidget();
        // Without an editor the keys would go to the grid itself, so the test stops here.
        QVERIFY(editor && editor != d.grid());
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
        QTest::keyClicks(editor, QString::number(days));
        QTest::keyClick(editor, Qt::Key_Tab);
        // Tab commits the cell, and the due date must follow the days at once.
        QCOMPARE(d.rows().at(0).days, days);
        QCOMPARE(d.rows().at(0).vcto, vcto);
        inst.messages().answers = {Answer::Yes};
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        // The three date fields of the title take the same date; one arg() call fills each %1.
        // Just the first title is compared, since the days were typed into its row.
        QCOMPARE(inst.dump("contasbd.credito", {"dp", "vcto", "nvcto", "datp"}).first(),
                 QStringLiteral("dp=123A;vcto=%1;nvcto=%1;datp=%1").arg(vcto.toString(Qt::ISODate)));
    }

    // Changing the count drops typed amounts; the sum must match before anything is written;
    // a count of 0 leaves no row and always shows the message.
    void sumAndCount()
    {
        // Starts from two rows of 5,00 for a total of 10,00 and goes through mismatch, new split,
        // no rows and a matching sum, in one dialog.
        fattest::StockInstallation inst("sqlite");
        const std::unique_ptr<Contapag> dialog = splitOnScreen(inst);
        Contapag &d = *dialog;
        QAbstractItemModel *m = d.grid()->model();
        // Makes the sum 7,00 + 5,00 = 12,00 against an invoice of 10,00. The refused "abc" further
        // down leaves the 7,00 in place.
        QVERIFY(m->setData(m->index(0, 3), "7,00"));
        QVERIFY(m->setData(m->index(0, 1), "10"));
        QVERIFY(!m->setData(m->index(0, 3), "abc"));
        inst.messages().answers = {Answer::Yes};
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        // A wrong sum keeps the dialog open for correction, and nothing is stored.
        QVERIFY(d.isVisible());
        QCOMPARE(inst.messages().shown.last().title, QStringLiteral("Atenção ..."));
        QCOMPARE(inst.messages().lastText(), Contapag::sumMessage());
        QCOMPARE(inst.messages().shown.last().icon, fat::ui::Messages::Icon::Critical);
        QCOMPARE(inst.count("contasbd.credito"), 0);

        // Leaving the count box splits again, dropping what was typed.
        d.countBox()->setFocus();
        // The count is still 2, yet leaving the box splits anew: the amount is back to 5.00 and
        // the days to 0.
        QTest::keyClick(d.countBox(), Qt::Key_Tab);
        QCOMPARE(d.rows().at(0).valor.toString(2), QStringLiteral("5.00"));
        QCOMPARE(d.rows().at(0).days, 0);

        d.countBox()->setValue(0);
        d.split();
        // No rows add up to nothing, which cannot match 10,00, so confirming shows the same
        // message as a wrong sum.
        QCOMPARE(d.rows().size(), 0);
        inst.messages().answers = {Answer::Yes};
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        QVERIFY(d.isVisible());
        QCOMPARE(inst.messages().lastText(), Contapag::sumMessage());

        d.countBox()->setValue(2);
        d.split();
        // 7,00 + 3,00 matches the total, so uneven amounts are accepted and stored as typed.
        QVERIFY(m->setData(m->index(0, 3), "7,00"));
        QVERIFY(m->setData(m->index(1, 3), "3,00"));
        inst.messages().answers = {Answer::Yes};
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(inst.dump("contasbd.credito", {"dp", "valc"}), (QStringList{"dp=123A;valc=7.00", "dp=123B;valc=3.00"}));
    }

    // The 27th document ends in "[", and no more than the letters allow can be asked.
    void manyInstallments()
    {
        fattest::StockInstallation inst("sqlite");
        AccountsInvoice inv;
        fattest::AccountsNota n;
        n.entsaida = "E";
        fattest::storeNota(inst, n, &inv);
        Contapag d(inst.db(), inv, false, false);
        // The box itself limits the count, so a number without a document letter cannot be
        // entered.
        QCOMPARE(d.countBox()->maximum(), fat::documents::MaxInstallments);
        d.countBox()->setValue(27);
        d.split();
        QCOMPARE(d.rows().size(), 27);
        // Letters advance by character code: the 26th row is Z, and the character after Z is "[".
        QCOMPARE(d.rows().at(25).ndoc, QStringLiteral("123Z"));
        QCOMPARE(d.rows().at(26).ndoc, QStringLiteral("123["));
    }

    // Staged: number boxes for the three lists, numbers across companies, the chosen bank.
    void staged()
    {
        // The third constructor argument opens the dialog in staged mode, in which titles go to
        // fatura.intpagar although this installation has contasbd.
        fattest::StockInstallation inst("sqlite");
        inst.insert("geral.bancos", {{"empresa", E1}, {"codigo", QVariant::fromValue(dec("7"))}, {"nome", "BANCO"},
                                     {"nomeagen", "CENTRO"}});
        inst.insert("geral.bancos", {{"empresa", "  2"}, {"codigo", QVariant::fromValue(dec("8"))}, {"nome", "OUTRO"}});
        // A staged title of another company with number 41; the new title has to get 42, not 1.
        inst.insert("fatura.intpagar", {{"empresa", "  2"}, {"nume", QVariant::fromValue(dec("41"))}});
        AccountsInvoice inv;
        fattest::AccountsNota n;
        n.entsaida = "E";
        fattest::storeNota(inst, n, &inv);
        Contapag d(inst.db(), inv, true, false);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // In staged mode the three pick lists do not exist; their accessors return null and number
        // boxes take their place.
        QVERIFY(!d.tipoList() && !d.refeList() && !d.cobrList());
        QCOMPARE(QApplication::focusWidget(), d.tipoNumber());
        // The blank entry plus the one bank of this company; bank 8 belongs to company 2 and is
        // left out.
        QCOMPARE(d.bancoList()->count(), 2);
        // The code is padded to three digits, followed by the bank's and the branch's names.
        QCOMPARE(d.bancoList()->itemText(1), QStringLiteral("007 - BANCO - CENTRO"));
        QTest::keyClicks(d.tipoNumber(), "15");
        // Gives the box a content, so the typing below can show that it is replaced: 4 and not 74
        // or 47.
        d.refeNumber()->setValue(7);
        QTest::keyClick(d.tipoNumber(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.refeNumber());
        QTest::qWait(20); // the box selects its content once entered: 4 replaces the 7
        QTest::keyClicks(d.refeNumber(), "4");
        QCOMPARE(d.refeNumber()->value(), 4);
        d.cobrNumber()->setValue(9);
        d.bancoList()->setCurrentIndex(1);
        inst.messages().answers = {Answer::Yes};
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        // Company 2's row is unchanged, and the new one carries the typed codes and bank 7 from
        // the list.
        QCOMPARE(inst.dump("fatura.intpagar", {"empresa", "nume", "tipc", "refe", "cobr", "banc", "snum"}),
                 (QStringList{"empresa=  2;nume=41;tipc=0;refe=0;cobr=0;banc=0;snum=",
                              "empresa=  1;nume=42;tipc=15;refe=4;cobr=9;banc=7;snum=123"}));
        QCOMPARE(inst.count("contasbd.credito"), 0);
    }

    // --- Pconcli ----------------------------------------------------------------------------

    void consult()
    {
        // Follows one consult window from opening to closing: customer 42 taken from the caller, a
        // change to customer 43, and what is given back at the end.
        fattest::StockInstallation inst("sqlite");
        // Makes geral.clientes available, which the next line confirms before customers are
        // stored.
        fat::data::tables::ensureLegacyTables(inst.db());
        QVERIFY(inst.db().dictionary().contains("geral.clientes"));
        inst.insert("geral.clientes", {{"clie", QVariant::fromValue(dec("42"))}, {"nome", "JOSE DA SILVA"},
                                       {"dinc", QDate(2020, 3, 15)}, {"credito", QVariant::fromValue(dec("5000"))}});
        inst.insert("geral.clientes", {{"clie", QVariant::fromValue(dec("43"))}, {"nome", "MARIA"}});
        // Stores one title; its number also serves as the day of the due date, so title 5 falls
        // due on 05/01/2027.
        auto title = [&](const char *table, int nume, int clie, const char *vald) {
            inst.insert(table, {{"empresa", E1},
                                {"nume", QVariant::fromValue(fat::Decimal(nume))},
                                {"clie", QVariant::fromValue(fat::Decimal(clie))},
                                {"nota", "1234567890"},
                                {"dp", "1234567890A"},
                                {"nvcto", QDate(2027, 1, nume)},
                                {"vald", QVariant::fromValue(dec(vald))}});
        };
        // Customer 42 has titles 1 and 5 in debito and title 3 in debrec; title 6 belongs to
        // customer 43 and must not show at first.
        title("contasbd.debito", 1, 42, "100.00");
        title("contasbd.debito", 5, 42, "50.00");
        title("contasbd.debrec", 3, 42, "50.00");
        title("contasbd.debito", 6, 43, "1.00");
        // Title 3 of 50.00 was paid in two parts, 30.00 and 20.00.
        for (const auto &[date, valo] : {std::pair{QDate(2026, 12, 1), "30.00"}, std::pair{QDate(2026, 12, 2), "20.00"}})
            inst.insert("contasbd.titrec", {{"empresa", E1},
                                            {"nume", QVariant::fromValue(dec("3"))},
                                            {"data", date},
                                            {"valo", QVariant::fromValue(dec(valo))}});

        FixtureCaller caller;
        fat::ui::useBrazilianMarks(&caller);
        // Kept for the end of the test: opening and closing the consult must change neither the
        // caller's locale nor the process default.
        const QLocale callerLocale = caller.locale();
        const QLocale processLocale;
        caller.customer = 42; // pnotaped: the invoice's customer
        caller.show();
        // Created on the heap because it deletes itself on closing; the guarded pointer `alive`
        // turns null when that has happened.
        auto *consult = new Pconcli(inst.db(), E1, &caller);
        consult->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<Pconcli> alive(consult);
        consult->show();
        QVERIFY(QTest::qWaitForWindowExposed(consult));
        QCOMPARE(consult->windowTitle(), QStringLiteral("Consulta Clientes"));
        QVERIFY(!consult->isModal());
        // The window is not modal, so the caller is locked explicitly, and the main toolbar is
        // held once for as long as the window is open.
        QVERIFY(!caller.isEnabled());
        QCOMPARE(fat::ui::WorkWindows::instance().holds(fat::ui::Target::MainToolbar), 1);
        QCOMPARE(consult->nameBox()->text(), QStringLiteral("JOSE DA SILVA"));
        QCOMPARE(consult->clienteList()->currentText(), QStringLiteral("000042 - JOSE DA SILVA"));
        QCOMPARE(consult->desdeBox()->text(), QStringLiteral("15/03/2020"));
        QCOMPARE(consult->limiteBox()->text(), QStringLiteral("5.000,00"));
        QCOMPARE(headers(consult->grid()), (QStringList{"Número", "Nota", "Duplicata", "Vcto", "Valor", "Pagto"}));
        // Lines from both tables are merged in order of number. The paid title has one line per
        // payment, with the amount and date of that payment; open titles have no payment date.
        QCOMPARE(gridTexts(consult->grid()),
                 (QStringList{"1|1234567890|1234567890A|01/01/2027|100,00|",
                              "3|1234567890|1234567890A|03/01/2027|30,00|01/12/2026",
                              "3|1234567890|1234567890A|03/01/2027|20,00|02/12/2026",
                              "5|1234567890|1234567890A|05/01/2027|50,00|"}));
        QAbstractItemModel *m = consult->grid()->model();
        // Open titles are red and payments blue; row 1 is the first payment of title 3.
        QCOMPARE(m->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
        QCOMPARE(m->index(1, 4).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
        // 100.00 + 50.00 still open, and 30.00 + 20.00 received.
        QCOMPARE(consult->aReceberBox()->text(), QStringLiteral("150,00"));
        QCOMPARE(consult->recebidoBox()->text(), QStringLiteral("50,00"));
        QCOMPARE(consult->queryButton()->toolTip(), QStringLiteral("Executa Pesquisa"));
        QCOMPARE(consult->closeButton()->toolTip(), QStringLiteral("Fecha esta janela"));

        // Typing another code clears the lines and totals until the query runs.
        consult->clienteList()->lineEdit()->selectAll();
        QTest::keyClicks(consult->clienteList()->lineEdit(), "43");
        // The name follows the typing at once, while lines and totals wait for the query, so
        // figures of one customer are not shown under another's name.
        QCOMPARE(consult->nameBox()->text(), QStringLiteral("MARIA"));
        QCOMPARE(consult->grid()->model()->rowCount(), 0);
        QCOMPARE(consult->aReceberBox()->text(), QString());
        QTest::mouseClick(consult->queryButton(), Qt::LeftButton);
        QCOMPARE(gridTexts(consult->grid()), QStringList{"6|1234567890|1234567890A|06/01/2027|1,00|"});
        QCOMPARE(consult->aReceberBox()->text(), QStringLiteral("1,00"));
        // After a query a total of nothing reads "0,00"; before it the box is empty.
        QCOMPARE(consult->recebidoBox()->text(), QStringLiteral("0,00"));

        QTest::mouseClick(consult->closeButton(), Qt::LeftButton);
        // Deletion on close is carried out by the event loop, so the check has to poll.
        QTRY_VERIFY(alive.isNull());
        QVERIFY(caller.isEnabled());
        // The hold taken at opening is released again, as is the caller.
        QCOMPARE(fat::ui::WorkWindows::instance().holds(fat::ui::Target::MainToolbar), 0);
        QCOMPARE(caller.locale(), callerLocale);
        QCOMPARE(QLocale(), processLocale);
    }

    // A caller without customer (an incoming invoice): nothing chosen, nothing listed; the
    // user picks one from the list and queries.
    void consultWithoutCustomer()
    {
        // The caller keeps its customer of 0. The title stored belongs to customer 2, so it must
        // appear only after that customer is picked.
        fattest::StockInstallation inst("sqlite");
        fat::data::tables::ensureLegacyTables(inst.db());
        for (int c = 1; c <= 3; ++c)
            inst.insert("geral.clientes", {{"clie", QVariant::fromValue(fat::Decimal(c))}, {"nome", QStringLiteral("C%1").arg(c)}});
        inst.insert("contasbd.debito", {{"empresa", E1}, {"nume", QVariant::fromValue(dec("1"))},
                                        {"clie", QVariant::fromValue(dec("2"))}, {"vald", QVariant::fromValue(dec("9"))}});
        FixtureCaller caller;
        Pconcli consult(inst.db(), E1, &caller);
        consult.show();
        QVERIFY(!consult.chosenCustomer());
        QCOMPARE(consult.grid()->model()->rowCount(), 0);
        QCOMPARE(consult.aReceberBox()->text(), QString());
        // Three customers and three entries: this list has no blank one.
        QCOMPARE(consult.clienteList()->count(), 3);
        QCOMPARE(consult.clienteList()->itemText(1), QStringLiteral("000002 - C2"));
        // A query with nobody chosen lists nothing rather than the titles of all customers.
        QTest::mouseClick(consult.queryButton(), Qt::LeftButton);
        QCOMPARE(consult.grid()->model()->rowCount(), 0);
        // Picked from the list.
        consult.clienteList()->setFocus();
        // Picks through the open popup with Return, as a user would; row 1 is customer 2.
        consult.clienteList()->showPopup();
        QAbstractItemView *popup = consult.clienteList()->view();
        popup->setCurrentIndex(popup->model()->index(1, 0));
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(consult.chosenCustomer(), std::optional<int>(2));
        QTest::mouseClick(consult.queryButton(), Qt::LeftButton);
        QCOMPARE(consult.lines().size(), 1);
        QCOMPARE(consult.aReceberBox()->text(), QStringLiteral("9,00"));
        // This window lives on the stack and is closed without deletion; closing alone must unlock
        // the caller.
        consult.close();
        QVERIFY(caller.isEnabled());
    }

    // Offered by the hand-off only while receivables integration is on.
    void consultOffered()
    {
        // Null means the consult is not offered. With integrarec on, the hand-off returns an open
        // window that locks the caller and deletes itself on closing, hence the guarded pointer.
        fattest::StockInstallation inst("sqlite");
        fat::integration::IntegrationHandoff h;
        FixtureCaller caller;
        QVERIFY(!h.openAccountConsult(caller, nullptr));
        inst.setParametr({{"integrarec", true}});
        QPointer<QWidget> w = h.openAccountConsult(caller, nullptr);
        QVERIFY(w);
        QVERIFY(!caller.isEnabled());
        w->close();
        // Also shows that the window needs no owner in the test: it goes once it is closed.
        QTRY_VERIFY(w.isNull());
        QVERIFY(caller.isEnabled());
    }
};

// The generated main asks runAccountsHelper first and runs the tests just when that returns -1, so
// this executable can also serve as a poster.
ACCOUNTS_TEST_MAIN(TestAccountsDialogs)
#include "tst_accountsdialogs.moc"
