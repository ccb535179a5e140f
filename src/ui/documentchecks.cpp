/*
 * Asks the document rules whether the invoice's figures can be saved and shows the reason when
 * they cannot.
 */
#include "ui/documentchecks.h"

#include "data/database.h"
#include "data/error.h"
#include "ui/messages.h"
#include "ui/session.h"

namespace fat::ui {

bool figuresFit(QWidget *window, const documents::Nota &nota, const QList<documents::Compnota> &lines,
                const documents::TaxOptions &options, bool linesWritten)
{
    QString why;
    try {
        why = documents::figuresRefusal(data::Database::current(), Session::instance().parametr(), nota, lines, options,
                                           linesWritten);
    } catch (const data::DataError &e) {
        // A database error becomes the reason, so a check that could not be completed also holds
        // back the save.
        why = e.message();
    }
    if (why.isEmpty())
        return true;
    messages().message(window, QStringLiteral("Atenção !!!"), why, Messages::Icon::Critical);
    return false;
}

} // namespace fat::ui
