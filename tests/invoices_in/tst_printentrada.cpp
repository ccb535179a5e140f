// The incoming invoice's prints: the two pre-printed layouts (the entry box, the item block,
// the rates), the blank-sheet rows and their classes, and the print button's flow.
#include "pnotaent_fixture.h"
#include "support/testsupport.h"
#include "printing/printjob.h"

#include "data/database.h"
#include "invoices_in/notaentrada.h"
#include "invoices_in/printentrada.h"
#include "printing/printjob.h"
#include "reports/output.h"
#include "ui/session.h"

#include <QRadioButton>

using namespace fat;
using fat::invoices_in::Pnotaent;
using pnotaentt::click;
using pnotaentt::dec;
using pnotaentt::decimal;
using pnotaentt::money;
using Answer = fat::ui::Messages::Answer;

namespace {

// An incoming invoice of `lines` lines (MATk, quantity k, price 2, IPI 10, ICMS rate 0),
// supplier 7, nature 5, with `mensagem`.
documents::InvoiceKey storeInvoice(pnotaentt::Env &env, const QString &empr, int lines, const QString &mensagem = {},
                                   bool icms = false)
{
    // Builds the invoice in memory, saves it through the invoice store and returns the key that
    // the tests hand to loadIncomingPrintInput. A refused save is only logged and the key is
    // returned all the same, so look for the warning first when a test finds no print input.
    documents::Invoice inv;
    inv.nota = documents::newNota(empr, documents::Entrada, invoices_in::Origem);
    inv.nota.nota = documents::alignedNumber("77");
    inv.nota.forn = 7;
    inv.nota.nato = 5;
    inv.nota.mensagem = mensagem;
    inv.nota.totipi = decimal("1");
    inv.nota.icms = decimal("12");
    // toticms stays unset unless asked for, while the header rate of 12 is there in both cases.
    // The lumbrena test relies on this: with no ICMS total its rate column must stay blank.
    if (icms)
        inv.nota.toticms = decimal("3");
    for (int k = 1; k <= lines; ++k) {
        documents::Compnota l;
        // Two digits padded with zeros: k = 1 gives MAT01 and k = 11 gives MAT11. materials()
        // builds its codes with the same pattern, and the two must stay equal for a line to find
        // its material.
        l.item = QStringLiteral("MAT%1").arg(k, 2, 10, QChar(u'0'));
        l.nomeitem = QStringLiteral("Peça %1").arg(k);
        l.unid = QStringLiteral("UN");
        l.qtde = Decimal(k);
        l.punit = Decimal(2);
        l.ptotal = Decimal(2 * k);
        l.ipi = Decimal(10);
        inv.lines.append(l);
    }
    documents::InvoiceStore store(env.db());
    const data::WriteResult w = store.save(inv);
    if (!w)
        qWarning("%s", qPrintable(w.detail));
    return documents::InvoiceKey::of(inv.nota);
}

// Registers class C1 and n materials with the codes storeInvoice uses. Each gets its own tax code
// (M1, M2, ...), and cfis is taken from `classes` by position. value() yields an empty string past
// the end of the list, so a caller that passes no classes gets materials without one.
void materials(pnotaentt::Env &env, int n, const QStringList &classes = {})
{
    env->insert("geral.classifi", {{"clas", "C1"}, {"nome", "Ferragens"}});
    for (int k = 1; k <= n; ++k)
        env->insert("geral.material", {{"item", QStringLiteral("MAT%1").arg(k, 2, 10, QChar(u'0'))},
                                       {"nome", "Peça"},
                                       {"trib", QStringLiteral("M%1").arg(k)},
                                       {"clas", "C1"},
                                       {"cfis", classes.value(k - 1)},
                                       {"redfis", "AB"}});
}

// Cuts `len` characters from a printed row, with row and column counted from zero. A missing row
// or a column past the end gives a shorter or empty string, so a short page fails the comparison
// instead of stopping the test on a bad index.
QString at(const QStringList &rows, int row, int col, int len) { return rows.value(row).mid(col, len); }

// Supplier 7 and nature 5 are the ones storeInvoice writes on the invoice. The nature's code NAT
// differs from the materials' M1, M2 and so on, which lets a test tell where the printed tax code
// came from.
void setUp(pnotaentt::Env &env)
{
    env.addSupplier(7, "Fornecedor Sete");
    env->insert("geral.natopera", {{"nato", dec(5)}, {"nome", "Compra"}, {"codtrib", "NAT"}});
}

} // namespace

// Each test builds its own Env and seeds it before loading or opening anything, so the tests share
// no records and can run in any order. The layout tests call the layout functions directly; the
// last two go through the window.
class TestPrintEntrada : public QObject
{
    Q_OBJECT
private slots:
    // lumbrena: the entry box at row 7, eleven lines from row 28, the message on row 39, the
    // nature's tax code on every line, the rate only with ICMS, the line's IPI value.
    void lumbrena()
    {
        pnotaentt::Env env;
        setUp(env);
        materials(env, 11);
        const documents::InvoiceKey key = storeInvoice(env, "  1", 11, QStringLiteral("Mensagem"));
        std::optional<printing::PrintInput> in = invoices_in::loadIncomingPrintInput(env.db(), key);
        QVERIFY(in);
        const printing::LayoutResult r = invoices_in::lumbrenaEntrada(*in);
        QVERIFY2(r.ok(), qPrintable(r.refusal));
        for (const printing::PrintJob &job : r.jobs) {
            // An empty string means no fault was found; otherwise the text describes it and
            // becomes the failure message.
            const QString bytes = fattest::formJobBytesFault(job); // ends on the form's last row
            QVERIFY2(bytes.isEmpty(), qPrintable(bytes));
        }
        const QStringList rows = r.jobs.first().page.rows(0);
        // The mark must land in column 129 alone, so column 111 of the same row is checked to be
        // blank.
        QCOMPARE(at(rows, 7, 129, 1), QStringLiteral("X"));
        QCOMPARE(at(rows, 7, 111, 1), QStringLiteral(" "));
        QCOMPARE(at(rows, 1, 169, 2), QStringLiteral("77"));
        QCOMPARE(at(rows, 15, 0, 15), QStringLiteral("Fornecedor Sete"));
        QCOMPARE(at(rows, 28, 0, 5), QStringLiteral("MAT01"));
        QCOMPARE(at(rows, 28, 25, 6), QStringLiteral("Peca 1")); // plain letters
        QCOMPARE(at(rows, 38, 0, 5), QStringLiteral("MAT11"));
        QCOMPARE(at(rows, 39, 11, 8), QStringLiteral("Mensagem"));
        QCOMPARE(at(rows, 28, 87, 2), QStringLiteral("AB"));
        QCOMPARE(at(rows, 28, 91, 3), QStringLiteral("NAT"));
        QCOMPARE(at(rows, 28, 162, 3), QStringLiteral("   ")); // no ICMS total
        QCOMPARE(at(rows, 28, 167, 3), QStringLiteral(" 10"));
        QCOMPARE(at(rows, 30, 182, 9), QStringLiteral("     0,60")); // 3 × 2,00 × 10 %
        QVERIFY(rows.value(24).trimmed().isEmpty()); // a zero total has no words
    }

    // With more lines than the block holds the form prints nothing and says why.
    void blockRefused()
    {
        pnotaentt::Env env;
        setUp(env);
        // Fourteen lines are three too many here, although the zambrelito layout takes them. No
        // materials are registered, as only the number of lines matters for the refusal.
        const documents::InvoiceKey key = storeInvoice(env, "  1", 14);
        const auto in = invoices_in::loadIncomingPrintInput(env.db(), key);
        const printing::LayoutResult r = invoices_in::lumbrenaEntrada(*in);
        QVERIFY(!r.ok());
        QVERIFY(r.jobs.isEmpty());
        QVERIFY(r.refusal.contains(QStringLiteral("comporta 11 linhas")));
    }

    // zambrelito: the entry box at row 3, fourteen lines from row 22, the message after them,
    // the material's own tax code with codtrib "M", the line's rate printed even when zero.
    void zambrelito()
    {
        pnotaentt::Env env;
        setUp(env);
        // Switches the source of the tax code from the nature to the material, so row 22 shows M1
        // where the default setting would give NAT.
        env.setParam("codtrib", "M");
        materials(env, 14);
        // The line break in the message must give two printed rows, 36 and 37. The last argument
        // sets an ICMS total, yet the lines keep their own rate of zero.
        const documents::InvoiceKey key = storeInvoice(env, "  1", 14, QStringLiteral("Linha um\nLinha dois"), true);
        const auto in = invoices_in::loadIncomingPrintInput(env.db(), key);
        const printing::LayoutResult r = invoices_in::zambrelitoEntrada(*in);
        QVERIFY2(r.ok(), qPrintable(r.refusal));
        for (const printing::PrintJob &job : r.jobs) {
            const QString bytes = fattest::formJobBytesFault(job); // ends on the form's last row
            QVERIFY2(bytes.isEmpty(), qPrintable(bytes));
        }
        const QStringList rows = r.jobs.first().page.rows(0);
        QCOMPARE(at(rows, 3, 129, 1), QStringLiteral("X"));
        // The number is right-aligned in ten characters, eight blanks and then 77. Near the foot,
        // on row 65, it is printed again and checked without the padding.
        QCOMPARE(at(rows, 1, 125, 10), QStringLiteral("        77"));
        QCOMPARE(at(rows, 22, 1, 5), QStringLiteral("MAT01"));
        QCOMPARE(at(rows, 35, 1, 5), QStringLiteral("MAT14"));
        QCOMPARE(at(rows, 36, 11, 8), QStringLiteral("Linha um"));
        QCOMPARE(at(rows, 37, 11, 10), QStringLiteral("Linha dois"));
        QCOMPARE(at(rows, 22, 76, 3), QStringLiteral("M1 "));
        QCOMPARE(at(rows, 22, 133, 3), QStringLiteral("  0"));
        // This is the name of class C1, reached from the line's item through the material's clas.
        QCOMPARE(at(rows, 22, 54, 9), QStringLiteral("Ferragens"));
        QCOMPARE(at(rows, 56, 34, 37), QStringLiteral("1- Tributada c/cobrança ICMS p/subst."));
        QCOMPARE(at(rows, 65, 2, 2), QStringLiteral("77"));
    }

    // The blank sheet: nproduto 20 and three lines give 21 rows; classes A, B, A are 01, 02,
    // 01; another company's invoice of the same number stays out.
    void blankSheetRows()
    {
        pnotaentt::Env env;
        setUp(env);
        // The third material repeats the first one's class, so it must reuse number 01 and not
        // take a new one.
        materials(env, 3, {"A", "B", "A"});
        env->insert("fatura.partnota", {{"nproduto", dec(20)}, {"cliente", "lumbrena"}});
        const documents::InvoiceKey key = storeInvoice(env, "  1", 3);
        storeInvoice(env, "  2", 5);
        const auto in = invoices_in::loadIncomingPrintInput(env.db(), key);
        // The braces start every entry empty. After the call only the two distinct classes have
        // taken one, which is why v[2] is checked to be still empty.
        printing::VetFiscal v{};
        const reports::Dataset ds = invoices_in::notafolhaeRows(*in, 20, &v);
        QCOMPARE(ds.size(), 21);
        QStringList numbers;
        for (int k = 0; k < 3; ++k)
            numbers << ds.rows.at(k).value("cfis").toString();
        QCOMPARE(numbers, (QStringList{"01", "02", "01"}));
        QCOMPARE(v[0].cfis, QStringLiteral("A"));
        QCOMPARE(v[1].cfis, QStringLiteral("B"));
        QVERIFY(v[2].numero.isEmpty());
        QCOMPARE(ds.rows.at(0).value("forneced.nome").toString(), QStringLiteral("Fornecedor Sete"));
        // Rows 0 to 2 hold the lines and the rest are filler. The last one, index 20, has no item
        // but still repeats the invoice number.
        QVERIFY(ds.rows.at(20).value("item").toString().isEmpty());
        QCOMPARE(ds.rows.at(20).value("nota").toString(), QStringLiteral("        77"));
        const reports::ReportPages pages = invoices_in::notafolhaePages(*in, 20);
        QVERIFY(pages.pageText(0).contains(QStringLiteral("Fornecedor: Fornecedor Sete")));
        QVERIFY(pages.pageText(0).contains(QStringLiteral("ENTRADA")));
    }

    // The answers are used up in the order the questions appear. The form route asks two, whether
    // the printer is ready and then the confirmation; the blank sheet asks only the confirmation.
    // `jobs` counts form jobs, so it is 0 for the blank sheet.
    void printButton_data()
    {
        QTest::addColumn<bool>("blank");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<bool>("issued");
        QTest::newRow("form, confirmed") << false << QList<Answer>{Answer::Yes, Answer::Yes} << 1 << true;
        QTest::newRow("form, not confirmed") << false << QList<Answer>{Answer::Yes, Answer::No} << 1 << false;
        // A no to the first question sends nothing to the printer, but the confirmation still
        // follows and alone decides whether the invoice is marked.
        QTest::newRow("printer not ready, confirmed") << false << QList<Answer>{Answer::No, Answer::Yes} << 0 << true;
        QTest::newRow("blank sheet, confirmed") << true << QList<Answer>{Answer::Yes} << 0 << true;
        QTest::newRow("blank sheet, not confirmed") << true << QList<Answer>{Answer::No} << 0 << false;
    }

    // The print button: a yes to the confirmation marks the invoice printed and it leaves the
    // window's list.
    void printButton()
    {
        QFETCH(bool, blank);
        QFETCH(QList<Answer>, answers);
        QFETCH(int, jobs);
        QFETCH(bool, issued);
        pnotaentt::Env env;
        setUp(env);
        env->insert("fatura.partnota", {{"nproduto", dec(20)}, {"cliente", "lumbrena"}});
        storeInvoice(env, "  1", 2);
        // The recorders stand in for the printer and the report output. Both are locals, so they
        // are uninstalled before the first QCOMPARE: a failing compare returns from the test at
        // once and would leave the installed pointers on destroyed objects.
        printing::RecordingSink sink;
        printing::installFormSink(&sink);
        reports::RecordingReportOutput output;
        reports::ReportOutput::install(&output);
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        if (blank)
            w->findChild<QRadioButton *>("Opformulario2")->setChecked(true);
        // The answers go in before the click because the questions are asked while the click is
        // being handled.
        env->messages().answers = answers;
        click(w.get(), "Impressora");
        printing::installFormSink(nullptr);
        reports::ReportOutput::install(nullptr);
        QCOMPARE(int(sink.jobs.size()), jobs);
        // The blank sheet sends one report whether or not it is confirmed; the form route sends
        // none.
        QCOMPARE(int(output.sent.size()), blank ? 1 : 0);
        QCOMPARE(env->rows("fatura.nota").first().logical("impressa"), issued);
        // The only invoice stored is the one printed, so once it leaves the list the window has no
        // current record.
        QCOMPARE(w->hasCurrent(), !issued);
        // The confirmation is the last message in all five cases. Its default is No, so merely
        // accepting the default leaves the invoice unprinted.
        QCOMPARE(env->messages().shown.last().text, QStringLiteral("A nota fiscal foi emitida corretamente?"));
        QCOMPARE(env->messages().shown.last().defaultAnswer, Answer::No);
    }

    // The button prints only a browsed invoice of the window.
    void printOnlyWhileBrowsing()
    {
        pnotaentt::Env env;
        setUp(env);
        storeInvoice(env, "  1", 1);
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        QVERIFY(w->button("Impressora")->isEnabled());
        // The same button starts the change and, on the second click, gives it up. Printing must
        // be off in between and come back afterwards.
        click(w.get(), "AlterarDesistir");
        QVERIFY(!w->button("Impressora")->isEnabled());
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->button("Impressora")->isEnabled());
    }
};

FAT_WINDOW_TEST_MAIN(TestPrintEntrada)
#include "tst_printentrada.moc"
