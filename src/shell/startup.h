#pragma once

#include <functional>

namespace fat::shell {

class WindowRegistry;

// The start-up of the program in the current folder: installation check (offering to create
// one), the windows registered by `registerWindows` (the program's composition), schema
// upgrade, users, menu bar, login, bars, then the event loop. Returns the program's exit
// code. Needs a QApplication.
int runProgram(const std::function<void(WindowRegistry &)> &registerWindows);

} // namespace fat::shell
