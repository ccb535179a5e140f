// The issued-invoice viewer and the cancelled-invoice viewers: what each lists, the moves with
// their notices, the shape by the discount parameters, read-only boxes, the search, and the
// close with its message when no invoice is current.
#include "cancel_fixture.h"

#include "cancellation/cancelad.h"
#include "cancellation/emitidas.h"
#include "data/database.h"
#include "data/refreshtimer.h"
#include "ui/layoutfit.h"
#include "invoices_out/pesqnota.h"
#include "ui/invoicesearch.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

using namespace fat;
using namespace fat::cancellation;
using canceltest::dec;
using canceltest::Sample;

namespace {

// Creates a viewer, opens it as a work window and shows it. The result is null if the window could
// not be made active, so callers check it before use. Pending events are processed so that work
// queued while opening is done before the first check.
template <typename W>
std::unique_ptr<W> open()
{
    auto w = std::make_unique<W>();
    w->openWork();
    if (!fattest::showActive(w.get()))
        return nullptr;
    QCoreApplication::processEvents();
    return w;
}

QString number(InvoiceViewer *w) { return w->box(QStringLiteral("Tnota"))->text().trimmed(); }

// Collects the numbers from the first invoice to the last. A move at the end leaves the viewer
// where it is, so an unchanged number ends the walk: 5, 9, then 9 again gives 5 and 9. The limit
// of twenty steps stops a viewer that never settles. The viewer is left on its last invoice, with
// the end notice already shown.
QStringList walk(InvoiceViewer *w)
{
    QStringList out;
    w->primeiro();
    for (int i = 0; i < 20 && w->hasCurrent(); ++i) {
        out << number(w);
        const QString before = number(w);
        w->posterior();
        if (number(w) == before)
            break;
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

// Printed and unprinted, cancelled and not, both directions, two companies.
void addMix(canceltest::Env &env)
{
    // The number is the only thing walk() reports, so the mix uses each number once, even across
    // companies and directions.
    const auto add = [&](const char *empr, const char *nota, const char *es, bool impressa, bool cancela) {
        Sample s;
        s.empr = QString::fromLatin1(empr);
        s.nota = QString::fromLatin1(nota);
        s.entsaida = QString::fromLatin1(es);
        s.impressa = impressa;
        s.cancela = cancela;
        s.lines = 1;
        env.add(s);
    };
    add("  1", "5", "S", true, false);
    add("  1", "6", "E", true, false);   // incoming between two shown
    add("  1", "7", "S", false, false);  // unprinted
    add("  1", "8", "S", true, true);    // cancelled
    add("  1", "9", "S", true, false);
    add("  1", "10", "E", true, true);   // cancelled incoming
    add("  1", "11", "S", false, true);  // cancelled, never printed
    add("  2", "12", "S", true, false);  // another company
    add("  2", "13", "S", true, true);
}

} // namespace

// Each slot builds its own environment and opens its viewers on it. The environment is declared
// before the viewers, so they are destroyed first and never outlive the database they read.
class TestViewers : public QObject
{
    Q_OBJECT

private slots:
    void whatEachViewerLists()
    {
        canceltest::Env env;
        addMix(env);
        auto e = open<Emitidas>();
        QVERIFY(e);
        // 6 is incoming, 7 is not printed and 8 is cancelled, which leaves 5 and 9 for the issued
        // viewer.
        QCOMPARE(walk(e.get()), (QStringList{QStringLiteral("5"), QStringLiteral("9")}));
        auto c = open<Cancelad>();
        QVERIFY(c);
        // Printing makes no difference here: 11 was never printed and is listed all the same,
        // while the incoming 10 is left to the other viewer.
        QCOMPARE(walk(c.get()), (QStringList{QStringLiteral("8"), QStringLiteral("11")}));
        auto n = open<Cancelen>();
        QVERIFY(n);
        QCOMPARE(walk(n.get()), QStringList{QStringLiteral("10")});
        // The company term follows the company bar.
        ui::Session::instance().selectCompany(QStringLiteral("  2"));
        // Choosing a company in the session does not by itself redraw an open viewer; the box
        // changes after companyChosen(), which also moves the viewer to the new company's first
        // invoice.
        QCOMPARE(e->box(QStringLiteral("Tempresa"))->text(), QStringLiteral("Empresa Um"));
        e->companyChosen();
        QCOMPARE(e->box(QStringLiteral("Tempresa"))->text(), QStringLiteral("Empresa Dois"));
        QCOMPARE(number(e.get()), QStringLiteral("12"));
        QCOMPARE(walk(e.get()), QStringList{QStringLiteral("12")});
        // This viewer is not told through companyChosen(), yet its walk, which begins with
        // primeiro(), already keeps to company 2.
        QCOMPARE(walk(c.get()), QStringList{QStringLiteral("13")});
    }

    void movesStopAtBothEnds_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("title");
        QTest::newRow("emitidas") << false << "Nota fiscal emitida";
        QTest::newRow("cancelad") << true << "Nota fiscal";
    }
    void movesStopAtBothEnds()
    {
        QFETCH(bool, cancelled);
        QFETCH(QString, title);
        canceltest::Env env;
        addMix(env);
        std::unique_ptr<InvoiceViewer> w;
        if (cancelled)
            w = open<Cancelad>();
        else
            w = open<Emitidas>();
        QVERIFY(w);
        const QString first = number(w.get());
        // Opening may have left notices behind; they are cleared so that the checks below see
        // those of the moves.
        env->messages().clear();
        canceltest::click(w.get(), "Anterior");
        QCOMPARE(number(w.get()), first);
        QCOMPARE(env->messages().lastText(), QStringLiteral("Início - ") + title);
        QCOMPARE(env->messages().shown.last().seconds, 2);
        canceltest::click(w.get(), "Ultimo");
        const QString last = number(w.get());
        // The issued viewer runs from 5 to 9 and the cancelled one from 8 to 11. With a single
        // invoice, staying put at either end would prove nothing, so two different numbers are
        // required.
        QVERIFY(last != first);
        canceltest::click(w.get(), "Posterior");
        QCOMPARE(number(w.get()), last);
        QCOMPARE(env->messages().lastText(), QStringLiteral("Fim - ") + title);
        canceltest::click(w.get(), "Primeiro");
        QCOMPARE(number(w.get()), first);
    }

    void gridAndDiscountByParameters_data()
    {
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QString>("mododesc");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("box"); // the totals' discount box, "" for none
        const QStringList head{"Material", "Nome", "UN", "Qtde", "Peso"};
        const QStringList tail{"Pr.Unitário", "% IPI", "% S.T.", "Total"};
        // The first parameter says where a discount applies (S nowhere, N on the invoice, M on the
        // material) and the second whether it is a percentage (P) or a value (V). On the invoice
        // it appears as a box, on the material as a sixth column between weight and unit price.
        QTest::newRow("no discount") << "S" << "P" << head + tail << "";
        QTest::newRow("per invoice by percentage") << "N" << "P" << head + tail << "Tpercdesc";
        QTest::newRow("per invoice by value") << "N" << "V" << head + tail << "Tdesconto";
        QTest::newRow("per material by value") << "M" << "V" << head + QStringList{"Desconto"} + tail << "";
        QTest::newRow("per material by percentage") << "M" << "P" << head + QStringList{"%"} + tail << "";
    }
    void gridAndDiscountByParameters()
    {
        QFETCH(QString, desconto);
        QFETCH(QString, mododesc);
        QFETCH(QStringList, columns);
        QFETCH(QString, box);
        canceltest::Env env;
        env.setParam(QStringLiteral("desconto"), desconto);
        env.setParam(QStringLiteral("mododesc"), mododesc);
        Sample s;
        s.nota = QStringLiteral("5");
        s.lines = 2;
        env.add(s);
        auto w = open<Emitidas>();
        QVERIFY(w);
        QCOMPARE(headers(w->grid1()), columns);
        // Both boxes are checked in each case, so a box that should be absent is noticed as well
        // as one that is missing.
        for (const char *b : {"Tpercdesc", "Tdesconto"})
            QCOMPARE(w->box(QString::fromLatin1(b)) != nullptr, box == QString::fromLatin1(b));
        // A discount cell of zero is blank.
        const int col = columns.indexOf(QStringLiteral("%")) >= 0 ? columns.indexOf(QStringLiteral("%"))
                                                                   : columns.indexOf(QStringLiteral("Desconto"));
        if (col >= 0)
            QCOMPARE(w->grid1()->model()->index(0, col).data().toString(), QString());
        // The quantity column stands before the discount column, so its index is 3 in all five
        // cases. Quantities are shown with three decimals.
        QCOMPARE(w->grid1()->model()->index(1, 3).data().toString(), QStringLiteral("2,000"));
    }

    void readOnlyAndUnchanged()
    {
        canceltest::Env env;
        Sample s;
        s.nota = QStringLiteral("5");
        s.lines = 2;
        env.add(s);
        // The same Sample is used again with another number, so there are two invoices and the
        // moves below have somewhere to go.
        s.nota = QStringLiteral("6");
        env.add(s);
        const QStringList before = env.snapshot();
        // The issued viewer has to come first: the second pass cancels both invoices, after which
        // it would have nothing to show.
        for (bool cancelled : {false, true}) {
            if (cancelled) {
                // Cancel both elsewhere so the cancelled viewer has something to show.
                for (const data::Row &r : env.db().table(QStringLiteral("fatura.nota")).rows()) {
                    data::Row c;
                    c.setId(r.id());
                    c.set(QStringLiteral("cancela"), true);
                    QVERIFY(env.db().table(QStringLiteral("fatura.nota")).update(c).ok());
                }
            }
            std::unique_ptr<InvoiceViewer> w;
            if (cancelled)
                w = open<Cancelad>();
            else
                w = open<Emitidas>();
            QVERIFY(w);
            // Taken after the cancelling and the opening, so any later difference can only come
            // from the typing and the moves.
            const QStringList snap = env.snapshot();
            for (QLineEdit *box : w->findChildren<QLineEdit *>()) {
                QVERIFY2(box->isReadOnly(), qPrintable(box->objectName()));
                // The box is given focus and typed into because the read-only flag alone does not
                // show that nothing reaches the database.
                box->setFocus();
                QTest::keyClicks(box, QStringLiteral("99"));
            }
            const QString shown = number(w.get());
            w->posterior();
            w->anterior();
            QCOMPARE(number(w.get()), shown);
            // The grid part is skipped for a viewer that returns no grid.
            if (w->grid1()) {
                QCOMPARE(w->grid1()->editTriggers(), QAbstractItemView::NoEditTriggers);
                w->grid1()->setFocus();
                QTest::keyClicks(w->grid1(), QStringLiteral("77"));
            }
            QCOMPARE(env.snapshot(), snap);
            // In the first pass nothing was written on purpose, so this also shows that opening
            // the viewer changed nothing.
            if (!cancelled)
                QCOMPARE(snap, before);
        }
    }

    void derivedBoxes()
    {
        canceltest::Env env;
        env.addCustomer(12, QStringLiteral("  Cliente Doze  "));
        env->insert(QStringLiteral("geral.comissio"), {{"vend", dec(7)}, {"nome", QStringLiteral("Vendedor Sete")}});
        env->insert(QStringLiteral("geral.custos"), {{"custo", QStringLiteral("00100001001")}, {"nome", QStringLiteral("Vendas")}});
        Sample a;
        a.nota = QStringLiteral("5");
        a.clie = 12;
        a.vend = 7;
        const qint64 id = env.add(a);
        data::Row r;
        r.setId(id);
        // The cost centre and the freight code are added by an update after the invoice has been
        // stored.
        r.set(QStringLiteral("custo"), QStringLiteral("00100001001"));
        r.set(QStringLiteral("rfret"), dec(2));
        QVERIFY(env.db().table(QStringLiteral("fatura.nota")).update(r).ok());
        Sample b;
        b.nota = QStringLiteral("6");
        b.clie = 404; // no such customer
        const qint64 id6 = env.add(b);
        // A new row replaces the old one so that the first invoice's cost centre is not written to
        // the second.
        r = data::Row();
        r.setId(id6);
        r.set(QStringLiteral("rfret"), dec(3));
        QVERIFY(env.db().table(QStringLiteral("fatura.nota")).update(r).ok());
        auto w = open<Emitidas>();
        QVERIFY(w);
        // The name is stored with spaces around it and shown without them, followed by the code
        // and the formatted registration number.
        QCOMPARE(w->box(QStringLiteral("Tcliente"))->text(), QStringLiteral("Cliente Doze (12) (12 345 678/0001 95)"));
        QCOMPARE(w->box(QStringLiteral("Tcomissio"))->text(), QStringLiteral("   7 - Vendedor Sete"));
        // The eleven stored digits are shown in groups of five, three and three. In the boxes
        // around this one the codes are padded instead, to four places for the seller and three
        // for the carrier, whose name is empty here.
        QCOMPARE(w->box(QStringLiteral("Tncusto"))->text(), QStringLiteral("00100.001.001 - Vendas"));
        QCOMPARE(w->box(QStringLiteral("Ttransporta"))->text(), QStringLiteral("  0 - "));
        QVERIFY(!w->emitente()->isChecked());
        // A freight code of 2 marks the recipient. The second invoice has 3, and neither button
        // may then stay checked from the invoice shown before.
        QVERIFY(w->destinatario()->isChecked());
        w->posterior();
        // With no customer record the name is empty and the number's mask has blanks, but the code
        // is still shown, so the user can see which customer is missing.
        QCOMPARE(w->box(QStringLiteral("Tcliente"))->text(), QStringLiteral(" (404) (          /       )"));
        QVERIFY(!w->emitente()->isChecked());
        QVERIFY(!w->destinatario()->isChecked());
        QCOMPARE(w->itemModel()->rowCount(), 0); // an invoice without lines: an empty grid

        // The cancelled viewers: the partner's name and code, blank name when missing.
        env.addSupplier(3, QStringLiteral("Fornecedora Três"));
        Sample e;
        e.nota = QStringLiteral("7");
        e.entsaida = QStringLiteral("E");
        e.forn = 3;
        e.cancela = true;
        e.totnota = QStringLiteral("1234.5");
        env.add(e);
        auto n = open<Cancelen>();
        QVERIFY(n);
        QCOMPARE(n->box(QStringLiteral("Tfornece"))->text(), QStringLiteral("Fornecedora Três (3)"));
        // Amounts get two decimals and a point between thousands: 1234.5 becomes 1.234,50.
        QCOMPARE(n->box(QStringLiteral("Ttotnota"))->text(), QStringLiteral("1.234,50"));
        QVERIFY(!n->box(QStringLiteral("Tcliente")));
    }

    void otherStationsChangesShow()
    {
        canceltest::Env env;
        Sample s;
        s.nota = QStringLiteral("5");
        s.lines = 1;
        const qint64 id5 = env.add(s);
        s.nota = QStringLiteral("6");
        env.add(s);
        auto w = open<Emitidas>();
        QVERIFY(w);
        // Every heading of the item grid reads whole.
        for (int c = 0; c < w->grid1()->model()->columnCount(); ++c)
            QVERIFY(w->grid1()->columnWidth(c) >= ui::headingWidth(w->grid1(), c));
        {
            // The change is made through a second station, not the viewer's own connection, and
            // the block closes that station before the refresh.
            auto other = canceltest::secondStation(env);
            data::Row r;
            r.setId(id5);
            r.set(QStringLiteral("totnota"), dec("999.99"));
            QVERIFY(other->table(QStringLiteral("fatura.nota")).update(r).ok());
        }
        // The signal is emitted by hand so the test does not wait for the timer. The viewer has to
        // read its current invoice again without any move.
        emit data::RefreshTimer::instance().refresh();
        QCOMPARE(w->box(QStringLiteral("Ttotnota"))->text(), QStringLiteral("999,99"));
        {
            // Cancelled elsewhere: it leaves the list and its neighbour shows.
            auto other = canceltest::secondStation(env);
            data::Row r;
            r.setId(id5);
            r.set(QStringLiteral("cancela"), true);
            QVERIFY(other->table(QStringLiteral("fatura.nota")).update(r).ok());
        }
        emit data::RefreshTimer::instance().refresh();
        // Invoice 5 was the current one and is no longer in the list, so the viewer moves on to 6
        // by itself.
        QCOMPARE(number(w.get()), QStringLiteral("6"));
    }

    void emptyClosesWithItsMessage_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("text");
        QTest::newRow("emitidas") << 0 << "Não existem notas fiscais emitidas.";
        QTest::newRow("cancelad") << 1 << "Não existem notas fiscais canceladas.";
        QTest::newRow("cancelen") << 2 << "Não existem notas fiscais canceladas.";
    }
    void emptyClosesWithItsMessage()
    {
        QFETCH(int, which);
        QFETCH(QString, text);
        canceltest::Env env;
        Sample s; // printed, uncancelled, outgoing: none of the cancelled viewers shows it
        s.nota = QStringLiteral("5");
        if (which == 0)
            s.cancela = true;
        env.add(s);
        // The viewer is created with a plain new because it deletes itself when it closes; a smart
        // pointer, as open() returns, would delete it a second time. The casts give the three
        // branches a common type.
        InvoiceViewer *w = which == 0 ? static_cast<InvoiceViewer *>(new Emitidas)
                           : which == 1 ? static_cast<InvoiceViewer *>(new Cancelad)
                                        : static_cast<InvoiceViewer *>(new Cancelen);
        QPointer<InvoiceViewer> alive(w);
        w->openWork();
        QVERIFY(!ui::WorkWindows::instance().isEnabled(ui::Target::MainToolbar));
        w->show();
        // The closing does not have to happen within show(), so the test waits for the QPointer to
        // become null, which means the window is really destroyed and not just hidden.
        QTRY_VERIFY(!alive);
        // The complete list is compared, so a second notice would fail the test.
        QCOMPARE(env->messages().texts(), QStringList{text});
        QCOMPARE(env->messages().shown.last().title, QStringLiteral("Atenção ..."));
        QVERIFY(ui::WorkWindows::instance().isEnabled(ui::Target::MenuBar));
        QVERIFY(ui::WorkWindows::instance().isEnabled(ui::Target::MainToolbar));
        // The session must be left without a current invoice, and the bars disabled by openWork()
        // must be back.
        QVERIFY(!ui::Session::instance().temnota());
    }

    void searchFindsAndConfirms()
    {
        canceltest::Env env;
        env.addCustomer(1, QStringLiteral("Cliente Um"));
        for (const char *n : {"5", "9", "14"}) {
            Sample s;
            s.nota = QString::fromLatin1(n);
            s.clie = 1;
            env.add(s);
        }
        Sample unprinted;
        unprinted.nota = QStringLiteral("7");
        unprinted.clie = 1;
        unprinted.impressa = false;
        env.add(unprinted);
        // Registers the window that buscaFunc() opens. clearInvoiceSearch() at the end of the slot
        // takes the registration back, so it does not carry over to other tests.
        invoices_out::registerInvoiceSearchWindow();
        auto w = open<Emitidas>();
        QVERIFY(w);
        auto *search = qobject_cast<invoices_out::Pesqnota *>(w->buscaFunc());
        QVERIFY(search);
        // The search lists what the viewer lists, and the viewer's content waits for it.
        QCOMPARE(search->hits().size(), 3);
        QVERIFY(!w->box(QStringLiteral("Tnota"))->isEnabled());
        // The viewer follows the typing at once, before anything is confirmed.
        QTest::keyClicks(search->value(), QStringLiteral("9"));
        QCOMPARE(number(w.get()), QStringLiteral("9"));
        search->confirm();
        // Confirming may give the viewer back with a delay, so the test waits for its boxes to be
        // enabled before it checks that the found invoice is still current.
        QTRY_VERIFY(w->box(QStringLiteral("Tnota"))->isEnabled());
        QCOMPARE(number(w.get()), QStringLiteral("9"));
        // An unprinted invoice is not found; the viewer stands at its first invoice.
        search = qobject_cast<invoices_out::Pesqnota *>(w->buscaFunc());
        QVERIFY(search);
        QTest::keyClicks(search->value(), QStringLiteral("7"));
        // The viewer stood at 9 before this search. A value that is not found takes it back to 5,
        // its first invoice, and confirming leaves it there.
        QCOMPARE(number(w.get()), QStringLiteral("5"));
        search->confirm();
        QCoreApplication::processEvents();
        QCOMPARE(number(w.get()), QStringLiteral("5"));
        ui::clearInvoiceSearch();
    }
};

FAT_WINDOW_TEST_MAIN(TestViewers)
#include "tst_viewers.moc"
