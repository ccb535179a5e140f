/*
 * Keeps one process-wide map from partner kind to search factory, through which a window opens a
 * search it has no direct knowledge of.
 */
#include "ui/partnersearch.h"

#include <QHash>
#include <QWidget>

namespace fat::ui {

namespace {

QHash<int, PartnerSearchFactory> &factories()
{
    static QHash<int, PartnerSearchFactory> f;
    return f;
}

} // namespace

void registerPartnerSearch(PartnerKind kind, PartnerSearchFactory factory)
{
    // Registering a kind again replaces its factory.
    factories().insert(int(kind), std::move(factory));
}

bool hasPartnerSearch(PartnerKind kind) { return factories().contains(int(kind)); }

QWidget *openPartnerSearch(PartnerKind kind, PartnerSearchClient &client, QWidget *parent)
{
    const auto it = factories().constFind(int(kind));
    // Calling an empty std::function would throw, so an empty factory counts as none.
    if (it == factories().constEnd() || !*it)
        return nullptr;
    QWidget *search = (*it)(kind, client, parent);
    if (search)
        search->show();
    return search;
}

void clearPartnerSearches() { factories().clear(); }

} // namespace fat::ui
