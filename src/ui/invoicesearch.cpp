/*
 * Holds one replaceable factory and uses it to build and show the search window; the caller gets
 * nullptr when none is set or the factory itself returns null.
 */
#include "ui/invoicesearch.h"

#include <QWidget>

namespace fat::ui {

namespace {

// Created at first use, so registration does not depend on static initialisation order.
InvoiceSearchFactory &factory()
{
    static InvoiceSearchFactory f;
    return f;
}

} // namespace

void registerInvoiceSearch(InvoiceSearchFactory f) { factory() = std::move(f); }
bool hasInvoiceSearch() { return bool(factory()); }

QWidget *openInvoiceSearch(InvoiceSearchClient &client, QWidget *parent)
{
    if (!factory())
        return nullptr;
    QWidget *search = factory()(client, parent);
    if (search)
        search->show();
    return search;
}

void clearInvoiceSearch() { factory() = nullptr; }

} // namespace fat::ui
