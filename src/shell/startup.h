#pragma once

namespace fat::shell {

// The start-up of the program in the current folder: installation check (offering to create
// one), schema upgrade, users, menu bar, login, bars, then the event loop. Returns the
// program's exit code. Needs a QApplication.
int runProgram();

} // namespace fat::shell
