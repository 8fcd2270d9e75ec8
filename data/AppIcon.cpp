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
    // needs no change here.
    const QFileInfoList pictures =
        QDir(QStringLiteral(":/icons")).entryInfoList({QStringLiteral("jorvaste95*.png")});
    for (const QFileInfo& picture : pictures)
        icon.addFile(picture.filePath());
    return icon;
}
