#include "AtomicFile.h"

#include "Failure.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A write past the process's file-size limit raises SIGXFSZ, which by default ends the
// program on the spot (leaving the temporary file behind). Ignored while we write, it makes
// the write fail with EFBIG instead, and that is reported like any other write error.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_restore = sigaction(SIGXFSZ, &ignore, &m_previous) == 0;
    }
    ~FileSizeSignalIgnored()
    {
        if (m_restore)
            sigaction(SIGXFSZ, &m_previous, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction m_previous {};
    bool m_restore = false;
};

// The file a chain of links at path ends in, every link of it the user's own. Throws
// ForeignLink for the first link that belongs to someone else.
QString throughOwnLinks(const QString& path)
{
    QString at = path;
    // The kernel's own limit on a chain; a longer one is left to the open, which fails on it.
    for (int hop = 0; hop < 40; ++hop) {
        const QByteArray bytes = QFile::encodeName(at);
        struct stat status {};
        if (::lstat(bytes.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return at;
        if (status.st_uid != ::geteuid())
            throw Failure(FailureCode::ForeignLink, at);
        QByteArray target(static_cast<qsizetype>(status.st_size) + 1, '\0');
        const ssize_t length = ::readlink(bytes.constData(), target.data(), target.size());
        if (length <= 0 || length >= target.size())
            return at; // changed under us: the open meets what is there now
        target.truncate(length);
        const QString next = QFile::decodeName(target);
        at = next.startsWith(QLatin1Char('/')) ? next : QFileInfo(at).path() + '/' + next;
    }
    return at;
}

// Whether a link at path belongs to someone else.
bool foreignLink(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode) &&
           status.st_uid != ::geteuid();
}

} // namespace

AtomicFile::AtomicFile(const QString& path, Links links) : m_path(path), m_file(path)
{
    // QSaveFile warns on the console for an empty name; it cannot be written either way.
    if (path.isEmpty())
        throw failureFromFile(m_file, m_path, false);
    // The new file goes in place of the end of the chain, which is no link: QSaveFile has no
    // link of its own to follow then.
    const QString target = links == Links::OwnLinksOnly ? throughOwnLinks(path) : path;
    m_file.setFileName(target);
    // Unbuffered, so that every write reaches the file at once and its result is seen here.
    // Through Qt's write buffer a failed flush is not recorded by QSaveFile, and commit would
    // then put a cut-off file in place of the old one.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw failureFromFile(m_file, m_path, false);
    // A link put in place of the end of the chain since it was looked at (the folder may be
    // another user's to write): the replacement would follow it.
    if (links == Links::OwnLinksOnly && foreignLink(target)) {
        m_file.cancelWriting();
        throw Failure(FailureCode::ForeignLink, target);
    }
}

void AtomicFile::write(const char* data, qsizetype size)
{
    const FileSizeSignalIgnored ignored;
    // A short write is no error to QSaveFile (the disk filled up part way), and commit would
    // accept the cut-off file; writing the rest then fails with the reason, which it records.
    while (size > 0) {
        const qint64 written = m_file.write(data, size);
        if (written <= 0)
            throw failureFromFile(m_file, m_path, false);
        data += written;
        size -= static_cast<qsizetype>(written);
    }
}

void AtomicFile::commit()
{
    if (!m_file.commit())
        throw failureFromFile(m_file, m_path, false);
}
