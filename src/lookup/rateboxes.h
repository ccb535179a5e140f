#pragma once

#include "ui/recordform.h"

class QGridLayout;
class QLineEdit;
class QWidget;

namespace fat::lookup {

// A percentage box typed through the mask "999.99" (up to 999,99 with Brazilian marks),
// bound to its field; the box is placed on the next row of `layout`.
QLineEdit *addPercentBox(ui::RecordForm &form, const data::FieldDef &field, QGridLayout *layout, QWidget *page,
                         const QString &boxName, const QString &label);

} // namespace fat::lookup
