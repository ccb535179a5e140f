/*
 * Tests the search for outgoing invoices on two levels: searchInvoices called directly, and the
 * Pesqnota window typed into and clicked. The caller supplies a scope that limits what can be
 * found, and the window answers through the caller's callbacks, which FakeCaller records as text
 * so that their order can be compared. init stores the same customers and invoices before each
 * test, once per database backend, so one set of expected results has to hold for both.
 */
#include "print_fixture.h"

#include "data/database.h"
#include "invoices_out/pesqnota.h"
#include "ui/messages.h"
#include "ui/workwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace fat;
using namespace fat::invoices_out;
using documents::InvoiceKey;
using printfix::Fixture;

namespace {

QVariant num(int v) { return QVariant::fromValue(Decimal(v)); }

// A caller that shows company 1's unprinted outgoing invoices and records what it is told.
struct FakeCaller : ui::InvoiceSearchClient
{
    QString empr = QStringLiteral("  1");
    bool onlyUnprinted = true;
    QStringList calls;
    ui::InvoiceSearchScope invoiceSearchScope() const override
    {
        // The search learns of the caller's condition only through this scope. With impressa
        // required to be false, invoice 14 can never be found, even by its exact number.
        ui::InvoiceSearchScope s{empr, QStringLiteral("S"), {}};
        if (onlyUnprinted)
            s.filter.equal(QStringLiteral("impressa"), false);
        return s;
    }
    void invoiceMoved(const InvoiceKey &k) override { calls << QStringLiteral("moved ") + k.nota.trimmed(); }
    void invoiceMoveFirst() override { calls << QStringLiteral("first"); }
    void invoiceChosen(const InvoiceKey &k) override { calls << QStringLiteral("chosen ") + k.nota.trimmed(); }
    void invoiceSearchClosed() override { calls << QStringLiteral("closed"); }
};

} // namespace

class TestPesqnota : public QObject
{
    Q_OBJECT

    std::unique_ptr<fattest::WindowTestEnv> env;
    // Built on *env, so it is created after it and released before it.
    std::unique_ptr<Fixture> fx;

    // Numbers and orders are stored right-aligned in ten places, "12" as eight blanks and 12, so a
    // search has to match a typed number to that form.
    void nota(const char *empr, const char *nota, int clie, const char *nped, QDate emissao, bool impressa = false)
    {
        env->insert(QStringLiteral("fatura.nota"),
                    {{"empr", QString::fromLatin1(empr)}, {"nota", QString::fromLatin1(nota).rightJustified(10, u' ')},
                     {"entsaida", QStringLiteral("S")}, {"clie", num(clie)},
                     {"nped", QString::fromLatin1(nped).rightJustified(10, u' ')}, {"emissao", emissao},
                     {"impressa", impressa}});
    }

    // Runs one search and returns the trimmed numbers in the order found. An error ends the whole
    // run through qFatal, so a failed search cannot pass for one that found nothing.
    QStringList found(SearchKind kind, const QString &text, const FakeCaller &caller)
    {
        QList<InvoiceHit> hits;
        QString error;
        if (!searchInvoices(env->db(), caller.invoiceSearchScope(), kind, text, hits, &error))
            qFatal("%s", qPrintable(error));
        QStringList out;
        for (const auto &h : hits)
            out << h.key.nota.trimmed();
        return out;
    }

private slots:
    // Global data: each test in the class runs once for each backend named here.
    void initTestCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void init()
    {
        QFETCH_GLOBAL(QString, backend);
        // Skips before env and fx are created; cleanup then resets empty pointers, which does
        // nothing.
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        env = std::make_unique<fattest::WindowTestEnv>(backend);
        fx = std::make_unique<Fixture>(*env);
        // The two short names differ in case and one begins with the other, so the tests can tell
        // an exact match that ignores case from a match on the prefix.
        env->insert(QStringLiteral("geral.clientes"), {{"clie", num(20)}, {"fanta", QStringLiteral("ABCD")}});
        env->insert(QStringLiteral("geral.clientes"), {{"clie", num(21)}, {"fanta", QStringLiteral("abc")}});
        nota("  1", "1", 20, "300", QDate(2026, 11, 3));
        nota("  1", "12", 21, "301", QDate(2026, 11, 4));
        nota("  2", "5", 21, "302", QDate(2026, 11, 4)); // another company
        nota("  1", "13", 555, "303", QDate(2026, 11, 4)); // no such customer
        nota("  1", "14", 21, "304", QDate(2026, 11, 4), true); // printed: the caller hides it
        // An outgoing invoice with no issue date, the one that a half-typed date finds.
        nota("  1", "15", 21, "305", QDate());
    }
    void cleanup()
    {
        fx.reset();
        env.reset();
    }

    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const int nf = int(SearchKind::Numero), ped = int(SearchKind::Pedido), fan = int(SearchKind::Fantasia),
                  cod = int(SearchKind::Cliente), dat = int(SearchKind::Emissao);
        // The whole number has to match: 12 and 15 also begin with 1 but are not listed.
        QTest::newRow("number 1") << nf << "1" << QStringList{"1"};
        QTest::newRow("number 12, typed with blanks") << nf << "  12 " << QStringList{"12"};
        QTest::newRow("number of another company only") << nf << "5" << QStringList{};
        // Invoice 13 exists and is unprinted, but customer 555 does not, and an invoice without
        // its customer is not found.
        QTest::newRow("number without customer") << nf << "13" << QStringList{};
        QTest::newRow("number the caller hides") << nf << "14" << QStringList{};
        QTest::newRow("order") << ped << "301" << QStringList{"12"};
        // Matches customer 21, not ABCD. Of that customer's invoices, 14 is printed and 5 belongs
        // to company 2, which leaves 12 and 15.
        QTest::newRow("short name in other case") << fan << "ABC" << QStringList{"12", "15"};
        QTest::newRow("short name with trailing blanks") << fan << "abc   " << QStringList{"12", "15"};
        QTest::newRow("short name, accents in other case") << fan << "AÇOUGUE ZÉ" << QStringList{"57"};
        QTest::newRow("short name is not a prefix") << fan << "AB" << QStringList{};
        QTest::newRow("customer code") << cod << "20" << QStringList{"1"};
        // The leading blank and the letter after the digits are ignored, so this searches for
        // customer 21.
        QTest::newRow("customer code as typed") << cod << " 21x" << QStringList{"12", "15"};
        // Read as day, month, year: 4 November 2026. Four invoices carry that date, but 5, 13 and
        // 14 drop out for their company, customer and printed mark.
        QTest::newRow("date") << dat << "04112026" << QStringList{"12"};
        // Too short to be a date, so it is searched as no date and finds the invoice stored
        // without one.
        QTest::newRow("short date: no date") << dat << "0411" << QStringList{"15"};
    }
    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        FakeCaller caller;
        QCOMPARE(found(SearchKind(kind), text, caller), expected);
    }

    // Each typed character searches and moves the caller; confirm hands back the row reached.
    void typingAndConfirm()
    {
        FakeCaller caller;
        auto *w = new Pesqnota(env->db(), caller, nullptr);
        w->show();
        QCOMPARE(w->grid()->rowCount(), 4); // 57, 1, 12, 15 in stored order
        QTest::keyClicks(w->value(), QStringLiteral("1"));
        QCOMPARE(caller.calls, QStringList{"moved 1"});
        QTest::keyClick(w->value(), Qt::Key_2);
        QCOMPARE(caller.calls.last(), QStringLiteral("moved 12"));
        // When nothing matches, the grid is emptied and the caller is sent to its first invoice.
        QTest::keyClick(w->value(), Qt::Key_3); // 123: none
        QCOMPARE(caller.calls.last(), QStringLiteral("first"));
        QCOMPARE(w->grid()->rowCount(), 0);
        // The short name lists two; moving to the second and confirming chooses it.
        w->kind()->setCurrentIndex(int(SearchKind::Fantasia));
        // Selected so that the new text replaces anything left in the field.
        w->value()->selectAll();
        QTest::keyClicks(w->value(), QStringLiteral("abc"));
        QCOMPARE(w->grid()->rowCount(), 2);
        ui::RecordingMessages &m = env->messages();
        // The search leaves the window on the first of the two rows, so going back only gives the
        // message.
        w->findChild<QPushButton *>(QStringLiteral("Anterior"))->click();
        QVERIFY(m.texts().join(u'\n').contains(QStringLiteral("Início da pesquisa")));
        // The first click moves from 12 to 15, the second runs past the end.
        w->findChild<QPushButton *>(QStringLiteral("Proximo"))->click();
        w->findChild<QPushButton *>(QStringLiteral("Proximo"))->click();
        QVERIFY(m.texts().join(u'\n').contains(QStringLiteral("Fim da pesquisa")));
        QTest::keyClick(w->grid(), Qt::Key_Home);
        w->findChild<QPushButton *>(QStringLiteral("Ultimo"))->click();
        w->findChild<QPushButton *>(QStringLiteral("Confirma"))->click();
        // Only the last two calls are compared, since the searches and moves before them were
        // recorded too. The choice must be reported before the closing.
        QCOMPARE(caller.calls.mid(caller.calls.size() - 2), (QStringList{"chosen 15", "closed"}));
    }

    void closeWithoutSearch()
    {
        FakeCaller caller;
        auto *w = new Pesqnota(env->db(), caller, nullptr);
        w->show();
        QVERIFY(!ui::WorkWindows::instance().isEnabled(ui::Target::MainToolbar));
        // Nothing was typed, so confirming chooses no invoice and the caller hears only of the
        // closing, which also enables the main toolbar again.
        w->findChild<QPushButton *>(QStringLiteral("Confirma"))->click();
        QCOMPARE(caller.calls, QStringList{"closed"});
        QVERIFY(ui::WorkWindows::instance().isEnabled(ui::Target::MainToolbar));
    }

    void dateMask()
    {
        FakeCaller caller;
        auto *w = new Pesqnota(env->db(), caller, nullptr);
        w->show();
        w->kind()->setCurrentIndex(int(SearchKind::Emissao));
        QCOMPARE(w->value()->inputMask(), QStringLiteral("99/99/9999"));
        w->value()->setFocus();
        // Typing has to begin at the first position of the mask; the digits then fill it around
        // the slashes.
        w->value()->home(false);
        QTest::keyClicks(w->value(), QStringLiteral("04112026"));
        QCOMPARE(caller.calls.last(), QStringLiteral("moved 12"));
        w->kind()->setCurrentIndex(int(SearchKind::Numero));
        QVERIFY(w->value()->inputMask().isEmpty());
        // Leaving the date kind removes the mask and leaves a single blank, not an empty text.
        QCOMPARE(w->value()->text(), QStringLiteral(" "));
        // Closes the window; left open, it would keep the main toolbar disabled in the shared
        // WorkWindows.
        w->findChild<QPushButton *>(QStringLiteral("Confirma"))->click();
    }

    // A caller's condition on a field that fatura.nota does not have is refused, not sent.
    void unknownScopeField()
    {
        ui::InvoiceSearchScope s{QStringLiteral("  1"), QStringLiteral("S"), {}};
        // The name contains SQL text, so it would alter the statement if it were copied into it.
        // The search has to return false and fill error instead.
        s.filter.equal(QStringLiteral("nota; DROP TABLE x"), 1);
        QList<InvoiceHit> hits;
        QString error;
        QVERIFY(!searchInvoices(env->db(), s, SearchKind::Numero, QStringLiteral("1"), hits, &error));
        QVERIFY(!error.isEmpty());
    }
};

FAT_WINDOW_TEST_MAIN(TestPesqnota)
#include "tst_pesqnota.moc"
