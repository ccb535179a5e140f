/*
 * Decides what the company register accepts, without showing anything: the checks return messages
 * or refusal texts, and an empty list or string means accepted. Codes, phones and taxpayer numbers
 * are brought to the form in which they are stored, and the lookup of movements depends on that
 * form. The functions keep no state between calls; those that read tables take the database as an
 * argument.
 */
#include "shell/admin/companyrules.h"

#include "core/taxpayer.h"
#include "core/text.h"
#include "data/database.h"
#include "shell/admin/userrules.h"

namespace fat::admin {

using fat::data::Filter;
using fat::data::Row;
using fat::data::Table;

QString CompanyRules::alignCode(const QString &typed)
{
    return fat::alignRight(typed, 3);
}

// The marks go first: "(11) 4321-9876" becomes "1143219876" and then gets two spaces in front.
// Aligning first would count the marks as places.
QString CompanyRules::alignPhone(const QString &typed)
{
    return fat::alignRight(SoDigito(typed), 12);
}

QString CompanyRules::taxpayerDigits(const QString &typed)
{
    return SoDigito(typed);
}

QString CompanyRules::taxpayerRefusal(const QString &cgc, const QString &tipoinscr)
{
    // Any type other than "2", an unset one included, has its number checked as a CNPJ.
    if (cgc.trimmed().isEmpty() || tipoinscr.trimmed() == u"2")
        return {};
    return fat::cnpjValido(cgc) ? QString() : QStringLiteral("C.N.P.J. inválido.");
}

QList<CheckMessage> CompanyRules::presalva(const Row &typed, bool codeHeldByLive)
{
    const QString title = QStringLiteral("Atenção ...");
    QList<CheckMessage> out;
    auto blank = [&](const char *field) { return typed.text(QString::fromLatin1(field)).trimmed().isEmpty(); };
    // A missing code and a code already in use exclude each other, so at most one message concerns
    // the code.
    if (blank("numero"))
        out.append({title, QStringLiteral("Empresa - não informada.")});
    else if (codeHeldByLive)
        out.append({title, QStringLiteral("Empresa %1 já cadastrado.").arg(alignCode(typed.text(QStringLiteral("numero"))))});
    if (blank("razao"))
        out.append({title, QStringLiteral("Razão - não informada.")});
    if (blank("logradouro"))
        out.append({title, QStringLiteral("Logradouro - não informado.")});
    if (blank("bairro"))
        out.append({title, QStringLiteral("Bairro - não informado.")});
    if (blank("cidade"))
        out.append({title, QStringLiteral("Cidade - não informada.")});
    if (blank("ufempresa"))
        out.append({title, QStringLiteral("Unidade Federativa - não informada.")});
    // A blank number passes here, because taxpayerRefusal accepts it; the message is for wrong
    // digits.
    if (const QString refused = taxpayerRefusal(typed.text(QStringLiteral("cgc")), typed.text(QStringLiteral("tipoinscr")));
        !refused.isEmpty())
        out.append({title, refused});
    return out;
}

// The same ten fields for which emptiedMessage has a text; a field added to one has to be added to
// the other.
QStringList CompanyRules::requiredOnEdit()
{
    return {QStringLiteral("numero"),     QStringLiteral("razao"),  QStringLiteral("fantasia"),
            QStringLiteral("cgc"),        QStringLiteral("logradouro"), QStringLiteral("bairro"),
            QStringLiteral("ufempresa"),  QStringLiteral("cidade"), QStringLiteral("fone"),
            QStringLiteral("tipoinscr")};
}

QString CompanyRules::emptiedMessage(const QString &field)
{
    if (field == u"numero") return QStringLiteral("Empresa - não informado.");
    if (field == u"razao") return QStringLiteral("Razão Social - não informado.");
    if (field == u"fantasia") return QStringLiteral("Fantasia - não informado.");
    if (field == u"cgc") return QStringLiteral("Nº de inscrição - não informado.");
    if (field == u"logradouro") return QStringLiteral("Logradouro - não informado.");
    if (field == u"bairro") return QStringLiteral("Bairro - não informado.");
    if (field == u"ufempresa") return QStringLiteral("Unidade Federativa - não informado.");
    if (field == u"cidade") return QStringLiteral("Cidade - não informada.");
    if (field == u"fone") return QStringLiteral("Telefone - não informado.");
    if (field == u"tipoinscr") return QStringLiteral("Tipo de inscrição não informado.");
    return QString();
}

bool CompanyRules::hasMovements(fat::data::Database &db, const QString &code)
{
    // The delete rules that the program declares for the register: an installation whose stored
    // dictionary predates one of them is covered as well.
    Row company;
    // Put in its stored form, as "7" would not match a holder's "  7". The row carries nothing
    // else, so the rules' parent fields are expected to be numero alone.
    company.set(QStringLiteral("numero"), alignCode(code));
    for (const fat::data::DeleteRule &rule : fat::data::Dictionary::builtin().require(EmpresaTable).deleteRules) {
        const auto [holderDb, holderName] = fat::data::splitQualified(rule.table);
        Q_UNUSED(holderName);
        if (!db.hasDatabase(holderDb) || !db.dictionary().contains(rule.table))
            continue; // a holder that is not installed holds nothing
        Filter f;
        // fields[i] of the holder pairs with parentFields[i] of the company, so both lists need
        // the same order and length.
        for (int i = 0; i < rule.fields.size(); ++i)
            f.equal(rule.fields[i], company.value(rule.parentFields[i]));
        // One row is enough to decide, hence the limit of 1.
        if (Table(db, rule.table).count(f.limit(1)) > 0)
            return true;
    }
    return false;
}

std::optional<Row> CompanyRules::quickSearch(fat::data::Database &db, const QString &text)
{
    Table empresa(db, EmpresaTable);
    const QString typed = text.trimmed();
    Filter byName;
    // Without text the filter keeps just its order, so the result is the first company by name,
    // not by code.
    if (!typed.isEmpty())
        byName.beginsWith(QStringLiteral("razao"), typed);
    byName.orderBy({QStringLiteral("razao")}).limit(1);
    if (auto row = empresa.first(byName))
        return row;
    return empresa.first();
}

QString CompanyRules::deleteRefusedText(const QString &code)
{
    // The stored code is padded, so "  7" is shown as "7".
    return QStringLiteral("Empresa %1 não pode ser excluida. A mesma possui movimentação.")
        .arg(code.trimmed().toUpper());
}

QString CompanyRules::codeChangeRefusedText(const QString &code)
{
    return QStringLiteral("Empresa %1 não pode ter o código alterado. A mesma possui movimentação.")
        .arg(code.trimmed().toUpper());
}

QString Endereco(const Row &e)
{
    auto t = [&](const char *field) { return e.text(QString::fromLatin1(field)).trimmed(); };
    QString line = QStringLiteral("Endereço: ") + t("logradouro") + QStringLiteral(", ") + t("nume");
    const QString compl_ = t("compl");
    if (!compl_.isEmpty())
        line += u'/' + compl_;
    // Cut by position, so it must be stored as eight digits without marks: "01310100" prints as
    // "01310-100".
    const QString cep = e.text(QStringLiteral("cep"));
    line += QStringLiteral(" - ") + t("bairro") + QStringLiteral(" - ") + t("cidade") + QStringLiteral(" - ")
        + e.text(QStringLiteral("ufempresa")) + QStringLiteral("     CEP: ") + cep.left(5) + u'-' + cep.mid(5, 3);
    return line;
}

} // namespace fat::admin
