#pragma once

#include <QString>
#include <functional>

class QWidget;

// The order search, found by the order windows without knowing where it is built: the search
// registers a factory at start. The window that opens it passes itself as the client: the
// search disables it while open, moves its current order and hands the chosen one back. A
// caller that goes away while its search is open deletes the search first (it calls back).
namespace fat::ui {

// One order the search found, of any company and state: its row id and its key.
struct OrderRef
{
    qint64 id = 0;
    QString empr;
    QString nped;
};

class OrderSearchClient
{
public:
    virtual ~OrderSearchClient() = default;
    // The search holds its caller disabled while it is open.
    virtual void setOrderSearchCallerEnabled(bool enabled) = 0;
    // A search found orders: the caller shows the first one found, though its own list may
    // not hold it (another company's, or one of the other state).
    virtual void orderMoved(const OrderRef &order) = 0;
    // A search found none: the caller moves to the first order of its own list.
    virtual void orderMoveFirst() = 0;
    // The user confirmed the order of the result row reached.
    virtual void orderChosen(const OrderRef &order) = 0;
    // The search closed (after orderChosen, or without a search found anything): the caller
    // shows its current order and puts its number into its number box.
    virtual void orderSearchClosed() {}
};

using OrderSearchFactory = std::function<QWidget *(OrderSearchClient &client, QWidget *parent)>;

void registerOrderSearch(OrderSearchFactory factory);
bool hasOrderSearch();
// Builds and shows the search; nullptr when none is registered.
QWidget *openOrderSearch(OrderSearchClient &client, QWidget *parent);
void clearOrderSearch();

} // namespace fat::ui
