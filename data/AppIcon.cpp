#include "AppIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

QIcon appIcon()
{
    // Once the program has given the application its icon, every window shares that one, so the
    // pictures are decoded once for the whole run, not again for each window.
    const QIcon shared = QGuiApplication::windowIcon();
    if (!shared.isNull())
        return shared;
    QIcon icon;
    // Each picture's size is read from the picture itself, so a size added to the resources
    // needs no change here. The names are matched by hand: a name filter would build a regular
    // expression, and bring the expression engine's code into memory at every start.
    const QFileInfoList entries = QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files);
    for (const QFileInfo& picture : entries) {
        const QString name = picture.fileName();
        if (name.startsWith(QLatin1String("jorvaste95")) && name.endsWith(QLatin1String(".png")))
            icon.addFile(picture.filePath());
    }
    return icon;
}
