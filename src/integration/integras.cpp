/*
 * Runs the stock transfer from two windows, one for exits and one for entries, which differ in
 * their titles and in the Direction they pass down. A static create() checks the right and the
 * stock database, and builds the window after both pass. run() then gathers the period and number
 * limits, asks for confirmation and hands them to a StockTransfer, whose outcome stays in result_
 * for lastResult().
 */
#include "integration/integras.h"

#include "ui/messages.h"
#include "ui/session.h"

#include <QLineEdit>

namespace fat::integration {

using ui::Messages;
using ui::messages;

namespace {

// The session's connection when the window may open: the right, then the stock database.
data::Database *openable(QWidget *parent)
{
    if (!RunWindow::integraPermitida(parent))
        return nullptr;
    data::Database *db = ui::Session::instance().database();
    if (!db)
        return nullptr;
    // Tested before any window is built, so without a stock database the user gets the message and
    // create() returns nullptr.
    if (!data::StockGateway(*db).isPresent()) {
        messages().message(parent, QStringLiteral("Atenção !!!"), data::StockGateway::absentMessage(),
                           Messages::Icon::Warning);
        return nullptr;
    }
    return db;
}

} // namespace

StockTransferWindow::StockTransferWindow(data::Database &db, Direction direction, QWidget *parent)
    : RunWindow(direction == Direction::Exit ? QStringLiteral("integras") : QStringLiteral("integrae"),
                direction == Direction::Exit ? QStringLiteral("Integração controle de estoque - saídas")
                                             : QStringLiteral("Integração controle de estoque - entradas"),
                parent),
      db_(db), direction_(direction)
{
}

void StockTransferWindow::run()
{
    alignLimits();
    StagedSelection selection;
    // Leaving here or at the confirmation keeps in result_ what the run before left there.
    if (!period(&selection.from, &selection.to))
        return;
    if (!confirmed())
        return;
    selection.first = notaini()->text();
    selection.last = notafim()->text();
    const QString empr = ui::Session::instance().companyNumero();
    // The lambda borrows empr and selection by reference and result_ is read right after it, so
    // busy() has to finish the work before it returns.
    busy([&](const std::function<void(int, int)> &progress) {
        result_ = StockTransfer(db_, direction_).run(empr, selection, progress);
    });
    // A run that moved is not announced; one that failed moved nothing and says why.
    if (!result_.ok)
        messages().message(this, QStringLiteral("Atenção !!!"),
                           QStringLiteral("Integração não efetuada.\n%1").arg(result_.error), Messages::Icon::Warning);
}

Integras::Integras(data::Database &db, QWidget *parent) : StockTransferWindow(db, Direction::Exit, parent) {}

Integras *Integras::create(QWidget *parent)
{
    data::Database *db = openable(parent);
    return db ? new Integras(*db, parent) : nullptr;
}

Integrae::Integrae(data::Database &db, QWidget *parent) : StockTransferWindow(db, Direction::Entry, parent) {}

Integrae *Integrae::create(QWidget *parent)
{
    data::Database *db = openable(parent);
    return db ? new Integrae(*db, parent) : nullptr;
}

} // namespace fat::integration
