#pragma once

#include "FileBytes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// What Linux's /proc tells of a process a test started: the files it holds open, its state and
// the fields of its status files.

// The descriptor (its number, as text) through which process pid holds the file at path, or an
// empty text.
inline QString descriptorOf(qint64 pid, const QString& path)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    // A folder name that is not UTF-8 has no canonical text; both sides then hold Qt's text.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString target = canonical.isEmpty() ? path : canonical;
    for (const QString& name :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds.filePath(name)) == target)
            return name;
    return {};
}

// Whether process pid holds a descriptor of the file at path.
inline bool holdsOpen(qint64 pid, const QString& path)
{
    return !descriptorOf(pid, path).isEmpty();
}

// The text after "key:" on its line of process pid's /proc file named file ("status", "io",
// "fdinfo/3"), without the blanks around it; empty when the file has no such line.
inline QByteArray procField(qint64 pid, const QString& file, const QByteArray& key)
{
    const QByteArray bytes = readFile(QStringLiteral("/proc/%1/%2").arg(pid).arg(file));
    for (const QByteArray& line : bytes.split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

// Whether process pid is stopped by a signal.
inline bool isStopped(qint64 pid)
{
    return readFile(QStringLiteral("/proc/%1/stat").arg(pid)).contains(") T ");
}
