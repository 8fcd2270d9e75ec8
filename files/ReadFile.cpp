#include "ReadFile.h"

#include "Failure.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void openForReading(QFile& file, const QString& path)
{
    // QFile warns on the console for an empty name; it is simply a file that is not there.
    if (path.isEmpty())
        throw failureFromFile(file, path, true);

    // Opened without blocking, so that a FIFO opens at once, and checked on the open file
    // itself, so that nothing can be swapped in between the check and the read.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw failureFromFile(file, path, true);
    // O_NONBLOCK changes nothing for the reads of a regular file, so it can stay set.
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw Failure(FailureCode::PathFileAccess, path);
    }
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw failureFromFile(file, path, true);
    }
}
