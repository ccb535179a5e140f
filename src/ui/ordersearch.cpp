/*
 * Holds the one registered factory for the order search and opens the search through it;
 * registering again replaces the factory.
 */
#include "ui/ordersearch.h"

#include <QWidget>

namespace fat::ui {

namespace {

OrderSearchFactory &factory()
{
    // Built on first use, so registration works even before main.
    static OrderSearchFactory f;
    return f;
}

} // namespace

void registerOrderSearch(OrderSearchFactory f) { factory() = std::move(f); }
bool hasOrderSearch() { return bool(factory()); }

QWidget *openOrderSearch(OrderSearchClient &client, QWidget *parent)
{
    if (!factory())
        return nullptr;
    QWidget *search = factory()(client, parent);
    if (search)
        search->show();
    return search;
}

void clearOrderSearch() { factory() = nullptr; }

} // namespace fat::ui
