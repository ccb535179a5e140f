#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace fat::shell {

// One desktop program a command may start, with its arguments.
struct DesktopTool
{
    QString program;
    QStringList arguments;
};

// The operating-system commands of the menu and the toolbars. Programs are found on the
// search path and started with an argument list, never through a shell.
class OsCommands
{
public:
    // Finds a program on the search path (empty when absent) and starts one detached
    // (false when it could not start, else its process id in *pid).
    using Finder = std::function<QString(const QString &program)>;
    using Starter = std::function<bool(const QString &path, const QStringList &arguments, qint64 *pid)>;
    using Alive = std::function<bool(qint64 pid)>;
    using UrlOpener = std::function<bool(const QString &url)>;

    static OsCommands &instance();

    // Calculator button: the desktop's calculator when installed (one instance), the
    // program's own calculator when it is absent or already running.
    void calculator(QWidget *parent);
    // "Configurações de vídeo" / "Propriedades de vídeo".
    void displaySettings(QWidget *parent);
    // "Impressoras": a printer tool, else the print server's administration page.
    void printerSettings(QWidget *parent);

    static QList<DesktopTool> calculators();
    static QList<DesktopTool> displayTools();
    static QList<DesktopTool> printerTools();

    // Test seams; empty functions restore the real ones.
    void setFinder(Finder f) { finder_ = std::move(f); }
    void setStarter(Starter s) { starter_ = std::move(s); }
    void setAlive(Alive a) { alive_ = std::move(a); }
    void setUrlOpener(UrlOpener o) { urlOpener_ = std::move(o); }
    void setPrintServerProbe(std::function<bool()> p) { probe_ = std::move(p); }
    void reset();

private:
    OsCommands() = default;
    // Starts the first tool found; false when none is installed or none started.
    bool startFirst(const QList<DesktopTool> &tools, qint64 *pid);
    QString find(const QString &program) const;
    bool start(const QString &path, const QStringList &arguments, qint64 *pid) const;

    Finder finder_;
    Starter starter_;
    Alive alive_;
    UrlOpener urlOpener_;
    std::function<bool()> probe_;
    qint64 calculatorPid_ = 0;
};

} // namespace fat::shell
