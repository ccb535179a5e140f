/*
 * Loads Qt's Brazilian Portuguese catalogue and installs it for the whole application.
 */
#include "ui/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace fat::ui {

bool installQtTranslation(QCoreApplication &app)
{
    // The application is the parent because installTranslator does not take ownership.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace fat::ui
