// Stations including complementary invoices at once, each keeping the proposed number: the
// atomic counter gives every inclusion a number of its own, in both directions.
#include "comp_fixture.h"

#include "complementary/complementary.h"
#include "data/database.h"
#include "data/installation.h"

#include <QProcess>
#include <QSet>
#include <QTest>
#include <cstdio>

using namespace fat;

namespace {

// Tells a helper process from a normal test run: the test sets it to "includer" for the processes
// it starts, and runIncluder checks it.
const char *const HelperVariable = "FAT_COMP_HELPER";

// The helper: `n` inclusions in direction `entsaida`, each saved with the number proposed to
// it, printing the numbers stored.
int runIncluder(int argc, char **argv)
{
    // A result of -1 means this is no helper process, and main goes on to run the tests. The other
    // results become the exit code: 0 for success, 3 for a refused save, 4 for an exception.
    if (qEnvironmentVariable(HelperVariable) != u"includer" || argc < 4)
        return -1;
    try {
        data::Database db(data::Installation::atRoot(QString::fromLocal8Bit(argv[1])));
        const QString entsaida = QString::fromLocal8Bit(argv[2]);
        const int n = QString::fromLocal8Bit(argv[3]).toInt();
        const complementary::Direction &d =
            entsaida == u"S" ? complementary::outgoingDirection() : complementary::incomingDirection();
        QString proposal;
        documents::InvoiceStore store(db);
        // The store is given the address of proposal, so the string has to live as long as the
        // numbering is used and must be refreshed before each save.
        complementary::installNumbering(store, &proposal);
        for (int i = 0; i < n; ++i) {
            proposal = complementary::proposedNumber(db);
            documents::Invoice inv;
            inv.nota = complementary::newComplementary(QStringLiteral("  1"), d);
            inv.nota.nota = proposal;
            if (!store.save(inv).ok())
                return 3;
            // Prints the number found in the invoice after the save and not the proposal, since
            // several stations may have been proposed the same one.
            std::printf("%s\n", inv.nota.nota.toLatin1().constData());
        }
        std::fflush(stdout);
        return 0;
    } catch (...) {
        return 4;
    }
}

} // namespace

class TestCompConcurrent : public QObject
{
    Q_OBJECT
private slots:
    void stationsNeverShareANumber_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgresql") << "postgresql";
    }
    void stationsNeverShareANumber()
    {
        QFETCH(QString, backend);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        compt::Env env(backend);
        env.setParam("autonota", true);
        // The two counters start far apart, so the final checks can tell them from each other:
        // after 100 inclusions they should stand at 1100 and 5100.
        env.setParam("numerosai", compt::dec(1000));
        env.setParam("numeroent", compt::dec(5000));
        env.setParam("numeseq", true);
        const int each = 25;
        const QStringList directions = {"S", "S", "E", "E"};
        std::vector<std::unique_ptr<QProcess>> helpers;
        // All helpers are started before the first is waited for, otherwise they would run one
        // after another and never compete for a number.
        for (const QString &d : directions) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QString::fromLatin1(HelperVariable), QStringLiteral("includer"));
            p->setProcessEnvironment(e);
            // The helper is this same executable. The variable set above sends it into
            // runIncluder.
            p->setProgram(QCoreApplication::applicationFilePath());
            p->setArguments({env->root(), d, QString::number(each)});
            p->start();
            helpers.push_back(std::move(p));
        }
        QHash<QString, QSet<QString>> numbers; // by direction
        for (int k = 0; k < int(helpers.size()); ++k) {
            QProcess &p = *helpers[size_t(k)];
            QVERIFY(p.waitForFinished(300000));
            QCOMPARE(p.exitCode(), 0);
            // A number given out twice folds into one set entry, so a set of 50 per direction
            // proves that its two stations shared none. The final line break leaves an empty
            // piece, which is skipped.
            for (const QByteArray &l : p.readAllStandardOutput().split('\n'))
                if (!l.isEmpty())
                    numbers[directions.at(k)].insert(QString::fromLatin1(l));
        }
        const int total = int(directions.size()) * each;
        QCOMPARE(numbers.value("S").size(), 2 * each);
        QCOMPARE(numbers.value("E").size(), 2 * each);
        QCOMPARE(env.count("fatura.nota"), total);
        // One sequence: both counters advanced once per inclusion.
        QCOMPARE(env.param("numerosai").value<Decimal>(), Decimal(1000 + total));
        QCOMPARE(env.param("numeroent").value<Decimal>(), Decimal(5000 + total));
    }
};

int main(int argc, char **argv)
{
    {
        // Qt allows one application object at a time, so the probe lives in its own block and is
        // gone before QApplication is created. Helpers return from inside the block and need no
        // graphical application.
        QCoreApplication probe(argc, argv);
        const int helper = runIncluder(argc, argv);
        if (helper >= 0)
            return helper;
    }
    QApplication app(argc, argv);
    TestCompConcurrent tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_compconcurrent.moc"
