#pragma once

class QWidget;

namespace fat::ui {

// The invoices right ("notas"), checked by every invoice window's factory whatever opens it
// (menu or toolbar); without it the user is told so and false comes back.
bool mayOpenInvoices(QWidget *parent);

} // namespace fat::ui
