#pragma once

#include <QString>

namespace fattest {

// Folder of the test's own fixtures (tests/<folder>).
QString fixtureDir();

} // namespace fattest
