/*
 * Builds the benchmarks' shared words and their file on the first call of get(), and ends the
 * process with status 2 when a file or directory fails.
 */
#include "BenchData.h"

#include "WordGenerator.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const QString& what)
{
    std::fprintf(stderr, "bench: %s\n", qPrintable(what));
    std::exit(2);
}

} // namespace

const BenchData& BenchData::get()
{
    // Constructed once, on the first call, so a benchmark should call this before its timing
    // starts.
    static const BenchData data;
    return data;
}

BenchData::BenchData()
{
    if (!m_dir.isValid())
        fail(QStringLiteral("cannot create a temporary directory"));
    dirPath = m_dir.path();
    WordGenerator generator;
    words = generator.words(WordCount);
    // The same generator carries on from the words above rather than starting a new sequence.
    otherWords = generator.words(16);
    filePath = m_dir.filePath(QStringLiteral("sanat.sto"));
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(WordGenerator::fileBytes(words)) < 0)
        fail(QStringLiteral("cannot write ") + filePath);
}

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read ") + path);
    // An empty file gives an empty array; only a failed open ends the run.
    return file.readAll();
}
