/*
 * Computes the check digits of CPF and CNPJ numbers and validates typed ones. CPF() and CGC()
 * append two digits, the second computed over the text that already holds the first. The
 * validators strip the marks, rebuild the full number from its leading digits and compare the two.
 */
#include "core/taxpayer.h"

#include "core/text.h"

namespace fat {

namespace {

int digitValue(QChar c)
{
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
}

int mod11(long long sum)
{
    // Brings a negative remainder into 0..10 (-3 becomes 8); cpfDigit's weights drop below zero
    // when the text is longer than ten characters.
    return static_cast<int>(((sum % 11) + 11) % 11);
}

QChar cpfDigit(const QString &text)
{
    // Weight 9 on the last character, one less for each character further left.
    long long sum = 0;
    // 111444777 sums to 234, remainder 3, so the first digit is 3; with it appended the sum is
    // 225, remainder 5, so the second is 5.
    int weight = 9;
    for (qsizetype i = text.size() - 1; i >= 0; --i, --weight)
        sum += static_cast<long long>(digitValue(text[i])) * weight;
    const int r = mod11(sum);
    return QChar(u'0' + (r == 10 ? 0 : r));
}

QChar cnpjDigit(const QString &text)
{
    // Weights 2..9 from the last character leftwards, starting again at 2 after 9.
    long long sum = 0;
    int weight = 2;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        sum += static_cast<long long>(digitValue(text[i])) * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int r = mod11(sum);
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
    return QChar(u'0' + (r < 2 ? 0 : 11 - r));
}

} // namespace

QString CPF(QStringView numerow)
{
    QString s = numerow.toString();
    s.append(cpfDigit(s));
    s.append(cpfDigit(s));
    return s;
}

QString CGC(QStringView numerow)
{
    QString s = numerow.toString();
    s.append(cnpjDigit(s));
    s.append(cnpjDigit(s));
    return s;
}

namespace {

bool onlyDigitsAndMarks(QStringView text)
{
    for (QChar c : text) {
        if (!(c >= u'0' && c <= u'9') && c != u'.' && c != u'-' && c != u'/' && c != u' ')
            return false;
    }
    return true;
}

} // namespace

bool cpfValido(QStringView fullNumber)
{
    // Checked first because SoDigito() would silently drop letters and let "A" plus a valid number
    // pass.
    if (!onlyDigitsAndMarks(fullNumber))
        return false;
    const QString digits = SoDigito(fullNumber);
    return digits.size() == 11 && CPF(QStringView(digits).left(9)) == digits;
}

bool cnpjValido(QStringView fullNumber)
{
    if (!onlyDigitsAndMarks(fullNumber))
        return false;
    const QString digits = SoDigito(fullNumber);
    return digits.size() == 14 && CGC(QStringView(digits).left(12)) == digits;
}

} // namespace fat
