#pragma once

#include "complementary/complementary.h"

class QWidget;

namespace fat::data {
class Database;
}

namespace fat::complementary {

// The print flow of the complementary windows: the questions through the messages service,
// the form's jobs through the form sink, the blank sheet through the report output, and the
// printed flag committed at once when the user confirms.
class ComplementaryPrinter
{
public:
    enum class Outcome {
        NotPrinted, // refused, or No to the readiness question: nothing printed, nothing changed
        Printed,    // printed, the confirmation answered No: the invoice stays unprinted
        Issued,     // printed and confirmed: impressa is stored
    };

    ComplementaryPrinter(data::Database &db, const Direction &direction, QWidget *parent = nullptr)
        : db_(db), direction_(direction), parent_(parent)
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
    Outcome confirm(qint64 id);
    bool stillPrintable(qint64 id, const documents::InvoiceKey &shown);
    void refuse(const QString &text);

    data::Database &db_;
    const Direction &direction_;
    QWidget *parent_;
};

} // namespace fat::complementary
