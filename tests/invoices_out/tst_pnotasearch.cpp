// The search button of the outgoing invoice window: the invoice search over the invoices the
// window lists, moving the window as it searches, and the invoice chosen made current.
#include "invoices_out/pesqnota.h"
#include "pnota_fixture.h"
#include "ui/session.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

using namespace fat;
using fat::invoices_out::Pesqnota;
using fat::invoices_out::Pnota;
using pnotat::click;
using pnotat::dec;

namespace {

struct Fixture
{
    pnotat::Env env;
    Fixture()
    {
        invoices_out::registerInvoiceSearchWindow();
        env.declareCustomerTables();
        env.addCustomer(5, QStringLiteral("Cliente Cinco"));
        for (const char *n : {"10", "11", "12"})
            add("  1", n);
        add("  2", "13");
        pnotat::InvoiceSpec printed;
        printed.nota = QStringLiteral("14");
        printed.impressa = true;
        printed.clie = 5;
        env.addInvoice(printed);
    }
    ~Fixture() { ui::clearInvoiceSearch(); }
    void add(const QString &empr, const char *nota)
    {
        pnotat::InvoiceSpec s;
        s.empr = empr;
        s.nota = QString::fromLatin1(nota);
        s.clie = 5;
        env.addInvoice(s);
    }
};

QString shownNumber(Pnota *w) { return w->shown() ? w->shown()->nota.nota.trimmed() : QString(); }

Pesqnota *openSearch(Pnota *w, bool keyboard = false)
{
    QPushButton *b = w->button("Busca_Func");
    if (!b->isEnabled())
        return nullptr;
    if (keyboard) {
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Space);
    } else {
        QTest::mouseClick(b, Qt::LeftButton);
    }
    return w->findChild<Pesqnota *>();
}

} // namespace

class TestPnotaSearch : public QObject
{
    Q_OBJECT
private slots:
    // Typing moves the window at every search; the confirm makes the row reached current and
    // gives the window back. Another company's and printed invoices are never found.
    void chooseAnInvoice()
    {
        Fixture f;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        QPointer<Pesqnota> s = openSearch(w.get());
        QVERIFY(s);
        QVERIFY(s->isVisible());
        // The window waits for the search.
        QVERIFY(!w->button("Posterior")->isEnabledTo(w.get()));
        QVERIFY(!w->control("Tserie")->isEnabledTo(w.get()));
        // The first list: the window's invoices only.
        QCOMPARE(s->hits().size(), 3);

        QTest::keyClicks(s->value(), "12");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("12"));
        s->value()->clear();
        QTest::keyClicks(s->value(), "13"); // company 2's
        QCOMPARE(s->hits().size(), 0);
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        s->value()->clear();
        QTest::keyClicks(s->value(), "14"); // printed: not the window's
        QCOMPARE(s->hits().size(), 0);
        s->value()->clear();
        QTest::keyClicks(s->value(), "11");
        QCOMPARE(s->hits().size(), 1);
        QTest::mouseClick(s->findChild<QPushButton *>("Confirma"), Qt::LeftButton);
        QTRY_VERIFY(!s);
        QCOMPARE(shownNumber(w.get()), QStringLiteral("11"));
        QVERIFY(w->control("Tserie")->isEnabledTo(w.get()));
        QVERIFY(w->button("Busca_Func")->isEnabled());
        // The window goes on from there.
        click(w.get(), "Posterior");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("12"));
    }

    // Closed without a search: the window stays where it was.
    void closedWithoutASearch()
    {
        Fixture f;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "Posterior");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("11"));
        QPointer<Pesqnota> s = openSearch(w.get(), true);
        QVERIFY(s);
        s->close();
        QTRY_VERIFY(!s);
        QCOMPARE(shownNumber(w.get()), QStringLiteral("11"));
        QVERIFY(w->control("Tserie")->isEnabledTo(w.get()));
    }

    // Only while browsing an invoice: not during an inclusion, not with an empty list.
    void onlyWhileBrowsing()
    {
        {
            Fixture f;
            std::unique_ptr<Pnota> w(pnotat::openPnota());
            click(w.get(), "IncluirSalvar");
            QVERIFY(!w->button("Busca_Func")->isEnabled());
            QVERIFY(!w->openSearch());
            click(w.get(), "AlterarDesistir");
            QVERIFY(w->button("Busca_Func")->isEnabled());
        }
        pnotat::Env env;
        invoices_out::registerInvoiceSearchWindow();
        const auto clear = qScopeGuard([] { ui::clearInvoiceSearch(); });
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QVERIFY(!w->hasCurrent());
        QVERIFY(!w->button("Busca_Func")->isEnabled());
    }
};

QTEST_MAIN(TestPnotaSearch)
#include "tst_pnotasearch.moc"
