#include "AtomicFile.h"

#include "Failure.h"

#include <signal.h>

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

} // namespace

AtomicFile::AtomicFile(const QString& path) : m_path(path), m_file(path)
{
    // QSaveFile warns on the console for an empty name; it cannot be written either way.
    if (path.isEmpty())
        throw failureFromFile(m_file, m_path, false);
    // Unbuffered, so that every write reaches the file at once and its result is seen here.
    // Through Qt's write buffer a failed flush is not recorded by QSaveFile, and commit would
    // then put a cut-off file in place of the old one.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw failureFromFile(m_file, m_path, false);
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
