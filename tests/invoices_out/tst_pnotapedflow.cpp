// The invoice-from-orders window around its saves: the hand-offs of the first save, the
// number checks, the installment buttons, invoices of other windows, the printing.
#include "pnotaped_fixture.h"

#include "data/database.h"
#include "documents/handoff.h"
#include "printing/printjob.h"
#include "ui/gridmodel.h"
#include "ui/session.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace fat;
using fat::invoices_out::Confpedi;
using fat::invoices_out::PagedCombo;
using fat::invoices_out::Pnotaped;
using pnotapedt::aligned;
using pnotat::dec;

namespace {

// Goes through a synthesized mouse click, so a disabled button ignores it just as it would for the
// user. QVERIFY2 returns from this helper only, so after an unknown name the calling test records
// a failure but still runs on.
void click(Pnotaped *w, const char *name)
{
    QPushButton *b = w->button(QString::fromLatin1(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Chooses the code with arrow keys instead of setting the index, so the combo sees the same key
// and focus events as in real use. A code missing from the list fails here and leaves the combo
// where it was.
void pick(PagedCombo *c, qint64 code)
{
    c->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Looked up only after the focus change and the pending events are handled, so the index
    // belongs to the list as it stands then.
    const int target = c->indexOf(dec(code));
    QVERIFY(target >= 0);
    // At most one of the two loops runs: from index 4 to target 1 it is three Up keys and no Down.
    // Both count on every key press moving the index, otherwise they would not end.
    while (c->currentIndex() > target)
        QTest::keyClick(c, Qt::Key_Up);
    while (c->currentIndex() < target)
        QTest::keyClick(c, Qt::Key_Down);
    pnotat::leave(c);
}

// Number `nota`, customer 5, nature 5, order 1 picked with the keyboard (space ticks it).
void include(pnotapedt::Orders &f, Pnotaped *w, const QString &nota = QStringLiteral("200"))
{
    // This button starts an inclusion while browsing and saves it while including, so the same
    // click ends the sequence later in the tests.
    click(w, "IncluirSalvar");
    pnotat::typeInto(w->box(QStringLiteral("Tnota")), nota);
    pnotat::leave(w->box(QStringLiteral("Tnota")));
    pick(w->combo(QStringLiteral("Tcliente")), 5);
    // Has to follow the customer, because choosing a customer copies its billing defaults over the
    // header and would wipe a nature picked earlier.
    pick(w->combo(QStringLiteral("Tnatura")), 5);
    click(w, "Tlancped");
    // The picker may be destroyed when it closes. The QPointer then turns null, which is why the
    // wait below accepts either a null pointer or a hidden window.
    QPointer<Confpedi> p = w->picker();
    QVERIFY(p);
    p->grid()->setFocus();
    // Column 3 carries the check box and row 0 is order 1, the first of customer 5's open orders.
    // Space acts on the current cell, so the cell must be set before the key is sent.
    p->grid()->setCurrentCell(0, 3);
    QTest::keyClick(p->grid(), Qt::Key_Space);
    QCOMPARE(p->grid()->item(0, 3)->checkState(), Qt::Checked);
    f.env->messages().answers = {ui::Messages::Answer::Yes};
    QTest::mouseClick(p->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(!p || !p->isVisible());
    // Order 1 still has two lines to bill, A1 and B2, so exactly two rows are filled.
    QCOMPARE(w->items().filled().size(), 2);
}

// Customer 6's order 7 of 100 x 10.00 without IPI: a total of 1000.00, ICMS 18 %.
void includeThousand(pnotapedt::Orders &f, Pnotaped *w)
{
    // The caller must have added order 7 before this runs. Without it no row is ticked and the
    // totals checked at the end do not come out.
    click(w, "IncluirSalvar");
    pnotat::typeInto(w->box(QStringLiteral("Tnota")), QStringLiteral("300"));
    pnotat::leave(w->box(QStringLiteral("Tnota")));
    pick(w->combo(QStringLiteral("Tcliente")), 6);
    pick(w->combo(QStringLiteral("Tnatura")), 5);
    click(w, "Tlancped");
    QPointer<Confpedi> p = w->picker();
    QVERIFY(p);
    // The row is found by order number, so the result does not depend on which other open orders
    // the customer has or where order 7 is listed.
    for (int r = 0; r < p->grid()->rowCount(); ++r)
        if (p->grid()->item(r, 0)->text() == u"7")
            p->grid()->item(r, 3)->setCheckState(Qt::Checked);
    f.env->messages().answers = {ui::Messages::Answer::Yes};
    QTest::mouseClick(p->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(!p || !p->isVisible());
    // 100 x 10.00 gives 1000, and 18 % of that is 180. The freight and discount tests measure
    // their changes from these two figures.
    QCOMPARE(w->shown()->nota.totnota, Decimal(1000));
    QCOMPARE(w->shown()->nota.toticms, Decimal(180));
}

// Stands in for the real stock and receivables steps: it notes what the window passes and opens
// nothing. The lists keep the order of the calls, and their sizes show how often each step ran.
struct RecordingHandoff : documents::Handoff
{
    QStringList callers;
    QStringList kinds;
    QList<data::StockDocument> docs;
    // The fixed 31 plays the number of the stock exit. The window is expected to put it in the
    // invoice's nsaida, so a test can look for that value in memory and in the database.
    qint64 afterInvoiceIncluded(QWidget *, const QString &callerName, const data::StockDocument &invoice,
                              const QString &) override
    {
        callers << callerName;
        docs << invoice;
        return 31;
    }
    void afterInvoiceAccounts(QWidget *, const QString &, qint64, const QString &kind) override { kinds << kind; }
};

} // namespace

// The print parameters' one record (the installation's) with these fields.
static void setPartnota(pnotapedt::Orders &f, const QList<QPair<QString, QVariant>> &values)
{
    // Loads the record, changes the named fields and writes it back, so the other fields keep
    // their stored values. The tests call it before opening the window, whose number of item rows
    // comes from these parameters.
    fat::data::Table t = f.env.db().table(QStringLiteral("fatura.partnota"));
    std::optional<fat::data::Row> r = t.first();
    QVERIFY(r);
    for (const auto &[field, value] : values)
        r->set(field, value);
    QVERIFY(t.update(*r).ok());
}

// Each test builds its own orders and window, so none relies on what another one stored. What they
// do share is process-wide: the session parameters, the installed hand-off and the form sink,
// which init() and cleanup() put back around every test and data row.
class TestPnotapedFlow : public QObject
{
    Q_OBJECT
private slots:
    // The session is a single instance for the whole run, so parameters read during the previous
    // test would otherwise still be in force.
    void init() { ui::Session::instance().reloadParameters(); }
    void cleanup()
    {
        // The hand-off and the sink are locals of the test that installed them. Qt Test calls
        // cleanup() even after a failed check, so the global pointers do not outlive those objects
        // into the next test.
        documents::Handoff::install(nullptr);
        printing::installFormSink(nullptr);
    }

    // A typed number beginning "NF" is the user's own: shown and stored as typed. With
    // automatic numbering the placeholder the window gave is masked and numbered at the save.
    void typedAndProvisionalNumbers()
    {
        {
            // Declared before the window, so it is destroyed after it: the window never outlives
            // the data it works on. The enclosing block ends both before the second case starts.
            pnotapedt::Orders f;
            f.env.setParam(QStringLiteral("numerosai"), dec(150));
            std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
            include(f, w.get(), QStringLiteral("NF123"));
            // The number is right-aligned to ten characters, five blanks and the five of NF123.
            // The stored key has the same form, so lookups by number must pad in the same way.
            QCOMPARE(w->box(QStringLiteral("Tnota"))->text(), QStringLiteral("     NF123"));
            click(w.get(), "IncluirSalvar");
            QTRY_COMPARE(f.env->rows("fatura.nota").size(), 1);
            QCOMPARE(f.env->rows("fatura.nota").first().text("nota"), QStringLiteral("     NF123"));
        }
        {
            pnotapedt::Orders f;
            f.env.setParam(QStringLiteral("autonota"), true);
            f.env.setParam(QStringLiteral("numerosai"), dec(150));
            std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
            click(w.get(), "IncluirSalvar");
            // The mask fills the full ten characters of the number field.
            QCOMPARE(w->box(QStringLiteral("Tnota"))->text(), QString(10, u'*'));
            // During an inclusion this button cancels it; while browsing the same button starts an
            // edit.
            click(w.get(), "AlterarDesistir");
        }
    }

    // After the commit of the first save: the stock exit under this window's name with the
    // stored lines, then the receivables as a whole invoice; a header edit hands off nothing.
    void firstSaveHandsOff()
    {
        pnotapedt::Orders f;
        RecordingHandoff h;
        // Installed before the save, as the window reaches the hand-off through this global. It is
        // declared before the window and therefore outlives it.
        documents::Handoff::install(&h);
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        include(f, w.get());
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        // Comparing the whole list also proves that there was exactly one call.
        QCOMPARE(h.callers, QStringList{QStringLiteral("pnotaped")});
        QCOMPARE(h.kinds, QStringList{QStringLiteral("Nota")});
        QCOMPARE(h.docs.at(0).lines.size(), 2);
        QCOMPARE(h.docs.at(0).ndoc, aligned("200"));
        // The stub's number must be on the shown invoice and, as read back below, on the stored
        // header too.
        QCOMPARE(w->shown()->nota.nsaida, 31);
        documents::InvoiceStore store(f.env.db());
        QCOMPARE(store.header({"  1", "S", aligned("200")})->nsaida, 31);
        // Opens the edit and saves it with nothing changed; the recorded calls must stay at one.
        click(w.get(), "AlterarDesistir");
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(h.callers.size(), 1);
    }

    // A form of two item rows: order 1's two lines fill it, order 2's line is not copied and
    // the user is told; saved, order 2 stays as it was.
    void linesThatDoNotFit()
    {
        pnotapedt::Orders f;
        // Must come before the window is opened, since the row count is taken from it then:
        // nproduto 2 gives the two item rows checked below.
        setPartnota(f, {{"nproduto", dec(2)}, {"cliente", "lumbrena"}});
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        QCOMPARE(w->items().size(), 2);
        click(w.get(), "IncluirSalvar");
        pnotat::typeInto(w->box(QStringLiteral("Tnota")), QStringLiteral("400"));
        pnotat::leave(w->box(QStringLiteral("Tnota")));
        pick(w->combo(QStringLiteral("Tcliente")), 5);
        click(w.get(), "Tlancped");
        QPointer<Confpedi> p = w->picker();
        // Ticks everything listed. Orders 1 and 2 have three open lines together and order 6 has
        // nothing left to bill, so with two rows exactly one line is left over, which is the 1 in
        // the message.
        for (int r = 0; r < p->grid()->rowCount(); ++r)
            p->grid()->item(r, 3)->setCheckState(Qt::Checked);
        f.env->messages().answers = {ui::Messages::Answer::Yes};
        QTest::mouseClick(p->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!p || !p->isVisible());
        QCOMPARE(f.env->messages().lastText(),
                 QStringLiteral("1 item(ns) dos pedidos não couberam na nota fiscal e não foram incluídos."));
        QCOMPARE(w->items().filled().size(), 2);
        QCOMPARE(w->items().at(1).nped, aligned("1"));
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        // B2 was copied and is billed in full, while C3, the line that did not fit, keeps a billed
        // quantity of zero.
        QCOMPARE(f.qtda("1", "B2"), Decimal(5));
        QCOMPARE(f.qtda("2", "C3"), Decimal());
        QCOMPARE(f.order("2").logical("bloq"), false);
    }

    // The number is checked at the save: blank, or another invoice's of the company.
    void numberRefusals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("blank") << QString() << QStringLiteral("Nota Fiscal nº - não informada.");
        QTest::newRow("taken") << QStringLiteral("77") << QStringLiteral("Nota fiscal 77 já cadastrada.");
    }
    void numberRefusals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        pnotapedt::Orders f;
        f.env.addInvoice(QStringLiteral("77"));
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        // The inclusion is filled in completely, because neither a blank nor a taken number is
        // refused when the box is left.
        include(f, w.get(), typed);
        f.env->messages().clear();
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->incluindo());
        QCOMPARE(f.env->messages().lastText(), text);
        // The one invoice is number 77, added by the test itself.
        QCOMPARE(f.env.count("fatura.nota"), 1);
        // 4 of A1's 10 were billed before the test began, so an unchanged 4 means that the refused
        // save took nothing from the order.
        QCOMPARE(f.qtda("1", "A1"), Decimal(4));
        // Cancelled: the picked lines go, nothing was billed.
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());
        QCOMPARE(f.env.count("fatura.compnota"), 0);
    }

    // An invoice holds duplicatas or bank slips, never both.
    void installmentsOfOneKind_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("slips over duplicatas") << QStringLiteral("fatura.duplicat") << QStringLiteral("Tfichas")
                                               << QStringLiteral("Já existem duplicatas para esta nota fiscal.");
        QTest::newRow("duplicatas over slips") << QStringLiteral("fatura.fichas") << QStringLiteral("Tduplicat")
                                               << QStringLiteral("Já existem fichas de compensação para esta nota fiscal.");
    }
    void installmentsOfOneKind()
    {
        QFETCH(QString, existing);
        QFETCH(QString, button);
        QFETCH(QString, text);
        pnotapedt::Orders f;
        int opened = 0;
        // Both dialogs are replaced by a factory that counts its calls and returns a bare widget.
        // The counter tells whether a button got as far as opening its dialog.
        for (auto which : {documents::InstallmentDialog::Pfichas, documents::InstallmentDialog::Duplica2})
            documents::registerInstallmentDialog(which, [&opened](documents::InstallmentContext &, QWidget *parent) {
                ++opened;
                return new QWidget(parent);
            });
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        include(f, w.get());
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        const QString key = existing == u"fatura.duplicat" ? QStringLiteral("dupl") : QStringLiteral("ficha");
        // Written straight to the table, behind the open window. The button is still enabled, so
        // the refusal has to come from a check made at the click.
        f.env->insert(existing, {{"empr", "  1"}, {"nota", aligned("200")}, {key, aligned("200") + "A"}});
        f.env->messages().clear();
        QVERIFY(w->button(button)->isEnabled());
        QTest::mouseClick(w->button(button), Qt::LeftButton);
        QCOMPARE(opened, 0);
        QCOMPARE(f.env->messages().lastText(), text);
        QCOMPARE(f.env->messages().shown.last().title, QStringLiteral("Atenção ..."));
        // The other kind opens.
        const QString other = button == u"Tfichas" ? QStringLiteral("Tduplicat") : QStringLiteral("Tfichas");
        // The kind that already exists may still be opened: with duplicatas stored, Tfichas is
        // refused and Tduplicat raises the counter from 0 to 1.
        QTest::mouseClick(w->button(other), Qt::LeftButton);
        QCOMPARE(opened, 1);
    }

    // An invoice of the outgoing invoice window is shown here, read-only.
    void otherWindowsInvoiceIsOnlyShown()
    {
        pnotapedt::Orders f;
        // Added before the window opens, so the window finds it and shows it as the current
        // invoice.
        f.env.addInvoice(QStringLiteral("77"));
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        QVERIFY(w->hasCurrent());
        QVERIFY(w->foreignInvoice());
        QVERIFY(!w->button(QStringLiteral("AlterarDesistir"))->isEnabled());
        QVERIFY(!w->button(QStringLiteral("Excluir"))->isEnabled());
        QVERIFY(!w->button(QStringLiteral("Impressora"))->isEnabled());
        // A click into a header box must not start an edit either, so the disabled buttons are not
        // the only way in that is closed.
        QTest::mouseClick(w->box(QStringLiteral("Tmarca")), Qt::LeftButton);
        QVERIFY(w->browsing());
    }

    // Leaving the freight and header discount boxes moves the running totals by the change.
    void headerAdjustments_data()
    {
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QString>("mododesc");
        QTest::addColumn<bool>("destinatario");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("totnota");
        QTest::addColumn<QStringList>("toticms");
        // Freight paid by the issuer enters both the total and the ICMS base: 1000 + 100 = 1100,
        // and 18 % of it is 198. Typing 150 next replaces the 100, giving 1150 and 207, not 1250.
        QTest::newRow("freight, issuer") << "S" << "P" << false << "Tfrete" << QStringList{"100", "150"}
                                         << QStringList{"1100", "1150"} << QStringList{"198", "207"};
        // Freight paid by the addressee changes neither figure.
        QTest::newRow("freight, addressee") << "S" << "P" << true << "Tfrete" << QStringList{"100"}
                                            << QStringList{"1000"} << QStringList{"180"};
        // The second percentage counts from the undiscounted 1000, so 20 gives 800 and not 720.
        // The header discount leaves the ICMS at 180.
        QTest::newRow("percent") << "N" << "P" << false << "Tpercdesc" << QStringList{"10", "20"}
                                 << QStringList{"900", "800"} << QStringList{"180", "180"};
        QTest::newRow("value") << "N" << "V" << false << "Tdesconto" << QStringList{"50", "80"}
                               << QStringList{"950", "920"} << QStringList{"180", "180"};
    }
    void headerAdjustments()
    {
        QFETCH(QString, desconto);
        QFETCH(QString, mododesc);
        QFETCH(bool, destinatario);
        QFETCH(QString, box);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, totnota);
        QFETCH(QStringList, toticms);
        pnotapedt::Orders f;
        f.addOrder("  1", "7", 6, false, {{"B2", "100", "0", "10"}});
        // The parameters are set before the window is opened, so it works under them from the
        // start.
        f.env.setParam("somafret", true);
        f.env.setParam("freteicms", true);
        f.env.setParam("desconto", desconto);
        f.env.setParam("mododesc", mododesc);
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        includeThousand(f, w.get());
        if (destinatario)
            QTest::mouseClick(qobject_cast<QWidget *>(w->control(QStringLiteral("Emitente"))->findChild<QObject *>(
                                  QStringLiteral("Emitente2"))),
                              Qt::LeftButton);
        // Each value is typed over the previous one, so the second pass shows whether the earlier
        // adjustment is taken out before the new one goes in.
        for (int i = 0; i < typed.size(); ++i) {
            pnotat::typeInto(w->box(box), typed.at(i));
            pnotat::leave(w->box(box));
            QCOMPARE(w->shown()->nota.totnota, *Decimal::parse(totnota.at(i)));
            QCOMPARE(w->shown()->nota.toticms, *Decimal::parse(toticms.at(i)));
            QCOMPARE(w->box(QStringLiteral("Ttotnota"))->text(), Decimal::parse(totnota.at(i))->toBrazilian(2));
        }
        // The save stores the totals as they stand.
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        // Read back from the database through a new store, so the check does not rest on what the
        // window holds in memory.
        const std::optional<documents::Nota> stored = documents::InvoiceStore(f.env.db()).header({"  1", "S", aligned("300")});
        QVERIFY(stored);
        QCOMPARE(stored->totnota, *Decimal::parse(totnota.last()));
        QCOMPARE(stored->toticms, *Decimal::parse(toticms.last()));
    }

    // The ICMS box takes a typed correction, outside the tab order, which the save keeps.
    void typedIcmsStands()
    {
        pnotapedt::Orders f;
        f.addOrder("  1", "7", 6, false, {{"B2", "100", "0", "10"}});
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        includeThousand(f, w.get());
        QLineEdit *icms = w->box(QStringLiteral("Ttoticms"));
        // ClickFocus keeps the box out of the Tab sequence, so it is reached only by a deliberate
        // click.
        QCOMPARE(icms->focusPolicy(), Qt::ClickFocus);
        QVERIFY(!icms->isReadOnly());
        QTest::mouseClick(icms, Qt::LeftButton);
        icms->selectAll();
        // Typed with a decimal comma as the user would, while Decimal::parse below takes a point.
        QTest::keyClicks(icms, QStringLiteral("170,50"));
        // Saved straight from the box. The typed 170.50 must win over the 180 that 18 % of 1000
        // would give.
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QVERIFY(icms->isReadOnly());
        QCOMPARE(documents::InvoiceStore(f.env.db()).header({"  1", "S", aligned("300")})->toticms, *Decimal::parse(QStringLiteral("170.50")));
    }

    // The pre-printed form by the print parameters' layout; confirmed, the invoice is issued
    // and leaves the window.
    void printedInvoiceLeaves()
    {
        pnotapedt::Orders f;
        printing::RecordingSink sink;
        printing::installFormSink(&sink);
        // With 20 item rows both lines of order 1 fit on the form. The cliente value selects the
        // layout and shows up again in the job's title.
        setPartnota(f, {{"nproduto", dec(20)}, {"cliente", "lumbrena"}, {"lin_extenso", dec(1)}, {"col_extenso", dec(190)}});
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        include(f, w.get());
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QVERIFY(w->button(QStringLiteral("Impressora"))->isEnabled());
        // Two answers are queued, one for each question on the way from the button to the issued
        // invoice.
        f.env->messages().answers = {ui::Messages::Answer::Yes, ui::Messages::Answer::Yes};
        click(w.get(), "Impressora");
        QCOMPARE(sink.jobs.size(), 1);
        QCOMPARE(sink.jobs.at(0).title, QStringLiteral("lumbrena_comprimido"));
        const QString page = sink.jobs.at(0).page.rows(0).join('\n');
        QVERIFY2(page.contains(QStringLiteral("Nome A1")) && page.contains(QStringLiteral("Nome B2")), qPrintable(page));
        // It was the only invoice stored, so once issued it leaves the window with nothing to
        // show. The record itself remains, now marked impressa.
        QVERIFY(!w->hasCurrent());
        documents::InvoiceStore store(f.env.db());
        QVERIFY(store.header({"  1", "S", aligned("200")})->impressa);
    }
};

// Supplies the program's main for this class. The moc include after it is needed because a
// Q_OBJECT class defined in a .cpp file has its generated code compiled in that same file.
FAT_WINDOW_TEST_MAIN(TestPnotapedFlow)
#include "tst_pnotapedflow.moc"
