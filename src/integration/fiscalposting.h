#pragma once

#include "core/decimal.h"
#include "data/fiscalgateway.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

namespace fat::data {
class Database;
}

namespace fat::integration {

// The period and invoice-number bounds of a run. An empty date or a blank number bound is
// open; number bounds compare right-aligned in ten characters, as invoice numbers are stored.
struct InvoiceBounds
{
    QDate from;
    QDate to;
    QString first;
    QString last;
};

// An invoice the run left out, and why.
struct FiscalSkip
{
    QString nota; // as stored
    QString why;
};

struct FiscalRunResult
{
    bool ok = true;
    QString error;    // why nothing was posted
    int invoices = 0; // invoices posted
    int rows = 0;     // book rows written
    QList<FiscalSkip> skipped;
};

// The fiscal-book rows of the printed invoices of a period: written into the fiscal books
// when they are installed, into the staging tables otherwise. The mode is fixed when the
// posting is made. An invoice already present for its company, fiscal number, partner and
// series is not written again; a run is one transaction.
class FiscalPosting
{
public:
    using Book = data::FiscalGateway::Book;

    FiscalPosting(data::Database &db, Book book);

    bool direct() const { return direct_; }
    Book book() const { return book_; }

    // Printed invoices of the book's direction and company within the bounds, in company and
    // number order.
    QList<data::FiscalInvoice> selected(const QString &empr, const InvoiceBounds &bounds);

    // Posts what `selected` returns. `progress` gets (done, total) after each invoice.
    FiscalRunResult post(const QString &empr, const InvoiceBounds &bounds,
                         const std::function<void(int, int)> &progress = {});

    // The one or two book rows of an invoice.
    QList<data::FiscalBookRow> bookRows(const data::FiscalInvoice &nota);

    // The fiscal number of an invoice number: its leading digits once trimmed, zero when it
    // starts with none; nullopt when they do not fit six digits.
    static std::optional<qint64> fiscalNumber(const QString &nota);
    // A nature code as the fiscal books take it: its digits cut to four.
    static QString cfoOf(const Decimal &nato);
    // A number bound as compared: trimmed and right-aligned in ten; blank stays blank.
    static QString boundText(const QString &typed);

private:
    // ticms and tipi of the tax situation that nature `nato` names; blanks when none.
    QPair<QString, QString> taxCodesOf(const Decimal &nato);

    data::Database &db_;
    Book book_;
    bool direct_ = false;
    data::FiscalGateway gateway_;
    QHash<qint64, QPair<QString, QString>> taxCodes_;
};

} // namespace fat::integration
