/*
 * Drives the partner search window from its opening until a row, or nothing, goes back to the
 * widget that asked for it. A small client widget records what it is handed, and the tests read
 * their result from that record after confirming or closing. Every test starts from a new
 * environment holding four customers, inserted out of code order and with two names that differ in
 * letter case, so a wrong sort or a wrong prefix match gives another row. A master window has to
 * register the searches before one can be opened, and the setup sees to that.
 */
#include "masters/pesqpartner.h"
#include "masters_fixture.h"

#include "ui/workwindow.h"

#include <QComboBox>
#include <QPointer>
#include <QToolButton>
#include <QtTest>

using fat::masters::PartnerSearch;
using fat::ui::PartnerChoice;
using fat::ui::PartnerKind;
using namespace masterst;

namespace {

// A window that opens a search and takes the chosen row back.
class Caller : public QWidget, public fat::ui::PartnerSearchClient
{
public:
    // A confirmed row is appended here, while an end without a choice only raises the count below,
    // so one search changes one of the two and not both.
    QList<PartnerChoice> chosen;
    int closed = 0;
    // Code the client reports as already held. With 12 the window opens on that row; 0 matches
    // none of the customers set up here.
    int held = 0;
    void partnerChosen(const PartnerChoice &choice) override { chosen << choice; }
    void partnerSearchClosed() override { ++closed; }
    int currentPartnerCode() const override { return held; }
};

} // namespace

class TstPesqpartner : public QObject
{
    Q_OBJECT
    std::unique_ptr<Env> env;
    std::unique_ptr<Caller> caller;
    QPointer<PartnerSearch> search;

    void customer(qint64 code, const QString &nome)
    {
        (*env)->insert(QStringLiteral("geral.clientes"), {{"clie", dec(code)}, {"nome", nome}, {"fanta", nome}, {"ativo", dec(1)}});
    }
    // The caller is passed both as the client and as the widget. Null comes back when nothing was
    // opened, when the window is of another type or when showActive fails, so a QVERIFY on the
    // call stops the test before keys are sent.
    PartnerSearch *openSearch(PartnerKind kind = PartnerKind::Customer)
    {
        search = qobject_cast<PartnerSearch *>(fat::ui::openPartnerSearch(kind, *caller, caller.get()));
        return search && fattest::showActive(search) ? search.data() : nullptr;
    }
    QString shown() const { return search->list()->currentText(); }

private slots:
    void init()
    {
        env = std::make_unique<Env>();
        // Emptied first, so that what the tests find registered comes from the window created
        // next. That window is deleted at once, which also shows that the registrations outlive
        // it.
        fat::ui::clearPartnerSearches();
        delete create("pcomissi"); // the master windows register the searches
        caller = std::make_unique<Caller>();
        caller->show();
        customer(120, QStringLiteral("Alfa Ltda"));
        customer(1, QStringLiteral("Zeta Ltda"));
        customer(12, QStringLiteral("Beta Ltda"));
        customer(7, QStringLiteral("ALFA Maiúscula"));
    }
    void cleanup()
    {
        // The search goes before the client it reports to, and the environment goes last. After a
        // test that has already destroyed the window the QPointer is null, and deleting null does
        // nothing.
        delete search;
        caller.reset();
        env.reset();
    }

    void registeredByTheMasterWindows()
    {
        QVERIFY(fat::ui::hasPartnerSearch(PartnerKind::Customer));
        QVERIFY(fat::ui::hasPartnerSearch(PartnerKind::Supplier));
        QVERIFY(openSearch());
        QCOMPARE(search->windowTitle(), QStringLiteral("Pesquisa Clientes"));
        QCOMPARE(search->confirmButton()->toolTip(), QStringLiteral("Encerra pesquisa de clientes"));
        QCOMPARE(search->searchKind(), PartnerSearch::Kind::Name);
        // The caller takes no input and the main toolbar is off while it is open.
        QCOMPARE(search->windowModality(), Qt::WindowModal);
        QCOMPARE(fat::ui::WorkWindows::instance().holds(fat::ui::Target::MainToolbar), 1);
        search->confirm();
        QCOMPARE(fat::ui::WorkWindows::instance().holds(fat::ui::Target::MainToolbar), 0);
    }

    void searches_data()
    {
        QTest::addColumn<bool>("byCode");
        // Entries are typed one after another into the same box, and the row expected after entry
        // i is entry i of the shown column: 1, then 12, then 120.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("code digit by digit") << true << QStringList{"1", "2", "0"}
                                             << QStringList{"     1 - Zeta Ltda", "    12 - Beta Ltda", "   120 - Alfa Ltda"};
        // Leading blanks are skipped and reading stops at the comma, so this text counts as 12.
        QTest::newRow("code with blanks and text after it") << true << QStringList{"  12,5x"}
                                                            << QStringList{"    12 - Beta Ltda"};
        QTest::newRow("code no row has: the first row") << true << QStringList{"99"} << QStringList{"     1 - Zeta Ltda"};
        QTest::newRow("text that is no number") << true << QStringList{"abc"} << QStringList{"     1 - Zeta Ltda"};
        QTest::newRow("name prefix") << false << QStringList{"Be"} << QStringList{"    12 - Beta Ltda"};
        QTest::newRow("name trimmed") << false << QStringList{"  Alfa "} << QStringList{"   120 - Alfa Ltda"};
        QTest::newRow("name in capitals") << false << QStringList{"ALFA"} << QStringList{"     7 - ALFA Maiúscula"};
        // No name begins with a small "beta", so the list falls back to its first row. That is
        // code 1, the lowest code, in a name search too.
        QTest::newRow("case counts") << false << QStringList{"beta"} << QStringList{"     1 - Zeta Ltda"};
    }
    void searches()
    {
        QFETCH(bool, byCode);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        QVERIFY(openSearch());
        if (byCode)
            QTest::mouseClick(search->codeButton(), Qt::LeftButton);
        QCOMPARE(search->searchKind(), byCode ? PartnerSearch::Kind::Code : PartnerSearch::Kind::Name);
        for (int i = 0; i < typed.size(); ++i) {
            QTest::keyClicks(search->searchBox(), typed[i]);
            // The fetched variable hides the method of the same name, hence the explicit this.
            QCOMPARE(this->shown(), shown[i]);
            QVERIFY(search->searchBox()->hasFocus());
        }
        QTest::mouseClick(search->confirmButton(), Qt::LeftButton);
        QCOMPARE(caller->chosen.size(), 1);
        QCOMPARE(caller->closed, 0);
        QCOMPARE(QStringLiteral("%1 - %2").arg(caller->chosen.first().code, 6).arg(caller->chosen.first().name),
                 shown.last());
    }

    void confirmWithoutTypingHandsBackTheHeldRow()
    {
        caller->held = 12;
        QVERIFY(openSearch());
        QCOMPARE(shown(), QStringLiteral("    12 - Beta Ltda"));
        // Return on the list confirms just as the button does.
        QTest::keyClick(search->list(), Qt::Key_Return);
        QCOMPARE(caller->chosen.size(), 1);
        QCOMPARE(caller->chosen.first().code, 12);
        QCOMPARE(caller->chosen.first().kind, PartnerKind::Customer);
    }

    void closingHandsNothingBack()
    {
        QVERIFY(openSearch());
        QTest::keyClicks(search->searchBox(), QStringLiteral("Be"));
        // The typed text has already moved the list to Beta Ltda; leaving with Escape must still
        // hand back nothing.
        QTest::keyClick(search->searchBox(), Qt::Key_Escape);
        QCOMPARE(caller->chosen.size(), 0);
        QCOMPARE(caller->closed, 1);
        QCOMPARE(fat::ui::WorkWindows::instance().holds(fat::ui::Target::MainToolbar), 0);
        // The close box does the same.
        QVERIFY(openSearch());
        search->close();
        QCOMPARE(caller->chosen.size(), 0);
        // Both searches report to the same caller, so the count goes on from 1 to 2.
        QCOMPARE(caller->closed, 2);
    }

    void suppliersToo()
    {
        (*env)->insert(QStringLiteral("geral.forneced"), {{"forn", dec(5)}, {"nome", "Fornecedor Cinco"}});
        (*env)->insert(QStringLiteral("geral.forneced"), {{"forn", dec(9)}, {"nome", "Abc Nove"}});
        QVERIFY(openSearch(PartnerKind::Supplier));
        QCOMPARE(search->windowTitle(), QStringLiteral("Pesquisa Fornecedores"));
        QCOMPARE(search->list()->objectName(), QStringLiteral("Tnforn"));
        // The opening row follows the code, not the name: by name "Abc Nove" would come first.
        QCOMPARE(shown(), QStringLiteral("     5 - Fornecedor Cinco"));
        QTest::keyClicks(search->searchBox(), QStringLiteral("Abc"));
        search->confirm();
        QCOMPARE(caller->chosen.size(), 1);
        QCOMPARE(caller->chosen.first().kind, PartnerKind::Supplier);
        QCOMPARE(caller->chosen.first().code, 9);
        QCOMPARE(caller->chosen.first().name, QStringLiteral("Abc Nove"));
    }

    void emptyTableChoosesNothing()
    {
        // The setup inserts customers only, so this search has no rows. Confirming without a
        // current row is then reported as a close.
        QVERIFY(openSearch(PartnerKind::Supplier));
        QCOMPARE(search->list()->currentIndex(), -1);
        search->confirm();
        QCOMPARE(caller->chosen.size(), 0);
        QCOMPARE(caller->closed, 1);
    }
};

FAT_WINDOW_TEST_MAIN(TstPesqpartner)
#include "tst_pesqpartner.moc"
