#include "WordFile.h"

#include "AtomicFile.h"
#include "EventSlices.h"
#include "Failure.h"
#include "ReadFile.h"
#include "WordTable.h"

#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <QStringDecoder>
#include <QtAlgorithms>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace {

// One read of the device. At least FieldBound, so that a chunk of NUL bytes alone takes a
// field to its bound (see skipHole).
constexpr qsizetype ChunkSize = 64 * 1024;
static_assert(ChunkSize >= FieldBound);
// One read of a UTF-16 file: two bytes a character, and a few more, so that a chunk of NUL
// bytes alone still holds more than FieldBound NUL characters in a row, whatever byte or
// surrogate the chunk before left waiting.
constexpr qsizetype Utf16ChunkSize = 2 * ChunkSize + 4;

// The bytes that end an unquoted field: the comma and the line ends.
constexpr std::array<bool, 256> EndsUnquoted = [] {
    std::array<bool, 256> ends{};
    ends[','] = ends['\r'] = ends['\n'] = true;
    return ends;
}();

// The first comma or line end in [p, end), or end. Eight bytes at a time, as words go by at
// start-up: a byte of x is zero where the word held the byte looked for, and
// (x - 0x01..01) & ~x & 0x80..80 marks the lowest zero byte of x exactly (marks above it may
// be false, and only the lowest is used).
const char* unquotedFieldEnd(const char* p, const char* end)
{
    constexpr quint64 Ones = 0x0101010101010101ULL;
    constexpr quint64 Highs = 0x8080808080808080ULL;
    const auto zeroMarks = [](quint64 x) { return (x - Ones) & ~x & Highs; };
    while (end - p >= 8) {
        const quint64 v = qFromLittleEndian<quint64>(p);
        const quint64 marks = zeroMarks(v ^ (Ones * ',')) | zeroMarks(v ^ (Ones * '\r')) |
                              zeroMarks(v ^ (Ones * '\n'));
        if (marks != 0)
            return p + qCountTrailingZeroBits(marks) / 8;
        p += 8;
    }
    while (p < end && !EndsUnquoted[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

bool allZero(const char* data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i)
        if (data[i] != 0)
            return false;
    return true;
}

// A field as it is decoded: one of a UTF-8 file that reached the bound loses the character the
// bound cut through.
QByteArrayView withinBound(TextEncoding encoding, QByteArrayView field)
{
    if (encoding == TextEncoding::Utf8 && field.size() >= FieldBound)
        return field.first(utf8CharacterBoundary(field));
    return field;
}

// The bytes of every field of the reader's file, end to end, and where each ends.
struct FieldBytes {
    QByteArray bytes;
    std::vector<qsizetype> ends;
};

FieldBytes readAllFieldBytes(WordFieldReader& reader, const std::function<void()>& afterEach)
{
    FieldBytes fields;
    while (!reader.atEnd()) {
        reader.appendWordField(fields.bytes);
        fields.ends.push_back(fields.bytes.size());
        if (afterEach)
            afterEach();
    }
    return fields;
}

// afterEach runs after every DecodedPerCall fields decoded as well: a list of a million words
// takes a while here too, but a field's decoding costs far less than its reading.
constexpr std::size_t DecodedPerCall = 256;

// The bytes of the fields a table keeps (within its budget, so 32-bit offsets do).
struct TableBytes {
    QByteArray bytes;
    std::vector<WordTable::Offset> ends;
};

// The fields as the table keeps them: a Windows-1252 file's in one pass over all their bytes
// (one byte is one character, so the ends stay), a UTF-8 file's field by field.
WordTable::Words decodedWords(const WordFieldReader& reader, TableBytes&& fields)
{
    WordTable::Words words;
    if (reader.encoding() == TextEncoding::Windows1252) {
        words.text = decodeWindows1252(fields.bytes);
        fields.bytes = QByteArray();
        words.ends = std::move(fields.ends);
        return words;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    words.text.resize(decoder.requiredSpace(fields.bytes.size()));
    QChar* const base = words.text.data();
    QChar* out = base;
    words.ends.reserve(fields.ends.size());
    qsizetype start = 0;
    for (const qsizetype end : fields.ends) {
        const QByteArrayView field = QByteArrayView(fields.bytes).sliced(start, end - start);
        out = decoder.appendToBuffer(out, withinBound(TextEncoding::Utf8, field));
        words.ends.push_back(static_cast<WordTable::Offset>(out - base));
        start = end;
    }
    words.text.truncate(out - base);
    return words;
}

// Opens path, keeps busy busy around read, and closes the file.
template <typename Read> auto readFile(const QString& path, BusyWindow* busy, Read&& read)
{
    QFile file;
    openForReading(file, path);
    if (busy)
        busy->beginBusy();
    try {
        auto result = read(file);
        if (busy)
            busy->endBusy();
        return result;
    } catch (...) {
        if (busy)
            busy->endBusy();
        throw;
    }
}

// Whether bytes, the start of a file, may still grow into a byte-order mark.
bool maybeByteOrderMark(QByteArrayView bytes)
{
    return QByteArrayView(Utf8Bom, 3).startsWith(bytes) ||
           QByteArrayView(Utf16LeBom, Utf16BomSize).startsWith(bytes) ||
           QByteArrayView(Utf16BeBom, Utf16BomSize).startsWith(bytes);
}

} // namespace

WordFieldReader::WordFieldReader(QIODevice& device, const QString& path)
    : m_device(device), m_path(path)
{
}

qsizetype WordFieldReader::readSome(char* into, qsizetype size)
{
    const qint64 n = m_device.read(into, size);
    if (n < 0)
        throw Failure(FailureCode::DeviceIO, m_path);
    return static_cast<qsizetype>(n);
}

bool WordFieldReader::fill()
{
    if (m_utf16)
        return fillUtf16();
    if (m_chunk.size() != ChunkSize)
        m_chunk.resize(ChunkSize);
    char* data = m_chunk.data();
    qsizetype n = readSome(data, ChunkSize);
    m_pos = 0;
    if (!m_started) {
        // A byte-order mark is told only once its bytes are in; a device may hand them out one
        // at a time.
        while (n > 0 && n < 3 && maybeByteOrderMark(QByteArrayView(data, n))) {
            const qsizetype more = readSome(data + n, ChunkSize - n);
            if (more == 0)
                break;
            n += more;
        }
        m_started = true;
        const QByteArrayView start(data, n);
        if (start.startsWith(QByteArrayView(Utf8Bom, 3))) {
            m_pos = 3;
        } else if (const std::optional<ByteOrder> order = utf16ByteOrder(start)) {
            m_utf16.emplace(*order);
            return fillUtf16(start.sliced(Utf16BomSize).toByteArray());
        }
    }
    m_end = n;
    m_detector.feed(QByteArrayView(data, n));
    if (n == ChunkSize && m_device.pos() > m_dataUntil && allZero(data, n))
        skipHole();
    if (n > 0)
        afterChunk();
    if (n > 0 && m_pos == m_end)
        return fill(); // the chunk was the byte-order mark alone
    return n > 0;
}

void WordFieldReader::afterChunk()
{
    if (m_inField && m_progress)
        m_progress();
    if (m_afterChunk)
        m_afterChunk();
}

// A UTF-16 file's next chunk: read (or, for the first, the bytes read with the byte-order
// mark) and turned into UTF-8 in m_chunk. A read whose bytes all wait for more (one byte of a
// unit, a high surrogate) is followed by the next; the file's end gives what was left over.
bool WordFieldReader::fillUtf16(QByteArray first)
{
    const qsizetype room = Utf16ToUtf8::maxOutput(Utf16ChunkSize);
    if (m_chunk.size() != room)
        m_chunk.resize(room);
    if (m_raw.size() != Utf16ChunkSize)
        m_raw.resize(Utf16ChunkSize);
    m_pos = 0;
    m_end = 0;
    for (;;) {
        QByteArrayView raw = first;
        if (first.isEmpty()) {
            raw = QByteArrayView(m_raw.constData(), readSome(m_raw.data(), Utf16ChunkSize));
            if (raw.size() == Utf16ChunkSize && m_device.pos() > m_dataUntil &&
                allZero(raw.data(), raw.size()))
                skipHole();
        }
        if (raw.isEmpty()) {
            if (!m_finished)
                m_end = m_utf16->finish(m_chunk.data());
            m_finished = true;
            return m_end > 0;
        }
        m_end = m_utf16->feed(raw, m_chunk.data());
        first = QByteArray();
        afterChunk();
        if (m_end > 0)
            return true;
    }
}

// Called after a chunk of NUL bytes alone: whatever field it fell in is at its bound now (or
// dropped, after a closing quote), so further NUL bytes change nothing and the hole of a
// sparse file that follows (NUL bytes, by definition) is skipped. The detector has seen a NUL
// byte, and more of them tell it nothing new either.
void WordFieldReader::skipHole()
{
    auto* file = qobject_cast<QFileDevice*>(&m_device);
    if (!file || file->isSequential() || file->handle() < 0)
        return;
    const qint64 pos = file->pos();
    const int fd = file->handle();
    off_t data = ::lseek(fd, static_cast<off_t>(pos), SEEK_DATA);
    if (data < 0) {
        if (errno != ENXIO) {
            m_dataUntil = std::numeric_limits<qint64>::max(); // no holes told here: read all
            return;
        }
        data = static_cast<off_t>(file->size()); // a hole to the end
    }
    if (data == pos) {
        // Zeros written out, not a hole: none is asked for again before the next one.
        const off_t hole = ::lseek(fd, static_cast<off_t>(pos), SEEK_HOLE);
        m_dataUntil = hole < 0 ? std::numeric_limits<qint64>::max() : static_cast<qint64>(hole);
    }
    // A UTF-16 file's units stay in step: an odd number of NUL bytes passed over would pair
    // the bytes after the hole wrongly.
    if (m_utf16 && (data - pos) % 2 != 0)
        --data;
    // The lookups moved the descriptor, which the seek puts where reading goes on.
    if (!file->seek(data))
        throw Failure(FailureCode::DeviceIO, m_path);
}

bool WordFieldReader::atEnd()
{
    return !ensure();
}

// The bytes up to, not including, the delimiter or a line end, across chunks if need be: at
// most room of them go to out (none when out is null), the rest are passed over.
void WordFieldReader::take(QByteArray* out, qsizetype& room, bool& cut, char delimiter)
{
    while (ensure()) {
        const char* data = m_chunk.constData();
        qsizetype end = m_pos;
        while (end < m_end) {
            const char c = data[end];
            if (c == delimiter || c == '\r' || c == '\n')
                break;
            ++end;
        }
        const qsizetype length = end - m_pos;
        const qsizetype kept = out ? std::min(length, room) : 0;
        if (kept > 0) {
            out->append(data + m_pos, kept);
            room -= kept;
        }
        if (length > kept)
            cut = true;
        m_pos = end;
        if (end < m_end)
            break;
    }
}

bool WordFieldReader::field(QByteArray* out)
{
    // The common field, unquoted and ending within the chunk read, taken in one go (the same
    // rules as below; a field that ends in CR needs the byte after it in the chunk too).
    if (out && m_pos < m_end) {
        const char* const data = m_chunk.constData();
        const char* const begin = data + m_pos;
        const char* const end = data + m_end;
        const char first = *begin;
        if (first != ' ' && first != '\t' && first != '"') {
            const char* p = unquotedFieldEnd(begin, end);
            if (p < end && p - begin <= FieldBound && (*p != '\r' || p + 1 < end)) {
                // Into the room reserved ahead, without the general insert's checks.
                const qsizetype size = out->size();
                out->resize(size + (p - begin));
                std::memcpy(out->data() + size, begin, static_cast<std::size_t>(p - begin));
                p += *p == '\r' && p[1] == '\n' ? 2 : 1;
                m_pos = p - data;
                return true;
            }
        }
    }
    m_inField = true;
    while (ensure() && (m_chunk.at(m_pos) == ' ' || m_chunk.at(m_pos) == '\t'))
        ++m_pos;
    qsizetype room = FieldBound;
    bool cut = false;
    if (ensure()) {
        if (m_chunk.at(m_pos) == '"') {
            ++m_pos;
            // Stopping at the line end keeps a stray quote from swallowing the rest of the file.
            take(out, room, cut, '"');
            if (ensure() && m_chunk.at(m_pos) == '"') {
                ++m_pos;
                bool dropped = false;
                take(nullptr, room, dropped, ',');
            }
        } else {
            take(out, room, cut, ',');
        }
        if (ensure()) {
            const char c = m_chunk.at(m_pos++);
            if (c == '\r' && ensure() && m_chunk.at(m_pos) == '\n')
                ++m_pos;
        }
    }
    m_inField = false;
    return !cut;
}

QByteArray WordFieldReader::ReadWordField()
{
    QByteArray bytes;
    field(&bytes);
    return bytes;
}

bool WordFieldReader::appendWordField(QByteArray& out)
{
    return field(&out);
}

void WordFieldReader::skipToEnd()
{
    m_inField = true; // so that the progress hook runs after each chunk
    while (fill()) {
    }
    m_inField = false;
}

bool WordFieldReader::playable(QByteArrayView field) const
{
    return !m_utf16 || (!field.contains('\0') && !field.contains("\xEF\xBF\xBD"));
}

QString WordFieldReader::decode(QByteArrayView field) const
{
    const TextEncoding encoding = this->encoding();
    return decodeAs(encoding, withinBound(encoding, field));
}

QStringList readTextFields(QIODevice& device, const QString& path)
{
    WordFieldReader reader(device, path);
    FieldBytes fields = readAllFieldBytes(reader, {});
    return WordListFields{reader.encoding(), std::move(fields.bytes), std::move(fields.ends)}
        .decoded();
}

QStringList WordListFields::decoded(const std::function<void()>& afterEach) const
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(ends.size()));
    qsizetype start = 0;
    for (const qsizetype end : ends) {
        list.append(decodeAs(
            encoding, withinBound(encoding, QByteArrayView(bytes).sliced(start, end - start))));
        start = end;
        if (afterEach && list.size() % DecodedPerCall == 0)
            afterEach();
    }
    return list;
}

WordListFields readWordListFields(const QString& path, BusyWindow* busy,
                                  const std::function<void()>& afterEach,
                                  const std::function<void()>& afterChunk)
{
    return readFile(path, busy, [&](QFile& file) {
        WordFieldReader reader(file, path);
        if (afterChunk)
            reader.setAfterChunk(afterChunk);
        else
            reader.setProgress(afterEach);
        FieldBytes fields = readAllFieldBytes(reader, afterEach);
        return WordListFields{reader.encoding(), std::move(fields.bytes), std::move(fields.ends)};
    });
}

QStringList readWordListFile(const QString& path, BusyWindow* busy,
                             const std::function<void()>& afterEach,
                             const std::function<void()>& afterChunk)
{
    return readWordListFields(path, busy, afterEach, afterChunk).decoded(afterEach);
}

void loadWordTableFrom(QIODevice& device, const QString& path, WordTable& table)
{
    // A whole vocabulary is read here, at start-up too: events run in time slices, which keep
    // the splash and the game window painted at a fraction of a pass per word.
    EventSlices events;
    const auto letEvents = [&events] { events(); };
    WordFieldReader reader(device, path);
    // A chunk can take long on a slow medium, so the clock is read after each one: a pending
    // exit ends the load within a chunk's read, among the table's fields and past them alike.
    reader.setAfterChunk([&events] { events.afterChunk(); });
    // The bytes past the table's capacity or budget are read too, so that the encoding is the
    // whole file's and a read error anywhere fails the load, but they are not cut into fields.
    TableBytes fields;
    // Room for the whole file (or the budget) at once: no copy as the bytes grow, and no
    // pages of memory touched beyond those the bytes fill.
    if (!device.isSequential())
        fields.bytes.reserve(std::min(device.size() - device.pos(), WordTable::TextBudget));
    fields.ends.reserve(WordTable::Capacity);
    bool storing = true;
    while (!reader.atEnd()) {
        if (storing) {
            const qsizetype before = fields.bytes.size();
            reader.appendWordField(fields.bytes);
            if (!reader.playable(QByteArrayView(fields.bytes).sliced(before))) {
                fields.bytes.truncate(before);
            } else if (fields.bytes.size() > WordTable::TextBudget) {
                fields.bytes.truncate(before);
                storing = false;
            } else {
                fields.ends.push_back(static_cast<WordTable::Offset>(fields.bytes.size()));
                storing = fields.ends.size() < static_cast<std::size_t>(WordTable::Capacity);
            }
        }
        if (!storing)
            reader.skipToEnd();
        letEvents();
    }
    table.fillPacked(decodedWords(reader, std::move(fields)));
}

void LoadWordTable(const QString& path, WordTable& table, BusyWindow* busy)
{
    readFile(path, busy, [&](QFile& file) {
        loadWordTableFrom(file, path, table);
        return true;
    });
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
    AtomicFile file(path);
    // The words are encoded and written a block at a time, with events let run after each
    // word, so a long list never holds the window for its whole encoding. A word with no
    // Windows-1252 form, a failed write or a stop leaves the file uncommitted: the old file
    // stays whole.
    QString text;
    text.reserve(ChunkSize + FieldBound + 2);
    const auto writeText = [&] {
        QByteArray bytes;
        try {
            bytes = encodeWindows1252(text);
        } catch (const Failure& failure) {
            throw Failure(failure.code(), path);
        }
        file.write(bytes.constData(), bytes.size());
        text.truncate(0);
    };
    for (const QString& word : words) {
        text += word;
        text += QLatin1String("\r\n");
        if (text.size() >= ChunkSize)
            writeText();
        if (afterEach)
            afterEach();
    }
    writeText();
    file.commit();
}
