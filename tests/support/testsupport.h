#pragma once

#include <QByteArray>
#include <QString>

namespace fat::printing {
struct PrintJob;
}

namespace fattest {

// Folder of the test's own fixtures (tests/<folder>).
QString fixtureDir();

// The whole content of a file; empty when it cannot be read.
QByteArray readFile(const QString &path);

// Empty when a pre-printed form's job goes to the printer as the form needs it: its control
// line, then its rows between line ends, ending on the form's last row with no line end
// and no page end after it; else what differs.
QString formJobBytesFault(const fat::printing::PrintJob &job);

} // namespace fattest
