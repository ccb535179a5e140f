#pragma once

// Where a document window goes when the document it shows leaves its list (issued,
// cancelled, deleted, or refused as changed elsewhere): key queries on the list's index.
#include "data/table.h"

#include <optional>

namespace fat::docwindow {

// The row of `list` after `current`, else the list's last one; none for an empty list or a
// failed read.
std::optional<data::Row> nextOrLast(const data::Table &table, const data::Filter &list,
                                    const std::optional<data::Row> &current);

// The row of `id` while `list` still holds it, else nextOrLast.
std::optional<data::Row> storedOrNext(const data::Table &table, const data::Filter &list, qint64 id,
                                      const std::optional<data::Row> &current);

} // namespace fat::docwindow
