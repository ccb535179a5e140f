// The header of the outgoing invoice window: the customer choice and its defaults, the
// customer search's hand-back, agent and percentage, the discount boxes, and the message
// and observation dialogs.
#include "pnota_fixture.h"
#include "ui/gridmodel.h"
#include "ui/partnersearch.h"
#include "ui/session.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

using namespace fat;
using fat::invoices_out::PagedCombo;
using fat::invoices_out::Pnota;
using pnotat::click;
using pnotat::dec;

namespace {

// Picks the row of `code` in a list as the keyboard does, then leaves it with Tab.
void pick(PagedCombo *c, qint64 code, bool leaveIt = true)
{
    // Pending events run before the row is looked up, so anything the focus change queues is
    // handled before indexOf() reads the list.
    c->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // The row is found once by the code, not by its position in the test data. If the code isn't
    // listed, QVERIFY marks the test failed but returns from this helper only, so the calling test
    // goes on.
    const int target = c->indexOf(dec(code));
    QVERIFY(target >= 0);
    // Row by row until the row is reached: each move counts as a pick.
    while (c->currentIndex() > target)
        QTest::keyClick(c, Qt::Key_Up);
    // With nothing chosen currentIndex() is -1, so only this loop runs: row 2 takes three moves,
    // through rows 0 and 1. The rows passed over are picked for a moment too, so callers check the
    // state only after the target is reached.
    while (c->currentIndex() < target)
        QTest::keyClick(c, Qt::Key_Down);
    // Customer terms and usual materials are applied when the box is left, so customer picks need
    // this step. The agent tests pass false because agent and percentage change with the pick
    // itself.
    if (leaveIt)
        pnotat::leave(c);
}

// Three customers chosen to differ: 1 has agent 7 and non-zero terms, 2 has no agent and zero
// terms, 3 has agent 8, other terms and usual materials. Moving between them shows which header
// values are replaced and which are kept.
struct Fixture
{
    pnotat::Env env;
    Fixture()
    {
        env.declareCustomerTables();
        env.addAgent(7, "Agente Sete", "5.5");
        env.addAgent(8, "Agente Oito", "2");
        env.addCustomer(1, "Alfa", 7);
        env.addCustomer(2, "Beta", 0);
        env.addCustomer(3, "Gama", 8);
        // The values after the customer code come back in the header: customer 3's 2, 15 and 2 are
        // checked as nparc, ndias and modopag, and customer 1's true as avista.
        env.setCustomerDefaults(1, 3, 30, 1, true, 0, 0);
        // Zeros are stored on purpose: going from customer 3 to 2 must turn nparc from 2 to 0,
        // which tells a copied zero from a default that was skipped.
        env.setCustomerDefaults(2, 0, 0, 0, false, 0, 0);
        env.setCustomerDefaults(3, 2, 15, 2, false, 0, 0);
        env.addMaterial("A1", "Parafuso", "PC");
        env.addMaterial("B2", "Porca", "KG");
        env.addMaterial("C3", "Arruela", "UN");
        // This material is nobody's usual one, so a line holding it can only have come from typing
        // in the work list.
        env.addMaterial("TYPED", "Digitado", "UN");
        for (const char *m : {"A1", "B2", "C3"})
            env.addUsual(3, QString::fromLatin1(m));
    }
};

} // namespace

// Each test builds its own tables before it opens the window, and the window is declared last so
// that it is destroyed before the environment it works on. The class is declared in a .cpp file,
// so its moc output has to be included at the end of the file.
class TestPnotaHeader : public QObject
{
    Q_OBJECT
private slots:
    // Takes one unsaved invoice through customers 2, 3, 2 and 3 again, then saves it. The steps
    // build on each other: the agent kept at the second visit to customer 2 is the one customer 3
    // brought.
    void customerChoiceOnANewInvoice()
    {
        Fixture f;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        // The same button has two roles: while browsing it starts a new invoice, and while one is
        // being entered or edited it saves.
        click(w.get(), "IncluirSalvar");
        pnotat::typeInto(w->box("Tmarca"), "MK"); // typed before the choice, kept by it
        // A typed line is blanked by a customer change even without usual materials.
        QVERIFY(w->workList()->setData(w->workList()->index(0, 0), QStringLiteral("TYPED")));
        PagedCombo *cliente = w->combo(QStringLiteral("Tcliente"));
        QCOMPARE(cliente->rowCountListed(), 3);
        pick(cliente, 2);
        // A reference into the window's invoice, not a copy, so the checks after each later pick
        // read the current values through it.
        const documents::Nota &n = w->shown()->nota;
        QCOMPARE(n.clie, 2);
        QCOMPARE(w->workList()->row(0).text("item"), QString());
        QCOMPARE(cliente->currentText(), QStringLiteral("Beta (2) (12 345 678/0001 95)"));

        // Agent and percentage, billing defaults and the usual materials.
        pick(cliente, 3);
        QCOMPARE(n.clie, 3);
        // The percentage comes by way of the agent: customer 3 names agent 8, whose stored "2"
        // reads back as 2.00.
        QCOMPARE(n.vend, 8);
        QCOMPARE(n.pcomi.toString(2), QStringLiteral("2.00"));
        QCOMPARE(n.nparc, 2);
        QCOMPARE(n.ndias, 15);
        QCOMPARE(n.modopag, 2);
        // Four rows are read although customer 3 has three usual materials; the empty fourth shows
        // that filling stops after the last one.
        QStringList items;
        for (int i = 0; i < 4; ++i)
            items << w->workList()->row(i).text("item");
        QCOMPARE(items, (QStringList{"A1", "B2", "C3", ""}));
        // The fixture gives only the code of a usual material, so name and unit must match the
        // material's own record.
        QCOMPARE(w->workList()->row(1).text("nomeitem"), QStringLiteral("Porca"));
        QCOMPARE(w->workList()->row(2).text("unid"), QStringLiteral("UN"));

        // Defaults are copied with their zeros; a customer without agent keeps the agent.
        pick(cliente, 2);
        QCOMPARE(n.nparc, 0);
        QCOMPARE(n.ndias, 0);
        QCOMPARE(n.vend, 8);

        // Tabbing through without a change keeps the lines and the terms.
        pick(cliente, 3);
        // Row 3 is the first free row after the three usual materials. If leaving the box applied
        // the customer's rules again, this line would be blanked.
        QVERIFY(w->workList()->setData(w->workList()->index(3, 0), QStringLiteral("TYPED")));
        w->shown(); // no-op, keeps the flow readable
        cliente->setFocus(Qt::TabFocusReason);
        pnotat::leave(cliente);
        QCOMPARE(w->workList()->row(3).text("item"), QStringLiteral("TYPED"));
        QCOMPARE(n.nparc, 2);

        // The invoice number is typed last, just before the save that needs the whole entry in
        // place.
        pnotat::typeInto(w->box(QStringLiteral("Tnota")), "1");
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        // A1, B2, C3 and the typed line are stored, four in all.
        QCOMPARE(f.env.count("fatura.compnota"), 4);
        QCOMPARE(f.env->rows("fatura.nota")[0].decimal("nparc").toInteger(), 2);
        // The mark typed before the first pick has outlived four customer changes.
        QCOMPARE(f.env->rows("fatura.nota")[0].text("marca"), QStringLiteral("MK"));
    }

    // A usual-materials list longer than the work list fills it and drops the rest.
    void moreUsualMaterialsThanRows()
    {
        Fixture f;
        data::Table partnota = f.env.db().table("fatura.partnota");
        // The parameter table may be empty or already hold a row. An existing row is changed in
        // place, so that no second row competes with it. This happens before the window opens and
        // builds its list.
        if (std::optional<data::Row> p = partnota.first()) {
            p->set("nproduto", dec(2));
            QVERIFY(partnota.update(*p).ok());
        } else {
            f.env->insert("fatura.partnota", {{"nproduto", dec(2)}});
        }
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        pick(w->combo(QStringLiteral("Tcliente")), 3);
        // With nproduto at 2 the list has two rows, so of A1, B2 and C3 the first two go in and C3
        // is dropped.
        QCOMPARE(w->items().size(), 2);
        QCOMPARE(w->workList()->row(1).text("item"), QStringLiteral("B2"));
    }

    // A header edit changes the header only: the stored lines stay as they are.
    void headerEditKeepsTheStoredLines()
    {
        Fixture f;
        pnotat::InvoiceSpec s;
        s.nota = "10";
        s.lines = 2;
        // The stored customer is 2, so picking 3 is a real change and brings the terms along. On a
        // new invoice the same pick would also replace the lines.
        s.clie = 2;
        f.env.addInvoice(s);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        // This button also has two roles: while browsing it starts the edit, and during an entry
        // or edit it undoes it.
        click(w.get(), "AlterarDesistir");
        pick(w->combo(QStringLiteral("Tcliente")), 3);
        QCOMPARE(w->shown()->nota.nparc, 2);
        QCOMPARE(w->storedList()->rows().size(), 2);
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QList<data::Row> lines = f.env->rows("fatura.compnota");
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].text("item"), QStringLiteral("MAT1"));
        QCOMPARE(lines[1].text("nomeitem"), QStringLiteral("Material 2"));
        // The stored header has the new customer with agent 8 and 15 days, while the two lines are
        // still those of addInvoice().
        const data::Row n = f.env->rows("fatura.nota")[0];
        QCOMPARE(n.decimal("clie").toInteger(), 3);
        QCOMPARE(n.decimal("vend").toInteger(), 8);
        QCOMPARE(n.decimal("ndias").toInteger(), 15);
    }

    // The search hands the chosen customer back; leaving the box applies the customer rules.
    void customerSearchHandBack()
    {
        Fixture f;
        // The starting values are deliberately wrong: a null client and the supplier kind can only
        // change if the button really calls the registered function.
        ui::PartnerSearchClient *client = nullptr;
        ui::PartnerKind asked = ui::PartnerKind::Supplier;
        // The function captures local variables by reference, so it must not be called once this
        // test has returned. It is registered before the window opens.
        ui::registerPartnerSearch(ui::PartnerKind::Customer,
                                  [&](ui::PartnerKind kind, ui::PartnerSearchClient &c, QWidget *parent) {
                                      asked = kind;
                                      client = &c;
                                      return new QWidget(parent, Qt::Window);
                                  });
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QVERIFY(!w->button("Tpesqclie")->isEnabled()); // only while a new invoice is entered
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->button("Tpesqclie")->isEnabled());
        QTest::mouseClick(w->button("Tpesqclie"), Qt::LeftButton);
        QVERIFY(client);
        QCOMPARE(asked, ui::PartnerKind::Customer);
        // The choice is handed back directly, without a search window being operated. Customer,
        // agent 7 and 5.50 arrive at once; the three instalments follow only when the box is left.
        client->partnerChosen({ui::PartnerKind::Customer, 1, QStringLiteral("Alfa")});
        QCOMPARE(w->shown()->nota.clie, 1);
        QCOMPARE(w->shown()->nota.vend, 7);
        QCOMPARE(w->shown()->nota.pcomi.toString(2), QStringLiteral("5.50"));
        QVERIFY(w->combo(QStringLiteral("Tcliente"))->hasFocus());
        QCOMPARE(w->shown()->nota.nparc, 0); // the defaults come when the box is left
        // No key was pressed in the list, yet the terms are applied, because the customer changed
        // since they were last taken. Leaving an unchanged customer does nothing.
        pnotat::leave(w->combo(QStringLiteral("Tcliente")));
        QCOMPARE(w->shown()->nota.nparc, 3);
        QCOMPARE(w->shown()->nota.avista, true);
        click(w.get(), "AlterarDesistir");
        QVERIFY(!w->button("Tpesqclie")->isEnabled());
    }

    // Entering a new invoice is not enough to enable the customer search; a search must be
    // registered as well, as the test above does.
    void withoutASearchTheButtonIsDisabled()
    {
        pnotat::Env env;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        QVERIFY(!w->button("Tpesqclie")->isEnabled());
        QVERIFY(!w->button("Tfichas")->isEnabled());
        QVERIFY(!w->button("Tduplicat")->isEnabled());
    }

    void agentPercentageAndDelete()
    {
        Fixture f;
        f.env.addInvoice("10");
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        PagedCombo *agente = w->combo(QStringLiteral("Tcomissio"));
        // Typing into a browsed invoice's list changes nothing.
        agente->setFocus();
        QTest::keyClick(agente, Qt::Key_Down);
        QCOMPARE(w->shown()->nota.vend, 0);
        click(w.get(), "AlterarDesistir");
        // The box is not left, so the checks below show that the agent's percentage is taken at
        // the pick.
        pick(agente, 7, false);
        QCOMPARE(w->shown()->nota.vend, 7);
        QCOMPARE(w->box("Tpcomi")->text(), QStringLiteral("5,50"));
        QCOMPARE(agente->currentText(), QStringLiteral("   7 - Agente Sete"));
        pnotat::typeInto(w->box("Tpcomi"), "3,25"); // the percentage can be overtyped
        agente->setFocus();
        // Delete must clear the agent and the percentage together, even when the percentage was
        // typed by hand.
        QTest::keyClick(agente, Qt::Key_Delete);
        QCOMPARE(w->shown()->nota.vend, 0);
        QCOMPARE(w->shown()->nota.pcomi.toString(2), QStringLiteral("0.00"));
        QCOMPARE(agente->currentIndex(), -1);
        pick(agente, 8, false);
        // Typed after the pick, 3,25 must win over agent 8's own 2.00 and be what the save stores.
        pnotat::typeInto(w->box("Tpcomi"), "3,25");
        click(w.get(), "IncluirSalvar");
        const data::Row n = f.env->rows("fatura.nota")[0];
        QCOMPARE(n.decimal("vend").toInteger(), 8);
        QCOMPARE(n.decimal("pcomi").toString(2), QStringLiteral("3.25"));
    }

    // The carrier list offers the installation's carriers and the pick is saved.
    void carrierFromItsTable()
    {
        Fixture f;
        f.env->insert("fatura.transpor", {{"transp", dec(4)}, {"nome", "Transportes Quatro"}});
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        PagedCombo *carrier = w->combo(QStringLiteral("Ttransporta"));
        QCOMPARE(carrier->rowCountListed(), 1);
        pick(carrier, 4);
        QCOMPARE(w->shown()->nota.transp, 4);
    }

    // Typing into a list picks by the start of its order field (the name, or the code).
    void typingPicksFromTheList()
    {
        Fixture f;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        PagedCombo *cliente = w->combo(QStringLiteral("Tcliente"));
        cliente->setFocus();
        QTest::keyClicks(cliente, "Ga");
        QCOMPARE(w->shown()->nota.clie, 3);
        // The customers are listed by name, so "Ga" lands on Gama in row 2, after Alfa and Beta.
        QCOMPARE(cliente->currentIndex(), 2);
        QTest::qWait(1100); // a pause starts a new search
        QTest::keyClicks(cliente, "b");
        QCOMPARE(w->shown()->nota.clie, 2); // "b" is tried as "B" too
        PagedCombo *agente = w->combo(QStringLiteral("Tcomissio"));
        agente->setFocus();
        // The agents are ordered by code, so the digit is matched against the code and not the
        // name.
        QTest::keyClicks(agente, "8");
        QCOMPARE(w->shown()->nota.vend, 8);
        QCOMPARE(w->shown()->nota.pcomi.toString(2), QStringLiteral("2.00"));
        // Delete clears the customer.
        cliente->setFocus();
        QTest::keyClick(cliente, Qt::Key_Delete);
        QCOMPARE(w->shown()->nota.clie, 0);
        QCOMPARE(cliente->currentIndex(), -1);
    }

    // The second nature and the cost centre start the edit as soon as they are entered, by
    // keyboard too; the other boxes by a click.
    void enteringTheSecondNatureStartsTheEdit()
    {
        pnotat::Env env;
        env.addInvoice("10");
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        w->box("Tserie")->setFocus(Qt::TabFocusReason);
        QVERIFY(w->browsing());
        w->combo("Tnato2")->setFocus(Qt::TabFocusReason);
        QVERIFY(w->alterando());
        // The undo brings the window back to browsing; without it the next check would pass on the
        // edit already started by the second nature.
        click(w.get(), "AlterarDesistir");
        w->combo("Tncusto")->setFocus(Qt::TabFocusReason);
        QVERIFY(w->alterando());
    }

    // The last two columns say which discount box is visible. Only desconto "N" shows one, and
    // mododesc chooses between them; with "S" and "M" both stay hidden.
    void discountBoxesByParameters_data()
    {
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QString>("mododesc");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<bool>("value");
        QTest::newRow("S P") << "S" << "P" << false << false;
        QTest::newRow("S V") << "S" << "V" << false << false;
        QTest::newRow("N P") << "N" << "P" << true << false;
        QTest::newRow("N V") << "N" << "V" << false << true;
        QTest::newRow("M P") << "M" << "P" << false << false;
        QTest::newRow("M V") << "M" << "V" << false << false;
    }
    void discountBoxesByParameters()
    {
        QFETCH(QString, desconto);
        QFETCH(QString, mododesc);
        pnotat::Env env;
        env.setParam("desconto", desconto);
        env.setParam("mododesc", mododesc);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QTEST(w->box("Tpercdesc")->isVisible(), "percent");
        QTEST(w->box("Tdesconto")->isVisible(), "value");
        // The grids follow the same parameters.
        QStringList shown;
        // With "M" the discount moves into the lines: "M V" gives a valodesc column, no percdesc
        // column and no header box. The work list must have as many columns as the stored list.
        for (const ui::GridColumn &c : w->storedList()->columns())
            shown << c.field;
        QCOMPARE(shown.contains("percdesc"), desconto == u"M" && mododesc != u"V");
        QCOMPARE(shown.contains("valodesc"), desconto == u"M" && mododesc == u"V");
        QCOMPARE(w->workList()->columnCount(), shown.size());
    }

    void messageDialogAppendsAStandardMessage()
    {
        pnotat::Env env;
        // The text has 213 characters and ends in FIM. The list shows only the first 200, so
        // finding FIM in the result proves that the whole message is appended.
        const QString longText = QString(210, u'x') + QStringLiteral("FIM");
        env->insert("fatura.mensagem", {{"codigo", dec(1)}, {"mensagem", longText}});
        env->insert("fatura.mensagem", {{"codigo", dec(2)}, {"mensagem", "Segunda"}});
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        QWidget *d = w->openMensage();
        auto *m = qobject_cast<ui::PMensage *>(d);
        QVERIFY(m);
        QVERIFY(!w->box("Tserie")->isEnabled()); // the caller is disabled while it is open
        QCOMPARE(m->picks()->model()->rowCount(), 2);
        QCOMPARE(m->picks()->model()->index(0, 1).data().toString().size(), 200);
        m->text()->setFocus();
        QTest::keyClicks(m->text(), "Texto");
        m->picks()->selectRow(0);
        // Two presses on the same row append the message twice. A line break follows each message
        // but none precedes it, so the first one joins directly onto "Texto".
        QTest::mouseClick(m->confirm(), Qt::LeftButton);
        QTest::mouseClick(m->confirm(), Qt::LeftButton);
        m->picks()->selectRow(1);
        QTest::mouseClick(m->confirm(), Qt::LeftButton);
        const QString expected = "Texto" + longText + "\n" + longText + "\nSegunda\n";
        QCOMPARE(m->text()->toPlainText(), expected);
        QTest::mouseClick(m->finalButton(), Qt::LeftButton);
        QVERIFY(w->box("Tserie")->isEnabled());
        QCOMPARE(w->shown()->nota.mensagem, expected);
        pnotat::typeInto(w->box("Tnota"), "5");
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env->rows("fatura.nota")[0].text("mensagem"), expected);
    }

    void emptyMessageTableAppendsNothing()
    {
        pnotat::Env env;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        auto *m = qobject_cast<ui::PMensage *>(w->openMensage());
        QCOMPARE(m->picks()->model()->rowCount(), 0);
        // With no row to choose, the confirm button must leave the text empty.
        QTest::mouseClick(m->confirm(), Qt::LeftButton);
        QCOMPARE(m->text()->toPlainText(), QString());
        QTest::keyClick(m, Qt::Key_Escape); // leaves through its return
        QVERIFY(w->box("Tserie")->isEnabled());
    }

    // The dialogs write into the unsaved header: undoing the invoice drops what they wrote.
    void undoDiscardsTheDialogsEdits()
    {
        pnotat::Env env;
        env.addInvoice("10");
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        auto *o = qobject_cast<ui::Pobserva *>(w->openObserva());
        QVERIFY(o);
        QVERIFY(w->alterando()); // opened on a browsed invoice, it starts the edit
        o->text()->setFocus();
        QTest::keyClicks(o->text(), "Observacao");
        QTest::mouseClick(o->finalButton(), Qt::LeftButton);
        QCOMPARE(w->shown()->nota.observa, QStringLiteral("Observacao"));
        click(w.get(), "AlterarDesistir");
        QCOMPARE(w->shown()->nota.observa, QString());
        // Nothing had reached the table either; the dialog's text lived only in the window's
        // header until the undo.
        QCOMPARE(env->rows("fatura.nota")[0].text("observa"), QString());
        // Saved, it is stored.
        o = qobject_cast<ui::Pobserva *>(w->openObserva());
        // The dialog was opened from browsing again and so started a new edit, which the save
        // below completes.
        QTest::keyClicks(o->text(), "Fica");
        QTest::mouseClick(o->finalButton(), Qt::LeftButton);
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env->rows("fatura.nota")[0].text("observa"), QStringLiteral("Fica"));
    }

    // With rates by state the customer's state gives the invoice's ICMS rate.
    void stateRateFollowsTheCustomer()
    {
        Fixture f;
        f.env->insert("geral.estados", {{"sigla", "SP"}, {"nome", "São Paulo"},
                                        {"icms", QVariant::fromValue(*Decimal::parse(QStringLiteral("18")))}});
        f.env->insert("geral.estados", {{"sigla", "RJ"}, {"nome", "Rio de Janeiro"},
                                        {"icms", QVariant::fromValue(*Decimal::parse(QStringLiteral("12")))}});
        f.env->insert("geral.clientes", {{"clie", dec(9)}, {"nome", "Zeta"}, {"esta", "RJ"}});
        // Set before the window is opened, like the other parameters in these tests.
        f.env.setParam("calc_icms", "E");
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        pick(w->combo(QStringLiteral("Tcliente")), 1);
        QCOMPARE(w->shown()->nota.icms.toString(2), QStringLiteral("18.00"));
        // The rate must be replaced at each customer change: 18 for the first customer, then 12
        // from RJ for customer 9.
        pick(w->combo(QStringLiteral("Tcliente")), 9);
        QCOMPARE(w->shown()->nota.icms.toString(2), QStringLiteral("12.00"));
        QCOMPARE(w->perc_icms().toString(2), QStringLiteral("12.00"));
    }

    // A value its field cannot hold is reported at the save, which writes nothing.
    void typedValuesThatDoNotFit_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The digits are read as day, month and year: 31 February does not exist, and neither does
        // day 99 of month 99.
        QTest::newRow("no date") << "Temissao" << "31022026" << "Emissão - valor inválido.";
        QTest::newRow("exit date") << "Tdsaida" << "99992026" << "Data saída - valor inválido.";
        QTest::newRow("freight") << "Tfrete" << "abc" << "Frete - valor inválido.";
    }
    void typedValuesThatDoNotFit()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        pnotat::Env env;
        env.addInvoice("10");
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "AlterarDesistir");
        pnotat::typeInto(w->box(box), typed);
        pnotat::typeInto(w->box("Tmarca"), "M");
        // Earlier messages are cleared so that the last text can only come from the save.
        env->messages().clear();
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env->messages().lastText(), message);
        QVERIFY(w->alterando());
        // The edit stays open with the focus back in the offending box. The valid mark typed
        // beside it is not stored either, since the save is refused as a whole.
        QVERIFY(w->box(box)->hasFocus());
        QCOMPARE(env->rows("fatura.nota")[0].text("marca"), QString());
    }

    void exitTimeAndSeriesAsStored()
    {
        pnotat::Env env;
        env.addInvoice("10");
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QTest::mouseClick(w->box("Thsaida"), Qt::LeftButton);
        QVERIFY(w->alterando());
        pnotat::typeInto(w->box("Thsaida"), "090102");
        pnotat::typeInto(w->box("Tserie"), "  7");
        pnotat::leave(w->box("Tserie"));
        click(w.get(), "IncluirSalvar");
        const data::Row n = env->rows("fatura.nota")[0];
        // Six digits typed without separators are stored as a time, 090102 becoming 09:01:02.
        QCOMPARE(n.text("hsaida"), QStringLiteral("09:01:02"));
        // The series is stored right-aligned, padded with spaces on the left, so a comparison with
        // a bare "7" would fail.
        QCOMPARE(n.text("serie"), QStringLiteral("         7"));
    }
};

FAT_WINDOW_TEST_MAIN(TestPnotaHeader)
#include "tst_pnotaheader.moc"
