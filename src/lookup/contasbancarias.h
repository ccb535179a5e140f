#pragma once

#include "data/table.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace fat::lookup {

// The rules of the bank accounts of one company, kept apart from the window.
class ContasBancarias
{
public:
    static QString table() { return QStringLiteral("geral.bancos"); }

    // "Agência/Conta" of the list: 12-3/45-6, the separators staying when digits are blank.
    static QString agenciaConta(const data::Row &row);
    // The number a quick-search text begins with, leading blanks skipped; 0 without digits.
    static qint64 leadingNumber(const QString &text);
    // Index in `rows` (one company's accounts in code order) where a quick search for `text`
    // lands: the first account with that code, else the first account; -1 with no rows.
    static int quickSearch(const QList<data::Row> &rows, const QString &text);

    // The code checks: "Código - não informado." for code 0, "Banco <n> já cadastrado
    // p/esta Empresa." for a code another account of `empresa` holds (`row`'s own id excluded).
    static QStringList codeMessages(data::Table &bancos, const QString &empresa, const data::Row &row);
    // The test before saving an inclusion: the code checks, then the five fields that must
    // not be blank, one message each, in order.
    static QStringList presalva(data::Table &bancos, const QString &empresa, const data::Row &row);
};

} // namespace fat::lookup
