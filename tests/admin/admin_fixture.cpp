#include "admin_fixture.h"

#include <QtTest>

AdminInstallation::AdminInstallation(const QStringList &databases)
{
    installation = fat::data::Installation::create(dir.path(), databases);
    db = std::make_unique<fat::data::Database>(installation);
    fat::data::Database::setCurrent(db.get());
    fat::ui::Messages::install(&messages);
}

AdminInstallation::~AdminInstallation()
{
    fat::ui::Messages::install(nullptr);
    db.reset();
}

fat::data::Row AdminInstallation::parametr()
{
    return *table(QStringLiteral("fatura.parametr")).first();
}

void AdminInstallation::setParametr(const QString &field, const QVariant &value)
{
    fat::data::Row row;
    row.setId(parametr().id());
    row.set(field, value);
    QVERIFY(table(QStringLiteral("fatura.parametr")).update(row).ok());
}
