#pragma once

#include "complementary/complementary.h"
#include "printing/invoiceissue.h"

class QWidget;

namespace fat::data {
class Database;
}

namespace fat::complementary {

// The print flow of the complementary windows: the questions through the messages service,
// the form's jobs through the form sink, the blank sheet through the report output, and the
// printed flag committed at once when the user confirms.
class ComplementaryPrinter : public printing::PrintFlow
{
public:
    ComplementaryPrinter(data::Database &db, const Direction &direction, QWidget *parent = nullptr)
        : PrintFlow(db, parent), direction_(direction)
    {
    }

    // "Contínuo": the firm layout the print parameters name, of the invoice `id` as stored,
    // while it is still the one shown, unprinted and uncancelled.
    Outcome formcontinuo(qint64 id, const documents::InvoiceKey &shown);
    // "Em branco": the direction's report layout, previewed; likewise.
    Outcome folhabranco(qint64 id, const documents::InvoiceKey &shown);
    // The same for the invoice stored under `key` now.
    Outcome formcontinuo(const documents::InvoiceKey &key);
    Outcome folhabranco(const documents::InvoiceKey &key);

private:
    const Direction &direction_;
};

} // namespace fat::complementary
