#pragma once

#include "data/table.h"

#include <QList>
#include <QString>
#include <optional>

namespace fat::data {
class Database;
}

namespace fat::admin {

struct CheckMessage;

inline const QString EmpresaTable = QStringLiteral("geral.empresa");

// The rules of the company register.
class CompanyRules
{
public:
    // Codes are right-aligned in their three characters ("7" -> "  7").
    static QString alignCode(const QString &typed);
    // Phone and fax: their digits, right-aligned in 12 characters (marks typed with them
    // never cost a digit).
    static QString alignPhone(const QString &typed);
    // The taxpayer number: its digits only, as typed with or without its marks.
    static QString taxpayerDigits(const QString &typed);
    // The refusal of a taxpayer number whose CNPJ check digits are wrong; empty when it may be
    // kept (empty, or a CEI, whose digits follow another rule).
    static QString taxpayerRefusal(const QString &cgc, const QString &tipoinscr);

    // The checks of a new company, all run, in order; empty when it may be saved.
    // `codeHeldByLive` says whether a stored company has the (aligned) code.
    static QList<CheckMessage> presalva(const fat::data::Row &typed, bool codeHeldByLive);

    // Fields that an existing company cannot have emptied, with the message of each
    // (empty text when the field is not one of them).
    static QString emptiedMessage(const QString &field);
    static QStringList requiredOnEdit();

    // Whether a row of any table that the register's delete rules name holds the code.
    static bool hasMovements(fat::data::Database &db, const QString &code);

    // Quick search: the first company in legal-name order whose name begins with the text
    // (trimmed, case as typed); when none, the first company in code order.
    static std::optional<fat::data::Row> quickSearch(fat::data::Database &db, const QString &text);

    static QString deleteRefusedText(const QString &code);
    // A changed code of a company with movements is refused with this.
    static QString codeChangeRefusedText(const QString &code);
};

// The address line of a company record.
QString Endereco(const fat::data::Row &empresa);

} // namespace fat::admin
