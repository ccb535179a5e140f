// The order box of the outgoing invoice window: the company's open orders, the two refusals,
// and an order's open lines, terms and weights copied into a new invoice.
#include "pnota_fixture.h"
#include "ui/gridmodel.h"
#include "ui/session.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace fat;
using fat::invoices_out::Pnota;
using pnotat::click;
using pnotat::dec;
using Kind = fat::ui::RecordingMessages::Kind;

namespace {

QVariant money(const char *v) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(v))); }
QString aligned(const char *n) { return documents::alignedNumber(QString::fromLatin1(n)); }

struct OrderLine
{
    const char *item;
    const char *qtde;
    const char *qtda;
    const char *punit;
    const char *peso;
};

struct Fixture
{
    pnotat::Env env;
    explicit Fixture(const QString &backend = QStringLiteral("sqlite")) : env(backend)
    {
        env.declareCustomerTables();
        env.setParam("calc_icms", "M");
        env.setParam("codtrib", "M");
        env.setParam("desconto", "S");
        env->insert("geral.tributac", {{"trib", "T1"}, {"nome", "Tributado"}, {"tipi", "1"}, {"ticms", "1"}});
        env->insert("geral.unidade", {{"unid", "UN"}, {"nome", "Unidade"}, {"multip", dec(1)}});
        env->insert("geral.natopera", {{"nato", dec(5)}, {"nome", "Venda"}, {"codtrib", "T1"}});
        for (const auto &[item, nome, ipi] : {std::tuple{"A1", "Parafuso", "10"}, {"B2", "Porca", "0"}, {"C3", "Arruela", "0"}})
            env->insert("geral.material", {{"item", item},
                                           {"nome", nome},
                                           {"unid", "UN"},
                                           {"trib", "T1"},
                                           {"ipi", money(ipi)},
                                           {"icms", money("18")}});
        env->insert("geral.clientes", {{"clie", dec(5)}, {"nome", "Cliente Cinco"}, {"fanta", "CINCO"}, {"esta", "SP"}});
        env->insert("geral.clientes", {{"clie", dec(6)}, {"nome", "Cliente Seis"}, {"fanta", "SEIS"}, {"esta", "SP"}});
        env.addAgent(3, QStringLiteral("Agente"), QStringLiteral("1"));

        // Order 1: one line fully invoiced, two open (stored out of key order).
        addOrder("  1", "1", 5, false, {{"C3", "3", "0", "10", "1"}, {"A1", "10", "4", "5", "2.5"}, {"B2", "5", "5", "7", "9"}});
        // Order 3: another customer, no installments.
        addOrder("  1", "3", 6, false, {{"B2", "2", "0", "7", "0.5"}});
        addOrder("  1", "2", 5, true, {{"A1", "1", "0", "5", "1"}});
        addOrder("  2", "4", 5, false, {{"A1", "1", "0", "5", "1"}});
    }

    void addOrder(const QString &empr, const char *nped, int clie, bool bloq, const QList<OrderLine> &lines)
    {
        const bool first = clie == 5;
        env->insert("fatura.pedidos", {{"empr", empr},
                                       {"nped", aligned(nped)},
                                       {"emissao", QDate(2026, 12, 1)},
                                       {"clie", dec(clie)},
                                       {"vend", dec(first ? 3 : 0)},
                                       {"pcomi", money(first ? "2.5" : "0")},
                                       {"nato", dec(5)},
                                       {"transp", dec(0)},
                                       {"nparc", dec(first ? 2 : 0)},
                                       {"ndias", dec(first ? 30 : 0)},
                                       {"modopag", dec(first ? 1 : 0)},
                                       {"avista", first},
                                       {"rfret", dec(first ? 2 : 1)},
                                       {"bloq", bloq}});
        for (const OrderLine &l : lines)
            env->insert("fatura.compedi", {{"empr", empr},
                                           {"nped", aligned(nped)},
                                           {"item", l.item},
                                           {"nomeitem", QStringLiteral("Nome %1").arg(QString::fromLatin1(l.item))},
                                           {"unid", "UN"},
                                           {"qtde", money(l.qtde)},
                                           {"qtda", money(l.qtda)},
                                           {"punit", money(l.punit)},
                                           {"peso", money(l.peso)},
                                           {"ipi", money(QByteArray(l.item) == "A1" ? "10" : "0")}});
    }
};

// Types into the order box and leaves it with Tab, as the user does.
void enterOrder(Pnota *w, const QString &text)
{
    QComboBox *box = w->orderBox();
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    box->lineEdit()->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
}

QString cell(Pnota *w, int row, const char *field)
{
    const data::Row &r = w->workList()->row(row);
    const QVariant v = r.value(QString::fromLatin1(field));
    return v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toString() : v.toString().trimmed();
}

const documents::Nota &header(Pnota *w) { return w->shown()->nota; }

} // namespace

class TestPnotaOrder : public QObject
{
    Q_OBJECT
private slots:
    // Only the selected company's open, unblocked orders, by number, each with its issue date
    // and customer; the list follows the company bar, and an inclusion reads it afresh.
    void listPerCompany_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgresql") << "postgresql";
    }
    void listPerCompany()
    {
        QFETCH(QString, backend);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        Fixture f(backend);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QCOMPARE(w->listedOrders(), (QStringList{aligned("1"), aligned("3")}));
        QCOMPARE(w->orderBox()->itemText(0), QStringLiteral("1 - 01/12/2026 - CINCO"));
        QCOMPARE(w->orderBox()->itemText(1), QStringLiteral("3 - 01/12/2026 - SEIS"));

        ui::Session::instance().selectCompany("  2");
        w->companyChosen();
        QCOMPARE(w->listedOrders(), QStringList{aligned("4")});
        ui::Session::instance().selectCompany("  1");
        w->companyChosen();

        // An order registered after the window opened is offered to the next inclusion.
        f.addOrder("  1", "12", 6, false, {{"B2", "1", "0", "1", "0"}});
        click(w.get(), "IncluirSalvar");
        QCOMPARE(w->listedOrders(), (QStringList{aligned("1"), aligned("3"), aligned("12")}));
    }

    // Writable only while including: browsing, typing and the list are refused.
    void writableOnlyWhileIncluding()
    {
        Fixture f;
        f.env.setParam("autonota", true);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        invoices_out::OrderCombo *box = w->orderBox();
        QVERIFY(box->isReadOnly());
        QVERIFY(box->hasFocus()); // automatic numbering: the focus starts in the order box
        QTest::keyClicks(box, "1");
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentText(), QString());

        click(w.get(), "IncluirSalvar");
        QVERIFY(!box->isReadOnly());
        QVERIFY(box->hasFocus());
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());
        QVERIFY(box->isReadOnly());
    }

    void refused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("blockElsewhere");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "99" << false << "Pedido não cadastrado.";
        QTest::newRow("other company") << "4" << false << "Pedido não cadastrado.";
        QTest::newRow("blocked") << "2" << false << "Este pedido está bloqueado.";
        // Listed when the inclusion began, blocked by another station's save since.
        QTest::newRow("blocked elsewhere") << "" << true << "Este pedido está bloqueado.";
    }
    void refused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, blockElsewhere);
        QFETCH(QString, message);
        Fixture f;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        pnotat::typeInto(w->box("Tnota"), "500");
        QComboBox *box = w->orderBox();
        if (blockElsewhere) {
            QVERIFY(w->listedOrders().contains(aligned("1")));
            data::Database other(f.env.db().installation());
            data::Table pedidos = other.table("fatura.pedidos");
            std::optional<data::Row> p = pedidos.first(data::Filter().equal("empr", "  1").equal("nped", aligned("1")));
            QVERIFY(p);
            p->set("bloq", true);
            QVERIFY(pedidos.update(*p).ok());
            // Picked from the list with the keyboard.
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QTest::keyClick(box, Qt::Key_Down);
            QCOMPARE(box->currentText(), QStringLiteral("1 - 01/12/2026 - CINCO"));
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();
        } else {
            enterOrder(w.get(), typed);
        }
        QCOMPARE(f.env->messages().shown.size(), 1);
        const auto &m = f.env->messages().shown.first();
        QCOMPARE(m.kind, Kind::Message);
        QCOMPARE(m.title, QStringLiteral("Atenção ..."));
        QCOMPARE(m.text, message);
        QCOMPARE(m.icon, ui::Messages::Icon::Critical);
        QTRY_VERIFY(box->hasFocus());
        QVERIFY(header(w.get()).nped.trimmed().isEmpty());
        QCOMPARE(cell(w.get(), 0, "item"), QString());
        QVERIFY(header(w.get()).clie == 0);

        // Saving with the refused order still in the box: asked no more, nothing stored.
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->incluindo());
        QCOMPARE(f.env->messages().shown.size(), 1);
        QCOMPARE(f.env.count("fatura.nota"), 0);
        QTRY_VERIFY(box->hasFocus());
    }

    // The open lines in key order with the open quantity, the order's terms, the weights added
    // to the gross weight; another order replaces lines, terms and weights; the order number
    // stored with the invoice's first save.
    void copiesTheOpenLines()
    {
        Fixture f;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        pnotat::typeInto(w->box("Tnota"), "500");
        pnotat::typeInto(w->box("Tpesobrut"), "1,000");
        enterOrder(w.get(), "1");
        QVERIFY(f.env->messages().shown.isEmpty());

        QCOMPARE(cell(w.get(), 0, "item"), QStringLiteral("A1"));
        QCOMPARE(cell(w.get(), 0, "qtde"), QStringLiteral("6.000"));
        QCOMPARE(cell(w.get(), 0, "nomeitem"), QStringLiteral("Nome A1"));
        QCOMPARE(cell(w.get(), 0, "unid"), QStringLiteral("UN"));
        QCOMPARE(cell(w.get(), 0, "punit").left(4), QStringLiteral("5.00"));
        QCOMPARE(cell(w.get(), 0, "peso"), QStringLiteral("2.500"));
        QCOMPARE(cell(w.get(), 0, "ipi"), QStringLiteral("10.00"));
        QCOMPARE(cell(w.get(), 1, "item"), QStringLiteral("C3"));
        QCOMPARE(cell(w.get(), 1, "qtde"), QStringLiteral("3.000"));
        QCOMPARE(cell(w.get(), 2, "item"), QString()); // B2 has nothing open

        const documents::Nota &n = header(w.get());
        QCOMPARE(n.nped, aligned("1"));
        QCOMPARE(w->orderBox()->currentText(), aligned("1"));
        QCOMPARE(n.clie, 5);
        QCOMPARE(n.vend, 3);
        QCOMPARE(n.pcomi.toString(2), QStringLiteral("2.50")); // the order's, not the agent's
        QCOMPARE(n.nato, 5);
        QCOMPARE(n.nparc, 2);
        QCOMPARE(n.ndias, 30);
        QCOMPARE(n.modopag, 1);
        QVERIFY(n.avista);
        QCOMPARE(n.rfret, 2);
        QCOMPARE(n.pesobrut.toString(3), QStringLiteral("4.500"));
        QCOMPARE(w->box("Tpesobrut")->text(), QStringLiteral("4,500"));
        QCOMPARE(w->box("Tpcomi")->text(), QStringLiteral("2,50"));
        QVERIFY(w->combo("Tcliente")->currentText().startsWith(QStringLiteral("Cliente Cinco")));
        // 6 × 5 + 3 × 10, with 10 % IPI on the first line.
        QCOMPARE(n.totprod.toString(2), QStringLiteral("60.00"));
        QCOMPARE(n.totnota.toString(2), QStringLiteral("63.00"));
        QCOMPARE(w->box("Ttotnota")->text(), QStringLiteral("63,00"));

        // Leaving the customer box keeps the order's lines and terms.
        w->combo("Tcliente")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->combo("Tcliente"), Qt::Key_Tab);
        QCOMPARE(cell(w.get(), 1, "item"), QStringLiteral("C3"));
        QCOMPARE(header(w.get()).nparc, 2);

        // Another order: its lines and terms; the first order's weights are taken out.
        enterOrder(w.get(), "3");
        QCOMPARE(cell(w.get(), 0, "item"), QStringLiteral("B2"));
        QCOMPARE(cell(w.get(), 0, "qtde"), QStringLiteral("2.000"));
        QCOMPARE(cell(w.get(), 1, "item"), QString());
        QCOMPARE(header(w.get()).clie, 6);
        QCOMPARE(header(w.get()).vend, 0);
        QCOMPARE(header(w.get()).nparc, 0);
        QCOMPARE(header(w.get()).rfret, 1);
        QCOMPARE(header(w.get()).pesobrut.toString(3), QStringLiteral("1.500"));
        QCOMPARE(header(w.get()).totnota.toString(2), QStringLiteral("14.00"));

        // Passing through the box again with the same order copies nothing again.
        QVERIFY(w->workList()->setData(w->workList()->index(0, int(w->shape().fields().indexOf("qtde"))), "1"));
        enterOrder(w.get(), "3");
        QCOMPARE(cell(w.get(), 0, "qtde"), QStringLiteral("1.000"));
        QCOMPARE(header(w.get()).totnota.toString(2), QStringLiteral("7.00"));

        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        const QList<data::Row> notas = f.env->rows("fatura.nota");
        QCOMPARE(notas.size(), 1);
        QCOMPARE(notas.first().text("nped"), aligned("3"));
        QCOMPARE(notas.first().decimal("pesobrut").toString(3), QStringLiteral("1.500"));
        const QList<data::Row> lines = f.env->rows("fatura.compnota");
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().text("item").trimmed(), QStringLiteral("B2"));
        QCOMPARE(lines.first().decimal("icms").toString(2), QStringLiteral("18.00"));
        QVERIFY(w->orderBox()->isReadOnly());
        QCOMPARE(w->orderBox()->currentText(), aligned("3"));
    }

    // A blank box only recomputes; an order typed and saved without leaving the box is
    // taken at the save.
    void blankAndSavedWithoutLeaving()
    {
        Fixture f;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        pnotat::typeInto(w->box("Tnota"), "501");
        enterOrder(w.get(), "");
        QVERIFY(f.env->messages().shown.isEmpty());
        QVERIFY(header(w.get()).nped.isEmpty());
        QCOMPARE(cell(w.get(), 0, "item"), QString());

        QComboBox *box = w->orderBox();
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, "1");
        w->button("IncluirSalvar")->click(); // the focus never left the box
        QVERIFY(w->browsing());
        QCOMPARE(f.env->rows("fatura.nota").first().text("nped"), aligned("1"));
        QCOMPARE(f.env.count("fatura.compnota"), 2);
    }

    // An order with more open lines than the form has rows: the first ones in key order, the
    // user told how many stayed out; the weight is that of the lines copied.
    void moreOpenLinesThanRows()
    {
        Fixture f;
        data::Table partnota = f.env.db().table("fatura.partnota");
        if (std::optional<data::Row> p = partnota.first()) {
            p->set("nproduto", dec(1));
            QVERIFY(partnota.update(*p).ok());
        } else {
            f.env->insert("fatura.partnota", {{"nproduto", dec(1)}});
        }
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        enterOrder(w.get(), "1");
        QCOMPARE(w->workList()->size(), 1);
        QCOMPARE(cell(w.get(), 0, "item"), QStringLiteral("A1"));
        QCOMPARE(header(w.get()).pesobrut.toString(3), QStringLiteral("2.500"));
        QCOMPARE(f.env->messages().shown.size(), 1);
        QCOMPARE(f.env->messages().shown.first().icon, ui::Messages::Icon::Information);
        QVERIFY(f.env->messages().lastText().contains(QStringLiteral("1 item(ns) não copiado(s)")));
    }
};

QTEST_MAIN(TestPnotaOrder)
#include "tst_pnotaorder.moc"
