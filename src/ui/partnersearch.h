#pragma once

#include <QString>
#include <functional>

class QWidget;

// The customer and supplier searches, found by the windows that use them without knowing the
// master-records subsystem: the searches register a factory at start. The window that opens a
// search passes itself as the client that takes the chosen row back.
namespace fat::ui {

enum class PartnerKind {
    Customer, // geral.clientes, code `clie`
    Supplier  // geral.forneced, code `forn`
};

// The row the user confirmed: its code (the table's numeric code) and name.
struct PartnerChoice
{
    PartnerKind kind = PartnerKind::Customer;
    int code = 0;
    QString name;
};

class PartnerSearchClient
{
public:
    virtual ~PartnerSearchClient() = default;
    // The user confirmed a row; the client sets its box and does what a choice there does.
    virtual void partnerChosen(const PartnerChoice &choice) = 0;
    // The search closed without a choice (the client may re-enable itself); default nothing.
    virtual void partnerSearchClosed() {}
    // The code the client holds now, which the search opens on; 0 (the default): the first row.
    virtual int currentPartnerCode() const { return 0; }
};

// Builds the search (modeless, not shown) for `client`, which must outlive it or close it.
using PartnerSearchFactory = std::function<QWidget *(PartnerKind kind, PartnerSearchClient &client, QWidget *parent)>;

void registerPartnerSearch(PartnerKind kind, PartnerSearchFactory factory);
bool hasPartnerSearch(PartnerKind kind);
// Builds and shows the search; nullptr when none is registered.
QWidget *openPartnerSearch(PartnerKind kind, PartnerSearchClient &client, QWidget *parent);
// Forgets every factory (tests).
void clearPartnerSearches();

} // namespace fat::ui
