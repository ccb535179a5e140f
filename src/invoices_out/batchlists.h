#pragma once

// The selection lists live with the report engine, shared by every selection window.
#include "reports/selectionlists.h"

namespace fat::invoices_out {

using reports::allCostCentres;
using reports::allCustomers;
using reports::allSuppliers;
using reports::costCentreEntries;
using reports::entryCostCentre;
using reports::entryNumber;
using reports::natureEntries;
using reports::partnerEntries;

} // namespace fat::invoices_out
