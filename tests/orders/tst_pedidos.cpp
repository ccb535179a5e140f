// The order window driven as the user does: states, inclusion with its defaults and checks,
// the customer choice, the line grid with its totals, reservations through the window, the
// payment conditions and observations, locks of another station and refused commits.
#include "orders_fixture.h"

#include "data/error.h"
#include "data/refreshtimer.h"
#include "orders/condpag.h"
#include "ui/gridmodel.h"
#include "ui/pagedcombo.h"
#include "ui/session.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>

using namespace fat;
using namespace fat::orders;
using orderst::click;
using orderst::dec;
using ui::Messages;

namespace {

// Records the hand-offs of new orders instead of asking the user.
struct RecordingHandoff : documents::Handoff
{
    // Copies of the documents handed off. This list, the partner names and the line counts each
    // grow by one entry per hand-off, so the same index in the three describes the same order.
    QList<data::StockDocument> orders;
    QStringList partners;
    QList<qint64> storedLines; // the order's lines in the table when it was handed off
    QList<int> consulted;      // the customers whose account was asked for
    // The customer number is asked of the caller at the moment of the click. The null return
    // stands for no consult window, so a test reads the recorded number and has nothing to close.
    QWidget *openAccountConsult(documents::AccountConsultCaller &caller, QWidget *) override
    {
        consulted.append(caller.consultCustomer());
        return nullptr;
    }
    // The lines are counted in the table while the hand-off is running, so the figure tells what
    // was stored at that moment and not what is there when the test looks later. Company and order
    // number must both match, in the padded form in which the document carries them.
    void afterOrderIncluded(QWidget *, const data::StockDocument &order, const QString &partnerName) override
    {
        storedLines.append(data::Database::current().table("fatura.compedi").count(
            data::Filter().equal("empr", order.empr).equal("nped", order.ndoc)));
        orders.append(order);
        partners.append(partnerName);
    }
};

using Window = std::unique_ptr<Pedidos>;

// Column of the work list.
enum Col { Item = 0, Nome, Unid, Qtde, Peso, Perc, Punit, Ipi };

// Writes through the model, as a cell editor would, and expects the value to be taken. A refusal
// fails the test here, so cases that must be refused call setData() themselves and check its
// false. QVERIFY2 leaves only this helper: the test that called it runs on after a failure.
void setCell(Pedidos *w, int row, int col, const QString &text)
{
    QVERIFY2(w->workList()->setData(w->workList()->index(row, col), text), qPrintable(text));
}

// Asks the model for its display text, so expected values are written as the user sees them: a
// rate registered as 10 is compared with "10,00".
QString cell(Pedidos *w, int row, int col)
{
    return w->workList()->data(w->workList()->index(row, col)).toString();
}

// Picks a customer by typing the start of its name into the list, as from the keyboard.
void pickByTyping(ui::PagedCombo *c, const QString &text)
{
    // Letters typed within a second of the last ones go on the same search.
    static QHash<ui::PagedCombo *, QElapsedTimer> last;
    // Waits out the rest of the search time of this same combo. With 300 ms gone since the last
    // call it waits another 800; another combo has its own clock and does not wait. Without this,
    // "Cli" followed soon by "Sem" would be searched as one text.
    if (last.contains(c) && last[c].elapsed() < 1100)
        QTest::qWait(1100 - int(last[c].elapsed()));
    last[c].start();
    c->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(c, text);
}

// Registers what most of the order tests need. MAT1 is the material with an IPI rate (10), while
// MAT2 and KIT have 0, so orders of MAT2 total just quantity times price. The KG unit is added
// with 2 where UN has 1; it serves the material priced by weight in figuresThatCannotBeStored().
void materials(orderst::Env &env)
{
    env.addUnit("UN", 1);
    env.addUnit("KG", 2);
    env.addTax("000", "1");
    env.addNature(5102, "000");
    env.addMaterial("MAT1", "Parafuso", "UN", "10", "000");
    env.addMaterial("MAT2", "Porca", "UN", "0", "000");
    env.addMaterial("KIT", "Conjunto", "UN", "0", "000");
}

// Includes an order of customer 1 whose lines are (item, qtde, punit); the number typed
// unless numbering is automatic.
void include(Pedidos *w, const QString &nped, const QList<std::tuple<QString, QString, QString>> &lines)
{
    // The window must be browsing here, because in any edit the same button saves. The inclusion
    // is left open and unsaved, so the caller decides whether to save, undo or go on typing. A
    // customer whose name starts with "Cli" must already be registered.
    click(w, "IncluirSalvar");
    QVERIFY(w->incluindo());
    if (!nped.isEmpty())
        orderst::typeInto(w->box("Tpedido"), nped);
    // The customer comes before the lines because choosing one during an inclusion rewrites the
    // grid with its usual materials, or blanks it when it has none. Lines typed earlier would be
    // lost.
    pickByTyping(w->combo("Tcliente"), "Cli");
    for (int i = 0; i < lines.size(); ++i) {
        // The material goes in first, as it brings the name, unit and IPI rate of the line.
        // Quantity and price follow as text in the form the user types, with a decimal comma.
        setCell(w, i, Item, std::get<0>(lines[i]));
        setCell(w, i, Qtde, std::get<1>(lines[i]));
        setCell(w, i, Punit, std::get<2>(lines[i]));
    }
}

} // namespace

// Each test builds its own Env and then the window, so the window is destroyed first and never
// outlives the database it shows. Most tests register their rows before opening the window, since
// its lists are filled from them. Tests act through buttons, fields and models, then compare both
// the window and the stored tables. Slots ending in _data supply the rows for the test of the same
// name.
class TestPedidos : public QObject
{
    Q_OBJECT
private slots:
    void emptyListOffersOnlyIncludeAndClose()
    {
        orderst::Env env;
        Window w(orderst::openPedidos());
        QVERIFY(w);
        // shown() is null when no order is listed. The other tests may dereference it because they
        // have added an order or begun an inclusion first.
        QVERIFY(!w->shown());
        QVERIFY(w->button("IncluirSalvar")->isEnabled());
        QVERIFY(w->button("Final")->isEnabled());
        for (const char *b : {"AlterarDesistir", "Excluir", "Anterior", "Posterior", "Primeiro", "Ultimo", "Altera_Item",
                              "Deleta_item", "Timpressao"})
            QVERIFY2(!w->button(QString::fromLatin1(b))->isEnabled(), b);
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->incluindo());
        // The two main buttons change their role with the state. Browsing, they start an inclusion
        // and an edit; during either of these, the first saves and the second gives up. The tests
        // below click the same names for both purposes, so the state before a click decides what
        // it does.
        QCOMPARE(w->button("IncluirSalvar")->toolTip(), QStringLiteral("Grava Pedido"));
        QCOMPARE(w->button("AlterarDesistir")->toolTip(), QStringLiteral("Desiste"));
        // Final was enabled while browsing and is disabled now: an open inclusion has to be saved
        // or undone before the window can be closed by its button.
        for (const char *b : {"Excluir", "Anterior", "Final", "Altera_Item"})
            QVERIFY2(!w->button(QString::fromLatin1(b))->isEnabled(), b);
    }

    void includeWithDefaults()
    {
        orderst::Env env;
        // One stored order, so that there is a record the window stood on before the inclusion
        // began.
        env.addOrder("5");
        Window w(orderst::openPedidos());
        const QDateTime before = QDateTime::currentDateTime();
        click(w.get(), "IncluirSalvar");
        const Pedido &p = w->shown()->pedido;
        // Company codes are kept right-aligned in three characters, as order numbers are in ten.
        // Filters and comparisons have to use the padded form.
        QCOMPARE(p.empr, QStringLiteral("  1"));
        QCOMPARE(p.emissao, before.date());
        QVERIFY(QTime::fromString(p.hora, "HH:mm:ss").isValid());
        QVERIFY(!p.bloq);
        QCOMPARE(p.situacao, QStringLiteral("N"));
        // A new order has id 0 until it is saved. In that state reg_atual() must still give the
        // record that was shown before, here the only stored order.
        QCOMPARE(w->reg_atual(), w->shown()->id == 0 ? env.db().table("fatura.pedidos").first()->id() : 0);
        QVERIFY(!w->box("Tpedido")->isReadOnly());
        QCOMPARE(w->grid2()->isVisible(), true);
        // A new inclusion starts with twenty lines ready to be typed in, none of them stored yet.
        QCOMPARE(w->workList()->size(), 20);
        // The typed number is stored right-aligned.
        materials(env);
        env.addCustomer(1, "Cliente Um");
        // The window was opened before this customer was registered, so its list has to be filled
        // again or the typed name would find nothing.
        w->combo("Tcliente")->refill();
        orderst::typeInto(w->box("Tpedido"), " 7");
        pickByTyping(w->combo("Tcliente"), "Cli");
        setCell(w.get(), 0, Item, "MAT2");
        setCell(w.get(), 0, Qtde, "1");
        setCell(w.get(), 0, Punit, "3");
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        const auto stored = env.db().table("fatura.pedidos").first(data::Filter().equal("nped", "         7"));
        QVERIFY(stored.has_value());
        QCOMPARE(stored->text("situacao"), QStringLiteral("N"));
        QCOMPARE(stored->decimal("totgeral"), Decimal(3));
        // Totals of the saved header: 1 × 3 gives totgeral 3, with no IPI on MAT2. The header's
        // totqtde is expected to stay 0 even though one unit was ordered.
        QCOMPARE(stored->decimal("totqtde"), Decimal(0));
        // An edit saved leaves the counter alone.
        const Decimal counter = env.db().table("fatura.parametr").first()->decimal("numeroped");
        click(w.get(), "AlterarDesistir");
        orderst::typeInto(w->box("Tresponsavel"), "JOAO");
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env.db().table("fatura.pedidos").byId(w->shown()->id)->text("responsa"), QStringLiteral("JOAO"));
        QCOMPARE(env.db().table("fatura.parametr").first()->decimal("numeroped"), counter);
    }

    void presalvaShowsEveryFailingCheck()
    {
        orderst::Env env;
        env.addOrder("10");
        Window w(orderst::openPedidos());
        click(w.get(), "IncluirSalvar");
        env->messages().clear();
        // Saved with nothing typed: the checks do not stop at the first failure, and the messages
        // come in a fixed order, number, value, customer. The list was cleared just before, so the
        // comparison also proves that nothing else was said.
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env->messages().texts(),
                 (QStringList{"Número do pedido não informado.", "Não foi informado nenhum valor para o pedido.",
                              "Não foi informado o cliente deste pedido."}));
        QCOMPARE(env->messages().shown.at(0).title, QStringLiteral("Atenção !!!"));
        QCOMPARE(env->messages().shown.at(1).title, QStringLiteral("Atenção ..."));
        QVERIFY(w->incluindo());
        // A number another order holds, open or closed.
        env.addOrder("20", {}, 1, true);
        orderst::typeInto(w->box("Tpedido"), "20");
        env->messages().clear();
        click(w.get(), "IncluirSalvar");
        // Only the first message is compared, since this inclusion still has neither value nor
        // customer and those checks speak as well. The two orders counted next are 10 and 20;
        // nothing was included.
        QCOMPARE(env->messages().texts().value(0), QStringLiteral("Pedido já cadastrado."));
        QCOMPARE(env.count("fatura.pedidos"), 2);
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());
        // Undoing an inclusion returns to the order that was on screen before it.
        QCOMPARE(w->shown()->pedido.nped.trimmed(), QStringLiteral("10"));
    }

    void customerChoiceCopiesItsTerms()
    {
        orderst::Env env;
        materials(env);
        env.addAgent(3, "Agente", "5.5");
        env.addAgent(4, "Outro", "7");
        env.addCustomer(1, "Cliente Um", 3);
        // The terms are three installments, 30 days, payment mode 2, at sight, nature 5102. The
        // agent comes from the customer itself and the 5.5 % from that agent, so the choice
        // reaches the order through two registers.
        env.setCustomerTerms(1, 3, 30, 2, true, 5102, 0);
        env.addUsual(1, "MAT1");
        env.addUsual(1, "MAT2");
        env.addCustomer(2, "Sem usuais");
        Window w(orderst::openPedidos());
        click(w.get(), "IncluirSalvar");
        pickByTyping(w->combo("Tcliente"), "Cli");
        const Pedido &p = w->shown()->pedido;
        QCOMPARE(p.clie, 1);
        QCOMPARE(p.vend, 3);
        QCOMPARE(p.pcomi, dec("5.5"));
        QCOMPARE(p.nparc, 3);
        QCOMPARE(p.ndias, 30);
        QCOMPARE(p.modopag, 2);
        QVERIFY(p.avista);
        QCOMPARE(p.nato, 5102);
        // The usual materials become the first lines of the order, with their names looked up,
        // ready for quantity and price.
        QCOMPARE(cell(w.get(), 0, Item), QStringLiteral("MAT1"));
        QCOMPARE(cell(w.get(), 0, Nome), QStringLiteral("Parafuso"));
        QCOMPARE(cell(w.get(), 1, Item), QStringLiteral("MAT2"));
        QCOMPARE(w->combo("Tcliente")->currentText(), QStringLiteral("Cliente Um (1) (12 345 678/0001 95)"));
        // Another agent keeps the percentage already set.
        pickByTyping(w->combo("Tcomissio"), "4");
        QCOMPARE(w->shown()->pedido.vend, 4);
        QCOMPARE(w->shown()->pedido.pcomi, dec("5.5"));
        // Del clears the customer and keeps what it brought.
        QTest::keyClick(w->combo("Tcliente"), Qt::Key_Delete);
        QCOMPARE(w->shown()->pedido.clie, 0);
        QCOMPARE(w->shown()->pedido.nparc, 3);
        QCOMPARE(w->shown()->pedido.nato, 5102);
        // A customer without usual materials blanks what was typed.
        pickByTyping(w->combo("Tcliente"), "Sem");
        QCOMPARE(w->shown()->pedido.clie, 2);
        QCOMPARE(cell(w.get(), 0, Item), QString());
        // The copied terms are not only those that are filled in. Customer 2 has none, so the 3
        // installments left over from customer 1 become 0 and do not remain as terms nobody chose.
        QCOMPARE(w->shown()->pedido.nparc, 0); // the customer's zeros are copied too
    }

    // Choosing another customer for a stored order changes its header only.
    void headerEditKeepsTheStoredLines()
    {
        orderst::Env env;
        materials(env);
        env.addCustomer(1, "Cliente Um");
        env.addCustomer(2, "Dois com usuais");
        // Customer 2 has a usual material on purpose. In an inclusion it would fill the first
        // line; in this header edit it must not reach the lines, or MAT2 would take the place of
        // the stored MAT1.
        env.addUsual(2, "MAT2");
        env.addOrder("10", {{"MAT1", "5", "2"}});
        Window w(orderst::openPedidos());
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->alterando());
        pickByTyping(w->combo("Tcliente"), "Dois");
        click(w.get(), "IncluirSalvar");
        // Read back through OrderStore and not from the window, so the check covers what the save
        // left in the table. orderNumber() gives the padded form under which the lines are filed.
        const QList<OrderLine> lines = OrderStore(env.db()).lines("  1", orderNumber("10"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).item, QStringLiteral("MAT1"));
        QCOMPARE(lines.at(0).qtde, Decimal(5));
        QCOMPARE(env.db().table("fatura.pedidos").first()->decimal("clie"), Decimal(2));
    }

    void lineGridWithTotals()
    {
        orderst::Env env;
        materials(env);
        env.addCustomer(1, "Cliente Um");
        env.addCustomer(2, "Outro");
        // The nature 5102 matters here: it reaches the order with the customer, and without a
        // nature the window charges no IPI, even on MAT1.
        env.setCustomerTerms(1, 0, 0, 1, false, 5102, 0);
        Window w(orderst::openPedidos());
        include(w.get(), "30", {{"MAT1", "10", "2,50"}});
        QCOMPARE(cell(w.get(), 0, Nome), QStringLiteral("Parafuso"));
        QCOMPARE(cell(w.get(), 0, Unid), QStringLiteral("UN"));
        QCOMPARE(cell(w.get(), 0, Ipi), QStringLiteral("10,00"));
        // 10 × 2,50 is 25,00. The 10 % discount leaves 22,50, and the 10 % IPI is taken on that
        // discounted value: 2,25. The order then totals 24,75.
        setCell(w.get(), 0, Perc, "10");
        QCOMPARE(w->box("Ttotpedi")->text(), QStringLiteral("22,50"));
        QCOMPARE(w->box("Ttotipi")->text(), QStringLiteral("2,25"));
        QCOMPARE(w->box("Ttotgeral")->text(), QStringLiteral("24,75"));
        // Column 8 comes right after the named ones and shows the total of the line, discount
        // taken off and IPI not included.
        QCOMPARE(cell(w.get(), 0, 8), QStringLiteral("22,50"));
        // PgDn in the quantity column goes to the save button; in the name column it does not.
        w->grid2()->setFocus();
        w->grid2()->setCurrentIndex(w->workList()->index(0, Qtde));
        QTest::keyClick(w->grid2(), Qt::Key_PageDown);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->button("IncluirSalvar")));
        w->grid2()->setFocus();
        w->grid2()->setCurrentIndex(w->workList()->index(0, Nome));
        QTest::keyClick(w->grid2(), Qt::Key_PageDown);
        QVERIFY(QApplication::focusWidget() != static_cast<QWidget *>(w->button("IncluirSalvar")));
        // Quantity and price are asked for while including; an unknown code is refused.
        env->messages().clear();
        // Refused values go straight to setData(), which must return false. The quantity and price
        // typed before stay in the line, as the totals checked below still count 10 × 2,50.
        QVERIFY(!w->workList()->setData(w->workList()->index(0, Qtde), "0"));
        QCOMPARE(env->messages().lastText(), QStringLiteral("A quantidade não foi informada."));
        QVERIFY(!w->workList()->setData(w->workList()->index(0, Punit), "0"));
        QCOMPARE(env->messages().lastText(), QStringLiteral("O preço unitário não foi informado."));
        QVERIFY(!w->workList()->setData(w->workList()->index(1, Item), "NADA"));
        QCOMPARE(env->messages().lastText(), QStringLiteral("Código de material não encontrado no cadastro."));
        QCOMPARE(env->messages().shown.last().title, QStringLiteral("Atenção ..."));
        // The same material twice.
        setCell(w.get(), 1, Item, "MAT1");
        setCell(w.get(), 1, Qtde, "1");
        setCell(w.get(), 1, Punit, "1");
        QCOMPARE(w->box("Ttotgeral")->text(), QStringLiteral("25,85"));
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(w->storedList()->rows().size(), 2);
        const auto h = env.db().table("fatura.pedidos").first();
        QCOMPARE(h->decimal("totpedi"), dec("23.50"));
        QCOMPARE(h->decimal("totipi"), dec("2.35"));
        QCOMPARE(h->decimal("totgeral"), dec("25.85"));
        // Every line losing its material: nothing to save.
        click(w.get(), "IncluirSalvar");
        // The steps of include() are done by hand here, because it would pick the customer
        // starting with "Cli" and this order is for the other one.
        pickByTyping(w->combo("Tcliente"), "Out");
        orderst::typeInto(w->box("Tpedido"), "31");
        setCell(w.get(), 0, Item, "MAT2");
        setCell(w.get(), 0, Qtde, "1");
        setCell(w.get(), 0, Punit, "4");
        QCOMPARE(w->box("Ttotgeral")->text(), QStringLiteral("4,00"));
        // Clearing the material takes the line out of the total although its quantity and price
        // were typed. The total drops from 4,00 to 0,00, so the save sees an order without value;
        // number and customer are given, and only that one message appears.
        setCell(w.get(), 0, Item, "");
        QCOMPARE(w->box("Ttotgeral")->text(), QStringLiteral("0,00"));
        env->messages().clear();
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env->messages().texts(), QStringList{"Não foi informado nenhum valor para o pedido."});
    }

    // Saving reserves, a line edit moves the reservation by the change and keeps the invoiced
    // quantity, a line delete and an order delete give it back, composed materials included.
    void reservationsThroughTheWindow()
    {
        orderst::Env env;
        materials(env);
        env.addCustomer(1, "Cliente Um");
        env.addBalance("MAT1", "20");
        env.addBalance("KIT", "0");
        env.addBalance("PECA", "0");
        // Each KIT takes 2 of PECA. Reserving 3 KIT therefore reserves 6 PECA as well, besides the
        // KIT itself.
        env.addPart("KIT", "PECA", "2");
        Window w(orderst::openPedidos());
        include(w.get(), "40", {{"MAT1", "5", "1"}, {"KIT", "3", "1"}});
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        // The balance of MAT1 started with 20 reserved and the order adds its 5. KIT and PECA
        // started from 0, so their figures are those of this order alone.
        QCOMPARE(env.sreq("MAT1"), Decimal(25));
        QCOMPARE(env.sreq("KIT"), Decimal(3));
        QCOMPARE(env.sreq("PECA"), Decimal(6));
        // An invoice elsewhere billed 1 of MAT1 (and took it off the reservation).
        data::Table compedi = env.db().table("fatura.compedi");
        auto mat1 = compedi.first(data::Filter().equal("item", "MAT1"));
        // Only the invoiced quantity of the line is written here. The reservation stays at 25, and
        // the sums that follow start from that figure.
        mat1->set("qtda", QVariant::fromValue(Decimal(1)));
        QVERIFY(compedi.update(*mat1).ok());
        click(w.get(), "Altera_Item");
        QVERIFY(w->alteramat());
        // During a line edit the main save and the close are blocked. Altera_Item now stores the
        // lines, and Deleta_item, which deletes a line while browsing, gives the edit up.
        QVERIFY(!w->button("IncluirSalvar")->isEnabled());
        QVERIFY(!w->button("Final")->isEnabled());
        QCOMPARE(w->button("Altera_Item")->toolTip(), QStringLiteral("Grava a alteração"));
        // Key order: KIT first, then MAT1.
        QCOMPARE(cell(w.get(), 1, Item), QStringLiteral("MAT1"));
        // The quantity goes from 5 to 8, and the reservation moves only by the difference: 25 + 3
        // = 28. Reserving the full new quantity on top would give 33.
        setCell(w.get(), 1, Qtde, "8");
        click(w.get(), "Altera_Item");
        QVERIFY(w->browsing());
        QCOMPARE(env.sreq("MAT1"), Decimal(28));
        // The line is fetched again because mat1 still holds the values read before the save. Its
        // qtda must remain 1: the edit changes what was ordered and not what was already billed.
        mat1 = compedi.first(data::Filter().equal("item", "MAT1"));
        QCOMPARE(mat1->decimal("qtde"), Decimal(8));
        QCOMPARE(mat1->decimal("qtda"), Decimal(1));
        QCOMPARE(env.db().table("fatura.pedidos").first()->decimal("totgeral"), dec("11.00")); // 8 + 3, no nature: no IPI
        // An undone line edit writes nothing.
        const QStringList before = env.snapshot();
        click(w.get(), "Altera_Item");
        setCell(w.get(), 1, Qtde, "9");
        click(w.get(), "Deleta_item");
        QVERIFY(w->browsing());
        QCOMPARE(env.snapshot(), before);
        // Line delete of KIT (first row): its reservation and its part's back.
        env->messages().answers = {Messages::Answer::Yes};
        w->grid1()->selectRow(0);
        click(w.get(), "Deleta_item");
        QCOMPARE(env->messages().shown.last().text, QStringLiteral("Confirma exclusão - Material: KIT - Conjunto"));
        QCOMPARE(env.sreq("KIT"), Decimal(0));
        QCOMPARE(env.sreq("PECA"), Decimal(0));
        QCOMPARE(w->storedList()->rows().size(), 1);
        // The header total is worked out again when a line goes: 11.00 less the 3.00 of the KIT
        // line.
        QCOMPARE(env.db().table("fatura.pedidos").first()->decimal("totgeral"), dec("8.00"));
        // An order something was billed of is not deleted.
        env->messages().answers = {Messages::Answer::Yes};
        click(w.get(), "Excluir");
        QCOMPARE(env->messages().shown.last().text,
                 QStringLiteral("Este pedido possui itens faturados e não pode ser excluído."));
        QCOMPARE(env.count("fatura.pedidos"), 1);
        QCOMPARE(env.sreq("MAT1"), Decimal(28));
        // Once the invoice gave its take back, the delete returns what is still open.
        mat1 = compedi.first(data::Filter().equal("item", "MAT1"));
        // Set by hand in the table, with the reservation still at 28. With nothing billed, the
        // whole 8 counts as open and is given back by the delete.
        mat1->set("qtda", QVariant::fromValue(Decimal(0)));
        QVERIFY(compedi.update(*mat1).ok());
        env->messages().answers = {Messages::Answer::Yes};
        click(w.get(), "Excluir");
        QCOMPARE(env->messages().shown.last().text, QStringLiteral("Confirma exclusão - Pedido: 40 e todos os seus itens"));
        QCOMPARE(env.sreq("MAT1"), Decimal(20)); // 28 less the 8 still open
        QCOMPARE(env.count("fatura.pedidos"), 0);
        QCOMPARE(env.count("fatura.compedi"), 0);
        QVERIFY(!w->shown());
    }

    // The first save of an order hands it to stock after its commit; an edit does not.
    void newOrderIsHandedToStock()
    {
        orderst::Env env;
        materials(env);
        // The agent comes with the customer, so the hand-off can be checked for agent 3 and its 2
        // % without either being typed.
        env.addCustomer(1, "Cliente Um", 3);
        env.addAgent(3, "Agente", "2");
        RecordingHandoff h;
        documents::Handoff::install(&h);
        Window w(orderst::openPedidos());
        include(w.get(), "60", {{"MAT1", "4", "2,50"}, {"MAT2", "1", "3"}});
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(h.orders.size(), 1);
        const data::StockDocument &doc = h.orders.first();
        // The document carries number and company padded as they are stored, so whoever receives
        // it can filter the tables with them directly, as RecordingHandoff does.
        QCOMPARE(doc.ndoc, QStringLiteral("        60"));
        QCOMPARE(doc.empr, QStringLiteral("  1"));
        QCOMPARE(doc.clie, 1);
        QCOMPARE(doc.vend, 3);
        QCOMPARE(doc.pcomi, Decimal(2));
        QCOMPARE(doc.lines.size(), 2);
        QCOMPARE(doc.lines.at(0).item, QStringLiteral("MAT1"));
        QCOMPARE(doc.lines.at(0).qtde, Decimal(4));
        QCOMPARE(doc.lines.at(0).punit, dec("2.50"));
        QCOMPARE(h.partners, QStringList{"Cliente Um"});
        QCOMPARE(h.storedLines, QList<qint64>{2}); // committed before the hand-off
        // A header edit and then a line edit are opened and saved without changes. Neither may
        // hand the order over again, so the count has to stay at 1.
        click(w.get(), "AlterarDesistir");
        click(w.get(), "IncluirSalvar");
        click(w.get(), "Altera_Item");
        click(w.get(), "Altera_Item");
        QCOMPARE(h.orders.size(), 1);
        // Taken out while h still exists, because install() was given the address of a local. The
        // window is destroyed after this, with no recorder installed.
        documents::Handoff::install(nullptr);
    }

    // The customer account is offered only with receivables integration, for the order's customer.
    void customerAccountConsult()
    {
        orderst::Env env;
        env.addOrder("10", {}, 7);
        RecordingHandoff h;
        documents::Handoff::install(&h);
        Window w(orderst::openPedidos());
        QVERIFY(!w->button("Command2")->isEnabled());
        // The parameter changes while the window is open. The move that follows makes the window
        // judge the button again, and only then is the consult offered.
        env.setParam("integrarec", true);
        click(w.get(), "Primeiro");
        QVERIFY(w->button("Command2")->isEnabled());
        click(w.get(), "Command2");
        QCOMPARE(h.consulted, QList<int>{7});
        documents::Handoff::install(nullptr);
    }

    // The lines typed from the keyboard, as a clerk does.
    void linesTypedFromTheKeyboard()
    {
        orderst::Env env;
        materials(env);
        env.addCustomer(1, "Cliente Um");
        Window w(orderst::openPedidos());
        click(w.get(), "IncluirSalvar");
        QTableView *g = w->grid2();
        // F2 opens the cell's editor; Tab stores what was typed.
        auto type = [&](int col, const char *text) {
            g->setFocus();
            g->setCurrentIndex(w->workList()->index(0, col));
            QTest::keyClick(g, Qt::Key_F2);
            QWidget *editor = QApplication::focusWidget();
            QVERIFY(editor && editor != g);
            QTest::keyClicks(editor, QString::fromLatin1(text));
            QTest::keyClick(editor, Qt::Key_Tab);
        };
        // A code typed in small letters is found and shown in capitals, together with its name.
        // The total below is then 3 × 1,5 = 4,50, with no IPI on MAT2.
        type(Item, "mat2");
        QCOMPARE(cell(w.get(), 0, Item), QStringLiteral("MAT2"));
        QCOMPARE(cell(w.get(), 0, Nome), QStringLiteral("Porca"));
        type(Qtde, "3");
        type(Punit, "1,5");
        QCOMPARE(w->box("Ttotgeral")->text(), QStringLiteral("4,50"));
    }

    void numberedAtTheSave()
    {
        orderst::Env env;
        materials(env);
        env.addCustomer(1, "Cliente Um");
        env.setParam("autopedi", true);
        // The parameter holds the next number to give: the order takes 150 and the save leaves
        // 151.
        env.setParam("numeroped", dec(150));
        Window w(orderst::openPedidos());
        include(w.get(), QString(), {{"MAT2", "1", "10"}});
        // With automatic numbering the field is locked and shows ten asterisks until the save. The
        // number is taken only there, which is why the undone inclusion further down leaves 151
        // untouched.
        QVERIFY(w->box("Tpedido")->isReadOnly());
        QCOMPARE(w->box("Tpedido")->text(), QStringLiteral("**********"));
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(w->shown()->pedido.nped, QStringLiteral("       150"));
        QCOMPARE(w->box("Tpedido")->text(), QStringLiteral("150"));
        QCOMPARE(env.db().table("fatura.parametr").first()->decimal("numeroped"), Decimal(151));
        // An undone inclusion takes no number.
        include(w.get(), QString(), {{"MAT2", "1", "10"}});
        click(w.get(), "AlterarDesistir");
        QCOMPARE(env.db().table("fatura.parametr").first()->decimal("numeroped"), Decimal(151));
        QCOMPARE(env.count("fatura.pedidos"), 1);
    }

    // Without automatic numbering a typed number shaped like a placeholder is the user's own.
    void typedNumberLookingLikeAPlaceholder()
    {
        orderst::Env env;
        materials(env);
        env.addCustomer(1, "Cliente Um");
        env.setParam("numeroped", dec(150));
        Window w(orderst::openPedidos());
        // Ten characters fill the whole number, so no padding is added. The text has to be stored
        // as typed, and the counter stays at 150 because this order took nothing from it.
        include(w.get(), QStringLiteral("PEDIDO0001"), {{"MAT2", "1", "10"}});
        QCOMPARE(w->box("Tpedido")->text(), QStringLiteral("PEDIDO0001"));
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(w->shown()->pedido.nped, QStringLiteral("PEDIDO0001"));
        QCOMPARE(env.db().table("fatura.parametr").first()->decimal("numeroped"), Decimal(150));
        QCOMPARE(w->box("Tpedido")->text(), QStringLiteral("PEDIDO0001"));
    }

    // Payment conditions rebuild the planned installments at once; an undone inclusion takes
    // its rows with it; an inclusion saved keeps them under its number.
    void paymentConditions()
    {
        orderst::Env env;
        materials(env);
        env.addCustomer(1, "Cliente Um");
        env.setParam("autopedi", true);
        env.setParam("numeroped", dec(7));
        env.setParam("feriado", true);
        Window w(orderst::openPedidos());
        include(w.get(), QString(), {{"MAT2", "1", "100"}});
        // Typed as digits only, day, month and year. Leaving the field comes next, so the date is
        // on the order before the dialog works out the due dates from it.
        orderst::typeInto(w->box("Temissao"), "08052024");
        orderst::leave(w->box("Temissao"));
        auto *d = qobject_cast<Condpag *>(w->openCondpag());
        QVERIFY(d);
        QVERIFY(!w->button("IncluirSalvar")->isEnabled()); // the window waits for the dialog
        QCOMPARE(env.count("fatura.condicao"), 0);
        d->nparc()->setValue(3);
        d->ndias()->setValue(30);
        d->mode(1)->click();
        d->avista()->setChecked(true);
        // The third row is the last of 100 divided by 3. It shows 33,33, so the cent missing from
        // 3 × 33,33 is not put on the last installment.
        QCOMPARE(d->grid()->rowCount(), 3);
        QCOMPARE(d->grid()->item(2, 0)->text(), QStringLiteral("08/07/2024"));
        QCOMPARE(d->grid()->item(2, 1)->text(), QStringLiteral("33,33"));
        QCOMPARE(env.count("fatura.condicao"), 3);
        // Zero installments empties the table at once, and 2 builds it anew. The rows follow each
        // change made in the dialog, without waiting for the dialog to close or the order to be
        // saved.
        d->nparc()->setValue(0);
        QCOMPARE(env.count("fatura.condicao"), 0);
        d->nparc()->setValue(2);
        QCOMPARE(env.count("fatura.condicao"), 2);
        QTest::mouseClick(d->findChild<QPushButton *>("Retorno"), Qt::LeftButton);
        QVERIFY(w->button("IncluirSalvar")->isEnabled());
        // The terms chosen in the dialog are already on the order being included when the dialog
        // closes.
        QCOMPARE(w->shown()->pedido.nparc, 2);
        // Undo: the rows of the inclusion go, the counter stays.
        click(w.get(), "AlterarDesistir");
        QCOMPARE(env.count("fatura.condicao"), 0);
        QCOMPARE(env.db().table("fatura.parametr").first()->decimal("numeroped"), Decimal(7));
        // Saved: the rows follow the number taken.
        include(w.get(), QString(), {{"MAT2", "1", "100"}});
        d = qobject_cast<Condpag *>(w->openCondpag());
        d->ndias()->setValue(10);
        d->nparc()->setValue(2);
        d->retorno();
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        // The number is still 7, since the undone inclusion did not use it up. Rows built before
        // the order had a number must now be found under the one taken at the save, two of 50
        // each.
        const QList<PlannedInstallment> rows = OrderStore(env.db()).installments("  1", orderNumber("7"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).valor, Decimal(50));
        // Browsing, the terms are shown and the rows rebuilt from them, nothing typed changes.
        d = qobject_cast<Condpag *>(w->openCondpag());
        QVERIFY(!d->nparc()->isEnabled());
        QCOMPARE(d->grid()->rowCount(), 2);
        d->retorno();
        // Deleting the order leaves its planned installments.
        env->messages().answers = {Messages::Answer::Yes};
        click(w.get(), "Excluir");
        QCOMPARE(env.count("fatura.pedidos"), 0);
        QCOMPARE(env.count("fatura.condicao"), 2);
    }

    // An inclusion that typed a stored order's number neither rebuilds nor takes away that
    // order's planned installments.
    void inclusionLeavesAStoredOrdersInstallments()
    {
        orderst::Env env;
        env.addOrder("10");
        // The stored order gets one installment of 5, a value the dialog would not produce here.
        // If the rows were rebuilt or removed by the inclusion, the checks below would see it.
        QVERIFY(OrderStore(env.db()).rebuildInstallments("  1", orderNumber("10"), {{QDate(2024, 6, 1), Decimal(5)}}).ok());
        Window w(orderst::openPedidos());
        click(w.get(), "IncluirSalvar");
        orderst::typeInto(w->box("Tpedido"), "10");
        auto *d = qobject_cast<Condpag *>(w->openCondpag());
        d->nparc()->setValue(3);
        d->ndias()->setValue(10);
        // Three installments are asked for and none is built: the typed number belongs to another
        // order, and rows filed under it would replace that order's own.
        QCOMPARE(d->grid()->rowCount(), 0);
        d->retorno();
        click(w.get(), "AlterarDesistir");
        const QList<PlannedInstallment> rows = OrderStore(env.db()).installments("  1", orderNumber("10"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().valor, Decimal(5));
        // Without a number the rows filed under the blank number go with the undo.
        click(w.get(), "IncluirSalvar");
        d = qobject_cast<Condpag *>(w->openCondpag());
        d->ndias()->setValue(10);
        d->nparc()->setValue(2);
        d->retorno();
        QCOMPARE(env.db().table("fatura.condicao").count(data::Filter().equal("nped", "")), 2);
        click(w.get(), "AlterarDesistir");
        // Of the three rows present before the undo, the two built by this inclusion are gone. The
        // one left is the installment of order 10.
        QCOMPARE(env.count("fatura.condicao"), 1);
    }

    void observationsGoWithTheOrder()
    {
        orderst::Env env;
        env.addOrder("10");
        Window w(orderst::openPedidos());
        click(w.get(), "AlterarDesistir");
        auto *d = qobject_cast<Pedidobs *>(w->openPedidobs());
        QVERIFY(d);
        QTest::keyClicks(d->text(), "Entregar pela manha");
        // Returning from the dialog leaves the text on the order being edited and writes nothing
        // yet. The undo that follows can therefore drop it; in the second round the save is what
        // stores it.
        d->retorno();
        click(w.get(), "AlterarDesistir"); // undo drops it
        QCOMPARE(env.db().table("fatura.pedidos").first()->text("observa"), QString());
        click(w.get(), "AlterarDesistir");
        d = qobject_cast<Pedidobs *>(w->openPedidobs());
        QTest::keyClicks(d->text(), "Entregar pela manha");
        d->retorno();
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env.db().table("fatura.pedidos").first()->text("observa"), QStringLiteral("Entregar pela manha"));
        // Browsing, the text is only shown.
        d = qobject_cast<Pedidobs *>(w->openPedidobs());
        QVERIFY(d->text()->isReadOnly());
        d->retorno();
    }

    void refusedCommitsWriteNothing()
    {
        orderst::Env env;
        materials(env);
        env.addCustomer(1, "Cliente Um");
        env.addBalance("MAT1", "20");
        env.addOrder("10", {{"MAT1", "5", "1"}});
        Window w(orderst::openPedidos());
        const QStringList before = env.snapshot();
        // A text returned by the rule refuses the row, an empty one lets it pass. MAT1 is accepted
        // and MAT2 is not, so the refusal comes in the middle of the save, when part of the order
        // may already have been written.
        env.db().setInsertRule("fatura.compedi", [](data::Database &, const data::Row &r, const data::Row *) {
            return r.text("item") == u"MAT2" ? QStringLiteral("recusado") : QString();
        });
        include(w.get(), "20", {{"MAT1", "1", "1"}, {"MAT2", "1", "1"}});
        env->messages().clear();
        click(w.get(), "IncluirSalvar");
        // The user gets the window's own message and not the text of the rule. The inclusion stays
        // open with what was typed, and the snapshot shows that neither the header, the accepted
        // line nor the reservation remained.
        QCOMPARE(env->messages().texts(), QStringList{"Este registro não pode ser incluido."});
        QCOMPARE(env->messages().shown.last().title, QStringLiteral("ATENÇÃO !!!"));
        QVERIFY(w->incluindo());
        QCOMPARE(env.snapshot(), before);
        click(w.get(), "AlterarDesistir");
        QCOMPARE(env.snapshot(), before);
        // A delete refused at the header: the lines and the reservation stay.
        env.db().setDeleteCheck("fatura.pedidos", [](data::Database &, const data::Row &) { return QStringLiteral("preso"); });
        env->messages().answers = {Messages::Answer::Yes};
        click(w.get(), "Excluir");
        QCOMPARE(env->messages().lastText(), QStringLiteral("O pedido 10 não pode ser excluído."));
        QCOMPARE(env.snapshot(), before);
        QCOMPARE(w->shown()->pedido.nped.trimmed(), QStringLiteral("10"));
        // A refused line save keeps the line edit open.
        env.db().setInsertRule("fatura.compedi", [](data::Database &, const data::Row &, const data::Row *) {
            return QStringLiteral("recusado");
        });
        click(w.get(), "Altera_Item");
        setCell(w.get(), 0, Qtde, "9");
        click(w.get(), "Altera_Item");
        QVERIFY(w->alteramat());
        QCOMPARE(env.snapshot(), before);
    }

    void lockHeldByAnotherStation()
    {
        orderst::Env env;
        const qint64 id = env.addOrder("10", {{"MAT1", "5"}});
        env->setRedemono("R");
        // A separate process holds the row, so the lock really belongs to another station and not
        // to this program. The object tests true only if the lock was obtained.
        fattest::HelperProcess other = env->holdRowLock("fatura.pedidos", id);
        QVERIFY(other);
        Window w(orderst::openPedidos());
        env->messages().clear();
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());
        QCOMPARE(env->messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
        QCOMPARE(env->messages().shown.last().seconds, 10);
        // A click in a field is tried as well as the button. While the row is held elsewhere, it
        // must not open an edit either.
        QTest::mouseClick(w->box("Tresponsavel"), Qt::LeftButton);
        QVERIFY(w->browsing());
        env->messages().clear();
        click(w.get(), "Excluir");
        QCOMPARE(env->messages().texts(), QStringList{"Registro sendo utilizado por outra estação"});
        click(w.get(), "Altera_Item");
        QVERIFY(!w->alteramat());
        QCOMPARE(env.count("fatura.pedidos"), 1);
        // Ending the helper frees the row, and the same click that was refused before now opens
        // the edit.
        other.reset();
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->alterando());
        // The other side of the lock: with the window editing, the helper must fail to get the
        // row. After the undo it must succeed, which shows that giving up an edit does not leave
        // the order locked.
        fattest::HelperProcess again = env->holdRowLock("fatura.pedidos", id);
        QVERIFY(!again);
        click(w.get(), "AlterarDesistir");
        again = env->holdRowLock("fatura.pedidos", id); // released by the undo
        QVERIFY(again);
    }

    // An order that an invoice closed meanwhile is refused for delete; closed orders are not listed.
    void closedOrderRefusedForDelete()
    {
        orderst::Env env;
        env.addBalance("MAT1", "20");
        const qint64 id = env.addOrder("10", {{"MAT1", "5"}});
        // This closed order has the higher number, so moving to the last one would show it if
        // closed orders were listed. The window stops at 10.
        env.addOrder("20", {}, 1, true);
        Window w(orderst::openPedidos());
        click(w.get(), "Ultimo");
        QCOMPARE(w->shown()->pedido.nped.trimmed(), QStringLiteral("10"));
        // The order is closed directly in the table, behind the window's back. The window still
        // shows it as open, so the delete has to look at the stored row and not at its own copy.
        data::Row close;
        close.setId(id);
        close.set("bloq", true);
        QVERIFY(env.db().table("fatura.pedidos").update(close).ok());
        const QStringList before = env.snapshot();
        env->messages().clear();
        click(w.get(), "Excluir");
        QCOMPARE(env->messages().texts(), QStringList{"Este pedido está bloqueado."});
        QCOMPARE(env->messages().shown.last().title, QStringLiteral("Atenção ..."));
        // No question came before the refusal, and the line and its reservation are as they were.
        QCOMPARE(env.snapshot(), before);
    }

    // Closed by an invoice since it was shown: neither its header nor its lines change.
    void closedElsewhereIsNotChanged_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("edit") << QStringLiteral("edit");
        QTest::newRow("line edit") << QStringLiteral("line edit");
        QTest::newRow("line delete") << QStringLiteral("line delete");
    }
    // The order has two lines so that deleting one would be an ordinary line delete, not the
    // removal of the last. The row is selected for each action, though only the line delete needs
    // it.
    void closedElsewhereIsNotChanged()
    {
        QFETCH(QString, action);
        orderst::Env env;
        env.addBalance("MAT1", "20");
        const qint64 id = env.addOrder("10", {{"MAT1", "5"}, {"MAT1", "2"}});
        Window w(orderst::openPedidos());
        QCOMPARE(w->shown()->id, id);
        data::Row close;
        close.setId(id);
        close.set("bloq", true);
        QVERIFY(env.db().table("fatura.pedidos").update(close).ok());
        const QStringList before = env.snapshot();
        env->messages().clear();
        w->grid1()->selectRow(0);
        if (action == u"edit")
            click(w.get(), "AlterarDesistir");
        else if (action == u"line edit")
            click(w.get(), "Altera_Item");
        else
            click(w.get(), "Deleta_item");
        QVERIFY(w->browsing());
        // The refusal has to come before any question: a user must not be asked to confirm
        // something that will not be done.
        for (const auto &e : env->messages().shown)
            QVERIFY2(e.kind != ui::RecordingMessages::Kind::Question, qPrintable(e.text));
        QCOMPARE(env.snapshot(), before);
        // After the refusal the window knows that the order is closed and no longer offers to edit
        // it.
        QVERIFY(!w->button("AlterarDesistir")->isEnabled());
    }

    // Another station's change to the order shown shows at the next re-read; an order closed
    // elsewhere leaves the list; nothing is re-read into an edit.
    void otherStationsChangesShow()
    {
        orderst::Env env;
        const qint64 first = env.addOrder("10", {{"MAT1", "5"}});
        env.addOrder("20");
        Window w(orderst::openPedidos());
        data::Table pedidos = env.db().table("fatura.pedidos");
        data::Row change;
        change.setId(first);
        change.set("responsa", "OUTRA");
        QVERIFY(pedidos.update(change).ok());
        data::Table compedi = env.db().table("fatura.compedi");
        auto line = compedi.first();
        line->set("qtda", QVariant::fromValue(Decimal(2)));
        QVERIFY(compedi.update(*line).ok());
        // The refresh signal is raised by hand, so the test does not wait for the timer. Both the
        // header field and the invoiced quantity in the line grid must come from the new read.
        emit data::RefreshTimer::instance().refresh();
        QCOMPARE(w->box("Tresponsavel")->text(), QStringLiteral("OUTRA"));
        QCOMPARE(w->storedList()->rows().first().decimal("qtda"), Decimal(2));
        click(w.get(), "AlterarDesistir");
        orderst::typeInto(w->box("Tresponsavel"), "MINHA");
        change.set("responsa", "TERCEIRA");
        QVERIFY(pedidos.update(change).ok());
        // The same signal during an edit must leave what the user typed, although the stored row
        // now says something else.
        emit data::RefreshTimer::instance().refresh();
        QCOMPARE(w->box("Tresponsavel")->text(), QStringLiteral("MINHA"));
        click(w.get(), "AlterarDesistir");
        // The order on screen is closed by another station. At the next refresh it drops out of
        // the list and the window moves to the one that remains.
        change.set("bloq", true);
        QVERIFY(pedidos.update(change).ok());
        emit data::RefreshTimer::instance().refresh();
        QCOMPARE(w->shown()->pedido.nped.trimmed(), QStringLiteral("20"));
    }

    // What a cell cannot take is refused there, saying why; the cell keeps what it had.
    void typedValuesRefusedAtTheCell_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The column is cast to int because the test declares it as one, and Qt Test requires the
        // types to agree. Each message starts with the heading of the column, so a row also checks
        // that the right field is named.
        QTest::newRow("negative quantity") << int(Qtde) << "-1" << "Qtde - valor negativo não é aceito.";
        QTest::newRow("negative price") << int(Punit) << "-2,00" << "Pr. unitário - valor negativo não é aceito.";
        QTest::newRow("a third decimal") << int(Punit) << "1,005" << "Pr. unitário - no máximo 2 casas decimais.";
        // One cent above the largest price the field holds. largestPriceIsStored() covers the
        // other side of this limit.
        QTest::newRow("price past the field") << int(Punit) << "10.000.000.000,00"
                                              << "Pr. unitário - valor não cabe no campo (máximo 9.999.999.999,99).";
        QTest::newRow("letters") << int(Qtde) << "12a" << "Qtde - valor inválido.";
        QTest::newRow("negative percentage") << int(Perc) << "-5" << "% - valor negativo não é aceito.";
        QTest::newRow("negative weight") << int(Peso) << "-1" << "Peso - valor negativo não é aceito.";
    }
    void typedValuesRefusedAtTheCell()
    {
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(QString, message);
        orderst::Env env;
        materials(env);
        env.addCustomer(1, "Cliente Um");
        Window w(orderst::openPedidos());
        include(w.get(), "30", {{"MAT1", "10", "2,50"}});
        const QString before = cell(w.get(), 0, col);
        env->messages().clear();
        QVERIFY(!w->workList()->setData(w->workList()->index(0, col), text));
        // The return value is checked at once, but the message is waited for, since it may be
        // shown only after setData() has returned. The cell is then compared with the text it had
        // before.
        QTRY_COMPARE(env->messages().lastText(), message);
        QCOMPARE(cell(w.get(), 0, col), before);
    }

    // A figure that cannot be computed is said at once and keeps the order from being saved;
    // so does a line priced by weight without its weight. Nothing aborts, nothing is stored.
    void figuresThatCannotBeStored_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("qtde");
        QTest::addColumn<QString>("punit");
        QTest::addColumn<QString>("perc");
        QTest::addColumn<QString>("atEdit"); // said when the cell is left; empty: nothing
        QTest::addColumn<QString>("atSave");
        const QString tooLarge = QStringLiteral("Linha 1: Total - valor não cabe no campo (máximo 99.999.999.999,99).");
        QTest::newRow("1.000.000 × 100.000.000") << "MAT1" << "1.000.000" << "100.000.000,00" << "" << tooLarge << tooLarge;
        const QString over = QStringLiteral("Linha 1: % - valor acima de 100,00.");
        QTest::newRow("discount over 100 %") << "MAT1" << "1" << "10" << "150" << over << over;
        // A material sold by KG is worked out from its weight, so 5 × 10 without a weight would
        // come to zero. Nothing is said while typing, as the weight may still follow; the save is
        // where it is refused.
        QTest::newRow("priced by weight, no weight")
            << "PESADO" << "5" << "10" << "" << ""
            << "Peso não informado: a linha 1 (material PESADO) é calculada pelo peso e ficaria com valor zero.";
    }
    void figuresThatCannotBeStored()
    {
        QFETCH(QString, item);
        QFETCH(QString, qtde);
        QFETCH(QString, punit);
        QFETCH(QString, perc);
        QFETCH(QString, atEdit);
        QFETCH(QString, atSave);
        orderst::Env env;
        materials(env);
        env.addMaterial("PESADO", "Areia", "KG", "0", "000");
        env.addCustomer(1, "Cliente Um");
        Window w(orderst::openPedidos());
        env->messages().clear();
        include(w.get(), "30", {{item, qtde, punit}});
        if (!perc.isEmpty())
            setCell(w.get(), 0, Perc, perc);
        // lastText() covers the typing done so far. The list is cleared before the save, so the
        // message there is checked as the only one and not mixed with what the cell said.
        QCOMPARE(env->messages().lastText(), atEdit);
        env->messages().clear();
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env->messages().texts(), QStringList{atSave});
        QVERIFY(w->incluindo());
        QCOMPARE(env.count("fatura.pedidos"), 0);
    }

    // A price the cell takes is one the line stores: the field holds ten integer digits.
    void largestPriceIsStored()
    {
        orderst::Env env;
        materials(env);
        env.addCustomer(1, "Cliente Um");
        Window w(orderst::openPedidos());
        // With a quantity of 1 the line total equals the price and stays inside its own limit, so
        // only the price field is put to the test. The typed text uses dots for thousands and a
        // comma for decimals; the stored value is compared as a plain decimal.
        include(w.get(), "30", {{"MAT2", "1", "9.999.999.999,99"}});
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(env.db().table("fatura.compedi").first()->decimal("punit"), dec("9999999999.99"));
    }

    // A quantity cell left empty keeps the cursor, its editor open, as the message says.
    void emptyQuantityKeepsTheFocus()
    {
        orderst::Env env;
        materials(env);
        env.addCustomer(1, "Cliente Um");
        Window w(orderst::openPedidos());
        // This test is about where the focus ends up, so the window must really be the active one
        // before it begins. Otherwise QApplication::focusWidget() could not be relied on.
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        include(w.get(), "30", {{"MAT1", "10", "2,50"}});
        QTableView *g = w->grid2();
        g->setFocus();
        g->setCurrentIndex(w->workList()->index(0, Qtde));
        QTest::keyClick(g, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->clear();
        env->messages().clear();
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(env->messages().lastText(), QStringLiteral("A quantidade não foi informada."));
        // Tab first moves on, and the cursor may come back only when pending events are handled,
        // so the checks are retried for a while instead of made once. The editor is recognised by
        // its parent, because a view places its cell editors inside its viewport.
        QTRY_COMPARE(g->currentIndex(), w->workList()->index(0, Qtde));
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget())
                    && QApplication::focusWidget()->parentWidget() == g->viewport());
        // The refused empty text must not reach the line: the model still holds the 10 typed
        // earlier.
        QCOMPARE(w->workList()->row(0).decimal("qtde"), dec("10"));
    }

    void movesWithNotices()
    {
        orderst::Env env;
        // Added out of order, so the moves below prove that the list follows the order number and
        // not the order of insertion.
        for (const char *n : {"30", "10", "20"})
            env.addOrder(QString::fromLatin1(n));
        Window w(orderst::openPedidos());
        QCOMPARE(w->shown()->pedido.nped.trimmed(), QStringLiteral("10"));
        env->messages().clear();
        // Moving past either end gives a notice and stays on the same order: the next Posterior
        // goes from 10 to 20, which it could not do if Anterior had moved.
        click(w.get(), "Anterior");
        QCOMPARE(env->messages().lastText(), QStringLiteral("Início - Pedido"));
        QCOMPARE(env->messages().shown.last().seconds, 2);
        click(w.get(), "Posterior");
        QCOMPARE(w->shown()->pedido.nped.trimmed(), QStringLiteral("20"));
        click(w.get(), "Ultimo");
        QCOMPARE(w->shown()->pedido.nped.trimmed(), QStringLiteral("30"));
        click(w.get(), "Posterior");
        QCOMPARE(env->messages().lastText(), QStringLiteral("Fim - Pedido"));
        // Another company's orders are not listed.
        ui::Session::instance().selectCompany("  2");
        click(w.get(), "Primeiro");
        QVERIFY(!w->shown());
    }
};

// Supplies the main function that runs the tests. The .moc file included after it is needed
// because the Q_OBJECT class is declared in a .cpp file, and its generated code has to be compiled
// together with it.
FAT_WINDOW_TEST_MAIN(TestPedidos)
#include "tst_pedidos.moc"
