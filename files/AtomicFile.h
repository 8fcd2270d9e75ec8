#pragma once

#include <QSaveFile>
#include <QString>

// A file replaced atomically: the bytes go to a new file beside it, which is renamed over
// the old one only when everything has been written. A failure at any point leaves the old
// file whole. Every call throws Failure.
class AtomicFile {
public:
    // How a symbolic link at the path is taken. Follow: as an editor does, the file the link
    // names is replaced. OwnLinksOnly: a link is followed only when it belongs to the user the
    // program runs as, in any folder (Linux's protected_symlinks rule without its exception
    // for folders that are not sticky); another user's link fails with ForeignLink, naming it.
    enum class Links { Follow, OwnLinksOnly };

    explicit AtomicFile(const QString& path, Links links = Links::Follow);

    void write(const char* data, qsizetype size);
    void commit();

private:
    QString m_path;
    QSaveFile m_file;
};
