// The header form from declarations: the controls laid out as declared (names, tab order,
// lengths, masks, focus), shown from and taken back into the nota through their bindings, a
// pick or a Delete on a list written only while the nota is edited, and the typed amounts
// and dates checked as declared.
#include "support/windowtest.h"
#include "data/transaction.h"
#include "docwindow/invoicewindow.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace fat;
using docwindow::HeaderField;
using documents::Nota;
namespace hf = docwindow::hf;
namespace ih = docwindow::invoicehdr;

namespace {

// Nature codes travel as Decimal inside a QVariant, both in the rows the tests insert and in the
// codePicked signals they emit, so stored and picked codes have one type.
QVariant dec(qint64 v) { return QVariant::fromValue(Decimal(v)); }

// A window of a few invoice header controls, nothing else.
class HeaderWindow : public docwindow::InvoiceWindow
{
public:
    HeaderWindow() : InvoiceWindow(QStringLiteral("tstheader"), nullptr)
    {
        QVBoxLayout *outer = nullptr;
        QVBoxLayout *layout = startPage(outer);
        // The order of this list is the tab order controlsStandAsDeclared compares, so moving an
        // entry changes the chain expected there.
        fields_ = {ih::company(), ih::number(), ih::serie(), ih::issue().row(), ih::exit(), ih::exitHour(true)};
        fields_ += ih::natures();
        fields_ += ih::carrier().row();
        fields_ += ih::freight(QStringLiteral("Emitente1"), QStringLiteral("Emitente2"));
        fields_ += ih::volumes(true);
        fields_ += {ih::grossWeight().row(), ih::netWeight()};
        fields_ += ih::charges();
        fields_ += ih::percentDiscount();
        addFields(layout, fields_);
        // The two radio names must be the ones given to freight() above, since a binding finds its
        // control by name. The discount percentage gets its own binding on the next line.
        bound_ = ih::bindings(QStringLiteral("Emitente1"), QStringLiteral("Emitente2"));
        bound_ += docwindow::bind::For<Nota>::amount(QStringLiteral("Tpercdesc"), &Nota::percdesc);
        // The first function yields the nota a pick may write into, or null while browsing or with
        // nothing shown, which makes the pick a no-op. It reads editing and shown_ when called, so
        // a test can switch editing after construction.
        bindHeader([this] { return editing && shown_ ? &shown_->nota : nullptr; }, [this] { ++refreshes; });
    }
    bool browsing() const override { return !editing; }
    void troca_figura() override {}
    data::Filter listFilter() const override { return {}; }
    bool dialogOpen() const override { return false; }
    bool foreignInvoice() const override { return false; }
    void setHostEnabled(bool) override {}
    void showShown() override {}
    QString listedDirection() const override { return QStringLiteral("S"); }
    bool editFromBox() override { return true; }
    bool printLayout(bool, qint64, const documents::InvoiceKey &) override { return false; }
    void printed(bool) override {}

    // showBound receives no nota, so shown_ has to be replaced or reset before it is called; the
    // other way round the boxes would show the previous state.
    void showNota(const std::optional<Nota> &n)
    {
        if (n) {
            documents::Invoice inv;
            inv.nota = *n;
            shown_ = inv;
        } else
            shown_.reset();
        showBound(false);
        showBound(true);
    }
    // Needs a nota shown, because shown_ is dereferenced unchecked. It works while browsing too,
    // and returns a copy that later changes to the window do not touch.
    Nota collected()
    {
        collectBound();
        return shown_->nota;
    }
    bool fits() { return docwindow::typedFieldsFit(*this, fields_, QStringLiteral("Atenção !!!")); }
    // Runs the leave rule directly, so no window has to be active and no real focus change is
    // needed.
    void leave(const QString &name) { leaveBound(control(name)); }
    QList<QWidget *> watched() const { return header_; }
    // Gives null when the named control is not a PagedCombo, so a test of the result for null also
    // checks the control's type.
    ui::PagedCombo *list(const QString &name) const { return qobject_cast<ui::PagedCombo *>(control(name)); }

    bool editing = false;
    int refreshes = 0;
};

// The values are picked to show their formatting: mantissa 1250 is 12.50 with two decimals and
// 1.250 with three. The serie is right-aligned in ten characters, nato 5102 is one of the rows
// natures() inserts, and rfret 2 stands for the Emitente2 radio.
Nota sample()
{
    Nota n;
    n.nota = QStringLiteral("0000000123");
    n.serie = QStringLiteral("         1");
    n.emissao = QDate(2026, 3, 9);
    n.hsaida = QStringLiteral("14:30:05");
    n.nato = 5102;
    n.rfret = 2;
    n.frete = Decimal::fromMantissa(1250, 2);
    n.percdesc = Decimal(5);
    n.pesoliq = Decimal::fromMantissa(1250, 3);
    return n;
}

} // namespace

class TestHeaderForm : public QObject
{
    Q_OBJECT

    void natures(fattest::WindowTestEnv &env)
    {
        // Both rows go in under one commit. A failed QVERIFY returns from this helper alone, so
        // the calling test runs on, with the failure already recorded.
        data::Transaction tx(env.db());
        data::Table t = env.db().table(QStringLiteral("geral.natopera"));
        for (int nato : {5102, 6102}) {
            data::Row r;
            r.set(QStringLiteral("nato"), dec(nato));
            r.set(QStringLiteral("nome"), QStringLiteral("Venda ") + QString::number(nato));
            QVERIFY(t.insert(r).ok());
        }
        QVERIFY(tx.commit());
    }

private slots:
    void controlsStandAsDeclared()
    {
        // Declared before the window, so it is destroyed after it and outlives everything the
        // window uses.
        fattest::WindowTestEnv env;
        HeaderWindow w;
        // The focus runs through the declared order; shown-only boxes are passed over.
        QStringList chain;
        QWidget *f = w.box(QStringLiteral("Tnota"));
        // Qt's focus chain is a ring, so the 400 steps end the loop if ten names never turn up.
        // Comparing control(name) with the widget itself drops unnamed and inner widgets, and the
        // contains check drops repeats.
        for (int step = 0; step < 400 && chain.size() < 10; ++step, f = f->nextInFocusChain())
            if (f->focusPolicy() & Qt::TabFocus && w.control(f->objectName()) == f && !chain.contains(f->objectName()))
                chain << f->objectName();
        QCOMPARE(chain, (QStringList{QStringLiteral("Tnota"), QStringLiteral("Tserie"), QStringLiteral("Temissao"),
                                     QStringLiteral("Tdsaida"), QStringLiteral("Thsaida"), QStringLiteral("Tnatura"),
                                     QStringLiteral("Tnato2"), QStringLiteral("Ttransporta"), QStringLiteral("Emitente1"),
                                     QStringLiteral("Emitente2")}));
        QCOMPARE(w.box(QStringLiteral("Tempresa"))->focusPolicy(), Qt::NoFocus);
        QVERIFY(w.box(QStringLiteral("Tempresa"))->isReadOnly());
        // ClickFocus lacks the TabFocus bit, so this box can be clicked into but the loop above
        // would pass it over.
        QCOMPARE(w.box(QStringLiteral("Tpesoliq"))->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(w.box(QStringLiteral("Tnota"))->maxLength(), 10);
        QCOMPARE(w.box(QStringLiteral("Temissao"))->inputMask(), QStringLiteral("99/99/9999"));
        QCOMPARE(w.box(QStringLiteral("Thsaida"))->inputMask(), QStringLiteral("99:99:99"));
        QCOMPARE(w.box(QStringLiteral("Tfrete"))->property("decimals").toInt(), 2);
        QCOMPARE(w.box(QStringLiteral("Tpesoliq"))->property("decimals").toInt(), 3);
        QCOMPARE(w.box(QStringLiteral("Tfrete"))->alignment() & Qt::AlignRight, Qt::AlignRight);
        QVERIFY(qobject_cast<QGroupBox *>(w.control(QStringLiteral("Emitente"))));
        QVERIFY(w.list(QStringLiteral("Tnatura")));
        // What the user types into starts an edit; the shown-only boxes are not watched.
        QVERIFY(w.watched().contains(w.box(QStringLiteral("Tserie"))));
        QVERIFY(!w.watched().contains(w.box(QStringLiteral("Tempresa"))));
        QVERIFY(!w.watched().contains(w.box(QStringLiteral("Tpesoliq"))));
    }

    void showsAndTakesBackTheNota()
    {
        fattest::WindowTestEnv env;
        natures(env);
        HeaderWindow w;
        // The list is filled before the nota is shown, so that code 5102 has a row to be found at,
        // index 0.
        w.list(QStringLiteral("Tnatura"))->refill();
        w.showNota(sample());
        QCOMPARE(w.box(QStringLiteral("Temissao"))->text(), QStringLiteral("09/03/2026"));
        QCOMPARE(w.box(QStringLiteral("Tfrete"))->text(), QStringLiteral("12,50"));
        QCOMPARE(w.box(QStringLiteral("Tpercdesc"))->text(), QStringLiteral("5,00"));
        QCOMPARE(w.list(QStringLiteral("Tnatura"))->currentIndex(), 0);
        QVERIFY(qobject_cast<QRadioButton *>(w.control(QStringLiteral("Emitente2")))->isChecked());

        w.box(QStringLiteral("Tserie"))->setText(QStringLiteral("2"));
        // Only digits are set; the 99:99:99 mask puts in the colons, giving 08:15:00.
        w.box(QStringLiteral("Thsaida"))->setText(QStringLiteral("081500"));
        // The dot groups thousands and the comma starts the decimals: 1234.567 is rounded to the
        // field's two decimals, 1234.57, hence mantissa 123457 below. Cutting it off would give
        // 123456.
        w.box(QStringLiteral("Tfrete"))->setText(QStringLiteral("1.234,567"));
        qobject_cast<QRadioButton *>(w.control(QStringLiteral("Emitente1")))->setChecked(true);
        const Nota n = w.collected();
        QCOMPARE(n.serie, QStringLiteral("         2"));
        QCOMPARE(n.hsaida, QStringLiteral("08:15:00"));
        QCOMPARE(n.frete, Decimal::fromMantissa(123457, 2));
        QCOMPARE(n.rfret, 1);
        QCOMPARE(n.emissao, QDate(2026, 3, 9)); // shown and taken back unchanged

        // Without a nota every box is blank.
        w.showNota(std::nullopt);
        // An empty masked box still returns its separators from text(), so slashes and colons are
        // removed before the test for blank.
        for (const char *name : {"Tserie", "Temissao", "Tfrete", "Tpercdesc"})
            QVERIFY2(w.box(QString::fromLatin1(name))->text().remove(u'/').remove(u':').isEmpty(), name);
        // Emitente1 was the one checked above. Qt ignores setChecked(false) on the checked button
        // of an exclusive group, so this catches a blanking that relies on that call alone.
        QVERIFY(!qobject_cast<QRadioButton *>(w.control(QStringLiteral("Emitente1")))->isChecked());
    }

    void aPickWritesOnlyWhileEdited()
    {
        fattest::WindowTestEnv env;
        natures(env);
        HeaderWindow w;
        ui::PagedCombo *natura = w.list(QStringLiteral("Tnatura"));
        natura->refill();
        w.showNota(sample());
        // Emitting the signal by hand stands in for the user's pick, and the same emission is
        // repeated below with editing on, so the flag alone makes the difference.
        emit natura->codePicked(dec(6102));
        QCOMPARE(w.collected().nato, 5102);
        w.editing = true;
        emit natura->codePicked(dec(6102));
        QCOMPARE(w.collected().nato, 6102);
    }

    void typedValuesAreCheckedAsDeclared_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        // An empty box name leaves the sample untouched, and an empty refusal means the check must
        // pass.
        QTest::newRow("fits") << QString() << QString() << QString();
        QTest::newRow("freight too wide") << QStringLiteral("Tfrete") << QStringLiteral("1234567890123,00")
                                          << QStringLiteral("Frete - valor não cabe no campo");
        QTest::newRow("percentage over 100") << QStringLiteral("Tpercdesc") << QStringLiteral("101")
                                             << QStringLiteral("% Desconto - valor acima de 100,00.");
        // All digits, so the mask accepts it; only the calendar check can refuse 31 February.
        QTest::newRow("issue not a date") << QStringLiteral("Temissao") << QStringLiteral("31/02/2026")
                                          << QStringLiteral("Emissão - valor inválido.");
    }
    void typedValuesAreCheckedAsDeclared()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        fattest::WindowTestEnv env;
        HeaderWindow w;
        w.showNota(sample());
        if (!box.isEmpty())
            w.box(box)->setText(typed);
        QCOMPARE(w.fits(), refusal.isEmpty());
        // Only the start is compared, so the message may go on after the refusal.
        if (!refusal.isEmpty())
            QVERIFY2(env.messages().lastText().startsWith(refusal), qPrintable(env.messages().lastText()));
    }

    void leavingRunsTheDeclaredRule()
    {
        fattest::WindowTestEnv env;
        HeaderWindow w;
        w.showNota(sample());
        // The leave rule pads the text to ten characters, so "7" becomes nine spaces and the
        // digit, the form the nota stores.
        w.box(QStringLiteral("Tserie"))->setText(QStringLiteral("7"));
        w.leave(QStringLiteral("Tserie"));
        QCOMPARE(w.box(QStringLiteral("Tserie"))->text(), QStringLiteral("         7"));
        // An amount is completed to its two decimals on leaving, "3" becoming "3,00".
        w.box(QStringLiteral("Tseguro"))->setText(QStringLiteral("3"));
        w.leave(QStringLiteral("Tseguro"));
        QCOMPARE(w.box(QStringLiteral("Tseguro"))->text(), QStringLiteral("3,00"));
    }
};

FAT_WINDOW_TEST_MAIN(TestHeaderForm)
#include "tst_headerform.moc"
