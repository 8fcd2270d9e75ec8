#include "Failure.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Whether the path cannot be looked up because a folder on the way may not be entered.
// QFileInfo then reports the path as missing, though it may well be there.
bool lookupRefused(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) != 0 && errno == EACCES;
}

} // namespace

Failure::Failure(int code, const QString& path)
    : m_code(code), m_path(path),
      m_what(QStringLiteral("failure %1: %2").arg(code).arg(path).toStdString())
{
}

// Qt reports the kind of operation that failed, not the reason (errno is gone or stale by
// the time we see it), so the reason is read back from the file system: what exists, what
// is a folder, what may be read or written. Only a full disk comes from Qt itself, which
// reports ENOSPC on a write as ResourceError.
Failure failureFromFile(const QFileDevice& file, const QString& path, bool reading)
{
    const QFileDevice::FileError error = file.error();
    if (error == QFileDevice::ResourceError)
        return Failure(FailureCode::DiskFull, path);
    if (error == QFileDevice::ReadError)
        return Failure(FailureCode::DeviceIO, path);

    if (!path.isEmpty() && lookupRefused(path))
        return Failure(FailureCode::PermissionDenied, path);
    const QFileInfo info(path);
    if (reading) {
        // For reading, any other missing link of the path is a missing file: what the user
        // has to mend is the file named.
        if (path.isEmpty() || !info.exists())
            return Failure(FailureCode::FileNotFound, path);
        if (info.isDir())
            return Failure(FailureCode::PathFileAccess, path);
        if (!info.isReadable())
            return Failure(FailureCode::PermissionDenied, path);
        return Failure(FailureCode::PathFileAccess, path);
    }

    if (path.isEmpty())
        return Failure(FailureCode::PathFileAccess, path);
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists() || !folder.isDir())
        return Failure(FailureCode::PathNotFound, path);
    if (info.isDir())
        return Failure(FailureCode::PathFileAccess, path);
    // An atomic replace creates a new file in the folder, so the folder must be writable
    // as well as the file itself.
    if (!folder.isWritable() || (info.exists() && !info.isWritable()))
        return Failure(FailureCode::PermissionDenied, path);
    if (error == QFileDevice::WriteError)
        return Failure(FailureCode::DeviceIO, path);
    return Failure(FailureCode::PathFileAccess, path);
}
