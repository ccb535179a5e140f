/*
 * Holds the bank account rules as static functions that work on rows and a table passed in, with
 * no state of their own. A quick search turns the typed text into a number and then into a row
 * index, while the checks before a save return their messages as a list, empty when nothing is
 * wrong.
 */
#include "lookup/contasbancarias.h"

#include "data/table.h"

namespace fat::lookup {

QString ContasBancarias::agenciaConta(const data::Row &row)
{
    return row.text(QStringLiteral("numagen")).trimmed() + u'-' + row.text(QStringLiteral("digagen")).trimmed()
           + u'/' + row.text(QStringLiteral("ccorrente")).trimmed() + u'-'
           + row.text(QStringLiteral("dcorrente")).trimmed();
}

// Reading stops at the first character that is not an ASCII digit, so "  12-3" gives 12.
qint64 ContasBancarias::leadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    qint64 n = 0;
    // Codes have three digits; more digits cannot match and must not overflow.
    for (int digits = 0; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i, ++digits) {
        // Digits after the ninth are passed over without being added: 1234567890 gives 123456789.
        if (digits < 9)
            n = n * 10 + (text.at(i).unicode() - u'0');
    }
    return n;
}

int ContasBancarias::quickSearch(const QList<data::Row> &rows, const QString &text)
{
    if (rows.isEmpty())
        return -1;
    const qint64 wanted = leadingNumber(text);
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).decimal(QStringLiteral("codigo")) == Decimal(wanted))
            return i;
    // A code that is not found lands on the first account, as does a text without digits unless
    // some account has code 0.
    return 0;
}

QStringList ContasBancarias::codeMessages(data::Table &bancos, const QString &empresa, const data::Row &row)
{
    const Decimal code = row.decimal(QStringLiteral("codigo"));
    if (code.isZero())
        return {QStringLiteral("Código - não informado.")};
    data::Filter f;
    f.equal(QStringLiteral("empresa"), empresa).equal(QStringLiteral("codigo"), QVariant::fromValue(code));
    // Comparing ids keeps a stored row from counting as its own duplicate.
    for (const data::Row &other : bancos.rows(f))
        if (other.id() != row.id())
            return {QStringLiteral("Banco %1 já cadastrado p/esta Empresa.").arg(code.toInteger())};
    return {};
}

QStringList ContasBancarias::presalva(data::Table &bancos, const QString &empresa, const data::Row &row)
{
    // The code messages lead the list, and the field tests run even when the code was refused.
    QStringList out = codeMessages(bancos, empresa, row);
    static const std::pair<const char *, const char *> required[] = {
        {"numero", "Número do Banco - não informado."},
        {"nome", "Nome do Banco - não informado."},
        {"numagen", "Número da Agência - não informado."},
        {"nomeagen", "Nome da Agência - não informado."},
        {"ccorrente", "Conta Corrente - não informado."},
    };
    for (const auto &[field, text] : required)
        if (row.text(QString::fromLatin1(field)).trimmed().isEmpty())
            out << QString::fromUtf8(text);
    return out;
}

} // namespace fat::lookup
