#pragma once

#include <functional>

class QWidget;

// The customer account consult, found by the title windows without knowing the integration
// subsystem: the consult registers a factory at start. The window that opens it passes itself
// as the caller, which names the customer and is held disabled while the consult is open.
namespace fat::ui {

class CustomerConsultCaller
{
public:
    virtual ~CustomerConsultCaller() = default;
    // The customer whose account is consulted (the current title's `clie`).
    virtual int consultCustomer() const = 0;
    // false when the consult opens, true again when it closes.
    virtual void setConsultCallerEnabled(bool enabled) = 0;
};

// Builds the consult (not shown) for `caller`; nullptr when it cannot open.
using CustomerConsultFactory = std::function<QWidget *(CustomerConsultCaller &caller, QWidget *parent)>;

void registerCustomerConsult(CustomerConsultFactory factory);
bool hasCustomerConsult();
// Builds and shows the consult, the caller disabled until it is destroyed; nullptr when none
// is registered or the factory built none. `parent` must be the caller's window: the caller is
// never called back once it is gone.
QWidget *openCustomerConsult(CustomerConsultCaller &caller, QWidget *parent);
// Forgets the factory (tests).
void clearCustomerConsult();

} // namespace fat::ui
