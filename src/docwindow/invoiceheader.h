#pragma once

// The header controls the four invoice windows have alike, as declarations (headerform.h),
// and the bindings of the fields they show and take alike to the nota. Each window lays
// these out in its own order and adds its own.
#include "docwindow/headerform.h"
#include "docwindow/headerbinding.h"
#include "documents/invoice.h"

namespace fat::docwindow::invoicehdr {

extern const QString ForeignText;

HeaderField company();
HeaderField number();
HeaderField serie();
HeaderField issue();
HeaderField exit();
HeaderField exitHour(bool masked);
// The two natures on a row of their own.
HeaderFields natures();
HeaderField customer();
// The agent and his percentage.
HeaderFields agent();
HeaderField carrier(const QString &table = QStringLiteral("fatura.transpor"));
HeaderField costCentre();
// Who pays the freight (its two buttons so named), the plate and its state.
HeaderFields freight(const QString &issuer, const QString &addressee);
// Quantity, kind and number of the volumes, and their mark when `mark`.
HeaderFields volumes(bool mark);
HeaderField mark();
HeaderField grossWeight();
HeaderField netWeight();
// Freight, insurance and expenses, on a new row.
HeaderFields charges();
HeaderField valueDiscount();
HeaderField percentDiscount();
HeaderField notice();
// The computed totals on three rows; the ICMS base, the ICMS and the net
// weight, outside the tab order, take a typed correction by mouse.
// The boxes of the substitution base and ICMS and of the IPI total are so named.
HeaderFields totals(const char *subBase = "Tbasesubs", const char *subIcms = "Ticmssubs", const char *ipi = "Ttotalipi");

using Bindings = HeaderBindings<documents::Nota>;
// Series, dates, exit hour (as its box reads it, `hourAsTyped` else), plate, volumes, gross
// weight, charges, freight payer, natures, plate state, and the carrier's list.
Bindings bindings(const QString &issuer, const QString &addressee, bool hourAsTyped = false);
// What the outgoing windows add: the agent's percentage, the header discount by value or by
// percentage (taken back only while `byValue` or `byPercent` says the header holds it), and
// the customer's and agent's lists, whose picks and the agent's Delete the window runs.
Bindings outgoingBindings(std::function<bool()> byValue, std::function<bool()> byPercent);
// The binding of `name` in `table`, to change it; none when it has none.
HeaderBinding<documents::Nota> *find(Bindings &table, const QString &name);
void remove(Bindings &table, const QString &name);

} // namespace fat::docwindow::invoicehdr
