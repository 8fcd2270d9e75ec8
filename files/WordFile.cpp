#include "WordFile.h"

#include "AtomicFile.h"
#include "EventSlices.h"
#include "Failure.h"
#include "ReadFile.h"
#include "WordTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>

#include <limits>

namespace {

constexpr qsizetype ChunkSize = 64 * 1024;

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Reads every field of the file at path. Fields past keep are read (so a read failure
// anywhere still fails the whole read) but not stored.
QStringList readFields(const QString& path, BusyWindow* busy,
                       const std::function<void()>& afterEach, qsizetype keep)
{
    QFile file;
    openForReading(file, path);

    if (busy)
        busy->beginBusy();
    QStringList fields;
    try {
        WordFieldReader reader(file, path);
        while (!reader.atEnd()) {
            QString field = reader.ReadWordField();
            if (fields.size() < keep)
                fields.append(std::move(field));
            if (afterEach)
                afterEach();
        }
    } catch (...) {
        if (busy)
            busy->endBusy();
        throw;
    }
    if (busy)
        busy->endBusy();
    return fields;
}

} // namespace

WordFieldReader::WordFieldReader(QIODevice& device) : m_device(device) {}

WordFieldReader::WordFieldReader(QIODevice& device, const QString& path)
    : m_device(device), m_path(path)
{
}

bool WordFieldReader::fill()
{
    m_buffer.resize(ChunkSize);
    const qint64 n = m_device.read(m_buffer.data(), ChunkSize);
    if (n < 0)
        throw Failure(FailureCode::DeviceIO, m_path);
    m_buffer.resize(static_cast<qsizetype>(n));
    m_text = decodeWindows1252(m_buffer);
    m_pos = 0;
    return n > 0;
}

bool WordFieldReader::atEnd()
{
    return !ensure();
}

// The text up to, not including, the delimiter or a line end, across chunks if need be.
QString WordFieldReader::takeUntil(QChar delimiter)
{
    QString taken;
    while (ensure()) {
        const QChar* data = m_text.constData();
        const qsizetype size = m_text.size();
        qsizetype end = m_pos;
        while (end < size && data[end] != delimiter && !isLineEnd(data[end]))
            ++end;
        if (taken.isEmpty())
            taken = m_text.mid(m_pos, end - m_pos);
        else
            taken += QStringView(m_text).mid(m_pos, end - m_pos);
        m_pos = end;
        if (end < size)
            break;
    }
    return taken;
}

void WordFieldReader::consumeLineEnd()
{
    const QChar c = m_text.at(m_pos++);
    if (c == u'\r' && ensure() && m_text.at(m_pos) == u'\n')
        ++m_pos;
}

QString WordFieldReader::ReadWordField()
{
    while (ensure() && (m_text.at(m_pos) == u' ' || m_text.at(m_pos) == u'\t'))
        ++m_pos;
    if (!ensure())
        return {};

    QString field;
    if (m_text.at(m_pos) == u'"') {
        ++m_pos;
        // Stopping at the line end keeps a stray quote from swallowing the rest of the file.
        field = takeUntil(u'"');
        if (ensure() && m_text.at(m_pos) == u'"') {
            ++m_pos;
            takeUntil(u',');
        }
    } else {
        field = takeUntil(u',');
    }

    if (ensure()) {
        if (m_text.at(m_pos) == u',')
            ++m_pos;
        else
            consumeLineEnd();
    }
    return field;
}

void letEventsRun()
{
    if (!QCoreApplication::instance())
        return;
    // A termination that the events bring (or one already pending) stops the loop here: it
    // unwinds, leaving what it was filling or writing as it was, and the exit step follows.
    stopIfExitRequested();
    QCoreApplication::processEvents();
    stopIfExitRequested();
}

QStringList readWordListFile(const QString& path, BusyWindow* busy,
                             const std::function<void()>& afterEach)
{
    return readFields(path, busy, afterEach, std::numeric_limits<qsizetype>::max());
}

void LoadWordTable(const QString& path, WordTable& table, BusyWindow* busy)
{
    // A whole vocabulary is read here, at start-up too: events run in time slices, which keep
    // the splash and the game window painted at a fraction of a pass per word.
    EventSlices events;
    const QStringList staging =
        readFields(path, busy, [&events] { events(); }, WordTable::Capacity);
    table.fill(staging);
}

QByteArray wordListBytes(const QStringList& words)
{
    if (words.isEmpty())
        return {};
    // The text is built once at its final size and encoded once.
    qsizetype size = 0;
    for (const QString& word : words)
        size += word.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString& word : words) {
        text += word;
        text += QLatin1String("\r\n");
    }
    return encodeWindows1252(text);
}

void saveWordListFile(const QString& path, const QStringList& words,
                      const std::function<void()>& afterEach)
{
    QByteArray bytes;
    try {
        bytes = wordListBytes(words);
    } catch (const Failure& failure) {
        throw Failure(failure.code(), path);
    }
    AtomicFile file(path);
    // Events run after each word; the bytes go out in larger blocks.
    qsizetype written = 0;
    qsizetype end = 0;
    for (const QString& word : words) {
        // One byte per character, so each word's line is its length plus CR LF.
        end += word.size() + 2;
        if (end - written >= ChunkSize) {
            file.write(bytes.constData() + written, end - written);
            written = end;
        }
        if (afterEach)
            afterEach();
    }
    file.write(bytes.constData() + written, end - written);
    file.commit();
}
