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

    // "Contínuo": the firm layout the print parameters name.
    Outcome formcontinuo(const documents::InvoiceKey &key);
    // "Em branco": the direction's report layout, previewed.
    Outcome folhabranco(const documents::InvoiceKey &key);

private:
    Outcome confirm(const documents::InvoiceKey &key);
    void refuse(const QString &text);

    data::Database &db_;
    const Direction &direction_;
    QWidget *parent_;
};

} // namespace fat::complementary
