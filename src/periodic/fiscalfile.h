#pragma once

#include "core/decimal.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace fat::data {
class Database;
}

// The fiscal file of a company's period: the records 10, 11, 50, 54, 75 and 90 in fixed
// widths, built from plain values, and the file written whole or not at all.
namespace fat::periodic {

struct FiscalCompany
{
    QString cgc, estadual, razao, cidade, uf, fax;
    QString logradouro, nume, complemento, bairro, cep, respons, fone;
};

// The partner of an invoice: the supplier of an incoming one, else the customer. A missing
// partner reads as empty.
struct FiscalPartner
{
    QString cgc, insc, esta;
};

struct FiscalLine
{
    QString item;
    Decimal qtde, punit, valodesc, icms, ipi;
};

struct FiscalInvoice
{
    QString nota;  // as stored, right-aligned in ten
    QString serie;
    QChar entsaida = u'S';
    QDate emissao;
    qint64 nato = 0;
    bool hasNature = false; // the nature of operation exists
    QString codtrib;        // of the nature; empty without one
    bool hasTreatment = false;
    QString ticms;          // "1" taxed, "2" exempt, "3" other; empty without a treatment
    Decimal totnota, baseicms, toticms, totprod, icms;
    bool cancela = false;
    FiscalPartner partner;
    QList<FiscalLine> lines; // in the order they were written
};

// The material of a product code, with the base reduction of its tax-situation code.
struct FiscalMaterial
{
    QString nome, unid;
    Decimal ipi, icms, redicms;
};

struct FiscalData
{
    FiscalCompany company;
    QDate dataini, datafim;
    QList<FiscalInvoice> invoices;               // in the order of company and number
    QHash<QString, FiscalMaterial> materials;    // by product code (the trimmed item, 14 wide)
};

struct FiscalCounts
{
    // The types written; no record 51, 53 or 74 is produced.
    int r50 = 0, r54 = 0, r75 = 0;
    int lines() const { return 3 + r50 + r54 + r75; }
};

struct FiscalFile
{
    QStringList lines; // 126 characters each, without the line end
    FiscalCounts counts;
    // Values that do not fit their fields; the file is not to be written while any is here.
    QStringList overflows;
};

// Field formats of the layout.
namespace fiscal {
QString text(const QString &value, int width);
QString zeroFilled(const QString &value, int width);
// A numeric field taken from stored text: its digits, zero-filled. A source with more digits
// than the field loses leading zeros only (an area code's "0014" goes first); empty when the
// digits still do not fit.
QString digits(const QString &source, int width);
// The digits of the absolute value with `decimals` implied, zero-filled; empty when they do
// not fit `width`.
QString amount(const Decimal &value, int width, int decimals = 2);
QString date(const QDate &d);
// The cleanings of a state registration: the company's in record 10, the partner's in
// record 50, the company's in record 90.
QString companyRegistration(const QString &estadual);
QString partnerRegistration(const QString &insc);
QString companyRegistration90(const QString &estadual);
// The product code of an item line: trimmed, first 14 characters.
QString productCode(const QString &item);
// The invoice number: the last six of its digits, zero-filled.
QString invoiceNumber(const QString &nota);
} // namespace fiscal

// Builds every record of one generation, each type in the order the layout classifies it:
// 50 by date, 54 by partner, series, number and item, 75 by product code.
FiscalFile buildFiscalFile(const FiscalData &data);

// The file's bytes: the lines in Latin-1, each ended by CR LF.
QByteArray fiscalFileBytes(const QStringList &lines);

// Reads the company's invoices whose issue date lies in the period (an empty end is open; an
// empty issue date counts as earlier than every date), in the order of their number, with
// their lines, partners, treatments and the products' materials. False, with the reason.
bool readFiscalData(data::Database &db, const QString &empr, const QDate &dataini, const QDate &datafim,
                    FiscalData &out, QString *error = nullptr);

// Writes the bytes to a temporary file in the folder of `path`, then puts it in place of
// `path`. On any failure (or when `progress` answers false) nothing is left at `path` but
// what was there before, and `error` says why.
bool writeFiscalFile(const QByteArray &bytes, const QString &path, QString *error = nullptr,
                     const std::function<bool(int done, int total)> &progress = {});
// The same for lines, which must be 126 characters each.
bool writeFiscalFile(const QStringList &lines, const QString &path, QString *error = nullptr,
                     const std::function<bool(int done, int total)> &progress = {});

} // namespace fat::periodic
