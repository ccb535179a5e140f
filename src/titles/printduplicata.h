#pragma once

#include "core/decimal.h"
#include "documents/titles.h"
#include "printing/printjob.h"

#include <QDate>
#include <QList>
#include <QString>

namespace fat::data {
class Row;
}

// The pre-printed duplicata layouts: each title is one print job of its own.
namespace fat::titles {

// A title's customer as the forms print it. `found` false: no customer (code 0) or none
// with that code; the layouts then print blank customer fields.
struct PrintCustomer
{
    bool found = false;
    QString nome, fanta, logra, nume, complemento, cep, cida, esta, cgc, insc, inscm;
    QString lograc, numec, complc, bairc, cidac, estac, cepc;

    // From a clientes row; a field the installed table does not carry reads blank.
    static PrintCustomer fromRow(const data::Row &row);
};

// The clientes fields the forms read, in this order.
QStringList printCustomerFields();

// Patterns of the forms, always with the Brazilian marks.
QString moneyPattern(const Decimal &value);    // 9.999.999,99 in 12, blank on zero, asterisks when too wide
QString percentPattern(const Decimal &value);  // 999,99 in 6, blank on zero
QString cepPattern(const QString &cep);        // 99999-999
QString cnpjPattern(const QString &cgc);       // 99 999 999/9999 99
QString datePattern(const QDate &date);        // dd/mm/yyyy; an empty date "  /  /    "

// Where the firm layout of the duplicata window and that of the batch place their columns.
enum class ZambrelitoColumns { Window, Batch };

printing::PrintJob zambrelitoJob(const documents::Title &t, const PrintCustomer &c, ZambrelitoColumns columns);
printing::PrintJob lumbrenaJob(const documents::Title &t, const PrintCustomer &c);

// One item of parpdupl: where it goes and whether it is printed.
struct FormPosition
{
    int linha = 0;
    int coluna = 0;
    bool imprimir = false;
};

// The table-driven layout: item k at positions[k-1] (missing items are not printed); the
// amount in words in `linExtenso` lines (1..3) of `colExtenso` characters (1..215).
printing::PrintJob formcontinuoJob(const documents::Title &t, const PrintCustomer &c,
                                   const QList<FormPosition> &positions, int linExtenso, int colExtenso);

// Layout names of the invoice print parameters that the duplicata printing carries.
inline const QString Zambrelito = QStringLiteral("zambrelito");
inline const QString Lumbrena = QStringLiteral("lumbrena");
inline const QString Formcontinuo = QStringLiteral("formcontinuo");

} // namespace fat::titles
