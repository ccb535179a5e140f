#pragma once

#include <QString>
#include <optional>

namespace fat::data {
class Database;
}

namespace fat::masters {

// The rules of the master records, kept apart from their windows.

// A CPF passes when blank; otherwise it must be eleven digits, none blank, whose last two
// are the check digits of the first nine. The same rule on inclusion and on edit.
bool cpfAceito(const QString &cpf);
// A CNPJ passes when blank; otherwise the check digits of its first twelve characters, a
// blank read as 0, must give back all fourteen (so a CNPJ with a blank never passes).
bool cnpjAceito(const QString &cgc);

// A material code as stored under the alignment of parcomum ("D" right, else left).
QString alinhaItem(const QString &typed, const QString &alinhamat);

// Quick searches: bound, indexed queries that return the id of the row found.
struct Busca
{
    // The first row in `field` order whose `field` begins with the trimmed text (case
    // counts); the first in that order for an empty text.
    static std::optional<qint64> porInicio(data::Database &db, const QString &table, const QString &field,
                                           const QString &text);
    // The first material in code order whose code without blanks and the trimmed text agree
    // over the length of the shorter of the two.
    static std::optional<qint64> materialPorCodigo(data::Database &db, const QString &text,
                                                   const QString &alinhamat);
    // The supplier whose code is the typed number.
    static std::optional<qint64> fornecedorPorCodigo(data::Database &db, const QString &text);
};

// An agent with commission rows in any company.
bool comissionadoComMovimento(data::Database &db, qint64 vend);

} // namespace fat::masters
