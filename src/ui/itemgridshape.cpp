/*
 * Turns the parameter row into the set of item-grid columns, the price mask and the place of the
 * discount, and narrows the price field to match the mask.
 */
#include "ui/itemgridshape.h"

namespace fat::ui {

using data::Row;

QStringList GridShape::fields() const
{
    QStringList f = {QStringLiteral("item"), QStringLiteral("nomeitem"), QStringLiteral("unid"),
                     QStringLiteral("qtde"), QStringLiteral("peso")};
    if (percentColumn)
        f << QStringLiteral("percdesc");
    if (valueColumn)
        f << QStringLiteral("valodesc");
    f << QStringLiteral("punit") << QStringLiteral("ipi");
    if (substitution)
        f << QStringLiteral("substrib");
    f << QStringLiteral("ptotal");
    return f;
}

QString GridShape::priceMask() const
{
    // With 4 decimals this gives "9,999,999,999.9999".
    return QStringLiteral("9,999,999,999.") + QString(priceDecimals, u'9');
}

GridShape montagrid(const Row &parametr)
{
    GridShape s;
    s.substitution = parametr.logical(QStringLiteral("substrib"));
    const qint64 nd = parametr.decimal(QStringLiteral("ndecimal")).toInteger();
    // Only 3 to 6 are taken; 0, 2 or 7 all give 2.
    s.priceDecimals = nd >= 3 && nd <= 6 ? int(nd) : 2;
    const QString desconto = parametr.text(QStringLiteral("desconto"));
    const QString mododesc = parametr.text(QStringLiteral("mododesc"));
    // "M" gives exactly one discount column, the percent one unless the mode is "V". "N" puts the
    // discount in the header, as a value unless the mode is "P". Other codes leave no discount
    // anywhere.
    if (desconto == u"M") {
        s.valueColumn = mododesc == u"V";
        s.percentColumn = !s.valueColumn;
    } else if (desconto == u"N") {
        s.header = mododesc == u"P" ? GridShape::HeaderDiscount::Percent : GridShape::HeaderDiscount::Value;
    }
    return s;
}

data::FieldDef cellField(const data::FieldDef &stored, int priceDecimals)
{
    data::FieldDef f = stored;
    if (f.name == u"punit" && f.type == data::FieldType::Numeric && priceDecimals < f.decimals) {
        // Width and decimals shrink together: width 15 with 6 decimals becomes 11 with 2, still
        // leaving 9. The width must change first, while f.decimals holds the stored count.
        f.width -= f.decimals - priceDecimals;
        f.decimals = priceDecimals;
    }
    return f;
}

} // namespace fat::ui
