/*
 * Checks the text pages that the form layouts and the order slip make from one stored invoice, on
 * SQLite and, when configured, on PostgreSQL. A fresh database and fixture are built for a test,
 * which then changes stored values through fx and only afterwards calls run, because run reads the
 * invoice from the database before handing it to the layout chosen by name. The result holds print
 * jobs or a refusal text. Golden files hold whole pages, while the other tests read single cells
 * by zero-based row and column.
 */
#include "print_fixture.h"
#include "support/testsupport.h"

#include "invoices_out/printlayouts.h"

#include <QTest>

using namespace fat;
using namespace fat::invoices_out;
using printfix::dec;
using printfix::Fixture;

namespace {

// The cells of a page row from `column`, `width` characters (blanks past the row's end).
QString cells(const QStringList &rows, int row, int column, int width)
{
    // value() gives an empty string for a row past the end, and the padding makes mid() return
    // exactly `width` characters: column 169 with width 7 reads cells 169 to 175 of a row padded
    // to 176. An expected text must therefore have the full width, blanks included.
    return rows.value(row).leftJustified(column + width, u' ').mid(column, width);
}

// Takes only page 0 of a job, which is the whole job as long as goldenPages finds one page in it.
// The marker stands between copies: two jobs give one marker, a single job none.
QString jobsText(const LayoutResult &r)
{
    QStringList pages;
    for (const printing::PrintJob &job : r.jobs)
        pages << job.page.pageText(0);
    return pages.join(QStringLiteral("\n<fim da via>\n")) + u'\n';
}

} // namespace

// The firm layouts of the pre-printed form and the order slip over a stored invoice.
class TestPrintLayouts : public QObject
{
    Q_OBJECT

    std::unique_ptr<fattest::WindowTestEnv> env;
    // Built on *env, so it has to go first: it is declared after env and reset before it in
    // cleanup.
    std::unique_ptr<Fixture> fx;

    // Reads the invoice anew on each call, so a change made through fx counts only when it comes
    // before the call.
    PrintInput input()
    {
        // QVERIFY returns without a value and cannot stand in a function that has a result, so a
        // missing invoice ends the whole run through qFatal.
        auto in = loadPrintInput(env->db(), fx->key);
        if (!in)
            qFatal("fixture invoice missing");
        return *in;
    }
    LayoutResult run(const QString &layout)
    {
        PrintInput in = input();
        // This layout runs only after classfiscal_continuo has accepted the same input. The
        // VetFiscal it fills is dropped here, while `in` goes on to runFormLayout.
        if (layout == u"zambrelito_comprimido") {
            VetFiscal v;
            if (!classfiscal_continuo(env->db(), in, v))
                qFatal("classfiscal_continuo refused");
        }
        return runFormLayout(layout, in);
    }
    // Page 0 of one copy. value() hands back a default-constructed job for an index past the end
    // instead of asserting.
    QStringList rows(const LayoutResult &r, int job = 0) { return r.jobs.value(job).page.rows(0); }

private slots:
    // Global data: Qt Test repeats the test functions for each row here, so every check runs
    // against both backends unless init skips it.
    void initTestCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void init()
    {
        QFETCH_GLOBAL(QString, backend);
        // The skip comes before env and fx are built, so without the variable no PostgreSQL
        // environment is set up and both pointers stay null.
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        env = std::make_unique<fattest::WindowTestEnv>(backend);
        fx = std::make_unique<Fixture>(*env);
    }
    void cleanup()
    {
        fx.reset();
        env.reset();
    }

    void goldenPages_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("jobs");
        // -1 turns the row check off. The slip needs that because its two copies end in feeds of
        // different length, so no single count fits both.
        QTest::addColumn<int>("rowsPerJob");
        QTest::newRow("lumbrena") << QStringLiteral("lumbrena_comprimido") << 1 << 67;
        QTest::newRow("zambrelito") << QStringLiteral("zambrelito_comprimido") << 1 << 72;
        QTest::newRow("dolmesan") << QStringLiteral("dolmesan_comprimido") << 2 << -1;
    }
    void goldenPages()
    {
        QFETCH(QString, layout);
        QFETCH(int, jobs);
        QFETCH(int, rowsPerJob);
        const LayoutResult r = run(layout);
        QVERIFY2(r.ok(), qPrintable(r.refusal));
        QCOMPARE(r.jobs.size(), jobs);
        for (const auto &job : r.jobs) {
            QCOMPARE(job.page.pageCount(), 1); // one form page per copy
            QCOMPARE(job.page.memoWidth(), printing::FormMemoWidth);
            if (rowsPerJob > 0)
                QCOMPARE(job.page.rows(0).size(), rowsPerJob); // up to the final blank's row
            // The printer gets the rows up to the form's last one, and nothing after it.
            const QString bytes = fattest::formJobBytesFault(job);
            QVERIFY2(bytes.isEmpty(), qPrintable(bytes));
        }
        // An empty text means the page equals the golden file; otherwise it tells the difference
        // and becomes the failure message.
        const QString why = printfix::compareGolden(layout + QStringLiteral(".txt"), jobsText(r));
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // Placements that the golden pages hold, checked cell by cell where a fault would hide.
    void lumbrenaCells()
    {
        const QStringList p = rows(run(QStringLiteral("lumbrena_comprimido")));
        QCOMPARE(cells(p, 1, 169, 7), QStringLiteral("000.057"));
        QCOMPARE(cells(p, 7, 157, 7), QStringLiteral("000.057"));
        QCOMPARE(cells(p, 7, 111, 1), QStringLiteral("X"));
        QCOMPARE(cells(p, 12, 68, 9), QStringLiteral("5102/5405"));
        QCOMPARE(cells(p, 15, 0, 28), QStringLiteral("Jose da Conceicao Acougue ME")); // plain letters
        QCOMPARE(cells(p, 15, 130, 18), QStringLiteral("12 345 678/0001 95"));
        // Row 22 holds the title 57A with its due date. Its number is 11 characters wide: the
        // invoice number right-justified in 10, then the letter.
        QCOMPARE(cells(p, 22, 18, 12), QStringLiteral("       27,03"));
        QCOMPARE(cells(p, 22, 35, 11), QStringLiteral("        57A"));
        QCOMPARE(cells(p, 22, 60, 10), QStringLiteral("28/12/2026"));
        // The words spell 54.05: 51.00 for the three lines plus their IPI of 2.50 and 0.55.
        QVERIFY(p.at(24).startsWith(QStringLiteral("CINQUENTA E QUATRO REAIS E CINCO CENTAVOS***")));
        // The asterisks fill the row to exactly 190 characters, starting right after the last
        // word.
        QCOMPARE(p.at(24).size(), 190);
        // Lines in key order: A100, B200, C300.
        QCOMPARE(cells(p, 28, 0, 4), QStringLiteral("A100"));
        QCOMPARE(cells(p, 29, 0, 4), QStringLiteral("B200"));
        QCOMPARE(cells(p, 30, 0, 4), QStringLiteral("C300"));
        // 2.75 prints truncated, not rounded.
        QCOMPARE(cells(p, 30, 106, 10), QStringLiteral("         2"));
        // The header rate on every row; the line's own IPI: 25.00 x 10% and 11.00 x 5%.
        QCOMPARE(cells(p, 29, 162, 3), QStringLiteral(" 18"));
        QCOMPARE(cells(p, 28, 182, 9), QStringLiteral("     2,50"));
        QCOMPARE(cells(p, 29, 182, 9), QString(9, u' ')); // no IPI rate: blank
        QCOMPARE(cells(p, 30, 182, 9), QStringLiteral("     0,55"));
        // The message right below the items, plain-lettered; the observations as stored.
        QCOMPARE(cells(p, 31, 11, 26), QStringLiteral("Pedido do cliente no 4521."));
        // The items begin on row 28, so three of them put the message on row 31 and its second
        // line on row 32. One more item would move both down a row.
        QCOMPARE(cells(p, 32, 11, 11), QStringLiteral("Nao aceitam"));
        QCOMPARE(cells(p, 53, 0, 20), QStringLiteral("Entregar pela manhã."));
        QCOMPARE(cells(p, 62, 56, 4), QStringLiteral("4521"));
    }

    void lumbrenaRatesOnlyWithTotals()
    {
        // Both totals are zeroed while the lines keep their own rates, such as A100's 10% IPI.
        // This shows that the totals decide whether the rate columns print.
        fx->setNota({{"toticms", dec("0")}, {"totipi", dec("0")}});
        const QStringList p = rows(run(QStringLiteral("lumbrena_comprimido")));
        // Cells 160 to 190 take in both the ICMS rate at 162 and the IPI value at 182, on the rows
        // of the three items.
        for (int row = 28; row <= 30; ++row)
            QCOMPARE(cells(p, row, 160, 31).trimmed(), QString());
    }

    void lineIpiTakesTheDiscount()
    {
        // 10% off per invoice: A100's IPI is (25.00 - 2.50) x 10%.
        fx->setParametr({{"desconto", QStringLiteral("N")}, {"mododesc", QStringLiteral("P")}});
        fx->setNota({{"percdesc", dec("10")}});
        // The layout is called directly rather than through run, so that lineIpi and the printed
        // page work from the very same input.
        const PrintInput in = input();
        QCOMPARE(lineIpi(in, 0), Decimal(*Decimal::parse(u"2.25")));
        // B200 has no IPI rate: the function gives a plain zero, and it is the layout that turns
        // zero into blanks.
        QCOMPARE(lineIpi(in, 1), Decimal(0));
        const QStringList p = rows(lumbrena_comprimido(in));
        QCOMPARE(cells(p, 28, 182, 9), QStringLiteral("     2,25"));
    }

    void zambrelitoCells()
    {
        const QStringList p = rows(run(QStringLiteral("zambrelito_comprimido")));
        QCOMPARE(cells(p, 1, 125, 10), QStringLiteral("        57"));
        QCOMPARE(cells(p, 3, 94, 1), QStringLiteral("X"));
        QCOMPARE(cells(p, 18, 4, 2), QStringLiteral("57"));
        // The first title falls due on the issue date, 28/12/2026, and so prints as words; the
        // second, thirty days later, prints its date at column 104.
        QCOMPARE(cells(p, 18, 61, 10), QStringLiteral("A VISTA   "));
        QCOMPARE(cells(p, 18, 104, 10), QStringLiteral("27/01/2027"));
        // Name cut at 40, three blanks, the classification's name; none for B200.
        QCOMPARE(cells(p, 22, 11, 50), QStringLiteral("Parafuso sextavado de aco inox 1/4 poleg   Fixacao"));
        QCOMPARE(cells(p, 23, 11, 60).trimmed(), QStringLiteral("Arruela lisa"));
        QCOMPARE(cells(p, 22, 76, 3), QStringLiteral("000")); // codtrib of the nature
        QCOMPARE(cells(p, 23, 133, 3), QStringLiteral(" 18"));
        // The invoice number appears a third time near the foot of the form, after row 1 and row
        // 18.
        QCOMPARE(cells(p, 65, 2, 2), QStringLiteral("57"));
    }

    void zambrelitoTaxCodeAndOwnRate()
    {
        // "M" takes the code from each line's material, so the rows differ (010 and 020), where
        // the fixture's own setting printed the nature's 000.
        fx->setParametr({{"codtrib", QStringLiteral("M")}});
        // Only this line's rate goes to zero. The expected 0 in place of 18 shows that the column
        // reads the line and not the header.
        fx->setLine(QStringLiteral("B200"), {{"icms", dec("0")}});
        const QStringList p = rows(run(QStringLiteral("zambrelito_comprimido")));
        QCOMPARE(cells(p, 22, 76, 3), QStringLiteral("010")); // the material's trib
        QCOMPARE(cells(p, 23, 76, 3), QStringLiteral("020"));
        QCOMPARE(cells(p, 23, 133, 3), QStringLiteral("  0")); // the line's own rate, zero as 0
    }

    void aVista_data()
    {
        QTest::addColumn<QDate>("vcto");
        QTest::addColumn<QString>("printed");
        QTest::newRow("due on the issue date") << QDate(2026, 12, 28) << QStringLiteral("A VISTA   ");
        QTest::newRow("due later") << QDate(2027, 1, 5) << QStringLiteral("05/01/2027");
        // A null date stands for an invoice without titles; aVista then removes them all instead
        // of setting a due date.
        QTest::newRow("no titles") << QDate() << QString(10, u' ');
    }
    void aVista()
    {
        QFETCH(QDate, vcto);
        QFETCH(QString, printed);
        // The key must be typed with its eight leading blanks, since the title number is stored
        // right-justified. Only this title changes; the second keeps its date.
        if (vcto.isValid())
            fx->setDuplicata(QStringLiteral("        57A"), {{"vcto", vcto}});
        else
            fx->removeDuplicatas();
        const QStringList p = rows(run(QStringLiteral("zambrelito_comprimido")));
        QCOMPARE(cells(p, 18, 61, 10), printed);
        if (!vcto.isValid()) // zero values print as blanks
            QCOMPARE(cells(p, 18, 84, 12), QString(12, u' '));
    }

    void legendRows()
    {
        const QStringList p = rows(run(QStringLiteral("zambrelito_comprimido")));
        const QList<std::tuple<int, QString, QString>> want = {
            {54, "Codigo de Situacao Tributaria", "Tabela B - Tributacao pelo ICMS"},
            {55, "Tabela A - Origem da mercadoria", "0- Tributada integralmente"},
            {56, "0- Nacional", "1- Tributada c/cobrança ICMS p/subst."},
            {57, "1- Estrangeira-Importacao direta", "2- com reducao da base de calculo"},
            {58, "2- Estrangeira-adquirida no", "3- Isenta/nao trib.c/cobr.ICMS p/Subs.Trib."},
            {59, "     mercado interno", "4- Isenta ou nao tributada"},
            {60, "", "5- Com suspensao ou deferimento"},
            {61, "", "6- ICMS cobrado anteriorm.p/Subst.Trib."},
            {62, "", "7- Outras"},
        };
        for (const auto &[row, left, right] : want) {
            // The left text owns cells 1 to 33 and the right one starts at 34. Comparing the
            // trimmed block shows that nothing else stands in those cells.
            QCOMPARE(cells(p, row, 1, 33).trimmed(), left.trimmed());
            // The trimmed comparison cannot see a shifted start. This one fixes the text to column
            // 1, including the five leading blanks of row 59.
            if (!left.isEmpty())
                QCOMPARE(cells(p, row, 1, int(left.size())), left);
            // Reads to the end of the row, so anything printed after the right text would fail
            // too.
            QCOMPARE(p.at(row).mid(34), right); // the cedilla stays: the legend is as stored
        }
    }

    void unitPriceEndsAt110_data()
    {
        QTest::addColumn<int>("ndecimal");
        // The width grows with the decimals, 10 plus ndecimal: 12, 14 and 16 characters. The last
        // digit stays in cell 110, so extra decimals push the start to the left.
        QTest::addColumn<QString>("price");
        QTest::newRow("2") << 2 << QStringLiteral("        2,50");
        QTest::newRow("4") << 4 << QStringLiteral("        2,5000");
        QTest::newRow("6") << 6 << QStringLiteral("        2,500000");
    }
    void unitPriceEndsAt110()
    {
        QFETCH(int, ndecimal);
        QFETCH(QString, price);
        fx->setParametr({{"ndecimal", QVariant::fromValue(Decimal(ndecimal))}});
        const QStringList p = rows(run(QStringLiteral("zambrelito_comprimido")));
        // Starts at 111 - width (over the quantity's last cell with six decimals), ends at 110.
        const QString digits = price.trimmed();
        // With six decimals "2,500000" has 8 characters, so it is read from 111 - 8 = 103 up to
        // 110.
        QCOMPARE(cells(p, 22, 111 - int(digits.size()), int(digits.size())), digits);
        // Checks the blanks before the digits but leaves out the field's first cell, which may
        // hold the quantity's last one. For width 16 that is cells 96 to 102.
        QCOMPARE(cells(p, 22, 111 - int(price.size()) + 1, int(price.size()) - int(digits.size()) - 1).trimmed(), QString());
        QCOMPARE(cells(p, 22, 111, 7), QString(7, u' '));
    }

    // More lines than the form's item block, or a message that does not fit, prints nothing.
    void lineCountRefusal_data()
    {
        QTest::addColumn<QString>("layout");
        // Added to the fixture's three lines: 8 makes 11 and 9 makes 12.
        QTest::addColumn<int>("extraLines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("refusal"); // part of the message; empty: printed
        const QString two = QStringLiteral("um\ndois");
        QTest::newRow("lumbrena 11 lines") << QStringLiteral("lumbrena_comprimido") << 8 << QStringLiteral("um") << QString();
        QTest::newRow("lumbrena 12 lines") << QStringLiteral("lumbrena_comprimido") << 9 << QString()
                                           << QStringLiteral("tem 12 itens e o formulário (lumbrena_comprimido) comporta 11 linhas");
        // Eleven items leave room for one message line but not for a second; with nine items the
        // same two lines fit.
        QTest::newRow("lumbrena 11 lines, two message lines")
            << QStringLiteral("lumbrena_comprimido") << 8 << two << QStringLiteral("comporta 11 linhas de itens e mensagem");
        QTest::newRow("lumbrena 9 lines, two message lines") << QStringLiteral("lumbrena_comprimido") << 6 << two << QString();
        QTest::newRow("zambrelito 21 lines") << QStringLiteral("zambrelito_comprimido") << 18 << QString() << QString();
        QTest::newRow("zambrelito 22 lines") << QStringLiteral("zambrelito_comprimido") << 19 << QString()
                                             << QStringLiteral("comporta 21 linhas de itens");
    }
    void lineCountRefusal()
    {
        QFETCH(QString, layout);
        QFETCH(int, extraLines);
        QFETCH(QString, message);
        QFETCH(QString, refusal);
        // The codes Z00, Z01 and so on sort after C300, so the extra lines go below the fixture's
        // own.
        for (int k = 0; k < extraLines; ++k)
            fx->addLine(QStringLiteral("Z%1").arg(k, 2, 10, QChar(u'0')), QStringLiteral("Extra"));
        // Set even when empty, because the fixture's own message has two lines and would take up
        // room in the block.
        fx->setNota({{"mensagem", message}});
        const LayoutResult r = run(layout);
        if (refusal.isEmpty()) {
            QVERIFY2(r.ok(), qPrintable(r.refusal));
            // Items start on row 28, and 28 + 11 = 39 is the first row below them.
            if (layout == u"lumbrena_comprimido" && extraLines == 8) // the block full: message on row 39
                QCOMPARE(cells(rows(r), 39, 11, 2), QStringLiteral("um"));
        } else {
            // A refusal is all or nothing: the text comes with no job, so no part of the form can
            // reach the printer.
            QVERIFY(!r.ok());
            QVERIFY(r.jobs.isEmpty());
            QVERIFY2(r.refusal.contains(refusal), qPrintable(r.refusal));
        }
    }

    void slipCopiesAndWrap()
    {
        const LayoutResult r = run(QStringLiteral("dolmesan_comprimido"));
        QCOMPARE(r.jobs.size(), 2);
        const QStringList first = rows(r, 0), second = rows(r, 1);
        // The same slip twice; only the feed after it differs (5 rows, then 15).
        QCOMPARE(second.mid(0, first.size() - 5), first.mid(0, first.size() - 5));
        QCOMPARE(second.size(), first.size() + 10);
        QCOMPARE(cells(first, 3, 19, 11), QStringLiteral("P E D I D O"));
        QCOMPARE(cells(first, 3, 43, 2), QStringLiteral("57"));
        // A100's material name is 40 characters: the rest on a second row with the figures.
        QCOMPARE(cells(first, 17, 1, 3), QStringLiteral("001"));
        QCOMPARE(cells(first, 17, 20, 28), QStringLiteral("Parafuso sextavado de aco in"));
        // The figures wait for the last row of a wrapped name. The name column is 28 wide, so 40
        // characters split into 28 and 12.
        QCOMPARE(cells(first, 17, 50, 30).trimmed(), QString());
        QCOMPARE(cells(first, 18, 20, 12), QStringLiteral("ox com porca"));
        QCOMPARE(cells(first, 18, 50, 2), QStringLiteral("10"));
        QCOMPARE(cells(first, 18, 82, 10), QStringLiteral("     25,00"));
        // One blank row between lines; the name from the material table.
        QCOMPARE(first.at(19), QString());
        QCOMPARE(cells(first, 20, 1, 3), QStringLiteral("002"));
        QCOMPARE(cells(first, 20, 20, 12), QStringLiteral("Arruela lisa"));
        QCOMPARE(cells(first, 22, 20, 15), QStringLiteral("Porca borboleta"));
        QCOMPARE(cells(first, 22, 75, 3), QStringLiteral("  0")); // no discount prints 0
        // No discount: Sub-Total and Total on consecutive rows.
        QCOMPARE(cells(first, 25, 20, 11), QStringLiteral("Sub-Total: "));
        QCOMPARE(cells(first, 26, 24, 7), QStringLiteral("Total: "));
        // The fixture sets no compression text, so no control bytes go with the job.
        QVERIFY(r.jobs.at(0).control.isEmpty());
    }

    void slipDiscountAndControlText()
    {
        // A discount adds its own row between Sub-Total and Total: Total moves from row 26 to 27,
        // and what follows moves with it.
        fx->setNota({{"valodesc", dec("2.00")}});
        // The parameter holds an expression as text; the layout turns it into the two bytes 1B and
        // 0F.
        fx->setParametr({{"comptexto", QStringLiteral("CHR(27)+CHR(15)")}});
        const LayoutResult r = run(QStringLiteral("dolmesan_comprimido"));
        QCOMPARE(r.jobs.size(), 2);
        const QStringList p = rows(r);
        QCOMPARE(cells(p, 25, 20, 11), QStringLiteral("Sub-Total: "));
        QCOMPARE(cells(p, 26, 20, 9), QStringLiteral("Desconto:"));
        QCOMPARE(cells(p, 26, 32, 12), QStringLiteral("        2,00"));
        QCOMPARE(cells(p, 27, 24, 7), QStringLiteral("Total: "));
        QCOMPARE(cells(p, 29, 1, 13), QStringLiteral("Assinatura: _"));
        // Only the first lines of the message and the observations.
        QCOMPARE(p.at(31), QStringLiteral(" Cond. Pagto: Pedido do cliente no 4521."));
        QCOMPARE(p.at(32), QStringLiteral(" Obs:Entregar pela manhã."));
        for (const auto &job : r.jobs) {
            QCOMPARE(job.control, QByteArray("\x1b\x0f"));
            // The control bytes must go out ahead of the page, since they can only affect text
            // that follows them.
            QVERIFY(job.bytes().startsWith(QByteArray("\x1b\x0f\r\n")));
        }
    }

    void slipRefusesAForeignControlText()
    {
        // One term that is not a CHR call refuses the whole text, even though CHR(27) alone would
        // do. Nothing prints, and the message names the parameter.
        fx->setParametr({{"comptexto", QStringLiteral("CHR(27)+system('x')")}});
        const LayoutResult r = run(QStringLiteral("dolmesan_comprimido"));
        QVERIFY(r.jobs.isEmpty());
        QVERIFY2(r.refusal.contains(QStringLiteral("Compressão de textos")), qPrintable(r.refusal));
    }

    void unknownLayoutIsRefused()
    {
        QCOMPARE(formLayoutOf(QStringLiteral("fulano")), QString());
        // Trailing blanks do not count in the lookup, while an unknown name gives an empty layout
        // name.
        QCOMPARE(formLayoutOf(QStringLiteral("zambrelito   ")), QStringLiteral("zambrelito_comprimido"));
        // Passes by formLayoutOf, so runFormLayout has to turn down an unknown name by itself.
        const LayoutResult r = runFormLayout(QStringLiteral("fulano_comprimido"), input());
        QVERIFY(!r.ok());
        QVERIFY(r.jobs.isEmpty());
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it.
FAT_WINDOW_TEST_MAIN(TestPrintLayouts)
#include "tst_printlayouts.moc"
