/*
 * Reads a word-list file held whole in memory by the field rules documented for WordFieldReader,
 * but with plain index loops instead of chunks. Bytes pass through modelText (mark removed, UTF-16
 * turned into UTF-8), modelFieldBytes (cut into fields) and modelFields (decoded), and
 * modelTableFields then filters the result. Around this model stand a device that delivers bytes
 * in small pieces and can fail at a chosen offset, a scratch directory with whole-file helpers,
 * and a reader that slices an input. A failed check ends the process through fuzzFail.
 */
#include "FuzzSupport.h"

#include "WordFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

void fuzzFail(const char* file, int line, const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n  %s\n", file, line, what,
                 detail.toUtf8().constData());
    // abort() does not promise to flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

// Enough to see what went wrong; a repeated list would otherwise print megabytes.
constexpr qsizetype MostShown = 400;

QString visible(const QString& text)
{
    QString shown = QStringLiteral("\"");
    for (const QChar c : text.left(MostShown)) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'\\' && c != u'"')
            shown += c;
        else
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    shown += QLatin1Char('"');
    if (text.size() > MostShown)
        shown += QStringLiteral("... (%1 characters)").arg(text.size());
    return shown;
}

QString visible(const QStringList& list)
{
    QStringList shown;
    for (const QString& text : list.mid(0, 40))
        shown << visible(text);
    if (list.size() > 40)
        shown << QStringLiteral("...");
    return QStringLiteral("[%1] (%2)").arg(shown.join(QStringLiteral(", "))).arg(list.size());
}

namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

QString decodedWindows1252(const QByteArray& bytes)
{
    const QString& table = windows1252Characters();
    QString text;
    text.reserve(bytes.size());
    // char may be signed: without the cast, byte 0xE4 would become the index -28.
    for (const char b : bytes)
        text += table.at(static_cast<unsigned char>(b));
    return text;
}

// A UTF-8 field decoded by Qt's own decoder, every U+FEFF kept. One that fills the bound is
// decoded with the decoder's state kept, which holds back a character the bound cut off.
QString decodedUtf8(const QByteArray& bytes)
{
    // Example: 65,535 ASCII bytes and then the first byte of ä fill the bound and decode to 65,535
    // characters. In a shorter field the stateless decoder turns such a cut-off character into
    // U+FFFD.
    const bool full = bytes.size() >= FieldBound;
    QStringDecoder decoder(QStringDecoder::Utf8, full ? QStringDecoder::Flag::ConvertInitialBom
                                                      : QStringDecoder::Flag::ConvertInitialBom |
                                                            QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

const QByteArray& utf8Bom()
{
    static const QByteArray bom("\xEF\xBB\xBF");
    return bom;
}

// Pure ASCII without a mark gives false, which does no harm because its bytes mean the same
// characters in both encodings.
bool modelIsUtf8(const QByteArray& bytes)
{
    if (bytes.startsWith(utf8Bom()))
        return true;
    const bool multiByte = std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts only when its result becomes a QString, so this variable is needed for
    // hasError() to have seen the bytes. Being stateless, the decoder also counts a sequence cut
    // off at the end as an error.
    const QString decoded = decoder.decode(bytes);
    return multiByte && !decoder.hasError();
}

bool modelIsUtf16(const QByteArray& bytes)
{
    return bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff");
}

QByteArray modelText(const QByteArray& file)
{
    if (file.startsWith(utf8Bom()))
        return file.mid(3);
    if (!modelIsUtf16(file))
        return file;
    const bool big = file.startsWith("\xfe\xff");
    QList<char16_t> units;
    // Starts after the two-byte mark and takes whole pairs only; an odd last byte is left for the
    // check below. FF FE 41 00 42 gives A and then U+FFFD.
    for (qsizetype i = 2; i + 1 < file.size(); i += 2) {
        const auto first = static_cast<unsigned char>(file[i]);
        const auto second = static_cast<unsigned char>(file[i + 1]);
        units << static_cast<char16_t>(big ? first << 8 | second : second << 8 | first);
    }
    QString text;
    for (qsizetype i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (QChar::isHighSurrogate(u) && i + 1 < units.size() &&
            QChar::isLowSurrogate(units[i + 1])) {
            text += QChar(u);
            text += QChar(units[++i]);
        } else {
            // A surrogate without its partner becomes one U+FFFD, and the unit after it is still
            // looked at by itself.
            text += QChar::isSurrogate(u) ? QChar(0xFFFD) : QChar(u);
        }
    }
    if (file.size() % 2 != 0)
        text += QChar(0xFFFD);
    return text.toUtf8();
}

// Each turn consumes at least one byte, so the loop ends. A field is added only if bytes remain at
// its start: "a,,b" gives three fields, the middle one empty, while "a," gives one. "a, " gives
// two, since the trailing blank starts a field that turns out empty.
QList<QByteArray> modelFieldBytes(const QByteArray& file)
{
    const QByteArray bytes = modelText(file);
    const qsizetype n = bytes.size();
    QList<QByteArray> fields;
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (bytes[i] == ' ' || bytes[i] == '\t'))
            ++i;
        qsizetype from = i;
        qsizetype to = i;
        if (i < n && bytes[i] == '"') {
            // A quoted field: to the closing quote, or to the line end when there is none;
            // after a closing quote, anything up to the comma or line end is dropped.
            from = ++i;
            while (i < n && bytes[i] != '"' && !isLineEnd(bytes[i]))
                ++i;
            to = i;
            if (i < n && bytes[i] == '"') {
                ++i;
                while (i < n && bytes[i] != ',' && !isLineEnd(bytes[i]))
                    ++i;
            }
        } else {
            while (i < n && bytes[i] != ',' && !isLineEnd(bytes[i]))
                ++i;
            to = i;
        }
        if (i < n) {
            if (bytes[i] == ',') {
                ++i;
            } else {
                // CR LF is one line end; taking the CR alone would leave the LF to produce an
                // extra empty field.
                if (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                    ++i;
                ++i;
            }
        }
        // The cut comes after the delimiter was found, so the rest of a long field is dropped
        // rather than read as another field. Skipped blanks and the opening quote don't count
        // towards the bound.
        fields << bytes.mid(from, std::min(to - from, FieldBound));
    }
    return fields;
}

QStringList modelFields(const QByteArray& bytes)
{
    // Asked of the file's original bytes, mark included. UTF-16 counts as UTF-8 here because
    // modelText has already converted the bytes that the fields come from.
    const bool utf8 = modelIsUtf16(bytes) || modelIsUtf8(bytes);
    QStringList fields;
    for (const QByteArray& field : modelFieldBytes(bytes))
        fields << (utf8 ? decodedUtf8(field) : decodedWindows1252(field));
    return fields;
}

// Applies only the playable rule to the decoded text; the word table's limits on count and total
// bytes are not applied here.
QStringList modelTableFields(const QByteArray& bytes)
{
    QStringList fields = modelFields(bytes);
    if (modelIsUtf16(bytes))
        fields.removeIf([](const QString& text) {
            return text.contains(QChar(0)) || text.contains(QChar(0xFFFD));
        });
    return fields;
}

// Built on the first call, and checked as it is built: each byte decodes to one character, the
// same alone as among the others, no two bytes share a character, and encoding gives the bytes
// back. Lookups by byte and searches by character both rely on this.
const QString& windows1252Characters()
{
    static const QString table = [] {
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = static_cast<char>(b);
        const QString text = decodeWindows1252(all);
        FUZZ_CHECK(text.size() == 256, visible(text));
        for (int b = 0; b < 256; ++b) {
            const QString one = decodeWindows1252(all.mid(b, 1));
            FUZZ_CHECK(one.size() == 1 && one.at(0) == text.at(b), QString::number(b));
            FUZZ_CHECK(text.indexOf(text.at(b)) == b, QString::number(b));
        }
        FUZZ_CHECK(encodeWindows1252(text) == all, visible(text));
        return text;
    }();
    return table;
}

bool hasWindows1252Form(const QString& text)
{
    const QString& table = windows1252Characters();
    for (const QChar c : text) {
        if (!table.contains(c))
            return false;
    }
    return true;
}

// A piece size below 1 is raised to 1, or reads would make no progress. Unbuffered keeps QIODevice
// from gathering the pieces in a buffer of its own. A negative failAt means no failure.
PieceDevice::PieceDevice(const QByteArray& bytes, qsizetype pieceSize, qsizetype failAt)
    : m_bytes(bytes), m_pieceSize(pieceSize < 1 ? 1 : pieceSize), m_failAt(failAt)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 PieceDevice::readData(char* data, qint64 maxSize)
{
    ++m_reads;
    if (m_failAt >= 0 && m_pos >= m_failAt)
        return -1;
    qsizetype count =
        std::min<qsizetype>({static_cast<qsizetype>(maxSize), m_pieceSize, m_bytes.size() - m_pos});
    // Bytes before the failure offset are still delivered: with pieces of 3 and failAt 5, large
    // reads return 3, 2 and then -1.
    if (m_failAt >= 0)
        count = std::min(count, m_failAt - m_pos);
    std::copy_n(m_bytes.constData() + m_pos, count, data);
    m_pos += count;
    return count;
}

namespace {

struct ScratchDir {
    QString path;
    ScratchDir()
    {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                       : QDir::tempPath();
        std::string pattern =
            QStringLiteral("%1/jorvaste-fuzz-%2-XXXXXX").arg(base).arg(::getpid()).toStdString();
        // mkdtemp writes the chosen name over the X characters, so it needs a modifiable string,
        // and path is taken from it afterwards.
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr, QString::fromStdString(pattern));
        path = QString::fromStdString(pattern);
    }
    ~ScratchDir()
    {
        // With an error_code, a failed removal is not thrown out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path.toStdString(), ignored);
    }
};

} // namespace

// The directory is made on the first call and removed at normal process exit; abort() runs no
// destructors, so after fuzzFail it stays on disk.
const QString& scratchDir()
{
    static const ScratchDir dir;
    return dir.path;
}

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), path);
    FUZZ_CHECK(file.write(bytes) == bytes.size(), path);
}

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly), path);
    return file.readAll();
}

// Returns fewer bytes than asked once the input runs short, and an empty array when it is used up.
// m_pos advances by no more than what is left, which keeps the unsigned subtraction from wrapping.
QByteArray InputReader::bytes(std::size_t count)
{
    const std::size_t n = std::min(count, m_size - m_pos);
    QByteArray taken(reinterpret_cast<const char*>(m_data + m_pos), static_cast<qsizetype>(n));
    m_pos += n;
    return taken;
}
