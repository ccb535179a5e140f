// Deleting one stored line in the outgoing invoice window: the question, the totals of the
// lines left computed afresh, the titles following them, and a refused delete changing nothing.
#include "pnota_fixture.h"
#include "ui/gridmodel.h"
#include "ui/session.h"

#include <QTableView>
#include <QTest>

using namespace fat;
using fat::invoices_out::Pnota;
using pnotat::click;
using pnotat::dec;
using Answer = fat::ui::Messages::Answer;

namespace {

QVariant money(const char *v) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(v))); }

struct Fixture
{
    pnotat::Env env;
    qint64 id = 0;
    Fixture()
    {
        env.setParam("calc_icms", "M");
        env.setParam("codtrib", "M");
        env.setParam("desconto", "S");
        env->insert("geral.tributac", {{"trib", "T1"}, {"nome", "Tributado"}, {"tipi", "1"}, {"ticms", "1"}});
        env->insert("geral.unidade", {{"unid", "UN"}, {"nome", "Unidade"}, {"multip", dec(1)}});
        // Priced by weight.
        env->insert("geral.unidade", {{"unid", "KG"}, {"nome", "Quilo"}, {"multip", dec(2)}});
        env->insert("geral.natopera", {{"nato", dec(5)}, {"nome", "Venda"}, {"codtrib", "T1"}});
        env->insert("geral.material",
                    {{"item", "A1"}, {"nome", "Parafuso"}, {"unid", "UN"}, {"trib", "T1"}, {"ipi", money("10")}, {"icms", money("18")}});
        env->insert("geral.material",
                    {{"item", "B2"}, {"nome", "Chapa"}, {"unid", "KG"}, {"trib", "T1"}, {"ipi", money("0")}, {"icms", money("18")}});

        // Three lines: 2 × 50, then 3 kg at 30 (valued 90, not 30), then 1 × 20; the header's
        // figures as some earlier computation left them, two slips of half of it.
        documents::Invoice inv;
        inv.nota = documents::newNota("  1", "S", "pnota");
        inv.nota.nota = documents::alignedNumber("100");
        inv.nota.nato = 5;
        inv.nota.nparc = 2;
        inv.nota.totprod = Decimal(210);
        inv.nota.totnota = Decimal(222);
        inv.nota.pesoliq = Decimal(3);
        for (const auto &[item, unid, qtde, peso, punit, ipi] :
             {std::tuple{"A1", "UN", 2, 0, 50, 10}, {"B2", "KG", 1, 3, 30, 0}, {"A1", "UN", 1, 0, 20, 10}}) {
            documents::Compnota l;
            l.item = QString::fromLatin1(item);
            l.nomeitem = l.item == u"A1" ? QStringLiteral("Parafuso") : QStringLiteral("Chapa");
            l.unid = QString::fromLatin1(unid);
            l.qtde = Decimal(qtde);
            l.peso = Decimal(peso);
            l.punit = Decimal(punit);
            l.ipi = Decimal(ipi);
            l.icms = Decimal(18);
            inv.lines.append(l);
        }
        documents::InvoiceStore store(env.db());
        QVERIFY(store.save(inv).ok());
        id = inv.id;
        for (const char *letter : {"A", "B"})
            env->insert("fatura.fichas", {{"empr", "  1"},
                                          {"ficha", inv.nota.nota + QString::fromLatin1(letter)},
                                          {"nota", inv.nota.nota},
                                          {"valor", money("111")}});
    }

    QStringList titleValues()
    {
        QStringList out;
        for (const data::Row &r : env.db().table("fatura.fichas").rows(data::Filter().orderBy({"ficha"})))
            out << r.decimal("valor").toString(2);
        return out;
    }
    documents::Nota stored() { return documents::InvoiceStore(env.db()).load(id)->nota; }
    QStringList storedItems()
    {
        QStringList out;
        const std::optional<documents::Invoice> inv = documents::InvoiceStore(env.db()).load(id);
        for (const documents::Compnota &l : inv->lines)
            out << l.item.trimmed();
        return out;
    }
};

// The header figures a recompute writes, as text.
QStringList figures(const documents::Nota &n)
{
    return {n.totprod.toString(2), n.totnota.toString(2), n.baseipi.toString(2), n.totipi.toString(2),
            n.baseicms.toString(2), n.toticms.toString(2), n.pesoliq.toString(3), n.icms.toString(2)};
}

// The second line chosen in the stored lines and the delete button pressed, by keyboard.
void deleteSecondLineByKeyboard(Pnota *w)
{
    QTableView *g = w->grid1();
    g->setFocus(Qt::TabFocusReason);
    g->setCurrentIndex(g->model()->index(0, 0));
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(g->currentIndex().row(), 1);
    QPushButton *del = w->button("Deleta_item");
    QVERIFY(del->isEnabled());
    del->setFocus(Qt::TabFocusReason);
    QTest::keyClick(del, Qt::Key_Space);
}

} // namespace

class TestPnotaDelete : public QObject
{
    Q_OBJECT
private slots:
    // The header takes the totals of the two lines left, computed afresh (the weight-priced
    // line takes its 90 away, not qtde × price), and the slips their shares of the new total.
    void totalsOfTheLinesLeft()
    {
        Fixture f;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QCOMPARE(w->shown()->lines.size(), 3);
        f.env->messages().answers = {Answer::Yes};
        deleteSecondLineByKeyboard(w.get());

        QCOMPARE(f.env->messages().shown.size(), 1);
        const auto &q = f.env->messages().shown.first();
        QCOMPARE(q.title, QStringLiteral("Atenção !!!"));
        QCOMPARE(q.text, QStringLiteral("Confirma exclusão - Material: B2 - Chapa"));
        QCOMPARE(q.defaultAnswer, Answer::No);

        QCOMPARE(f.storedItems(), (QStringList{"A1", "A1"}));
        // 100 + 20; IPI 10 % of it; ICMS 18 % of 120; no weight left.
        const QStringList expected{"120.00", "132.00", "120.00", "12.00", "120.00", "21.60", "0.000", "18.00"};
        QCOMPARE(figures(f.stored()), expected);
        QCOMPARE(figures(w->shown()->nota), expected);
        QCOMPARE(w->box("Ttotnota")->text(), QStringLiteral("132,00"));
        QCOMPARE(w->box("Ttotprod")->text(), QStringLiteral("120,00"));
        QCOMPARE(f.titleValues(), (QStringList{"66.00", "66.00"}));
        QCOMPARE(w->storedList()->rowCount(), 2);
        QCOMPARE(w->grid1()->currentIndex().row(), 1); // the next line, here the last

        // A recompute of the stored lines by the item-list edit and its cancel gives the same.
        click(w.get(), "Altera_Item");
        QVERIFY(w->alteramat());
        click(w.get(), "Deleta_item");
        QVERIFY(w->browsing());
        QCOMPARE(figures(f.stored()), expected);

        // The last line would leave its two titles worth nothing: refused, and said why.
        w->grid1()->selectRow(1);
        f.env->messages().answers = {Answer::Yes};
        click(w.get(), "Deleta_item");
        w->grid1()->selectRow(0);
        f.env->messages().answers = {Answer::Yes};
        f.env->messages().shown.clear();
        const QStringList titlesBefore = f.titleValues();
        click(w.get(), "Deleta_item");
        QCOMPARE(f.storedItems(), QStringList{"A1"});
        QVERIFY2(f.env->messages().texts().join(u'\n').contains(
                     QStringLiteral("O total de R$ 0,00 não chega a um centavo por parcela (2 parcelas).")),
                 qPrintable(f.env->messages().texts().join(u'\n')));
        QCOMPARE(f.titleValues(), titlesBefore);
        QVERIFY(w->button("Deleta_item")->isEnabled()); // the line stays
    }

    // No, a refused write, and a line another station deleted meanwhile change nothing.
    void nothingChanged_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("answered no") << "no";
        QTest::newRow("header write refused") << "refused";
        QTest::newRow("line gone elsewhere") << "gone";
    }
    void nothingChanged()
    {
        QFETCH(QString, how);
        Fixture f;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        const QStringList before = figures(f.stored());
        if (how == u"refused")
            f.env.db().setUpdateRule("fatura.nota", [](data::Database &, const data::Row &, const data::Row *) {
                return QStringLiteral("falha provocada");
            });
        if (how == u"gone") {
            data::Database other(f.env.db().installation());
            data::Table compnota = other.table("fatura.compnota");
            const QList<data::Row> lines = compnota.rows(data::Filter().orderBy({"id"}));
            QVERIFY(compnota.remove(lines.at(1).id()).ok());
        }
        f.env->messages().answers = {how == u"no" ? Answer::No : Answer::Yes};
        deleteSecondLineByKeyboard(w.get());

        QCOMPARE(figures(f.stored()), before);
        QCOMPARE(f.titleValues(), (QStringList{"111.00", "111.00"}));
        QCOMPARE(w->box("Ttotnota")->text(), QStringLiteral("222,00"));
        QVERIFY(w->browsing());
        if (how == u"gone") {
            // The station is told and shown the invoice as it now stands.
            QCOMPARE(f.storedItems(), (QStringList{"A1", "A1"}));
            QCOMPARE(w->shown()->lines.size(), 2);
            QVERIFY(f.env->messages().lastText().contains(QStringLiteral("O item não pertence mais a esta nota.")));
            return;
        }
        QCOMPARE(f.storedItems(), (QStringList{"A1", "B2", "A1"}));
        QCOMPARE(w->shown()->lines.size(), 3);
        QCOMPARE(w->storedList()->rowCount(), 3);
        if (how == u"refused") {
            QCOMPARE(f.env->messages().shown.size(), 2);
            QCOMPARE(f.env->messages().shown.last().icon, ui::Messages::Icon::Critical);
            QVERIFY(f.env->messages().lastText().startsWith(QStringLiteral("Este registro não pode ser")));
        } else {
            QCOMPARE(f.env->messages().shown.size(), 1);
        }
    }

    // An invoice included by another window: its lines are only viewed here.
    void onlyTheWindowsOwnInvoices()
    {
        Fixture f;
        data::Table nota = f.env.db().table("fatura.nota");
        std::optional<data::Row> r = nota.byId(f.id);
        r->set("origem", "pnotaped");
        QVERIFY(nota.update(*r).ok());
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QVERIFY(w->foreignInvoice());
        QVERIFY(!w->button("Deleta_item")->isEnabled());
        f.env->messages().answers = {Answer::Yes};
        w->grid1()->selectRow(1);
        w->botoesItem(2);
        QVERIFY(f.env->messages().shown.isEmpty());
        QCOMPARE(f.storedItems(), (QStringList{"A1", "B2", "A1"}));
    }
};

QTEST_MAIN(TestPnotaDelete)
#include "tst_pnotadelete.moc"
