#pragma once

// The order print moved down to reports, where the order window takes it from too; this header
// keeps the orderviews names for their callers here.
#include "reports/orderprint.h"

namespace fat::orderviews {
using fat::reports::OrderPictures;
using fat::reports::orderPages;
using fat::reports::orderPictures;
using fat::reports::orderPrintRows;
using fat::reports::printOrder;
using fat::reports::printRowCount;
using fat::reports::registerOrderLayout;
} // namespace fat::orderviews
