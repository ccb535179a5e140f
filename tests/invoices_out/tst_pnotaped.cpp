// The invoice-from-orders window: an inclusion whose lines come from the customer's ticked
// orders, each line naming its order; the first save bills those orders, the delete gives
// them back; a late refusal writes nothing; another station's lock refuses edit and delete.
#include "pnotaped_fixture.h"

#include "data/database.h"
#include "documents/taxsource.h"
#include "ui/gridmodel.h"
#include "ui/session.h"

#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace fat;
using fat::invoices_out::Confpedi;
using fat::invoices_out::PagedCombo;
using fat::invoices_out::Pnotaped;
using pnotapedt::aligned;
using pnotat::dec;
using Kind = fat::ui::RecordingMessages::Kind;

namespace {

void click(Pnotaped *w, const char *name)
{
    QPushButton *b = w->button(QString::fromLatin1(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

void pick(PagedCombo *c, qint64 code)
{
    c->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const int target = c->indexOf(dec(code));
    QVERIFY(target >= 0);
    while (c->currentIndex() > target)
        QTest::keyClick(c, Qt::Key_Up);
    while (c->currentIndex() < target)
        QTest::keyClick(c, Qt::Key_Down);
    pnotat::leave(c);
}

// The orders the picker lists, by number without blanks.
QStringList listed(Confpedi *p)
{
    QStringList out;
    for (int r = 0; r < p->grid()->rowCount(); ++r)
        out << p->grid()->item(r, 0)->text();
    return out;
}

void tick(Confpedi *p, const QString &nped)
{
    for (int r = 0; r < p->grid()->rowCount(); ++r)
        if (p->grid()->item(r, 0)->text() == nped)
            p->grid()->item(r, 3)->setCheckState(Qt::Checked);
}

// Include, number 100, customer 5, the picker with orders 1 and 2 ticked and confirmed.
void includeFromOrders(pnotapedt::Orders &f, Pnotaped *w, const QStringList &ticked = {"1", "2"})
{
    click(w, "IncluirSalvar");
    QVERIFY(w->incluindo());
    pnotat::typeInto(w->box(QStringLiteral("Tnota")), QStringLiteral("100"));
    pnotat::leave(w->box(QStringLiteral("Tnota")));
    pick(w->combo(QStringLiteral("Tcliente")), 5);
    QCOMPARE(w->shown()->nota.clie, 5);
    // After the customer, whose billing defaults (no nature) it copies.
    pick(w->combo(QStringLiteral("Tnatura")), 5);
    click(w, "Tlancped");
    QPointer<Confpedi> p = w->picker();
    QVERIFY(p);
    for (const QString &n : ticked)
        tick(p, n);
    f.env->messages().answers = {ui::Messages::Answer::Yes};
    QTest::mouseClick(p->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(!p || !p->isVisible());
}

QString cell(Pnotaped *w, int row, const char *field)
{
    const QVariant v = w->workList()->row(row).value(QString::fromLatin1(field));
    return v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toString() : v.toString().trimmed();
}

} // namespace

class TestPnotaped : public QObject
{
    Q_OBJECT
    QString backend() const
    {
        QFETCH_GLOBAL(QString, backend);
        return backend;
    }

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void init()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        ui::Session::instance().reloadParameters();
    }

    // The picker lists only the chosen customer's open orders of the company; the ticked
    // orders' open quantities fill the rows from the first, each with its order number.
    void pickerCopiesTheTickedOrders()
    {
        pnotapedt::Orders f(backend());
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        QVERIFY(w);
        QVERIFY(!w->button(QStringLiteral("Tlancped"))->isEnabled());
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->button(QStringLiteral("Tlancped"))->isEnabled());
        // No customer yet: nothing to offer.
        click(w.get(), "Tlancped");
        QVERIFY(w->picker());
        QCOMPARE(w->picker()->grid()->rowCount(), 0);
        f.env->messages().answers = {ui::Messages::Answer::Yes};
        QTest::mouseClick(w->picker()->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!w->picker() || !w->picker()->isVisible());

        pick(w->combo(QStringLiteral("Tcliente")), 5);
        click(w.get(), "Tlancped");
        QPointer<Confpedi> p = w->picker();
        QVERIFY(p);
        // Order 3 is another customer's, 4 is closed, 5 another company's; 6 is open with
        // nothing left to bill.
        QCOMPARE(listed(p), QStringList({"1", "2", "6"}));
        QCOMPARE(p->grid()->item(0, 2)->text(), QStringLiteral("CINCO"));
        QCOMPARE(p->grid()->item(0, 1)->text(), QStringLiteral("01/12/2026"));
        tick(p, "1");
        tick(p, "2");
        tick(p, "6");
        // No to the question keeps the picker open with its ticks.
        f.env->messages().answers = {ui::Messages::Answer::No};
        QTest::mouseClick(p->confirmButton(), Qt::LeftButton);
        QVERIFY(p && p->isVisible());
        QCOMPARE(f.env->messages().lastText(), QStringLiteral("Confirma o lançamento dos pedidos selecionados?"));
        QCOMPARE(p->grid()->item(0, 3)->checkState(), Qt::Checked);
        f.env->messages().answers = {ui::Messages::Answer::Yes};
        QTest::mouseClick(p->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!p || !p->isVisible());

        // Order 1 in key order (A1 before B2), A1 with its open 6; then order 2.
        QCOMPARE(cell(w.get(), 0, "item"), QStringLiteral("A1"));
        QCOMPARE(cell(w.get(), 0, "qtde"), QStringLiteral("6.000"));
        QCOMPARE(cell(w.get(), 1, "item"), QStringLiteral("B2"));
        QCOMPARE(cell(w.get(), 1, "qtde"), QStringLiteral("5.000"));
        QCOMPARE(cell(w.get(), 2, "item"), QStringLiteral("C3"));
        QCOMPARE(cell(w.get(), 3, "item"), QString());
        const documents::ItemList &items = w->items();
        QCOMPARE(items.at(0).nped, aligned("1"));
        QCOMPARE(items.at(1).nped, aligned("1"));
        QCOMPARE(items.at(2).nped, aligned("2"));
        QCOMPARE(items.at(3).nped.trimmed(), QString());
        // The totals were added up when the picker closed: 6 x 5 + 5 x 7 + 3 x 10.
        QCOMPARE(w->shown()->nota.totprod, Decimal(95));
    }

    // Another customer empties the picked lines, their orders included, and brings its usual
    // materials; leaving the box on the same customer changes no line.
    void anotherCustomerEmptiesTheLines()
    {
        pnotapedt::Orders f(backend());
        f.env.addUsual(6, QStringLiteral("C3"));
        f.env.setCustomerDefaults(6, 2, 30, 1, false, 5, 0);
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        includeFromOrders(f, w.get());
        QCOMPARE(w->items().filled().size(), 3);
        QTRY_VERIFY(w->isActiveWindow());
        QVERIFY(w->grid2()->hasFocus());
        w->combo(QStringLiteral("Tcliente"))->setFocus(Qt::TabFocusReason);
        pnotat::leave(w->combo(QStringLiteral("Tcliente")));
        QCOMPARE(w->items().filled().size(), 3);
        pick(w->combo(QStringLiteral("Tcliente")), 6);
        QCOMPARE(w->shown()->nota.clie, 6);
        QCOMPARE(w->shown()->nota.nparc, 2);
        const QList<documents::Compnota> lines = w->items().filled();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).item, QStringLiteral("C3"));
        QCOMPARE(lines.at(0).nomeitem, QStringLiteral("Nome C3"));
        QCOMPARE(lines.at(0).nped.trimmed(), QString());
        QCOMPARE(cell(w.get(), 1, "item"), QString());
    }

    // Fecha asks; Yes leaves without copying a line.
    void pickerClosedCopiesNothing()
    {
        pnotapedt::Orders f(backend());
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        click(w.get(), "IncluirSalvar");
        pick(w->combo(QStringLiteral("Tcliente")), 5);
        click(w.get(), "Tlancped");
        QPointer<Confpedi> p = w->picker();
        tick(p, "1");
        f.env->messages().answers = {ui::Messages::Answer::No};
        QTest::mouseClick(p->closeButton(), Qt::LeftButton);
        QVERIFY(p && p->isVisible());
        QCOMPARE(f.env->messages().lastText(), QStringLiteral("Desiste do lançamento automático das notas fiscais?"));
        f.env->messages().answers = {ui::Messages::Answer::Yes};
        QTest::keyClick(p, Qt::Key_Escape);
        QTRY_VERIFY(!p || !p->isVisible());
        QVERIFY(w->items().filled().isEmpty());
    }

    // The first save stores the lines with their orders, its totals as a fresh recompute
    // gives them, and bills both orders; the delete gives every quantity back.
    void saveBillsTheOrdersDeleteGivesBack()
    {
        pnotapedt::Orders f(backend());
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        includeFromOrders(f, w.get());
        // Order 2's line is billed in part: 1 of 3.
        ui::WorkListModel *work = w->workList();
        const int qtdeColumn = int(invoices_out::montagrid(ui::Session::instance().parametr()).fields().indexOf("qtde"));
        // A picked line's quantity cannot be emptied.
        QVERIFY(!work->setData(work->index(2, qtdeColumn), QStringLiteral("0"), Qt::EditRole));
        QCOMPARE(f.env->messages().lastText(), QStringLiteral("A quantidade não foi informada."));
        QVERIFY(work->setData(work->index(2, qtdeColumn), QStringLiteral("1"), Qt::EditRole));
        click(w.get(), "IncluirSalvar");
        QVERIFY2(w->browsing(), qPrintable(f.env->messages().texts().join('\n')));

        documents::InvoiceStore store(f.env.db());
        const std::optional<documents::Invoice> saved = store.load({"  1", "S", aligned("100")});
        QVERIFY(saved);
        QCOMPARE(saved->nota.origem, QStringLiteral("pnotaped"));
        QCOMPARE(saved->nota.nped.trimmed(), QString());
        QCOMPARE(saved->lines.size(), 3);
        QCOMPARE(saved->lines.at(0).nped, aligned("1"));
        QCOMPARE(saved->lines.at(2).nped, aligned("2"));
        QCOMPARE(saved->lines.at(2).qtde, Decimal(1));

        // The stored figures are those a fresh computation over the stored lines gives.
        const QList<documents::CompnotaFields> fields = documents::taxLines(saved->lines);
        const documents::TaxEngine engine(documents::parametrFields(ui::Session::instance().parametr()),
                                          documents::TaxOptions::fromOrders());
        const documents::TaxResult fresh =
            engine.compute(saved->nota, fields, documents::loadTaxLookups(f.env.db(), 5, 5, fields), Decimal(18));
        QCOMPARE(saved->nota.totprod, fresh.nota.totprod);
        QCOMPARE(saved->nota.totnota, fresh.nota.totnota);
        QCOMPARE(saved->nota.totipi, fresh.nota.totipi);
        QCOMPARE(saved->nota.baseicms, fresh.nota.baseicms);
        QCOMPARE(saved->nota.toticms, fresh.nota.toticms);
        QCOMPARE(saved->nota.totprod, Decimal(75)); // 30 + 35 + 10
        QCOMPARE(saved->nota.totipi, Decimal(3));   // 10 % of A1's 30

        // Order 1 fully billed and closed, order 2 in part and open.
        QCOMPARE(f.qtda("1", "A1"), Decimal(10));
        QCOMPARE(f.qtda("1", "B2"), Decimal(5));
        QCOMPARE(f.qtda("2", "C3"), Decimal(1));
        QCOMPARE(f.order("1").logical("bloq"), true);
        QCOMPARE(f.order("1").text("situacao"), QStringLiteral("A"));
        QCOMPARE(f.order("1").date("dfat"), saved->nota.emissao);
        QCOMPARE(f.order("2").logical("bloq"), false);
        QCOMPARE(f.order("2").text("situacao"), QStringLiteral("P"));
        QCOMPARE(f.order("2").decimal("saldo"), Decimal(2));
        // Untouched: another customer's order and the closed one.
        QCOMPARE(f.order("3").decimal("saldo"), Decimal());
        QCOMPARE(f.order("4").logical("bloq"), true);

        // A header edit saved again bills nothing more.
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->alterando());
        pnotat::typeInto(w->box(QStringLiteral("Tmarca")), QStringLiteral("CAIXA"));
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(f.qtda("2", "C3"), Decimal(1));

        f.env->messages().answers = {ui::Messages::Answer::Yes};
        click(w.get(), "Excluir");
        QCOMPARE(f.env->messages().shown.last().text,
                 QStringLiteral("Confirma exclusão - Nota fiscal: 100 e todos os seus itens"));
        QCOMPARE(f.env.count("fatura.nota"), 0);
        QCOMPARE(f.env.count("fatura.compnota"), 0);
        QCOMPARE(f.qtda("1", "A1"), Decimal(4));
        QCOMPARE(f.qtda("1", "B2"), Decimal());
        QCOMPARE(f.qtda("2", "C3"), Decimal());
        QCOMPARE(f.order("1").logical("bloq"), false);
        QCOMPARE(f.order("2").logical("bloq"), false);
    }

    // Deleting one stored line gives its quantity back to its own order only.
    void lineDeleteGivesBackItsOrder()
    {
        pnotapedt::Orders f(backend());
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        includeFromOrders(f, w.get());
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(f.order("2").logical("bloq"), true);
        w->grid1()->selectRow(2);
        f.env->messages().answers = {ui::Messages::Answer::Yes};
        click(w.get(), "Deleta_item");
        QCOMPARE(f.env->messages().shown.last().text, QStringLiteral("Confirma exclusão - Material: C3 - Nome C3"));
        QCOMPARE(w->shown()->lines.size(), 2);
        QCOMPARE(f.qtda("2", "C3"), Decimal());
        QCOMPARE(f.order("2").logical("bloq"), false);
        QCOMPARE(f.qtda("1", "A1"), Decimal(10));
        QCOMPARE(w->shown()->nota.totprod, Decimal(65));
    }

    // The item edit of a saved invoice rewrites its lines; the orders follow the new lines
    // (what the old ones took comes back, the new ones take again) and keep their numbers.
    void itemEditKeepsTheOrders()
    {
        pnotapedt::Orders f(backend());
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        includeFromOrders(f, w.get());
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(f.qtda("1", "A1"), Decimal(10));
        click(w.get(), "Altera_Item");
        QVERIFY(w->alteramat());
        QVERIFY(!w->button(QStringLiteral("Final"))->isEnabled());
        QVERIFY(!w->button(QStringLiteral("Anterior"))->isEnabled());
        QCOMPARE(cell(w.get(), 0, "item"), QStringLiteral("A1"));
        ui::WorkListModel *work = w->workList();
        const int qtdeColumn = int(invoices_out::montagrid(ui::Session::instance().parametr()).fields().indexOf("qtde"));
        QVERIFY(work->setData(work->index(0, qtdeColumn), QStringLiteral("2"), Qt::EditRole));
        click(w.get(), "Altera_Item"); // Grava a alteração
        QVERIFY(w->browsing());
        const std::optional<documents::Invoice> saved =
            documents::InvoiceStore(f.env.db()).load({"  1", "S", aligned("100")});
        QCOMPARE(saved->lines.size(), 3);
        QCOMPARE(saved->lines.at(0).qtde, Decimal(2));
        QCOMPARE(saved->lines.at(0).nped, aligned("1"));
        QCOMPARE(saved->lines.at(2).nped, aligned("2"));
        QCOMPARE(f.qtda("1", "A1"), Decimal(6));
        QCOMPARE(f.qtda("2", "C3"), Decimal(3));
        QCOMPARE(f.order("1").logical("bloq"), false);
        QCOMPARE(saved->nota.totprod, Decimal(75)); // 10 + 35 + 30
    }

    // A refusal at the end of the save's transaction leaves nothing written: no invoice, no
    // line, no order billed; the inclusion stays for the user.
    void lateRefusalWritesNothing()
    {
        pnotapedt::Orders f(backend());
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        w->store().addSaveStep([](data::Database &, const documents::Invoice &, const std::optional<documents::Nota> &) {
            return data::WriteResult::refused(data::WriteResult::Kind::Other, QStringLiteral("recusado no fim"));
        });
        includeFromOrders(f, w.get());
        f.env->messages().clear();
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->incluindo());
        QCOMPARE(f.env->messages().shown.size(), 1);
        QCOMPARE(f.env->messages().shown.last().kind, Kind::Message);
        QCOMPARE(f.env.count("fatura.nota"), 0);
        QCOMPARE(f.env.count("fatura.compnota"), 0);
        QCOMPARE(f.qtda("1", "A1"), Decimal(4));
        QCOMPARE(f.qtda("2", "C3"), Decimal());
        QCOMPARE(f.order("1").logical("bloq"), false);
        // The typed lines are still there to save once the cause is gone.
        QCOMPARE(w->items().filled().size(), 3);
    }

    // In network mode another station's lock refuses the edit and the delete; the orders
    // stay billed.
    void lockHeldElsewhereRefusesEditAndDelete()
    {
        pnotapedt::Orders f(backend());
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        includeFromOrders(f, w.get());
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        const qint64 id = w->shown()->id;
        f.env->setRedemono("R");
        fattest::HelperProcess other = f.env->holdRowLock("fatura.nota", id);
        QVERIFY(other);
        f.env->messages().clear();
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());
        QCOMPARE(f.env->messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
        QCOMPARE(f.env->messages().shown.last().seconds, 10);
        QTest::mouseClick(w->box(QStringLiteral("Tmarca")), Qt::LeftButton);
        QVERIFY(w->browsing());
        f.env->messages().clear();
        click(w.get(), "Excluir");
        QCOMPARE(f.env->messages().shown.size(), 1); // no question
        QCOMPARE(f.env->messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
        QCOMPARE(f.env.count("fatura.nota"), 1);
        QCOMPARE(f.qtda("1", "A1"), Decimal(10));
        other.reset();
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->alterando());
        QVERIFY(!f.env->holdRowLock("fatura.nota", id));
        click(w.get(), "AlterarDesistir");
        QVERIFY(f.env->holdRowLock("fatura.nota", id));
    }

    // The main toolbar's invoice button opens this window with agrupaped on.
    void registeredUnderItsName()
    {
        pnotapedt::Orders f(backend());
        std::unique_ptr<Pnotaped> w(pnotapedt::openPnotaped());
        QVERIFY(w);
        QCOMPARE(w->objectName(), QStringLiteral("Pnotaped"));
        QVERIFY(!w->hasCurrent());
        QVERIFY(w->button(QStringLiteral("IncluirSalvar"))->isEnabled());
        QVERIFY(!w->button(QStringLiteral("Excluir"))->isEnabled());
    }
};

FAT_WINDOW_TEST_MAIN(TestPnotaped)
#include "tst_pnotaped.moc"
