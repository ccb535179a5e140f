/*
 * Creates a captioned percentage box, binds it to the form as an amount, limits what can be typed
 * and puts it on the grid. The page owns both widgets.
 */
#include "lookup/rateboxes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace fat::lookup {

QLineEdit *addPercentBox(ui::RecordForm &form, const data::FieldDef &field, QGridLayout *layout, QWidget *page,
                         const QString &boxName, const QString &label)
{
    auto *caption = new QLabel(label, page);
    auto *box = new QLineEdit(page);
    box->setObjectName(boxName);
    caption->setBuddy(box);
    form.bindAmount(field, box);
    // "999.99": three whole digits and two decimals at most.
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}(,\\d{0,2})?")), box));
    // The row is taken once, before anything is added, because placing the caption raises
    // rowCount().
    const int row = layout->rowCount();
    layout->addWidget(caption, row, 0);
    layout->addWidget(box, row, 1);
    return box;
}

} // namespace fat::lookup
