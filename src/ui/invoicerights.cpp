/*
 * Lets the caller go on when the session holds the "notas" right; otherwise shows an information
 * message over the parent and returns false.
 */
#include "ui/invoicerights.h"

#include "ui/messages.h"
#include "ui/session.h"

namespace fat::ui {

bool mayOpenInvoices(QWidget *parent)
{
    if (Session::instance().right(QStringLiteral("notas")))
        return true;
    messages().message(parent, QStringLiteral("Atenção !!!"),
                       QStringLiteral("Usuário sem permissão para acessar as notas fiscais."),
                       Messages::Icon::Information);
    return false;
}

} // namespace fat::ui
