#pragma once

#include "lookup/lookupwindow.h"

namespace fat::lookup {

// Cost centres: departments, sectors and sections in one code. Opens on the edit page when
// the table is empty; locks in network mode "S".
class Pcustos : public LookupWindow
{
    Q_OBJECT
public:
    explicit Pcustos(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();

protected:
    bool checkKey() override;
    bool checksAtSave() override;

private:
    bool parentExists(const QString &code) const;
};

} // namespace fat::lookup
