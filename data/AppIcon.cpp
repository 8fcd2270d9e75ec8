#include "AppIcon.h"

#include <QDir>
#include <QFileInfo>

QIcon appIcon()
{
    QIcon icon;
    // Each picture's size is read from the picture itself, so a size added to the resources
    // needs no change here.
    const QFileInfoList pictures =
        QDir(QStringLiteral(":/icons")).entryInfoList({QStringLiteral("jorvaste95*.png")});
    for (const QFileInfo& picture : pictures)
        icon.addFile(picture.filePath());
    return icon;
}
