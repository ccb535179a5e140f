#include "lookup/tributacao.h"

#include <QtTest>

using fat::lookup::Tributacao;

class TstPtributa : public QObject
{
    Q_OBJECT
private slots:
    void entries();
    void redutor_data();
    void redutor();
};

void TstPtributa::entries()
{
    QCOMPARE(Tributacao::indiceDe(Tributacao::entradasIpi(), QStringLiteral("4")), 3);
    QCOMPARE(Tributacao::indiceDe(Tributacao::entradasIcms(), QStringLiteral("4")), -1);
    QCOMPARE(Tributacao::indiceDe(Tributacao::entradasIcms(), QStringLiteral(" ")), -1);
    QCOMPARE(Tributacao::indiceDe(Tributacao::entradasIcms(), QStringLiteral("2")), 1);
}

void TstPtributa::redutor_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("hundred") << "100.00" << true;
    QTest::newRow("above") << "100.01" << false;
    QTest::newRow("mask maximum") << "999.99" << false;
}

void TstPtributa::redutor()
{
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QCOMPARE(Tributacao::redutorAceito(*fat::Decimal::parse(value)), accepted);
}

QTEST_MAIN(TstPtributa)
#include "tst_ptributa.moc"
