#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The inputs every benchmark shares, made once per run: 32,767 generated words (the table's
// capacity), the same words as a Windows-1252 word-list file, and words that are not among them.
class BenchData {
public:
    static constexpr int WordCount = 32767;

    // The one instance, made on first use.
    static const BenchData& get();

    QStringList words;      // in generation order (not sorted)
    QStringList otherWords; // 16 words that are not in words
    QString filePath;       // words as a word-list file
    QString dirPath;        // a scratch directory for the run

private:
    BenchData();
    QTemporaryDir m_dir;
};

// Reads a whole file; aborts the benchmark run when it cannot.
QByteArray readWholeFile(const QString& path);
