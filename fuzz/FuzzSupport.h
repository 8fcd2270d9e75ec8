#pragma once

// Shared pieces of the fuzz targets: the check that stops a run, an independent model of the
// field rule to compare the reader with, a device that hands its bytes out in small pieces,
// and a scratch folder for the targets that go through real files.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <exception>

// A broken invariant: prints what and where, then aborts, which libFuzzer records as a crash
// (with the input saved) and the replay test as a failure.
[[noreturn]] void fuzzFail(const char* file, int line, const char* what, const QString& detail);

#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzzFail(__FILE__, __LINE__, #condition, (detail));                                    \
    } while (false)

// Keeps a function's own checks out of the coverage libFuzzer steers by, where they are many
// and cheap (a loop over the whole word table) and would only slow the runs down.
#if defined(__clang__)
#define FUZZ_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define FUZZ_NO_COVERAGE
#endif

// Runs body, turning any exception that escapes it into a failure: LLVMFuzzerTestOneInput
// must not throw.
template <typename Body> int fuzzGuard(Body&& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        fuzzFail(__FILE__, __LINE__, "no exception escapes", QString::fromUtf8(e.what()));
    } catch (...) {
        fuzzFail(__FILE__, __LINE__, "no exception escapes", QStringLiteral("unknown"));
    }
    return 0;
}

// A text for failure messages: the characters as code points, so blanks, CR, LF and NUL show.
QString visible(const QString& text);
QString visible(const QStringList& list);
inline QString visible(QStringView text)
{
    return visible(text.toString());
}

// The model of the reading rule, worked on the whole byte array at once (no chunks):
//  - the file is UTF-16 when it begins with FF FE (little-endian) or FE FF (big-endian): its
//    code units after the mark, a surrogate without its partner and a last lone byte made
//    U+FFFD, are turned into UTF-8 by Qt's encoder, and that is the text below;
//  - else the file is UTF-8 when it begins with the byte-order mark, or when Qt's UTF-8
//    decoder finds no error in it and it holds a byte from 0x80 up;
//  - the fields are cut from the bytes after that mark, each kept to its first FieldBound
//    bytes;
//  - a Windows-1252 file's fields are decoded one byte to one character through the table of
//    the 256 characters, a UTF-8 (or UTF-16) file's by Qt's decoder (a field that fills the
//    bound ends before a character the bound cut off);
//  - the table leaves out the fields of a UTF-16 file that hold U+0000 or U+FFFD
//    (modelTableFields); every other reader keeps them (modelFields).
bool modelIsUtf8(const QByteArray& bytes);
bool modelIsUtf16(const QByteArray& bytes);
// The bytes the fields are cut from: after a byte-order mark, a UTF-16 file's as UTF-8.
QByteArray modelText(const QByteArray& bytes);
QList<QByteArray> modelFieldBytes(const QByteArray& bytes);
QStringList modelFields(const QByteArray& bytes);
QStringList modelTableFields(const QByteArray& bytes);
const QByteArray& utf8Bom();

// The character each byte decodes to (decodeWindows1252 of that one byte), checked once to be
// 256 distinct characters that encode back to their bytes.
const QString& windows1252Characters();
// Whether every character of text has a Windows-1252 byte.
bool hasWindows1252Form(const QString& text);

// A sequential read-only device over bytes that returns at most pieceSize bytes per read, so
// a small input crosses the reader's chunk boundaries, and fails every read from failAt on
// (failAt < 0: never).
class PieceDevice : public QIODevice {
public:
    PieceDevice(const QByteArray& bytes, qsizetype pieceSize, qsizetype failAt = -1);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_pos; }
    // Reads asked for, so a target can bound them.
    qsizetype reads() const { return m_reads; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qsizetype m_pieceSize;
    qsizetype m_failAt;
    qsizetype m_pos = 0;
    qsizetype m_reads = 0;
};

// A private folder of the process (in /dev/shm when there is one, so files cost no disk),
// removed at a normal exit. Its name carries the process id, so scripts/fuzz can remove what
// a crashed run left.
const QString& scratchDir();
// Replaces the file at path with bytes (plain write, not atomic: it is the input's copy).
void writeWholeFile(const QString& path, const QByteArray& bytes);
QByteArray readWholeFile(const QString& path);

// Reads the input front to back: small numbers and pieces of it, zero when it runs out.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Up to count bytes (fewer at the end of the input).
    QByteArray bytes(std::size_t count);
    QByteArray rest() { return bytes(m_size - m_pos); }
    bool atEnd() const { return m_pos >= m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};
