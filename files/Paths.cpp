/*
 * Builds and tests paths as plain text, with "/" as the only separator.
 */
#include "Paths.h"

#include <QDir>

QString ProgramDir()
{
    QString dir = QDir::currentPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString lastPathComponent(const QString& path)
{
    // Without a "/", lastIndexOf gives -1, so mid(0) returns everything.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isDefaultVocabulary(const QString& path)
{
    return path.endsWith(DefaultVocabularyName, Qt::CaseSensitive);
}
