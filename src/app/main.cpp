/*
 * Starts the windowed program, giving the shell the function that fills its window registry.
 */
#include "app/composition.h"
#include "shell/startup.h"
#include "ui/translation.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    fat::ui::installQtTranslation(app);
    return fat::shell::runProgram(fat::app::registerWindows);
}
