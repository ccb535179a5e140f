#pragma once

// The lookup window's controls moved down to ui, where the master and title windows take them
// from too; this header keeps the lookup name for the lookup windows.
#include "ui/lookupwindow.h"

namespace fat::lookup {
using LookupWindow = fat::ui::LookupWindow;
} // namespace fat::lookup
