#include "reports/dataset.h"
#include "reports/layout.h"

#include "core/decimal.h"

#include <QThread>
#include <QtTest>

#include <atomic>
#include <vector>

using namespace fat::reports;

// Report rows read and written by name as a hash would, whatever order their names came
// in, while rows of one shape share their names.
class TstReportRow : public QObject
{
    Q_OBJECT

private slots:
    void readsBackWhatWasSetInAnyOrder_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::newRow("a b c") << QStringList{"a", "b", "c"};
        QTest::newRow("c a b") << QStringList{"c", "a", "b"};
        QTest::newRow("b c a") << QStringList{"b", "c", "a"};
        // More names than the short scan covers: the lookup goes by hash.
        QStringList many;
        for (int i = 0; i < 20; ++i)
            many << QStringLiteral("campo%1").arg(19 - i);
        QTest::newRow("twenty") << many;
    }

    void readsBackWhatWasSetInAnyOrder()
    {
        QFETCH(QStringList, order);
        // Rows of the two shapes built in turns, so the shared shapes are met again and again.
        QList<Row> rows;
        for (int k = 0; k < 50; ++k) {
            Row r;
            const QStringList names = k % 2 ? QStringList(order.crbegin(), order.crend()) : order;
            for (const QString &n : names)
                r.insert(n, n + QString::number(k));
            rows << r;
        }
        for (int k = 0; k < rows.size(); ++k) {
            const Row &r = rows.at(k);
            QCOMPARE(r.size(), order.size());
            for (const QString &n : order) {
                QVERIFY(r.contains(n));
                QCOMPARE(r.value(n).toString(), n + QString::number(k));
            }
            QVERIFY(!r.contains(QStringLiteral("outro")));
            QVERIFY(!r.value(QStringLiteral("outro")).isValid());
            QCOMPARE(r.value(QStringLiteral("outro"), 7).toInt(), 7);
        }
        // Same names and values in another order are the same row.
        if (rows.size() > 2) {
            Row a = rows.at(1), b;
            for (const QString &n : order)
                b.insert(n, n + QString::number(1));
            QVERIFY(a == b);
            b.insert(order.first(), QStringLiteral("outro"));
            QVERIFY(a != b);
        }
    }

    void settingANameAgainReplacesItsValue()
    {
        Row r{{QStringLiteral("nota"), 1}, {QStringLiteral("valor"), 2}};
        r.insert(QStringLiteral("nota"), 10);
        r[QStringLiteral("valor")] = 20;
        r[QStringLiteral("novo")] = 30;
        QCOMPARE(r.size(), 3);
        QCOMPARE(r.value(QStringLiteral("nota")).toInt(), 10);
        QCOMPARE(r.value(QStringLiteral("valor")).toInt(), 20);
        QCOMPARE(r.keys(), QStringList({"nota", "valor", "novo"}));
        // A copy changed later leaves the original as it was.
        Row copy = r;
        copy.insert(QStringLiteral("nota"), 99);
        copy.insert(QStringLiteral("mais"), 1);
        QCOMPARE(r.value(QStringLiteral("nota")).toInt(), 10);
        QVERIFY(!r.contains(QStringLiteral("mais")));
        // Values set in place through the iterator, named as the keys say.
        for (auto it = copy.begin(); it != copy.end(); ++it)
            it.value() = it.key();
        for (auto it = copy.cbegin(); it != copy.cend(); ++it)
            QCOMPARE(copy.value(it.key()).toString(), it.key());
        QCOMPARE(r.value(QStringLiteral("valor")).toInt(), 20);
    }

    void listedRowsTakeTheirColumns()
    {
        // A repeated column keeps one place and the later value; a short list leaves nulls.
        const Dataset d = Dataset::fromList({"a", "b", "a", "c"}, {{1, 2, 3, 4}, {5}, {6, 7, 8, 9, 10}});
        QCOMPARE(d.size(), 3);
        QCOMPARE(d.rows.at(0).keys(), QStringList({"a", "b", "c"}));
        QCOMPARE(d.rows.at(0).value(QStringLiteral("a")).toInt(), 3);
        QCOMPARE(d.rows.at(0).value(QStringLiteral("c")).toInt(), 4);
        QCOMPARE(d.rows.at(1).value(QStringLiteral("a")).toInt(), 5);
        QVERIFY(d.rows.at(1).contains(QStringLiteral("b")));
        QVERIFY(d.rows.at(1).value(QStringLiteral("b")).isNull());
        QCOMPARE(d.rows.at(2).value(QStringLiteral("a")).toInt(), 8);
        const Dataset plain = Dataset::fromList({"x", "y"}, {{1, 2}, {3, 4}});
        QCOMPARE(plain.rows.at(1).value(QStringLiteral("y")).toInt(), 4);
        QVERIFY(plain.rows.at(0).shape() == plain.rows.at(1).shape());
    }

    void rowsBuiltOnSeveralThreadsAtOnce()
    {
        // Shapes are shared process-wide: threads building rows of new shapes at the same
        // time must each get back exactly what they set.
        std::atomic<int> wrong{0};
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < 6; ++t)
            threads.emplace_back(QThread::create([t, &wrong] {
                for (int k = 0; k < 2000; ++k) {
                    Row r;
                    const int n = 1 + (k + t) % 12;
                    for (int i = 0; i < n; ++i)
                        r.insert(QStringLiteral("f%1_%2").arg((i * 7 + k) % 12).arg(k % 3), i);
                    for (int i = 0; i < n; ++i)
                        if (r.value(QStringLiteral("f%1_%2").arg((i * 7 + k) % 12).arg(k % 3)).toInt() != i)
                            ++wrong;
                    if (r.size() != n)
                        ++wrong;
                }
            }));
        for (auto &th : threads)
            th->start();
        for (auto &th : threads)
            QVERIFY(th->wait(60000));
        QCOMPARE(wrong.load(), 0);
    }

    void layoutReadsRowsByName()
    {
        ReportLayout l;
        l.format = {12, 40};
        Column a;
        a.field = QStringLiteral("valor");
        a.heading = QStringLiteral("Valor");
        a.width = 10;
        a.kind = Column::Kind::Number;
        a.decimals = 2;
        Column b;
        b.field = QStringLiteral("nome");
        b.heading = QStringLiteral("Nome");
        b.width = 10;
        l.columns = {b, a};
        l.groupField = QStringLiteral("grupo");
        l.groupFooter = [](const BandContext &ctx) {
            return QStringList{QStringLiteral("grupo %1: %2").arg(ctx.row->value(QStringLiteral("grupo")).toString())
                                   .arg(ctx.groupRows.size())};
        };
        Dataset d;
        // Two shapes in one dataset: the layout finds each field by name in both.
        Row r1{{QStringLiteral("nome"), QStringLiteral("Um")},
               {QStringLiteral("valor"), QVariant::fromValue(fat::Decimal::fromMantissa(150, 2))},
               {QStringLiteral("grupo"), 1}};
        Row r2{{QStringLiteral("grupo"), 1},
               {QStringLiteral("valor"), QVariant::fromValue(fat::Decimal::fromMantissa(2500, 2))},
               {QStringLiteral("nome"), QStringLiteral("Dois")}};
        Row r3{{QStringLiteral("grupo"), 2}, {QStringLiteral("nome"), QStringLiteral("Tres")}};
        d.rows = {r1, r2, r3};
        const QString text = l.layOut(d, QDate(2026, 1, 2)).pageText(0);
        QVERIFY2(text.contains(QStringLiteral("Um               1,50")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Dois            25,00")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("grupo 1: 2")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("grupo 2: 1")), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TstReportRow)
#include "tst_reportrow.moc"
