#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace fat::data {
class Database;
}

// The fiscal file of a company's period: the records 10, 11, 50, 54, 74, 75 and 90 in fixed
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
    int r50 = 0, r51 = 0, r54 = 0, r74 = 0, r75 = 0;
    int lines() const { return 3 + r50 + r51 + r54 + r74 + r75; }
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
// The digits of the absolute value with `decimals` implied, zero-filled; empty when they do
// not fit `width`.
QString amount(const Decimal &value, int width, int decimals = 2);
QString date(const QDate &d);
// The four cleanings of a state registration (records 10, 50, 74 and 90).
QString companyRegistration(const QString &estadual);
QString partnerRegistration50(const QString &insc);
QString partnerRegistration74(const QString &insc);
QString companyRegistration90(const QString &estadual);
// The product code of an item line: trimmed, first 14 characters.
QString productCode(const QString &item);
} // namespace fiscal

// Builds every record of one generation; `today` dates the records 74.
FiscalFile buildFiscalFile(const FiscalData &data, const QDate &today);

// Reads the company's invoices whose issue date lies in the period (an empty end is open; an
// empty issue date counts as earlier than every date), in the order of their number, with
// their lines, partners, treatments and the products' materials. False, with the reason.
bool readFiscalData(data::Database &db, const QString &empr, const QDate &dataini, const QDate &datafim,
                    FiscalData &out, QString *error = nullptr);

// Writes the lines in Latin-1, each ended by CR LF, to a temporary file in the folder of
// `path`, then puts it in place of `path`. On any failure (or when `progress` answers false)
// nothing is left at `path` but what was there before, and `error` says why.
bool writeFiscalFile(const QStringList &lines, const QString &path, QString *error = nullptr,
                     const std::function<bool(int done, int total)> &progress = {});

} // namespace fat::periodic
