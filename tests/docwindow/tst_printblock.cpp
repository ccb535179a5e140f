// The invoice windows' print block and header dialogs as the framework gives them: the form
// choice and what the print hands the window's layouts, when it refuses, the row lock it
// holds in network mode, the texts written only into an edited header, and the window held
// while its dialogs are open.
#include "support/windowtest.h"

#include "docwindow/invoicewindow.h"
#include "ui/messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

using namespace fat;
using documents::InvoiceKey;
using ui::InvoiceText;

namespace {

// The least window on the framework: its state set by the test, its layouts recorded.
class Window : public docwindow::InvoiceWindow
{
public:
    Window() : InvoiceWindow(QStringLiteral("tstnota"), nullptr)
    {
        body_ = new QWidget(this);
        commands_ = new QWidget(this);
        auto *row = new QHBoxLayout(commands_);
        addDialogButtons(row);
        addPrintBlock(row);
        auto *outer = new QVBoxLayout(this);
        outer->addWidget(body_);
        outer->addWidget(commands_);
    }

    struct Print
    {
        bool continuo;
        qint64 id;
        InvoiceKey key;
    };

    void showInvoice(qint64 id, const QString &nota)
    {
        documents::Invoice inv;
        inv.id = id;
        inv.nota.empr = QStringLiteral("  1");
        inv.nota.entsaida = QStringLiteral("S");
        inv.nota.nota = nota;
        shown_ = inv;
    }
    void hold(bool enabled) { setHostEnabled(enabled); }
    bool pageEnabled() const { return body_->isEnabled() && commands_->isEnabled(); }

    bool browsing() const override { return browsing_; }
    bool foreignInvoice() const override { return foreign_; }
    void primeiro() override {}
    void troca_figura() override {}

    bool browsing_ = true;
    bool foreign_ = false;
    bool issues_ = true;
    bool locks_ = true;
    QList<Print> prints_;
    QList<bool> after_;
    QList<bool> heldWhilePrinting_; // another process could not take the row meanwhile
    std::function<bool()> whilePrinting_;

protected:
    data::Filter listFilter() const override { return {}; }
    bool dialogOpen() const override { return hostDisabled_ > 0; }
    void showShown() override {}
    QString listedDirection() const override { return documents::Saida; }
    bool editFromBox() override
    {
        browsing_ = false;
        return true;
    }
    bool printLayout(bool continuo, qint64 id, const InvoiceKey &key) override
    {
        prints_.append({continuo, id, key});
        if (whilePrinting_)
            heldWhilePrinting_.append(whilePrinting_());
        return issues_;
    }
    bool printLocks() const override { return locks_; }
    void printed(bool issued) override { after_.append(issued); }
};

void clickPrint(Window &w) { QTest::mouseClick(w.button(QStringLiteral("Impressora")), Qt::LeftButton); }

} // namespace

class TestPrintBlock : public QObject
{
    Q_OBJECT
private slots:
    // Opformulario holds Contínuo (chosen at first) and Em branco, then Impressora; the
    // print hands the layouts the choice, the invoice's id and its key, and the window hears
    // whether it was issued.
    void choiceReachesTheLayouts()
    {
        fattest::WindowTestEnv env;
        Window w;
        auto *form = w.findChild<QGroupBox *>(QStringLiteral("Opformulario"));
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("Formulário"));
        auto *continuo = w.findChild<QRadioButton *>(QStringLiteral("Opformulario1"));
        auto *branco = w.findChild<QRadioButton *>(QStringLiteral("Opformulario2"));
        QVERIFY(continuo && branco);
        QCOMPARE(continuo->text(), QStringLiteral("Contínuo"));
        QCOMPARE(branco->text(), QStringLiteral("Em branco"));
        QVERIFY(continuo->isChecked());
        QVERIFY(w.button(QStringLiteral("Impressora")));

        w.showInvoice(7, QStringLiteral("      1001"));
        clickPrint(w);
        branco->setChecked(true);
        w.issues_ = false;
        clickPrint(w);
        QCOMPARE(w.prints_.size(), 2);
        QVERIFY(w.prints_[0].continuo);
        QVERIFY(!w.prints_[1].continuo);
        QCOMPARE(w.prints_[0].id, 7);
        QCOMPARE(w.prints_[0].key, (InvoiceKey{QStringLiteral("  1"), QStringLiteral("S"), QStringLiteral("      1001")}));
        QCOMPARE(w.after_, (QList<bool>{true, false}));
    }

    // Nothing prints without an invoice, while it is being edited, or when another window
    // included it.
    void refusedOutsideBrowsingOwnInvoice_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("browsing");
        QTest::addColumn<bool>("foreign");
        QTest::newRow("no invoice") << false << true << false;
        QTest::newRow("editing") << true << false << false;
        QTest::newRow("another window's") << true << true << true;
    }
    void refusedOutsideBrowsingOwnInvoice()
    {
        QFETCH(bool, shown);
        QFETCH(bool, browsing);
        QFETCH(bool, foreign);
        fattest::WindowTestEnv env;
        Window w;
        if (shown)
            w.showInvoice(7, QStringLiteral("      1001"));
        w.browsing_ = browsing;
        w.foreign_ = foreign;
        w.print();
        QVERIFY(w.prints_.isEmpty());
        QVERIFY(w.after_.isEmpty());
    }

    // Network mode: the print holds the invoice's row as an edit does, is refused while
    // another station holds it, and lets it go after; a window that prints by key takes none.
    void networkModeHoldsTheRow_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        if (!qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void networkModeHoldsTheRow()
    {
        QFETCH(QString, backend);
        fattest::WindowTestEnv env(backend);
        env.setRedemono(QStringLiteral("R"));
        const qint64 id = env.insert(QStringLiteral("fatura.nota"), {{QStringLiteral("empr"), QStringLiteral("  1")},
                                                                     {QStringLiteral("entsaida"), QStringLiteral("S")},
                                                                     {QStringLiteral("nota"), QStringLiteral("      1001")}});
        Window w;
        w.showInvoice(id, QStringLiteral("      1001"));
        {
            fattest::HelperProcess holder = env.holdRowLock(QStringLiteral("fatura.nota"), id);
            QVERIFY(holder);
            w.print();
            QVERIFY(w.prints_.isEmpty());
            QVERIFY(w.after_.isEmpty());
            QCOMPARE(env.messages().lastText(), ui::RecordWindowBase::lockRefusedText());
        }
        w.whilePrinting_ = [&] { return !env.holdRowLock(QStringLiteral("fatura.nota"), id); };
        w.print();
        QCOMPARE(w.heldWhilePrinting_, (QList<bool>{true}));
        QVERIFY(env.holdRowLock(QStringLiteral("fatura.nota"), id)); // let go after the print

        fattest::HelperProcess holder = env.holdRowLock(QStringLiteral("fatura.nota"), id);
        QVERIFY(holder);
        w.locks_ = false;
        w.whilePrinting_ = nullptr;
        w.print();
        QCOMPARE(w.prints_.size(), 2);
        QCOMPARE(w.after_, (QList<bool>{true, true}));
    }

    // The texts are read from the invoice shown and written only into an edited header; a
    // browsed invoice enters its edit when its dialog opens.
    void textsOnlyIntoAnEditedHeader()
    {
        fattest::WindowTestEnv env;
        Window w;
        QCOMPARE(w.invoiceText(InvoiceText::Observa), QString());
        w.showInvoice(7, QStringLiteral("      1001"));
        w.setInvoiceText(InvoiceText::Observa, QStringLiteral("lida"));
        QCOMPARE(w.invoiceText(InvoiceText::Observa), QString());
        w.browsing_ = false;
        w.setInvoiceText(InvoiceText::Observa, QStringLiteral("obs"));
        w.setInvoiceText(InvoiceText::Mensagem, QStringLiteral("msg"));
        QCOMPARE(w.invoiceText(InvoiceText::Observa), QStringLiteral("obs"));
        QCOMPARE(w.invoiceText(InvoiceText::Mensagem), QStringLiteral("msg"));
        QCOMPARE(w.shown()->nota.observa, QStringLiteral("obs"));

        w.browsing_ = true;
        std::unique_ptr<QWidget> d(w.openObserva());
        QVERIFY(!w.browsing_);
        QVERIFY(!w.pageEnabled());
        d.reset();
    }

    // Each dialog open holds the page and the commands; they come back with the last one
    // closed, and a return too many holds nothing.
    void heldWhileDialogsAreOpen()
    {
        fattest::WindowTestEnv env;
        Window w;
        w.hold(false);
        w.hold(false);
        w.hold(true);
        QVERIFY(!w.pageEnabled());
        w.hold(true);
        QVERIFY(w.pageEnabled());
        w.hold(true);
        w.hold(false);
        QVERIFY(!w.pageEnabled());
        w.hold(true);
        QVERIFY(w.pageEnabled());
    }
};

FAT_WINDOW_TEST_MAIN(TestPrintBlock)
#include "tst_printblock.moc"
