#pragma once

#include "shell/datacare/legacyimport.h"

#include <QDialog>

class QTableWidget;

namespace fat::datacare {

// The grid in which the maintainer looks over the legacy records and corrects them before
// they are written; the import goes on when the grid is closed.
class LegacyGrid : public QDialog
{
    Q_OBJECT
public:
    LegacyGrid(const LegacyLayout &layout, const QList<LegacyRecord> &records, QWidget *parent = nullptr);
    // The records as they stand in the grid, each field cut or padded to its width.
    QList<LegacyRecord> records() const;

private:
    const LegacyLayout &layout_;
    QTableWidget *table_ = nullptr;
};

} // namespace fat::datacare
