#include "docwindow/invoicewindow.h"

#include "data/database.h"

namespace fat::docwindow {

InvoiceWindow::InvoiceWindow(const QString &windowName, QWidget *parent)
    : DocumentWindow(windowName, QStringLiteral("fatura.nota"), u'R', parent), store_(data::Database::current())
{
}

} // namespace fat::docwindow
