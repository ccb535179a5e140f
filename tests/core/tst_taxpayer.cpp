/*
 * Checks the two check digits of the Brazilian taxpayer numbers. CPF and CGC take the base number
 * and return it with both digits appended, and the validators judge a complete number, with or
 * without its punctuation. The first digit enters the sum for the second, so the tables cover the
 * special remainders at each of the two steps.
 */
#include "core/taxpayer.h"

#include <QTest>

class TstTaxpayer : public QObject
{
    Q_OBJECT
private slots:
    void cpf_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("full");
        // The digits are weighted 10 down to 2, giving 162; 162 mod 11 is 8, and 11 - 8 = 3. With
        // the 3 added and weights 11 down to 2 the sum is 204, remainder 6, so the second digit is
        // 5.
        QTest::newRow("real number") << "111444777" << "11144477735";
        QTest::newRow("first remainder 10 gives 0") << "100000001" << "10000000108";
        QTest::newRow("second remainder 10 gives 0") << "100000028" << "10000002810";
        QTest::newRow("all zeros") << "000000000" << "00000000000";
        // The letter adds nothing to the sums but stays in the returned text.
        QTest::newRow("non-digit counts as 0") << "11144477a" << "11144477a69";
        // With no digits both sums are 0, and so are both check digits.
        QTest::newRow("empty") << "" << "00";
    }
    void cpf()
    {
        QFETCH(QString, base);
        QFETCH(QString, full);
        QCOMPARE(fat::CPF(base), full);
    }

    void cgc_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("full");
        QTest::newRow("real number") << "112223330001" << "11222333000181";
        QTest::newRow("real number second remainder 1") << "000000000001" << "00000000000191";
        // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
        // Here the sum is 1 x 5 + 3 x 2 = 11, remainder 0.
        QTest::newRow("first remainder 0") << "100000000003" << "10000000000307";
        QTest::newRow("first remainder 1") << "100000000009" << "10000000000900";
        QTest::newRow("second remainder 0") << "100000000007" << "10000000000730";
        QTest::newRow("second remainder 1") << "100000000006" << "10000000000650";
        QTest::newRow("non-digits count as 0") << "ab" << "ab00";
    }
    void cgc()
    {
        QFETCH(QString, base);
        QFETCH(QString, full);
        QCOMPARE(fat::CGC(base), full);
    }

    void validators_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("cpf"); // else CNPJ
        QTest::addColumn<bool>("valid");
        QTest::newRow("cpf plain") << "11144477735" << true << true;
        QTest::newRow("cpf masked") << "111.444.777-35" << true << true;
        QTest::newRow("cpf wrong digit") << "111.444.777-36" << true << false;
        QTest::newRow("cpf short") << "1114447773" << true << false;
        // Unlike CPF, the validator does not accept a letter in place of a digit.
        QTest::newRow("cpf letter") << "11144477a35" << true << false;
        QTest::newRow("cpf empty") << "" << true << false;
        QTest::newRow("cnpj masked") << "11.222.333/0001-81" << false << true;
        QTest::newRow("cnpj plain") << "00000000000191" << false << true;
        QTest::newRow("cnpj swapped digits") << "11.222.333/0001-18" << false << false;
        // The cpf column is false, so this valid CPF goes to the CNPJ check, which must refuse its
        // 11 digits.
        QTest::newRow("cnpj given as cpf") << "11144477735" << false << false;
    }
    void validators()
    {
        QFETCH(QString, number);
        QFETCH(bool, cpf);
        QFETCH(bool, valid);
        QCOMPARE(cpf ? fat::cpfValido(number) : fat::cnpjValido(number), valid);
    }
};

QTEST_GUILESS_MAIN(TstTaxpayer)
#include "tst_taxpayer.moc"
