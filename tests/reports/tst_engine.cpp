#include "reports/layout.h"
#include "reports/output.h"
#include "reports/preview.h"
#include "reports/registry.h"
#include "reports/render.h"

#include "core/decimal.h"
#include "ui/messages.h"

#include <QAction>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>

#include <QtTest>

using namespace fat::reports;

namespace {

// Makes rows coded 0001, 0002 and so on. With a group name it adds a column that changes every
// perGroup rows: with 3, rows 1 to 3 get G1 and row 4 gets (4 - 1) / 3 + 1, so G2. perGroup must
// then be above zero, as it is the divisor.
Dataset numbered(int n, const QString &group = QString(), int perGroup = 0)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= n; ++i) {
        QVariantList v{QStringLiteral("%1").arg(i, 4, 10, QChar(u'0')), QStringLiteral("Nome %1").arg(i)};
        if (!group.isEmpty())
            v << QStringLiteral("G%1").arg((i - 1) / perGroup + 1);
        rows << v;
    }
    QStringList cols{"code", "name"};
    if (!group.isEmpty())
        cols << group;
    return Dataset::fromList(cols, rows);
}

// The number of lines is the full page height, headings included. As these take six, the tests
// below write heights such as 6 + 4 to get four body lines.
ReportLayout simpleLayout(int lines)
{
    ReportLayout l;
    l.name = "Teste";
    l.title = QString::fromUtf8("Relação de Teste");
    l.format.lines = lines;
    l.format.width = 60;
    Column code;
    code.field = "code";
    code.heading = QString::fromUtf8("Código");
    code.width = 6;
    Column name;
    name.field = "name";
    name.heading = "Nome";
    name.width = 30;
    l.columns = {code, name};
    return l;
}

// Joins the lines of all pages in order, page headings and footers included, so callers pick out
// their own lines by text.
QStringList bodyLines(const ReportPages &p)
{
    QStringList out;
    for (const QStringList &page : p.pages)
        out += page;
    return out;
}

} // namespace

class TestEngine : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test, also after one that failed and returned early. Without it
    // ReportOutput would keep pointing to a recorder that was local to the finished test.
    void cleanup() { ReportOutput::install(nullptr); }

    void pagesHoldEveryRowWithHeadingAndNumbers()
    {
        const ReportLayout l = simpleLayout(20);
        const Dataset data = numbered(95);
        // Six full pages take 84 of the 95 rows, and the seventh holds the other 11.
        const ReportPages p = l.layOut(data, QDate(2024, 3, 5));
        // 20 lines: heading of 4, column heading + rule = 6, so 14 rows a page.
        QCOMPARE(p.pageCount(), (95 + 14 - 1) / 14);
        // Carries the next expected code across the pages and moves on only when that row is met.
        int next = 1;
        for (int i = 0; i < p.pageCount(); ++i) {
            const QStringList page = p.pages.at(i);
            QVERIFY(page.size() <= l.format.lines);
            QVERIFY(page.at(0).startsWith("FATURAMENTO"));
            // The total is printed on the first page too, so it has to be known before the
            // headings are final.
            QVERIFY2(page.at(0).endsWith(QString::fromUtf8("Página %1 de %2").arg(i + 1).arg(p.pageCount())),
                     qPrintable(page.at(0)));
            QVERIFY(page.at(1).endsWith("05/03/2024"));
            QCOMPARE(page.at(2).trimmed(), QString::fromUtf8("Relação de Teste"));
            QVERIFY(page.at(4).startsWith(QString::fromUtf8("Código Nome")));
            for (const QString &line : page) {
                QVERIFY(line.size() <= l.format.width);
                if (line.startsWith(QStringLiteral("%1 ").arg(next, 4, 10, QChar(u'0')))) {
                    // The code is padded to its width of 6, plus one blank between columns, which
                    // makes three blanks after four digits. The name's own padding is trimmed at
                    // the line's end.
                    QCOMPARE(line, QStringLiteral("%1   Nome %2").arg(next, 4, 10, QChar(u'0')).arg(next));
                    ++next;
                }
            }
        }
        // One past the last code, which shows that all 95 rows were met in rising order.
        QCOMPARE(next, 96);
    }

    void emptyDatasetGivesOnePage()
    {
        ReportLayout l = simpleLayout(20);
        // The summary is printed without any rows too, and its context still points to the
        // dataset, so the size can be read.
        l.summary = [](const BandContext &c) { return QStringList{QStringLiteral("Total %1").arg(c.data->size())}; };
        const ReportPages p = l.layOut(Dataset(), QDate(2024, 1, 1));
        QCOMPARE(p.pageCount(), 1);
        QVERIFY(p.pages.at(0).at(0).endsWith(QString::fromUtf8("Página 1 de 1")));
        // With no page footer the page ends at its last used line and is not filled up to 20.
        QCOMPARE(p.pages.at(0).last(), QString("Total 0"));
    }

    void bandsInOrder()
    {
        ReportLayout l = simpleLayout(16);
        l.groupField = "grp";
        l.detail = [](const BandContext &c) { return QStringList{"D " + c.row->value("code").toString()}; };
        l.groupHeader = [](const BandContext &c) { return QStringList{"GH " + c.row->value("grp").toString()}; };
        // When a group closes, the context's row still belongs to that group and not to the next
        // one, so the footer can name it and count its rows.
        l.groupFooter = [](const BandContext &c) {
            return QStringList{QStringLiteral("GF %1 %2").arg(c.row->value("grp").toString()).arg(c.groupRows.size())};
        };
        l.summary = [](const BandContext &c) { return QStringList{QStringLiteral("SUM %1").arg(c.data->size())}; };
        l.pageFooter = [](const BandContext &c) { return QStringList{QStringLiteral("PF %1/%2").arg(c.pageNumber).arg(c.pageCount)}; };
        const ReportPages p = l.layOut(numbered(5, "grp", 3), QDate(2024, 1, 1));

        QStringList marks;
        // Leaves out the page headings and footers, which fall between the bands wherever a page
        // happens to break.
        for (const QString &line : bodyLines(p))
            if (line.startsWith("GH") || line.startsWith("GF") || line.startsWith("D ") || line.startsWith("SUM"))
                marks << line;
        QCOMPARE(marks, QStringList({"GH G1", "D 0001", "D 0002", "D 0003", "GF G1 3", "GH G2", "D 0004",
                                     "D 0005", "GF G2 2", "SUM 5"}));
        QVERIFY(p.pages.last().contains("SUM 5"));
        for (int i = 0; i < p.pageCount(); ++i) {
            // With a page footer each page is filled up to its full height, the last one included,
            // so the footer stands on the bottom line.
            QCOMPARE(p.pages.at(i).size(), l.format.lines);
            QCOMPARE(p.pages.at(i).last(), QStringLiteral("PF %1/%2").arg(i + 1).arg(p.pageCount()));
        }
    }

    // A group header that would be the last line of a page moves to the next one with its rows.
    void groupHeaderKeptWithItsFirstRow()
    {
        ReportLayout l = simpleLayout(6 + 4); // four body lines a page
        l.groupField = "grp";
        l.groupHeader = [](const BandContext &c) { return QStringList{"GH " + c.row->value("grp").toString()}; };
        const ReportPages p = l.layOut(numbered(6, "grp", 3), QDate(2024, 1, 1));
        // Page 1: GH G1 + 3 rows; page 2: GH G2 + 3 rows.
        QCOMPARE(p.pageCount(), 2);
        // Index 6 is the first line below the six heading lines.
        QCOMPARE(p.pages.at(1).at(6), QString("GH G2"));
        for (const QStringList &page : p.pages)
            QVERIFY(!page.last().startsWith("GH"));
    }

    void summaryMovesToNewPageWhenNoRoom()
    {
        ReportLayout l = simpleLayout(6 + 4);
        // The summary has two lines but three rows leave only one free. It moves as a whole, its
        // leading empty line included, instead of being split.
        l.summary = [](const BandContext &) { return QStringList{"", "TOTAL"}; };
        const ReportPages p = l.layOut(numbered(3), QDate(2024, 1, 1));
        QCOMPARE(p.pageCount(), 2);
        QCOMPARE(p.pages.at(1).mid(6), QStringList({"", "TOTAL"}));
        QVERIFY(p.pages.at(1).at(0).endsWith(QString::fromUtf8("Página 2 de 2")));
    }

    void pageTooShortIsRefused()
    {
        // Six lines are used up by the headings. With no room for a single row no page could make
        // progress, so layOut() throws.
        const ReportLayout l = simpleLayout(6);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, l.layOut(numbered(1)));
    }

    void formatValues_data()
    {
        // The kind travels through the table as an int and is cast back in formatValues().
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        using K = Column::Kind;
        QTest::newRow("decimal") << QVariant::fromValue(fat::Decimal::fromMantissa(123456, 2)) << int(K::Number) << 2 << "1.234,56";
        // 1.005 is held exactly and rounds up to 1,01. As a double it lies slightly below the half
        // and would give 1,00.
        QTest::newRow("decimal rounded") << QVariant::fromValue(fat::Decimal::fromMantissa(1005, 3)) << int(K::Number) << 2 << "1,01";
        QTest::newRow("number text") << QVariant("17.5") << int(K::Number) << 2 << "17,50";
        QTest::newRow("integer") << QVariant(42) << int(K::Number) << 0 << "42";
        // A missing number prints as nothing, so it can be told from a zero.
        QTest::newRow("null number") << QVariant() << int(K::Number) << 2 << "";
        QTest::newRow("logical true") << QVariant(true) << int(K::Logical) << 0 << QString::fromUtf8("Sim");
        // Needs a rule of its own, as QVariant itself converts the text "f" to true.
        QTest::newRow("logical f text") << QVariant("f") << int(K::Logical) << 0 << QString::fromUtf8("Não");
        QTest::newRow("logical 0") << QVariant(0) << int(K::Logical) << 0 << QString::fromUtf8("Não");
        QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << int(K::Date) << 0 << "29/02/2024";
        QTest::newRow("date text") << QVariant("2024-02-29") << int(K::Date) << 0 << "29/02/2024";
        QTest::newRow("empty date") << QVariant(QDate()) << int(K::Date) << 0 << "";
        QTest::newRow("text keeps leading blanks") << QVariant("  7") << int(K::Text) << 0 << "  7";
    }

    void formatValues()
    {
        QFETCH(QVariant, value);
        QFETCH(int, kind);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(formatValue(value, Column::Kind(kind), decimals), expected);
    }

    void numbersAlignRightAndCutFromTheLeft()
    {
        QCOMPARE(fitRight("1.234,56", 10), QString("  1.234,56"));
        // Eight characters in five cells keep the right-hand end, so the decimals stay in line
        // with the rows above and below.
        QCOMPARE(fitRight("1.234,56", 5), QString("34,56"));
        QCOMPARE(fitLeft("abcdef", 3), QString("abc"));
        // Two blanks fill what the texts leave of the six cells, putting the second text against
        // the right edge.
        QCOMPARE(spread("ab", "xy", 6), QString("ab  xy"));
    }

    void wrapToWidth_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("wrapped");
        QTest::newRow("fits") << "abc def" << 10 << QStringList{"abc def"};
        QTest::newRow("exactly") << "abcd efghi" << 10 << QStringList{"abcd efghi"};
        // The line is longer than the width only by blanks, and these must not produce an empty
        // second line.
        QTest::newRow("trailing blanks only") << "abc       " << 5 << QStringList{"abc"};
        QTest::newRow("at a blank") << "abc def ghi" << 8 << QStringList{"abc def", "ghi"};
        // The indent of three is repeated on each new line and counts toward the width: "   three
        // four" would be 13 characters, so "four" gets its own line.
        QTest::newRow("keeps indent") << "   one two three four" << 12
                                      << QStringList{"   one two", "   three", "   four"};
        QTest::newRow("no blank") << "abcdefghijkl" << 5 << QStringList{"abcde", "fghij", "kl"};
        // The first five characters hold no blank and are cut hard. The rest, "fgh ij", is still
        // too long and breaks at its blank.
        QTest::newRow("blank past width") << "abcdefgh ij" << 5 << QStringList{"abcde", "fgh", "ij"};
        // The whole run of blanks at the break is dropped, so the next line does not begin with
        // any of them.
        QTest::newRow("many blanks") << "ab     cd" << 4 << QStringList{"ab", "cd"};
    }
    void wrapToWidth()
    {
        QFETCH(QString, line);
        QFETCH(int, width);
        QFETCH(QStringList, wrapped);
        // Qualified because the test method of the same name hides the function here.
        const QStringList out = fat::reports::wrapToWidth({line}, width);
        QCOMPARE(out, wrapped);
        for (const QString &l : out)
            QVERIFY(l.size() <= width);
    }

    // A detail line wider than the page goes on over the next lines of its band; rows after
    // it and the page count take the extra lines into account.
    void longBandLinesWrap()
    {
        ReportLayout l = simpleLayout(11); // 6 heading lines leave 5 for the body
        l.format.width = 30;
        // The text up to "IE" is exactly 30 characters, the page's width, so the number after it
        // has to go on to a second line.
        l.detail = [](const BandContext &ctx) {
            return QStringList{ctx.row->value("code").toString() + QStringLiteral(" Endereço muito longo - IE ")
                               + QStringLiteral("110.042.490.114")};
        };
        l.columnHeading = {QStringLiteral("Código")};
        const ReportPages p = l.layOut(numbered(3), QDate(2024, 1, 1));
        const QStringList lines = bodyLines(p);
        for (const QString &line : lines)
            QVERIFY2(line.size() <= 30, qPrintable(line));
        for (const char *code : {"0001", "0002", "0003"}) {
            const int at = int(lines.indexOf(QString::fromLatin1(code) + QStringLiteral(" Endereço muito longo - IE")));
            QVERIFY2(at >= 0, qPrintable(lines.join(u'\n')));
            // The two lines of a row must be neighbours, across pages as well. The third row would
            // start on the last line of page 1, so it has to move to page 2 whole. value() gives
            // an empty string past the end, so a missing line fails the comparison.
            QCOMPARE(lines.value(at + 1), QStringLiteral("110.042.490.114"));
        }
        QCOMPARE(p.pageCount(), 2); // 6 body lines on pages of 5
    }

    void registryFindsByName()
    {
        ReportRegistry &r = ReportRegistry::instance();
        // The registry takes a function that builds the layout, not a finished one. It is shared
        // by the process and nothing here removes the name again, hence one that belongs to this
        // test.
        r.add("TesteEngine", [] { return simpleLayout(30); });
        const auto found = r.find("TesteEngine");
        QVERIFY(found);
        QCOMPARE(found->title, QString::fromUtf8("Relação de Teste"));
        QVERIFY(!r.find("NaoExiste"));
    }

    void pdfIsWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lista.pdf");
        // Thirty lines less six of headings leave 24 rows a page, so 100 rows need five pages.
        const ReportPages p = simpleLayout(30).layOut(numbered(100), QDate(2024, 1, 1));
        QVERIFY(p.pageCount() > 3);
        QString error;
        QVERIFY2(writePdf(p, path, &error), qPrintable(error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(4) == "%PDF");
        QVERIFY(f.size() > 2000);
        // One page object per laid-out page.
        f.seek(0);
        const QByteArray all = f.readAll();
        // The character after the word is part of each search, so that the "/Type /Pages" node of
        // the page tree is not counted as a page.
        QCOMPARE(int(all.count("/Type /Page\n") + all.count("/Type /Page ") + all.count("/Type /Page/")),
                 p.pageCount());
    }

    void pdfToUnwritablePlaceFails()
    {
        const ReportPages p = simpleLayout(30).layOut(numbered(3));
        QString error;
        QVERIFY(!writePdf(p, "/nonexistent-folder/x/lista.pdf", &error));
        // A failure must also come with a text, since the return value alone gives no reason.
        QVERIFY(!error.isEmpty());
    }

    void previewShowsPagesAndPrintsThroughOutput()
    {
        RecordingReportOutput out;
        ReportOutput::install(&out);
        const ReportPages p = simpleLayout(30).layOut(numbered(60), QDate(2024, 1, 1));
        ReportPreview preview(p);
        preview.show();
        // Has the preview drawn at once. Its page count comes from that drawing, which would
        // otherwise wait for the event loop.
        preview.view()->updatePreview();
        QCOMPARE(preview.view()->pageCount(), p.pageCount());
        // The action is found by its object name, so that name is relied on here and must stay
        // when the button's text changes.
        QAction *print = preview.findChild<QAction *>("imprimir");
        QVERIFY(print);
        print->trigger();
        QCOMPARE(out.sent.size(), 1);
        QCOMPARE(out.sent.at(0).kind, RecordingReportOutput::Kind::Print);
        // The printed pages are the ones laid out for the preview, so what was shown and what is
        // printed cannot differ.
        QCOMPARE(out.sent.at(0).pages.pages, p.pages);
    }

    void previewSavesAsPdfThroughOutput()
    {
        RecordingReportOutput out;
        ReportOutput::install(&out);
        const ReportPages p = simpleLayout(30).layOut(numbered(60), QDate(2024, 1, 1));
        ReportPreview preview(p);
        preview.show();
        QAction *pdf = preview.findChild<QAction *>("pdf");
        QVERIFY(pdf);
        QCOMPARE(pdf->text(), QStringLiteral("PDF"));
        QVERIFY(pdf->isEnabled());
        // The recorder receives the request as a PDF job, so no file dialog has to be answered
        // here.
        pdf->trigger();
        QCOMPARE(out.sent.size(), 1);
        QCOMPARE(out.sent.at(0).kind, RecordingReportOutput::Kind::Pdf);
        QCOMPARE(out.sent.at(0).pages.pages, p.pages);
    }

    void pdfFileGetsItsSuffixAndFailuresAreReported()
    {
        fat::ui::RecordingMessages messages;
        // Collects messages in a list, as a real message box would wait for someone to close it.
        fat::ui::Messages::install(&messages);
        QTemporaryDir dir;
        const ReportPages p = simpleLayout(30).layOut(numbered(3));
        QString written;
        // The path has no suffix. The function adds .pdf and reports the name it really used
        // through the last argument.
        QVERIFY(ReportOutput::writePdfFile(p, dir.filePath("lista"), nullptr, &written));
        QCOMPARE(written, dir.filePath("lista.pdf"));
        QFile f(written);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(4) == "%PDF");
        QVERIFY(messages.shown.isEmpty());

        QVERIFY(!ReportOutput::writePdfFile(p, "/nonexistent-folder/x/lista.pdf", nullptr));
        // The failure is reported to the user exactly once, and the message names the path that
        // could not be written.
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.lastText().contains(QStringLiteral("/nonexistent-folder/x/lista.pdf")));
        // cleanup() resets only ReportOutput, so the recorder for messages is taken out here while
        // it still exists.
        fat::ui::Messages::install(nullptr);
    }
};

// The preview tests create widgets, which need the full application object this macro sets up.
QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
