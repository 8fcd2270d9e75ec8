#pragma once

// A small file system mounted for one test and filled to the last block, so that a write
// into it fails with "no space left on device" as on a real full disk.
//
// A tmpfs of a few pages is mounted on a folder the test names (root may mount; others
// cannot, and mounted() then says why). The mount is undone when the object goes, also after
// a failed check; a busy mount is detached so that nothing is left behind.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class FullDisk {
public:
    // Mounts a tmpfs of sizeKiB on folder, which is created when missing.
    explicit FullDisk(const QString& folder, int sizeKiB = 64) : m_folder(folder)
    {
        QDir().mkpath(folder);
        const QByteArray where = QFile::encodeName(folder);
        const QByteArray options = "size=" + QByteArray::number(sizeKiB) + "k,mode=0755";
        if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) != 0) {
            m_whyNot = QStringLiteral("cannot mount a tmpfs on %1 (%2)")
                           .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~FullDisk()
    {
        if (!m_mounted)
            return;
        const QByteArray where = QFile::encodeName(m_folder);
        if (::umount2(where.constData(), 0) != 0)
            ::umount2(where.constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return m_mounted; }
    const QString& whyNot() const { return m_whyNot; }

    // Writes a file that takes every block still free. Whether the disk is full afterwards:
    // the last write failed with ENOSPC.
    bool fill(const QString& fillerName = QStringLiteral("täyte"))
    {
        const QByteArray path = QFile::encodeName(QDir(m_folder).filePath(fillerName));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        bool full = false;
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), static_cast<size_t>(block.size()));
            if (n < 0) {
                full = errno == ENOSPC;
                break;
            }
            // A short write means the last block is taken; the next one reports ENOSPC.
        }
        // One byte more must fail too: a partly used page would still take it.
        if (full) {
            const char one = 'x';
            full = ::write(fd, &one, 1) < 0 && errno == ENOSPC;
        }
        ::close(fd);
        return full;
    }

private:
    QString m_folder;
    QString m_whyNot;
    bool m_mounted = false;
};
