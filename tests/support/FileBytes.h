#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The whole bytes of a file the test writes or looks at; an unreadable file reads as empty, so
// a comparison with the expected bytes fails and names the file's state.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
