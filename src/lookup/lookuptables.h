#pragma once

namespace fat::shell {
class WindowRegistry;
}

namespace fat::lookup {

// The windows of tax-situation codes, natures of operation, units, states, carriers, bank
// accounts, invoice messages and cost centres, by their names.
void registerLookupWindows2(shell::WindowRegistry &registry);

// Everything the subsystem registers: the code tables' windows and the windows above.
void registerLookup(shell::WindowRegistry &registry);

} // namespace fat::lookup
