/*
 * Holds one factory for the whole process and opens the consult through it. The caller is disabled
 * on opening and enabled again when the widget is destroyed.
 */
#include "ui/customerconsult.h"

#include <QPointer>
#include <QWidget>

namespace fat::ui {

namespace {
CustomerConsultFactory &factory()
{
    static CustomerConsultFactory f;
    return f;
}
} // namespace

void registerCustomerConsult(CustomerConsultFactory f) { factory() = std::move(f); }

bool hasCustomerConsult() { return bool(factory()); }

QWidget *openCustomerConsult(CustomerConsultCaller &caller, QWidget *parent)
{
    if (!factory())
        return nullptr;
    QWidget *consult = factory()(caller, parent);
    if (!consult)
        return nullptr;
    // Done only once a consult exists, so a failed build leaves the caller usable.
    caller.setConsultCallerEnabled(false);
    // Context `parent`: a caller already gone is not called back.
    QObject::connect(consult, &QObject::destroyed, parent ? static_cast<QObject *>(parent) : consult, [&caller] { caller.setConsultCallerEnabled(true); });
    // Closing must destroy the widget, because destroyed is the signal that enables the caller.
    consult->setAttribute(Qt::WA_DeleteOnClose);
    consult->show();
    return consult;
}

void clearCustomerConsult() { factory() = {}; }

} // namespace fat::ui
