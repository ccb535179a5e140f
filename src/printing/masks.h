#pragma once

// The masks moved to core; this header keeps the printing names for the callers not yet moved.
#include "core/masks.h"

namespace fat::printing {

using fat::CepMask;
using fat::CnpjMask;
using fat::formatInvoiceNumber;
using fat::formatNumber;
using fat::formatTextMask;
using fat::formatWhole;
using fat::MaskOptions;
using fat::PhoneMask;

} // namespace fat::printing
