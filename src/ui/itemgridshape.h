#pragma once

#include "data/table.h"

#include <QString>
#include <QStringList>

namespace fat::ui {

// The shape of both item grids and of the header's discount boxes by the parameters.
struct GridShape
{
    enum class HeaderDiscount { None, Percent, Value };
    bool substitution = false;  // the "% S.T." column
    bool percentColumn = false; // the "%" column
    bool valueColumn = false;   // the "Desconto" column
    int priceDecimals = 2;      // of the unit-price mask
    HeaderDiscount header = HeaderDiscount::None;

    // The fields of the columns, in the order shown.
    QStringList fields() const;
    // The unit-price mask, "9,999,999,999.99" with priceDecimals decimals.
    QString priceMask() const;
};
GridShape montagrid(const data::Row &parametr);

// The field a work-grid cell takes its typed value into: the stored field, but the unit price
// at the grid's decimals with the stored integer digits, so the cell's maximum is the field's.
data::FieldDef cellField(const data::FieldDef &stored, int priceDecimals);

} // namespace fat::ui
