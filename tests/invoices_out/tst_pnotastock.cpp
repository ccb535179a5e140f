// The outgoing invoice window with the stock integration installed as at start-up: the first
// save opens the real stock dialog, its confirmation posts the exit and stores its number in
// the invoice; the line delete reverses the line; without the stock database nothing is posted.
#include "data/stockgateway.h"
#include "documents/handoff.h"
#include "integration/accountshandoff.h"
#include "integration/stockdialog.h"
#include "integration/stockhandoff.h"
#include "pnota_fixture.h"
#include "ui/gridmodel.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

using namespace fat;
using fat::invoices_out::Pnota;
using pnotat::click;
using pnotat::dec;
using Answer = fat::ui::Messages::Answer;
using Kind = fat::ui::RecordingMessages::Kind;

namespace {

// Confirms each stock dialog the window opens (modally) and notes what it showed.
class DialogDriver : public QObject
{
public:
    // Holds one entry for each confirmed dialog, seven parts joined by '|'. The first-save test
    // splits an entry and reads the parts by position, 0 for the object name to 6 for the number
    // box's read-only state, so a part added or moved here changes what its indexes mean.
    QStringList seen;
    DialogDriver()
    {
        // The save click does not return while a modal dialog is up, so the test cannot press the
        // button itself. The timer fires in the event loop that runs meanwhile. Passing this as
        // context ends the connection with the driver.
        connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *d = qobject_cast<integration::StockDialog *>(w);
                // A hidden dialog may still be among the top-level widgets. Skipping it keeps one
                // that has already been answered from being noted twice.
                if (!d || !d->isVisible())
                    continue;
                // The boxes are read before the click, because confirming may close the dialog or
                // change it.
                seen << QStringList{d->objectName(), d->windowTitle(), d->dateBox()->text(), d->numberBox()->text(),
                                    d->partnerBox()->text(), d->isModal() ? "modal" : "modeless",
                                    d->numberBox()->isReadOnly() ? "read-only" : "writable"}
                            .join(u'|');
                // Both the yes and the no case press this button. What separates them is the
                // answer queued for the question that follows.
                QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
            }
        });
        // The timer repeats, so a second dialog would also be confirmed and noted. The size check
        // on seen would then show it, and the test would not hang.
        timer_.start(10);
    }

private:
    QTimer timer_;
};

// Includes invoice 61 of customer 5 with one line of MAT1, 2 × 3.00, and saves it.
void includeAndSave(Pnota *w)
{
    // One button serves both ends of the inclusion: this click starts it and the last one saves
    // it. A check that fails in between returns from this helper alone, not from the test that
    // called it.
    click(w, "IncluirSalvar");
    QVERIFY(w->incluindo());
    pnotat::typeInto(w->box("Tnota"), "61");
    ui::WorkListModel *work = w->workList();
    // The columns are looked up by field name, so the test does not depend on the order in which
    // the grid shows them.
    const QStringList fields = w->shape().fields();
    QVERIFY(work->setData(work->index(0, int(fields.indexOf("item"))), QStringLiteral("MAT1")));
    QVERIFY(work->setData(work->index(0, int(fields.indexOf("qtde"))), QStringLiteral("2")));
    QVERIFY(work->setData(work->index(0, int(fields.indexOf("punit"))), QStringLiteral("3")));
    // shown() gives read access only, so the cast writes the customer straight into the invoice on
    // the window without going through its box.
    const_cast<documents::Invoice *>(w->shown())->nota.clie = 5;
    // The bar moves to another company meanwhile: the invoice keeps its own.
    ui::Session::instance().selectCompany("  2");
    // Selecting the company changes the session, and this call tells the window. The save below
    // therefore runs with company 2 chosen, and the test expects "  1" in the stored invoice.
    w->companyChosen();
    click(w, "IncluirSalvar");
    QVERIFY(w->browsing());
    // Company 1 is selected again for the steps that follow in the test.
    ui::Session::instance().selectCompany("  1");
}

// An installation without the stock database, otherwise as the window tests have it.
struct NoStockEnv
{
    // Declared before db, so the directory outlives it and its files are not removed while the
    // database is open.
    QTemporaryDir dir;
    std::unique_ptr<data::Database> db;
    ui::RecordingMessages messages;
    NoStockEnv()
    {
        // Two databases are created and the stock one is left out, which is the whole point of
        // this environment.
        const auto inst = data::Installation::create(dir.path(), {data::DbGeral, data::DbFatura});
        db = std::make_unique<data::Database>(inst);
        data::Database::setCurrent(db.get());
        ui::Session::instance().reset();
        ui::Session::instance().setDatabase(db.get());
        ui::Messages::install(&messages);
        // The user's row exists before the session is given the user, and the companies before one
        // of them is selected.
        insert("fatura.senhas", {{"login", "TESTE"}, {"notas", true}});
        ui::Session::instance().setLoggedInUser(QStringLiteral("TESTE"), false, false);
        insert("geral.empresa", {{"numero", "  1"}, {"razao", "Empresa Um"}});
        insert("geral.empresa", {{"numero", "  2"}, {"razao", "Empresa Dois"}});
        ui::Session::instance().selectCompany(QStringLiteral("  1"));
    }
    // Teardown goes from the users of the database to the database itself: windows first, then the
    // message recorder and the session, then the current pointer. Resetting db earlier would leave
    // the session and the current pointer aimed at a destroyed object.
    ~NoStockEnv()
    {
        ui::WorkWindows::instance().reset();
        ui::Messages::install(nullptr);
        ui::Session::instance().reset();
        ui::Session::instance().setDatabase(nullptr);
        data::Database::setCurrent(nullptr);
        db.reset();
    }
    // A refused insert fails the test with the table's name, but returns from this helper alone,
    // so the lines after the call still run.
    void insert(const QString &table, const QList<QPair<QString, QVariant>> &values)
    {
        data::Table t = db->table(table);
        data::Row r;
        for (const auto &[field, value] : values)
            r.set(field, value);
        QVERIFY2(t.insert(r).ok(), qPrintable(table));
    }
    // Changes the first row of fatura.parametr, which must already exist since nothing here
    // inserts it. The session is then told to reload, because the update itself goes to the table.
    void setParam(const QString &field, const QVariant &value)
    {
        data::Table t = db->table(QStringLiteral("fatura.parametr"));
        auto row = t.first();
        QVERIFY(row.has_value());
        row->set(field, value);
        QVERIFY(t.update(*row).ok());
        ui::Session::instance().reloadParameters();
    }
};

// Takes the insert as a function because the two environments share no type: one test passes the
// insert of pnotat::Env, the other that of NoStockEnv. Customer 5 and item MAT1 are the ones
// includeAndSave enters.
void seedMasters(const std::function<void(const QString &, const QList<QPair<QString, QVariant>> &)> &insert)
{
    insert("geral.clientes", {{"clie", dec(5)}, {"nome", "Cliente Cinco"}, {"esta", "SP"}});
    insert("geral.material", {{"item", "MAT1"}, {"nome", "Material um"}, {"unid", "UN"}});
    insert("geral.unidade", {{"unid", "UN"}, {"nome", "Unidade"}, {"multip", dec(1)}});
}

} // namespace

class TestPnotaStock : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row, and cleanup() after it even
    // on failure, so the installed handoff does not outlast its test.
    void init() { integration::installIntegrationHandoff(); }
    void cleanup() { documents::Handoff::install(nullptr); }

    // The first save opens the stock dialog on the saved invoice; Yes posts the exit under the
    // invoice's company and stores its number; No posts nothing. A later save offers nothing.
    void firstSaveThroughTheDialog_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void firstSaveThroughTheDialog()
    {
        QFETCH(bool, yes);
        pnotat::Env env;
        seedMasters([&](const QString &t, const QList<QPair<QString, QVariant>> &v) { env->insert(t, v); });
        // The posted exit is checked below for this document type and this movement type.
        env->insert("estoque.tdocumen", {{"tdoc", "NF"}, {"nome", "Nota Fiscal"}});
        env->insert("geral.tipomov", {{"tmov", "SPV"}, {"nome", "Saída por venda"}});
        env.setParam("integramat", true);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        // Queued before the save, because the question is asked while the save click is still
        // running.
        env->messages().answers = {yes ? Answer::Yes : Answer::No};
        {
            DialogDriver driver;
            includeAndSave(w.get());
            QCOMPARE(driver.seen.size(), 1);
            const QStringList shown = driver.seen.first().split(u'|');
            QCOMPARE(shown.at(0), QStringLiteral("Estoque"));
            QCOMPARE(shown.at(1), QStringLiteral("Integração Gerência de Materiais"));
            QCOMPARE(shown.at(2), QDate::currentDate().toString("dd/MM/yyyy"));
            QCOMPARE(shown.at(3), QStringLiteral("61"));
            QCOMPARE(shown.at(4), QStringLiteral("Cliente Cinco"));
            QCOMPARE(shown.at(5), QStringLiteral("modal"));
            QCOMPARE(shown.at(6), QStringLiteral("read-only"));
        }
        const QList<fat::ui::RecordingMessages::Entry> asked = env->messages().shown;
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, Kind::Question);
        QCOMPARE(asked.first().text, QStringLiteral("Confirma a integração com Gerência de Materiais?"));

        const data::Row nota = env->rows("fatura.nota").first();
        QCOMPARE(nota.text("empr"), QStringLiteral("  1"));
        // The stock tables start empty, so the first exit gets number 1. After No the field stays
        // 0, the value for an invoice not posted.
        QCOMPARE(nota.decimal("nsaida").toInteger(), yes ? 1 : 0);
        QCOMPARE(w->shown()->nota.nsaida, yes ? 1 : 0);
        const QList<data::Row> saidas = env->rows("estoque.saidas");
        const QList<data::Row> items = env->rows("estoque.compsaid");
        if (!yes) {
            QVERIFY(saidas.isEmpty());
            QVERIFY(items.isEmpty());
            QCOMPARE(env.count("estoque.estoque"), 0);
            return;
        }
        QCOMPARE(saidas.size(), 1);
        QCOMPARE(saidas.first().text("empr"), QStringLiteral("  1"));
        QCOMPARE(saidas.first().decimal("numero").toInteger(), 1);
        QCOMPARE(saidas.first().text("ndoc").trimmed(), QStringLiteral("61"));
        QCOMPARE(saidas.first().text("tdoc"), QStringLiteral("NF"));
        QCOMPARE(saidas.first().text("tmov"), QStringLiteral("SPV"));
        QCOMPARE(saidas.first().decimal("clie").toInteger(), 5);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().text("item").trimmed(), QStringLiteral("MAT1"));
        QCOMPARE(items.first().decimal("qtde").toString(3), QStringLiteral("2.000"));
        QCOMPARE(items.first().decimal("punit").toString(2), QStringLiteral("3.00"));
        const QList<data::Row> balances = env->rows("estoque.estoque");
        QCOMPARE(balances.size(), 1);
        QCOMPARE(balances.first().text("empr"), QStringLiteral("  1"));
        // No balance was seeded, so the posting creates the row and takes it below zero: 0 - 2 =
        // -2.000.
        QCOMPARE(balances.first().decimal("sdis").toString(3), QStringLiteral("-2.000"));

        // A header save of the posted invoice offers nothing.
        env->messages().clear();
        {
            // A new driver starts with an empty list, so any dialog opened by this second save
            // would show up in it.
            DialogDriver driver;
            QTest::mouseClick(w->box("Tmarca"), Qt::LeftButton);
            QVERIFY(w->alterando());
            pnotat::typeInto(w->box("Tmarca"), "XYZ");
            click(w.get(), "IncluirSalvar");
            QVERIFY(w->browsing());
            QVERIFY(driver.seen.isEmpty());
        }
        QCOMPARE(env.count("estoque.saidas"), 1);
        QCOMPARE(env->rows("fatura.nota").first().decimal("nsaida").toInteger(), 1);

        // With the reversal on, deleting the line takes it out of the exit and gives the stock back.
        env.setParam("cancmat", true);
        w->grid1()->selectRow(0);
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Deleta_item");
        QCOMPARE(env.count("fatura.compnota"), 0);
        QCOMPARE(env.count("estoque.compsaid"), 0);
        QCOMPARE(env.count("estoque.saidas"), 1); // the document's header stays
        // -2.000 + 2.000 = 0.000: the balance row stays, at zero.
        QCOMPARE(env->rows("estoque.estoque").first().decimal("sdis").toString(3), QStringLiteral("0.000"));
    }

    // The switch on but no stock database: the first save says so and stages the movement for
    // the transfer (the invoice stays saved); a line delete that must reverse a posting is refused.
    void withoutTheStockDatabase()
    {
        NoStockEnv env;
        seedMasters([&](const QString &t, const QList<QPair<QString, QVariant>> &v) { env.insert(t, v); });
        env.setParam("integramat", true);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QVERIFY(w);
        {
            // No dialog is expected here. The driver is there so that an unexpected one is noted
            // rather than left waiting for an answer.
            DialogDriver driver;
            includeAndSave(w.get());
            QVERIFY(driver.seen.isEmpty());
        }
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.shown.first().kind, Kind::Message);
        QCOMPARE(env.messages.lastText(), data::StockGateway::absentMessage()
                                              + QStringLiteral("\nIntegração com Gerência de Materiais não efetuada.\n")
                                              + data::StockGateway::stagedMessage());
        data::Table nota = env.db->table("fatura.nota");
        std::optional<data::Row> saved = nota.first();
        QVERIFY(saved);
        QCOMPARE(saved->text("nota").trimmed(), QStringLiteral("61"));
        QCOMPARE(saved->decimal("nsaida").toInteger(), 0);

        // An invoice posted earlier, the reversal on and the stock database gone.
        saved->set("nsaida", dec(9));
        // Written straight to the table, so the invoice claims exit 9 although no stock database
        // exists to hold it.
        QVERIFY(nota.update(*saved).ok());
        env.setParam("cancmat", true);
        // The window is opened anew so that it reads the changed row. The new one is built before
        // reset() destroys the old one.
        w.reset(pnotat::openPnota());
        QCOMPARE(w->shown()->nota.nsaida, 9);
        env.messages.clear();
        env.messages.answers = {Answer::Yes};
        w->grid1()->selectRow(0);
        click(w.get(), "Deleta_item");
        // Two entries: the question answered with Yes, then the refusal. The line must remain both
        // in the table and on the window.
        QCOMPARE(env.messages.shown.size(), 2);
        QVERIFY(env.messages.lastText().contains(integration::StockHandoff::refusedDeleteMessage()));
        QCOMPARE(env.db->table("fatura.compnota").count(), 1);
        QCOMPARE(w->shown()->lines.size(), 1);
    }
};

QTEST_MAIN(TestPnotaStock)
#include "tst_pnotastock.moc"
