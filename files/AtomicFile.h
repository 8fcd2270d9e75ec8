#pragma once

#include <QSaveFile>
#include <QString>

// A file replaced atomically: the bytes go to a new file beside it, which is renamed over
// the old one only when everything has been written. A failure at any point leaves the old
// file whole. Every call throws Failure.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path);

    void write(const char* data, qsizetype size);
    void commit();

private:
    QString m_path;
    QSaveFile m_file;
};
