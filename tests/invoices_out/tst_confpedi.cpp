// The order picker from the keyboard: Tab leaves the list for the buttons, Enter on the list
// confirms as the Confirma button does, Escape asks as Fecha does.
#include "invoices_out/confpedi.h"
#include "support/windowtest.h"

#include <QPushButton>
#include <QTableWidget>

using namespace fat;
using fat::invoices_out::Confpedi;
using fat::invoices_out::OpenOrder;
using fat::ui::Messages;

// A single data-driven test. Each data row gives the keys to send from the list and the state
// expected afterwards: where the focus is, which question was asked and whether the window closed.
class TestConfpedi : public QObject
{
    Q_OBJECT
private slots:
    void keyboard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("focused"); // object name of the focus after the keys
        QTest::addColumn<QString>("asked");   // the question asked, if any
        QTest::addColumn<bool>("closed");
        const QString confirm = QStringLiteral("Confirma o lançamento dos pedidos selecionados?");
        const QString leave = QStringLiteral("Desiste do lançamento automático das notas fiscais?");
        // An empty focus name means the focus is not checked, while an empty question means that
        // none may have been asked.
        QTest::newRow("Tab reaches Confirma") << QList<int>{Qt::Key_Tab} << "Confirma" << QString() << false;
        QTest::newRow("Tab Tab reaches Fecha") << QList<int>{Qt::Key_Tab, Qt::Key_Tab} << "Fecha" << QString() << false;
        QTest::newRow("Shift-Tab back to the list")
            << QList<int>{Qt::Key_Tab, Qt::Key_Backtab} << "Grid1" << QString() << false;
        QTest::newRow("Enter on the list confirms") << QList<int>{Qt::Key_Return} << QString() << confirm << true;
        QTest::newRow("keypad Enter on the list confirms") << QList<int>{Qt::Key_Enter} << QString() << confirm << true;
        QTest::newRow("Escape asks to leave") << QList<int>{Qt::Key_Escape} << QString() << leave << true;
    }

    void keyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, focused);
        QFETCH(QString, asked);
        QFETCH(bool, closed);
        fattest::WindowTestEnv env;
        documents::ItemList items(4);
        const QList<OpenOrder> orders = {{QStringLiteral("         1"), QDate(2024, 5, 2), QStringLiteral("Cli"), false},
                                         {QStringLiteral("         2"), QDate(2024, 5, 3), QStringLiteral("Cli"), false}};
        Confpedi p(env.db(), QStringLiteral("  1"), orders, items, 0, Decimal(18), nullptr);
        QVERIFY(fattest::showActive(&p));
        // Gives the data rows a common start, so that the first key always reaches the list.
        p.grid()->setFocus(Qt::OtherFocusReason);
        // Yes agrees to either question, so confirming and leaving both close the window.
        env.messages().answers = {Messages::Answer::Yes};
        for (int k : keys) {
            // Looked up again for each key, because the one before may have moved the focus: in
            // Tab Tab the second Tab goes to Confirma, not to the list.
            QWidget *at = QApplication::focusWidget();
            QVERIFY(at);
            // Backtab is sent with Shift held, as a keyboard produces it.
            QTest::keyClick(at, Qt::Key(k), k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        }
        if (!focused.isEmpty()) {
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        }
        QCOMPARE(env.messages().lastText(), asked);
        QCOMPARE(p.isVisible(), !closed);
        // Both questions end with the window closed, so visibility cannot tell them apart. Only
        // the confirmed one must also have copied the orders and ended as Accepted; the leaving
        // question starts with Desiste and skips this.
        if (asked.startsWith(u"Confirma")) {
            QVERIFY(p.copied());
            QCOMPARE(p.result(), int(QDialog::Accepted));
        }
    }
};

FAT_WINDOW_TEST_MAIN(TestConfpedi)
#include "tst_confpedi.moc"
