#pragma once

#include "lookup/lookupwindow.h"

class QButtonGroup;

namespace fat::lookup {

// Units of measure: what the unit price multiplies, the quantity (1) or the weight (2).
class Punidade : public LookupWindow
{
    Q_OBJECT
public:
    explicit Punidade(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();

    QButtonGroup *opmultip() const { return opmultip_; }

protected:
    void novoRegistro(data::Row &row) override;

private:
    void chosen(int id);
    QButtonGroup *opmultip_ = nullptr;
};

} // namespace fat::lookup
