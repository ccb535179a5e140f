// The Estoque and Baixaped dialogs and the stock hand-off, offscreen, on fixture documents.
#include "stock_fixture.h"

#include "data/stockgateway.h"
#include "documents/handoff.h"
#include "integration/stockdialog.h"
#include "integration/stockhandoff.h"
#include "ui/session.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace fat::data;
using fat::integration::Baixaped;
using fat::integration::Estoque;
using fat::integration::StockDialog;
using fat::integration::StockHandoff;
using Answer = fat::ui::Messages::Answer;
using fattest::dec;

namespace {

const QString E1 = QStringLiteral("  1");

StockLine line(const char *item, const char *qtde, const char *punit)
{
    return {QString::fromLatin1(item), dec(qtde), dec(punit)};
}

void seedTypes(fattest::StockInstallation &inst)
{
    inst.insert("estoque.tdocumen", {{"tdoc", "NF"}, {"nome", "Nota Fiscal"}});
    inst.insert("geral.tipomov", {{"tmov", "SPV"}, {"nome", "Saída por venda"}});
}

// Clicks the button of the hand-off dialog once it is open (the hand-off runs it modally).
void clickWhenOpen()
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<StockDialog *>(w); d && d->isVisible()) {
                timer->stop();
                timer->deleteLater();
                QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
                return;
            }
    });
    timer->start(10);
}

} // namespace

class TestStockDialogs : public QObject
{
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("movement");
        QTest::newRow("pnota") << "pnota" << "Cliente" << "SPV - Saída por venda";
        QTest::newRow("pnotaped") << "pnotaped" << "Cliente" << "SPV - Saída por venda";
        QTest::newRow("pnotaent") << "pnotaent" << "Fornecedor" << "EPC - ";
        QTest::newRow("pedidos") << "pedidos" << "Cliente" << "SPV - Saída por venda";
    }
    void layout()
    {
        QFETCH(QString, caller);
        QFETCH(QString, partner);
        QFETCH(QString, movement);
        fattest::StockInstallation inst("sqlite");
        seedTypes(inst);
        StockDocument doc = inst.invoice(E1, "       321", caller == u"pnotaent" ? "E" : "S");
        std::unique_ptr<StockDialog> d;
        if (caller == u"pedidos")
            d = std::make_unique<Baixaped>(inst.db(), doc, "JOSE DA SILVA");
        else
            d = std::make_unique<Estoque>(inst.db(), caller, doc, "JOSE DA SILVA");
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QCOMPARE(d->windowTitle(), QStringLiteral("Integração Gerência de Materiais"));
        QVERIFY(d->isModal());
        QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(d->dateBox()->text(), QStringLiteral("28/12/2026"));
        QCOMPARE(d->numberBox()->text(), QStringLiteral("321"));
        QCOMPARE(d->documentTypeList()->currentText(), QStringLiteral("NF - Nota Fiscal"));
        QCOMPARE(d->movementTypeList()->currentText(), movement);
        QCOMPARE(d->partnerLabel()->text(), partner);
        QCOMPARE(d->partnerBox()->text(), QStringLiteral("JOSE DA SILVA"));
        QCOMPARE(d->confirmButton()->toolTip(), QStringLiteral("Confirma integração de dados"));
        QCOMPARE(QApplication::focusWidget(), d->dateBox());
        // Nothing typed reaches the posting: every box and list is read-only.
        QTest::keyClicks(d->dateBox(), "01/01/2020");
        QTest::keyClicks(d->numberBox(), "999");
        QCOMPARE(d->dateBox()->text(), QStringLiteral("28/12/2026"));
        QCOMPARE(d->numberBox()->text(), QStringLiteral("321"));
        QVERIFY(d->partnerBox()->isReadOnly());
        QVERIFY(!d->documentTypeList()->isEnabled());
        QVERIFY(!d->movementTypeList()->isEnabled());
    }

    // Yes posts and writes nsaida; No writes nothing. The question defaults to No.
    void confirm_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("entry");
        QTest::newRow("exit yes") << true << false;
        QTest::newRow("exit no") << false << false;
        QTest::newRow("entry yes") << true << true;
        QTest::newRow("entry no") << false << true;
    }
    void confirm()
    {
        QFETCH(bool, yes);
        QFETCH(bool, entry);
        fattest::StockInstallation inst("sqlite");
        const StockDocument doc = inst.invoice(E1, "       321", entry ? "E" : "S", {line("BROCA", "2", "3")});
        Estoque d(inst.db(), entry ? "pnotaent" : "pnota", doc, "X");
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        inst.messages().answers = {yes ? Answer::Yes : Answer::No};
        d.confirmButton()->setFocus();
        QTest::keyClick(d.confirmButton(), Qt::Key_Space);
        QVERIFY(!d.isVisible());
        QCOMPARE(inst.messages().shown.size(), 1);
        const auto &q = inst.messages().shown.first();
        QCOMPARE(q.title, QStringLiteral("Atenção !!!"));
        QCOMPARE(q.text, QStringLiteral("Confirma a integração com Gerência de Materiais?"));
        QCOMPARE(q.defaultAnswer, Answer::No);
        QCOMPARE(q.buttons, fat::ui::Messages::Buttons::YesNo);
        QCOMPARE(inst.nsaidaOf(doc), yes ? 1 : 0);
        QCOMPARE(inst.count(entry ? "estoque.entradas" : "estoque.saidas"), yes ? 1 : 0);
        QCOMPARE(inst.count("estoque.estoque"), yes ? 1 : 0);
        QCOMPARE(d.result().numero, yes ? 1 : 0);
    }

    // A posting that fails says so and leaves the invoice unposted.
    void failureShown()
    {
        fattest::StockInstallation inst("sqlite");
        inst.db().setInsertRule("estoque.compsaid", [](Database &, const Row &row, const Row *) {
            return row.text("item") == u"ULTIMO" ? QStringLiteral("falha provocada") : QString();
        });
        const StockDocument doc = inst.invoice(E1, "1", "S", {line("BROCA", "1", "1"), line("ULTIMO", "1", "1")});
        Estoque d(inst.db(), "pnota", doc, "X");
        d.show();
        inst.messages().answers = {Answer::Yes};
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        QCOMPARE(inst.messages().shown.size(), 2);
        QVERIFY(inst.messages().lastText().startsWith("Integração com Gerência de Materiais não efetuada."));
        QVERIFY(inst.messages().lastText().contains("falha provocada"));
        QCOMPARE(inst.nsaidaOf(doc), 0);
        QCOMPARE(inst.count("estoque.saidas"), 0);
        QCOMPARE(inst.count("estoque.estoque"), 0);
    }

    // The installed hand-off after an invoice's first save.
    void invoiceHandoff()
    {
        fattest::StockInstallation inst("sqlite");
        fat::integration::installStockHandoff();
        auto &h = fat::documents::handoff();
        StockDocument doc = inst.invoice(E1, "1", "S", {line("BROCA", "1", "1")});

        // Switch off: nothing offered.
        QCOMPARE(h.afterInvoiceIncluded(nullptr, "pnota", doc, "X"), 0);
        QVERIFY(inst.messages().shown.isEmpty());

        inst.setParametr({{"integramat", true}});
        // The bar moved to another company meanwhile: the invoice's own company is posted.
        inst.insert("geral.empresa", {{"numero", "  2"}});
        fat::ui::Session::instance().selectCompany("  2");
        inst.messages().answers = {Answer::Yes};
        clickWhenOpen();
        const qint64 n = h.afterInvoiceIncluded(nullptr, "pnota", doc, "X");
        QCOMPARE(n, 1);
        QCOMPARE(inst.nsaidaOf(doc), 1);
        QCOMPARE(inst.dump("estoque.saidas", {"empr", "numero"}), QStringList{"empr=  1;numero=1"});

        // A later call for the posted invoice offers nothing.
        inst.messages().clear();
        doc.nsaida = n;
        QCOMPARE(h.afterInvoiceIncluded(nullptr, "pnota", doc, "X"), 1);
        QVERIFY(inst.messages().shown.isEmpty());
        QCOMPARE(inst.count("estoque.saidas"), 1);
        fat::documents::Handoff::install(nullptr);
    }

    void invoiceHandoffWithoutStockDatabase()
    {
        fattest::StockInstallation inst("sqlite", {DbGeral, DbFatura});
        inst.setParametr({{"integramat", true}});
        StockHandoff h;
        const StockDocument doc = inst.invoice(E1, "1", "S", {line("BROCA", "1", "1")});
        QCOMPARE(h.afterInvoiceIncluded(nullptr, "pnota", doc, "X"), 0);
        QCOMPARE(inst.messages().shown.size(), 1);
        QVERIFY(inst.messages().lastText().startsWith(StockGateway::absentMessage()));
        QCOMPARE(inst.nsaidaOf(doc), 0);
    }

    // A new order is written off only with the switch and "Com pedido".
    void orderHandoff_data()
    {
        QTest::addColumn<bool>("integramat");
        QTest::addColumn<int>("baixaprod");
        QTest::addColumn<bool>("posted");
        QTest::newRow("with order") << true << 1 << true;
        QTest::newRow("with invoice") << true << 2 << false;
        QTest::newRow("switch off") << false << 1 << false;
    }
    void orderHandoff()
    {
        QFETCH(bool, integramat);
        QFETCH(int, baixaprod);
        QFETCH(bool, posted);
        fattest::StockInstallation inst("sqlite");
        inst.setParametr({{"integramat", integramat}, {"baixaprod", QVariant::fromValue(fat::Decimal(baixaprod))}});
        StockHandoff h;
        StockDocument order;
        order.empr = E1;
        order.ndoc = "        77";
        order.emissao = QDate(2026, 12, 1);
        order.vend = 3;
        order.pcomi = dec("2");
        order.lines = {line("BROCA", "1", "1")};
        inst.messages().answers = {Answer::Yes};
        if (posted)
            clickWhenOpen();
        h.afterOrderIncluded(nullptr, order, "X");
        QCOMPARE(inst.dump("estoque.saidas", {"ndoc", "vend"}),
                 posted ? QStringList{"ndoc=        77;vend=3"} : QStringList{});
        QCOMPARE(inst.count("estoque.estoque"), 0);
    }
};

STOCK_TEST_MAIN(TestStockDialogs)
#include "tst_stockdialogs.moc"
