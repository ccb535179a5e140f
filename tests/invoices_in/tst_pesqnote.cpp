// The incoming-invoice search: its modes over the caller's list, the caller following the
// first row found, the confirm handing the chosen invoice back.
#include "pnotaent_fixture.h"

#include "data/database.h"
#include "invoices_in/pesqnote.h"
#include "ui/session.h"

#include <QComboBox>
#include <QPointer>
#include <QTableWidget>

using namespace fat;
using fat::invoices_in::Pesqnote;
using fat::invoices_in::Pnotaent;
using pnotaentt::click;
using pnotaentt::dec;

namespace {

QString shownNumber(Pnotaent *w) { return w->shown() ? w->shown()->nota.nota.trimmed() : QString(); }

QStringList listed(Pesqnote *s)
{
    QStringList out;
    for (const invoices_in::IncomingHit &h : s->hits())
        out << h.key.nota.trimmed();
    return out;
}

struct Fixture
{
    pnotaentt::Env env;
    Fixture()
    {
        env.addSupplier(7, "Fornecedor Sete");
        env->insert("geral.forneced", {{"forn", dec(9)}, {"nome", "Nove"}, {"fanta", "ACME"}});
        for (const auto &[nota, forn] : {std::pair{"1", 7}, {"12", 9}, {"5", 0}, {"3", 7}}) {
            pnotaentt::InvoiceSpec s;
            s.nota = QString::fromLatin1(nota);
            s.forn = forn;
            env.addInvoice(s);
        }
        pnotaentt::InvoiceSpec other;
        other.empr = "  2";
        other.nota = "12";
        other.forn = 7;
        env.addInvoice(other);
        pnotaentt::InvoiceSpec printed;
        printed.nota = "13";
        printed.forn = 7;
        printed.impressa = true;
        env.addInvoice(printed);
        pnotaentt::InvoiceSpec out;
        out.nota = "14";
        out.entsaida = "S";
        out.origem = "pnota";
        out.forn = 7;
        env.addInvoice(out);
        data::Row r = *env.db().table("fatura.nota").first(data::Filter().equal("nota", "         3"));
        data::Row d;
        d.setId(r.id());
        d.set("emissao", QDate(2024, 2, 1));
        QVERIFY(env.db().table("fatura.nota").update(d).ok());
    }
};

} // namespace

class TestPesqnote : public QObject
{
    Q_OBJECT
private slots:
    // The list at opening: the caller's own invoices whose supplier exists (not the one
    // without supplier, another company's, a printed one or an outgoing one).
    void modes()
    {
        Fixture f;
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        QPointer<Pesqnote> s(static_cast<Pesqnote *>(w->openSearch()));
        QVERIFY(s);
        QCOMPARE(listed(s), (QStringList{"1", "12", "3"}));
        QCOMPARE(s->kind()->currentText(), QStringLiteral("Número de NF"));
        QTest::keyClicks(s->value(), "1");
        QCOMPARE(listed(s), QStringList{"1"});
        QCOMPARE(shownNumber(w.get()), QStringLiteral("1"));
        QTest::keyClicks(s->value(), "2");
        QCOMPARE(listed(s), QStringList{"12"});
        QCOMPARE(shownNumber(w.get()), QStringLiteral("12"));
        QTest::keyClicks(s->value(), "9");
        QVERIFY(listed(s).isEmpty());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("1")); // the caller's first invoice

        s->kind()->setCurrentIndex(int(invoices_in::SearchKind::Fornecedor));
        QTest::keyClicks(s->value(), "7");
        QCOMPARE(listed(s), (QStringList{"1", "3"}));
        s->kind()->setCurrentIndex(int(invoices_in::SearchKind::Fantasia));
        s->value()->clear();
        QTest::keyClicks(s->value(), "acme");
        QCOMPARE(listed(s), QStringList{"12"});
        QCOMPARE(s->grid()->item(0, 3)->text(), QStringLiteral("9 - ACME"));
        s->kind()->setCurrentIndex(int(invoices_in::SearchKind::Emissao));
        s->value()->clear();
        s->value()->setCursorPosition(0);
        QTest::keyClicks(s->value(), "0102");
        QVERIFY(listed(s).isEmpty()); // an incomplete date: invoices without one
        QTest::keyClicks(s->value(), "2024");
        QCOMPARE(listed(s), QStringList{"3"});
        s->kind()->setCurrentIndex(int(invoices_in::SearchKind::Pedido));
        QTest::keyClicks(s->value(), "77");
        QVERIFY(listed(s).isEmpty());
        s->confirm();
        QTRY_VERIFY(s.isNull());
    }

    // The window is held while the search is open; the confirm shows the invoice of the row
    // reached and gives the window back; a confirm without a search leaves it where it was.
    void confirmHandsTheInvoiceBack()
    {
        Fixture f;
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        click(w.get(), "Ultimo");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("12"));
        QPointer<Pesqnote> s(static_cast<Pesqnote *>(w->openSearch()));
        QVERIFY(!w->button("Excluir")->isEnabled());
        click(s.data(), "Confirma");
        QTRY_VERIFY(s.isNull());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("12"));
        QVERIFY(w->button("Excluir")->isEnabled());

        s = static_cast<Pesqnote *>(w->openSearch());
        s->kind()->setCurrentIndex(int(invoices_in::SearchKind::Fornecedor));
        QTest::keyClicks(s->value(), "7");
        click(s.data(), "Posterior");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("1")); // moving in the list leaves the caller
        click(s.data(), "Confirma");
        QTRY_VERIFY(s.isNull());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("3"));
        QCOMPARE(w->grid1()->model()->rowCount(), 0);
        QVERIFY(w->isEnabled());
        // The search is offered only while browsing.
        click(w.get(), "IncluirSalvar");
        QVERIFY(!w->button("Busca_Func")->isEnabled());
        QVERIFY(!w->openSearch());
    }

    // The cancellation window searches its own list: the printed invoices.
    void fromTheCancellation()
    {
        Fixture f;
        std::unique_ptr<invoices_in::Cancentr> w(pnotaentt::openCancentr());
        QVERIFY(w);
        QPointer<Pesqnote> s(static_cast<Pesqnote *>(w->openSearch()));
        QCOMPARE(listed(s), QStringList{"13"});
        click(s.data(), "Confirma");
        QTRY_VERIFY(s.isNull());
        QVERIFY(w->findChild<QPushButton *>("Cancela")->isEnabled());
    }
};

FAT_WINDOW_TEST_MAIN(TestPesqnote)
#include "tst_pesqnote.moc"
