#include "AtomicFile.h"

#include "Failure.h"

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
    // A short write is no error by itself (the disk filled up part way); writing the rest
    // then fails with the reason.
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
