#include "app/composition.h"
#include "shell/maintenance/commands.h"
#include "ui/translation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <memory>

int main(int argc, char *argv[])
{
    fat::app::registerCommands();

    // Only the commands that open windows get a GUI application, so the others run
    // where there is no display at all.
    bool gui = false;
    if (argc > 1) {
        QStringList rest;
        for (int i = 2; i < argc; ++i)
            rest << QString::fromLocal8Bit(argv[i]);
        const auto *c = fat::maintenance::findCommand(QString::fromLocal8Bit(argv[1]));
        gui = c && c->wantsGui(rest) && !rest.contains(QStringLiteral("--help"));
        // Without a display the GUI application would abort the process: say so instead.
        if (gui && !fat::maintenance::displayAvailable(argc, argv)) {
            QTextStream(stderr) << fat::maintenance::needsDisplayMessage(*c) << "\n";
            return 1;
        }
    }
    std::unique_ptr<QCoreApplication> app(gui ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    fat::ui::installQtTranslation(*app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    return fat::maintenance::dispatch(app->arguments().mid(1), out, err);
}
