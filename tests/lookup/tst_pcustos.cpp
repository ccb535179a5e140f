#include "lookup/custostree.h"

#include <QSet>
#include <QtTest>

using fat::lookup::CustoTree;

class TstPcustos : public QObject
{
    Q_OBJECT
private slots:
    void blankCodes_data();
    void blankCodes();
    void tree_data();
    void tree();
    void texts();
};

void TstPcustos::blankCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("blanks") << QStringLiteral("           ") << true;
    QTest::newRow("eleven zeros") << QStringLiteral("00000000000") << true;
    QTest::newRow("ten zeros") << QStringLiteral("0000000000") << false; // last position blank
    QTest::newRow("department") << QStringLiteral("10000000000") << false;
}

void TstPcustos::blankCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, blank);
    QCOMPARE(CustoTree::isBlank(code), blank);
}

void TstPcustos::tree_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("live");
    QTest::addColumn<int>("result");
    const int ok = int(CustoTree::Result::Ok);
    const int section = int(CustoTree::Result::MissingSector);
    const int sector = int(CustoTree::Result::MissingDepartment);
    const QString dept = QStringLiteral("10000000000");
    const QString sect = QStringLiteral("10000200000");

    QTest::newRow("department alone") << dept << QStringList() << ok;
    QTest::newRow("sector with department") << sect << QStringList{dept} << ok;
    QTest::newRow("sector without department") << sect << QStringList() << sector;
    QTest::newRow("section with sector") << QStringLiteral("10000200300") << QStringList{sect} << ok;
    QTest::newRow("section with only department") << QStringLiteral("10000200300") << QStringList{dept} << section;
    QTest::newRow("section under department") << QStringLiteral("10000000300") << QStringList{dept} << ok;
    QTest::newRow("section under missing department") << QStringLiteral("10000000300") << QStringList() << section;
    // The parent would be the all-zero code, which is no row even if one were stored.
    QTest::newRow("sector of department 00000")
        << QStringLiteral("00000200000") << QStringList{QStringLiteral("00000000000")} << sector;
    QTest::newRow("section below it") << QStringLiteral("00000200300") << QStringList{QStringLiteral("00000200000")}
                                      << ok;
    // Only the department typed: the section is blanks, the parent "10000   000" is absent.
    QTest::newRow("department only typed") << QStringLiteral("10000") << QStringList{dept} << section;
}

void TstPcustos::tree()
{
    QFETCH(QString, code);
    QFETCH(QStringList, live);
    QFETCH(int, result);
    const QSet<QString> rows(live.begin(), live.end());
    QStringList asked;
    const auto got = CustoTree::check(code, [&](const QString &c) {
        asked << c;
        return rows.contains(c);
    });
    QCOMPARE(int(got), result);
    for (const QString &c : asked)
        QCOMPARE(c.size(), CustoTree::Width);
}

void TstPcustos::texts()
{
    QCOMPARE(CustoTree::text(CustoTree::Result::MissingSector, QStringLiteral("Código")),
             QStringLiteral("Código - Não existe departamento e setor para esta seção"));
    QCOMPARE(CustoTree::text(CustoTree::Result::MissingDepartment, QStringLiteral("Centro de Custos")),
             QStringLiteral("Centro de Custos - Não existe departamento para este setor"));
}

QTEST_MAIN(TstPcustos)
#include "tst_pcustos.moc"
