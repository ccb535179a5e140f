/*
 * Picks command icons from the icon theme, gives them a clearly different disabled picture and
 * keeps each finished icon for reuse. commandIcon drives the work: it first has setUpIconTheme
 * settle the theme once per run, then looks in its cache, and only on a miss searches the theme
 * and builds the disabled form. The theme must be settled first because its name is part of the
 * cache key.
 */
#include "ui/icons.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QPainter>
#include <QStandardPaths>

namespace fat::ui {

namespace {
// Installed by the install script (tango-icon-theme): full-colour pictures in plain PNG.
const QString InstalledTheme = QStringLiteral("Tango");
const int Sizes[] = {16, 22, 24, 32, 48};

bool themeInstalled(const QString &theme)
{
    for (const QString &path : QIcon::themeSearchPaths())
        if (QDir(path).exists(theme + QStringLiteral("/index.theme")))
            return true;
    return false;
}

// Works on ARGB32, whose colours are not multiplied by alpha, so grey and opacity can be set
// independently. Opaque black becomes grey 128 and opaque white 255, both with alpha 102;
// transparent pixels stay transparent.
QPixmap faded(const QPixmap &normal)
{
    QImage grey = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb p = line[x];
            // Grey, lighter, and a third as opaque.
            const int g = 128 + qGray(p) / 2;
            line[x] = qRgba(g, g, g, qAlpha(p) * 2 / 5);
        }
    }
    QPixmap out = QPixmap::fromImage(grey);
    // Keeps the picture's logical size equal to the normal one's on high-density screens.
    out.setDevicePixelRatio(normal.devicePixelRatio());
    return out;
}
} // namespace

void setUpIconTheme()
{
    static bool done = false;
    if (done)
        return;
    // Set before the search, so a run that finds no theme does not search the disk again.
    done = true;
    if (!themeInstalled(InstalledTheme)) {
        // Platforms without a desktop (offscreen) search no system folder for themes.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString &dir :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory))
            if (!paths.contains(dir))
                paths << dir;
        QIcon::setThemeSearchPaths(paths);
        if (!themeInstalled(InstalledTheme))
            return;
    }
    // A usable desktop theme stays in charge and Tango only fills its gaps. An empty name, the
    // bare hicolor or a theme without an index file is replaced outright.
    const QString current = QIcon::themeName();
    if (current.isEmpty() || current == QStringLiteral("hicolor") || !themeInstalled(current))
        QIcon::setThemeName(InstalledTheme);
    else
        QIcon::setFallbackThemeName(InstalledTheme);
}

QIcon withDisabledLook(const QIcon &icon)
{
    if (icon.isNull())
        return icon;
    QIcon out;
    for (const int size : Sizes) {
        const QPixmap normal = icon.pixmap(QSize(size, size), QIcon::Normal, QIcon::Off);
        // A size the icon cannot supply is left out; the other sizes still go in.
        if (normal.isNull())
            continue;
        out.addPixmap(normal, QIcon::Normal, QIcon::Off);
        out.addPixmap(icon.pixmap(QSize(size, size), QIcon::Active, QIcon::Off), QIcon::Active, QIcon::Off);
        out.addPixmap(icon.pixmap(QSize(size, size), QIcon::Selected, QIcon::Off), QIcon::Selected, QIcon::Off);
        out.addPixmap(faded(normal), QIcon::Disabled, QIcon::Off);
        // The On state gets the faded picture too, so a checked button also looks disabled.
        out.addPixmap(faded(normal), QIcon::Disabled, QIcon::On);
    }
    return out;
}

QIcon commandIcon(const QStringList &names, QStyle::StandardPixmap fallback)
{
    setUpIconTheme();
    // The windows change their buttons' pictures with every state: each is drawn once.
    static QHash<QString, QIcon> made;
    // The theme name keeps pictures of one theme from being served after a switch to another.
    const QString key = names.join(u'|') + u'#' + QString::number(int(fallback)) + u'#' + QIcon::themeName();
    if (const auto it = made.constFind(key); it != made.constEnd())
        return it.value();
    QIcon icon;
    for (const QString &name : names)
        if (QIcon::hasThemeIcon(name)) {
            icon = QIcon::fromTheme(name);
            break;
        }
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(fallback);
    icon = withDisabledLook(icon);
    made.insert(key, icon);
    return icon;
}

void setPrintButton(QAbstractButton *button, const QString &tip)
{
    button->setProperty("picture", QStringLiteral("printer6.bmp"));
    button->setIcon(commandIcon({QStringLiteral("document-print"), QStringLiteral("printer")}, QStyle::SP_DialogApplyButton));
    button->setToolTip(tip);
}

} // namespace fat::ui
