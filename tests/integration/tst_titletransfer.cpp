// Staged payable and receivable titles moved into the accounts tables, on each backend, by the
// class and by the maintenance commands integrap and integrar.
#include "accounts_fixture.h"

#include "data/transaction.h"
#include "integration/integrationcommands.h"
#include "integration/titletransfer.h"
#include "shell/maintenance/commands.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <vector>

using namespace fat::data;
using fat::integration::TitleTransfer;
using fat::integration::TitleTransferResult;
using fattest::dec;
using Kind = TitleTransfer::Kind;

// Makes Kind storable in a QVariant, the form in which kinds() puts it into the test table and
// QFETCH takes it out again. It has to stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(TitleTransfer::Kind)

namespace {

// Company codes are three characters wide with the number to the right. The blanks belong to the
// value: the expected lines and the filters compare the text as it stands, so "1" would not match.
const QString E1 = QStringLiteral("  1");
const QString E2 = QStringLiteral("  2");
// Both ends of the period most tests move. The dates just outside it, 30 November 2026 and 1
// January 2027, are staged to show that both limits are inclusive and nothing beyond them is
// taken.
const QDate Day1(2026, 12, 1);
const QDate Day31(2026, 12, 31);

// The two kinds differ in the names of their partner and value columns, so the helpers ask for the
// name by kind and one test body serves both.
QString partnerOf(Kind k) { return k == Kind::Payables ? QStringLiteral("forn") : QStringLiteral("clie"); }
QString valueOf(Kind k) { return k == Kind::Payables ? QStringLiteral("valc") : QStringLiteral("vald"); }

// Stages one title whose remaining columns are derived from the arguments: nota "A" dated
// 2026-12-01 gets dp "A/1", vcto 2026-12-31 (30 days on) and a saldo equal to its value. row()
// rebuilds the same values for the expected line, so a change to a column here needs the same
// change there.
void stage(fattest::StockInstallation &inst, Kind k, const QString &empresa, int nume, const QDate &dated,
           const QString &nota, const char *valor = "10.00")
{
    inst.insert(TitleTransfer::stagingTable(k), {{"empresa", empresa},
                                                 {"nume", QVariant::fromValue(fat::Decimal(nume))},
                                                 {partnerOf(k), QVariant::fromValue(fat::Decimal(17))},
                                                 {TitleTransfer::dateField(k), dated},
                                                 {valueOf(k), QVariant::fromValue(dec(valor))},
                                                 {"nota", nota},
                                                 {"dp", nota + QStringLiteral("/1")},
                                                 {"vcto", dated.addDays(30)},
                                                 {"saldo", QVariant::fromValue(dec(valor))},
                                                 {"descr", QStringLiteral("Parcela ") + nota},
                                                 {"ccusto", QStringLiteral("CC01")}});
}

// A title already in the accounts table: what its company's numbering goes on from.
void title(fattest::StockInstallation &inst, Kind k, const QString &empresa, int nume)
{
    // The nota "OLD" is the mark by which moved() and twoStationsAtOnce() leave these seed titles
    // out of what they compare; no staged title may use it.
    inst.insert(TitleTransfer::accountsTable(k), {{"empresa", empresa},
                                                  {"nume", QVariant::fromValue(fat::Decimal(nume))},
                                                  {"nota", QStringLiteral("OLD")}});
}

// Returns the accounts titles as text, one "field=value;..." line each, without the seeds written
// by title(). The order of the columns must stay that of row(), because the lines are compared as
// whole strings.
QStringList moved(fattest::StockInstallation &inst, Kind k)
{
    QStringList out;
    for (const QString &line :
         inst.dump(TitleTransfer::accountsTable(k),
                   {"empresa", "nume", "nota", "dp", partnerOf(k), TitleTransfer::dateField(k), valueOf(k), "vcto",
                    "saldo", "descr", "ccusto"}))
        if (!line.contains(QStringLiteral("nota=OLD")))
            out << line;
    return out;
}

// Only the staged number and the nota are listed: enough to tell which titles were left behind,
// and that they kept their own numbers.
QStringList staged(fattest::StockInstallation &inst, Kind k)
{
    return inst.dump(TitleTransfer::stagingTable(k), {"nume", "nota"});
}

// Builds the line moved() should give for a title staged with the default value. The partner 17
// and the amount 10.00 are those stage() writes, while nume is the number the transfer should
// assign, not the staged one.
QString row(Kind k, const QString &empresa, int nume, const QString &nota, const QDate &dated)
{
    return QStringLiteral("empresa=%1;nume=%2;nota=%3;dp=%3/1;%4=17;%5=%6;%7=10.00;vcto=%8;saldo=10.00;"
                          "descr=Parcela %3;ccusto=CC01")
        .arg(empresa, QString::number(nume), nota, partnerOf(k), TitleTransfer::dateField(k),
             dated.toString(Qt::ISODate), valueOf(k), dated.addDays(30).toString(Qt::ISODate));
}

// Lists the folder with hidden entries included and sorted by name, so that two listings taken at
// different times compare equal unless something was added, removed or renamed. A change inside an
// existing file does not show.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

// The tests multiply along two axes. initTestCase_data() supplies the backends as global data, so
// each test runs once per backend, and a test whose _data slot calls kinds() runs for payables and
// for receivables on each of them. Every run builds its own installation, so no titles carry over
// from one to the next.
class TestTitleTransfer : public QObject
{
    Q_OBJECT

    QString out_, err_;

    // Runs a maintenance command inside this process and returns its exit code, leaving the
    // printed text in out_ and err_. Both are emptied first, so a check after the call sees that
    // call's text alone. The --pasta argument directs the command to the test's own installation.
    int command(fattest::StockInstallation &inst, QStringList args)
    {
        out_.clear();
        err_.clear();
        QTextStream out(&out_), err(&err_);
        args << QStringLiteral("--pasta=") + Installation::atRoot(inst.root()).programFolder();
        return fat::maintenance::dispatch(args, out, err);
    }

    // Shared by the _data slots. The rows carry the names of the commands, so a failure report
    // shows which of the two was being tested.
    void kinds()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("integrap") << Kind::Payables;
        QTest::newRow("integrar") << Kind::Receivables;
    }

private slots:
    void initTestCase_data() { fattest::addStockBackendRows(); }
    // dispatch() runs in this process and needs the two commands registered before command() is
    // first called. The tests that start the built program do not rely on this.
    void initTestCase() { fat::integration::registerIntegrationCommands(); }

    // Every company's titles of the period move, in staging order, each company going on from
    // its own highest number; the period's first and last days are in, the days around stay;
    // a second run finds nothing.
    void movesThePeriodRenumberedPerCompany_data() { kinds(); }
    void movesThePeriodRenumberedPerCompany()
    {
        QFETCH(Kind, kind);
        STOCK_BACKEND(inst);
        // The seeds differ so that numbering shared between companies would show. Company 1 goes
        // on from 7, giving A 8 and C 9; company 2 goes on from 40, giving B 41; company 3 has no
        // seed and D gets 1.
        title(inst, kind, E1, 7);
        title(inst, kind, E2, 40);
        stage(inst, kind, E1, 1, Day1, "A");
        stage(inst, kind, E2, 2, QDate(2026, 12, 15), "B");
        stage(inst, kind, E1, 3, Day31, "C");
        stage(inst, kind, E1, 4, QDate(2026, 11, 30), "ANTES");
        stage(inst, kind, E2, 5, QDate(2027, 1, 1), "DEPOIS");
        // A company with no title yet starts at 1; a staged number is never kept.
        stage(inst, kind, QStringLiteral("  3"), 6, Day1, "D");
        // Taken after the staging, so that whatever the set-up itself created in the folder is
        // already in the list and only the transfer can make a difference.
        const QStringList before = entries(Installation::atRoot(inst.root()).programFolder());

        TitleTransferResult r = TitleTransfer(inst.db(), kind).run(Day1, Day31);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.moved, 4);
        // The expected lines run by company and then by number, although the titles were staged in
        // the order A, B, C, D.
        QCOMPARE(moved(inst, kind), (QStringList{row(kind, E1, 8, "A", Day1), row(kind, E1, 9, "C", Day31),
                                                 row(kind, E2, 41, "B", QDate(2026, 12, 15)),
                                                 row(kind, QStringLiteral("  3"), 1, "D", Day1)}));
        QCOMPARE(staged(inst, kind), (QStringList{"nume=4;nota=ANTES", "nume=5;nota=DEPOIS"}));
        // Nothing goes through a file.
        QCOMPARE(entries(Installation::atRoot(inst.root()).programFolder()), before);

        // Finding nothing to move is a success with a count of 0, not an error; the commands rely
        // on the same distinction for their exit code.
        r = TitleTransfer(inst.db(), kind).run(Day1, Day31);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.moved, 0);
        QCOMPARE(moved(inst, kind).size(), 4);
        QCOMPARE(staged(inst, kind).size(), 2);

        // A period whose start lies after its end moves nothing.
        r = TitleTransfer(inst.db(), kind).run(QDate(2027, 1, 2), QDate(2026, 11, 1));
        QVERIFY(r.ok);
        QCOMPARE(r.moved, 0);
        QCOMPARE(staged(inst, kind).size(), 2);
    }

    // Only the rows read are deleted: a title staged while the run goes on stays for the next one.
    void titleStagedMeanwhileStays()
    {
        STOCK_BACKEND(inst);
        stage(inst, Kind::Payables, E1, 1, Day1, "A");
        stage(inst, Kind::Payables, E1, 2, Day1, "B");
        // However often the run calls back, NOVO is staged at the first call only, so exactly one
        // title is expected to remain.
        bool once = false;
        // NOVO lies inside the period. If the run deleted by period instead of by the rows it had
        // read, NOVO would vanish from staging without ever having reached the accounts.
        const TitleTransferResult r = TitleTransfer(inst.db(), Kind::Payables).run(Day1, Day31, [&](int, int) {
            if (!once)
                stage(inst, Kind::Payables, E2, 3, Day1, "NOVO");
            once = true;
        });
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.moved, 2);
        QCOMPARE(staged(inst, Kind::Payables), QStringList{"nume=3;nota=NOVO"});
        QCOMPARE(inst.dump("contasbd.credito", {"empresa", "nume", "nota"}),
                 (QStringList{"empresa=  1;nume=1;nota=A", "empresa=  1;nume=2;nota=B"}));
    }

    // A refused write at the last title undoes the whole run.
    void failureMovesNothing_data() { kinds(); }
    void failureMovesNothing()
    {
        QFETCH(Kind, kind);
        STOCK_BACKEND(inst);
        title(inst, kind, E1, 7);
        stage(inst, kind, E1, 1, Day1, "A");
        stage(inst, kind, E2, 2, Day1, "B");
        stage(inst, kind, E1, 3, Day1, "ULTIMO");
        // The rule is asked about each row to be inserted: an empty string accepts it, any other
        // text refuses it and comes back as the run's error. ULTIMO is staged last, so A and B
        // have already been accepted when the refusal comes, and their disappearance shows that
        // the run is undone as a whole.
        inst.db().setInsertRule(TitleTransfer::accountsTable(kind), [](Database &, const Row &r, const Row *) {
            return r.text("nota") == u"ULTIMO" ? QStringLiteral("recusado") : QString();
        });
        const TitleTransferResult r = TitleTransfer(inst.db(), kind).run(Day1, Day31);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("recusado"));
        // The count is 0 after a failure even though two titles had been written before it.
        QCOMPARE(r.moved, 0);
        QCOMPARE(moved(inst, kind), QStringList());
        QCOMPARE(staged(inst, kind), (QStringList{"nume=1;nota=A", "nume=2;nota=B", "nume=3;nota=ULTIMO"}));
    }

    // Without the accounts database the commands say so, move nothing and end in error.
    void accountsDatabaseAbsent_data() { kinds(); }
    void accountsDatabaseAbsent()
    {
        QFETCH(Kind, kind);
        QFETCH_GLOBAL(QString, backend);
        // This test cannot use STOCK_BACKEND, since it needs an installation with fewer databases,
        // so it makes the PostgreSQL check itself.
        if (backend == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        // Only these two databases are created. The staging tables are in fatura, so titles can
        // still be staged while there is nowhere to move them.
        fattest::StockInstallation inst(backend, {DbGeral, DbFatura});
        stage(inst, kind, E1, 1, Day1, "A");
        const TitleTransferResult r = TitleTransfer(inst.db(), kind).run(Day1, Day31);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, AccountsGateway::absentMessage());
        const QString name = kind == Kind::Payables ? QStringLiteral("integrap") : QStringLiteral("integrar");
        // A run that fails ends in 1; a call refused before anything is tried, as in commands(),
        // ends in 2.
        QCOMPARE(command(inst, {name, "--de=01/12/2026", "--ate=31/12/2026", "--confirmo"}), 1);
        QVERIFY2(err_.contains(AccountsGateway::absentMessage()), qPrintable(err_));
        QCOMPARE(staged(inst, kind), QStringList{"nume=1;nota=A"});
    }

    // The commands: nothing moves without --confirmo (and they say so), a bad date is refused,
    // the number moved is printed, and the period defaults to the current month.
    void commands_data() { kinds(); }
    void commands()
    {
        QFETCH(Kind, kind);
        STOCK_BACKEND(inst);
        const QString name = kind == Kind::Payables ? QStringLiteral("integrap") : QStringLiteral("integrar");
        // Read once, so that the staged dates and the count expected further down are worked out
        // from the same day.
        const QDate today = QDate::currentDate();
        stage(inst, kind, E1, 1, Day1, "A");
        stage(inst, kind, E1, 2, today, "HOJE");
        // Two months back can never fall in the current month, whatever the day, because
        // addMonths() shortens the day where the target month is shorter.
        stage(inst, kind, E1, 3, today.addMonths(-2), "VELHO");

        QCOMPARE(command(inst, {name, "--de=01/12/2026", "--ate=31/12/2026"}), 2);
        QVERIFY2(err_.contains("--confirmo") && err_.contains("nada foi movido"), qPrintable(err_));
        QCOMPARE(staged(inst, kind).size(), 3);
        QCOMPARE(moved(inst, kind), QStringList());

        // The confirmation is given here, so the exit code 2 can only come from the date: 31
        // February does not exist. The message has to repeat the text as typed.
        QCOMPARE(command(inst, {name, "--de=31/02/2026", "--confirmo"}), 2);
        QVERIFY2(err_.contains("31/02/2026"), qPrintable(err_));
        QCOMPARE(staged(inst, kind).size(), 3);

        // The current month by default.
        QCOMPARE(command(inst, {name, "--confirmo"}), 0);
        // Title A is dated 1 December 2026. When the test runs in that very month the default
        // period takes A as well as HOJE, and 2 titles move instead of 1.
        const bool todayInDecember = today.year() == 2026 && today.month() == 12;
        QVERIFY2(out_.startsWith(todayInDecember ? "2 título(s) movido(s)" : "1 título(s) movido(s)"), qPrintable(out_));
        QVERIFY(out_.contains(TitleTransfer::accountsTable(kind)));
        QVERIFY(!staged(inst, kind).contains("nume=2;nota=HOJE"));
        QVERIFY(staged(inst, kind).contains("nume=3;nota=VELHO"));
    }

    // The built program, run as the user runs it from the program folder: prints the number
    // moved, writes no file there, and a second run moves nothing.
    void builtProgram_data() { kinds(); }
    void builtProgram()
    {
        QFETCH(Kind, kind);
        const QString program = QStringLiteral(FAT_BINARY_DIR "/faturamento-manutencao");
        // The program is a separate build target, so its absence skips the test rather than
        // failing it.
        if (!QFileInfo(program).isExecutable())
            QSKIP("faturamento-manutencao is not built");
        STOCK_BACKEND(inst);
        const QString name = kind == Kind::Payables ? QStringLiteral("integrap") : QStringLiteral("integrar");
        title(inst, kind, E2, 5);
        stage(inst, kind, E1, 1, Day1, "A");
        stage(inst, kind, E2, 2, Day31, "B");
        stage(inst, kind, E2, 3, QDate(2027, 1, 1), "FORA");
        const QString folder = Installation::atRoot(inst.root()).programFolder();
        const QStringList before = entries(folder);

        // Returns the exit code, or -1 when the program does not finish within 60 seconds or
        // crashes; -1 equals none of the expected codes. Standard output is placed before standard
        // error, which is what lets the callers check how the text starts.
        auto runProgram = [&](const QStringList &args, QString *output) {
            QProcess p;
            p.setWorkingDirectory(folder);
            p.start(program, args);
            if (!p.waitForFinished(60000))
                return -1;
            *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QString output;
        // No --pasta is passed: the program has to find the installation from its working
        // directory.
        QCOMPARE(runProgram({name, "--de=01/12/2026", "--ate=31/12/2026"}, &output), 2);
        QCOMPARE(staged(inst, kind).size(), 3);
        QCOMPARE(runProgram({name, "--de=01/12/2026", "--ate=31/12/2026", "--confirmo"}, &output), 0);
        QVERIFY2(output.startsWith(QStringLiteral("2 título(s) movido(s)")), qPrintable(output));
        // Company 1 has no earlier title and starts at 1; company 2 goes on from its seed 5 to 6.
        QCOMPARE(moved(inst, kind), (QStringList{row(kind, E1, 1, "A", Day1), row(kind, E2, 6, "B", Day31)}));
        QCOMPARE(staged(inst, kind), QStringList{"nume=3;nota=FORA"});
        QCOMPARE(runProgram({name, "--de=01/12/2026", "--ate=31/12/2026", "--confirmo"}, &output), 0);
        QVERIFY2(output.startsWith(QStringLiteral("0 título(s) movido(s)")), qPrintable(output));
        QCOMPARE(entries(folder), before);
    }

    // Two workstations run the same transfer at once: every title moves once, the second run
    // waits for the first and finds what is left, and each company's numbers stay consecutive.
    void twoStationsAtOnce()
    {
        const QString program = QStringLiteral(FAT_BINARY_DIR "/faturamento-manutencao");
        if (!QFileInfo(program).isExecutable())
            QSKIP("faturamento-manutencao is not built");
        STOCK_BACKEND(inst);
        const QStringList companies = {E1, E2, QStringLiteral("  3")};
        title(inst, Kind::Payables, E2, 100);
        const int count = 150;
        {
            // The 150 inserts share one transaction, committed before either program starts, so
            // both find the complete staging table.
            Transaction tx(inst.db());
            for (int i = 1; i <= count; ++i)
                stage(inst, Kind::Payables, companies[i % 3], i, Day1.addDays(i % 28), QString::number(i));
            QVERIFY(tx.commit());
        }
        const QString folder = Installation::atRoot(inst.root()).programFolder();
        std::vector<std::unique_ptr<QProcess>> runs;
        // Both processes are started before either is waited for; start() returns at once, and
        // waiting inside this loop would run them one after the other.
        for (int i = 0; i < 2; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setWorkingDirectory(folder);
            p->start(program, {"integrap", "--de=01/12/2026", "--ate=31/12/2026", "--confirmo"});
            runs.push_back(std::move(p));
        }
        int total = 0;
        for (auto &p : runs) {
            QVERIFY(p->waitForFinished(120000));
            const QString output = QString::fromUtf8(p->readAllStandardOutput() + p->readAllStandardError());
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, qPrintable(output));
            // The output begins with the number moved, so the first word of "150 título(s)
            // movido(s)" gives 150. How the titles are shared between the two runs is left open;
            // only the sum is checked.
            total += output.section(u' ', 0, 0).toInt();
        }
        QCOMPARE(total, count);
        QCOMPARE(inst.count("fatura.intpagar"), 0);
        QCOMPARE(moved(inst, Kind::Payables).size(), count);
        for (const QString &e : companies) {
            QList<qint64> numbers;
            // The seed has to be left out here: its number 100 would otherwise become company 2's
            // first.
            for (const Row &r : Table(inst.db(), "contasbd.credito").rows(Filter().equal("empresa", e)))
                if (r.text("nota") != u"OLD")
                    numbers << r.decimal("nume").toInteger();
            std::sort(numbers.begin(), numbers.end());
            // Company 2 continues after its seed, so its 50 numbers run from 101 to 150; the
            // others run from 1 to 50.
            const qint64 first = e == E2 ? 101 : 1;
            QCOMPARE(numbers.size(), count / 3);
            QCOMPARE(numbers.first(), first);
            QCOMPARE(numbers.last(), first + count / 3 - 1);
        }
    }
};

ACCOUNTS_TEST_MAIN(TestTitleTransfer)
#include "tst_titletransfer.moc"
