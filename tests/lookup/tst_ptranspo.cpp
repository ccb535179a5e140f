#include "lookup/transportadoras.h"

#include "core/taxpayer.h"

#include <QtTest>

using fat::lookup::Transportadoras;
using fat::data::Row;

class TstPtranspo : public QObject
{
    Q_OBJECT
private slots:
    void cnpj_data();
    void cnpj();
    void quickSearch_data();
    void quickSearch();
    void code3();
};

void TstPtranspo::cnpj_data()
{
    const QString valid = fat::CGC(u"112223330001");
    QTest::addColumn<QString>("cgc");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("blank") << QString() << true;
    QTest::newRow("valid") << valid << true;
    QTest::newRow("wrong digits") << valid.left(12) + (valid.right(2) == u"00" ? "01" : "00") << false;
    QTest::newRow("blank inside") << QString(valid).replace(3, 1, u' ') << false;
    QTest::newRow("check digits blank") << valid.left(12) << false;
}

void TstPtranspo::cnpj()
{
    QFETCH(QString, cgc);
    QFETCH(bool, accepted);
    QCOMPARE(Transportadoras::cnpjAceito(cgc), accepted);
}

void TstPtranspo::quickSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    // Rows in code order: names out of alphabetical order.
    QTest::newRow("first in name order") << "Tr" << 2;
    QTest::newRow("trimmed") << "  Trans " << 2;
    QTest::newRow("case counts") << "tr" << 0;
    QTest::newRow("capitals") << "ZE" << 1;
    QTest::newRow("empty matches all") << "" << 3;
    QTest::newRow("none") << "Q" << 0;
}

void TstPtranspo::quickSearch()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QList<Row> rows;
    for (const char *name : {"Zeta", "ZETA", "Trans A", "Alfa"}) {
        Row r;
        r.set(QStringLiteral("nome"), QString::fromLatin1(name));
        rows << r;
    }
    QCOMPARE(Transportadoras::quickSearch(rows, text), index);
}

void TstPtranspo::code3()
{
    QCOMPARE(Transportadoras::codigo3(7), QStringLiteral("  7"));
    QCOMPARE(Transportadoras::codigo3(123), QStringLiteral("123"));
}

QTEST_MAIN(TstPtranspo)
#include "tst_ptranspo.moc"
