#include "TextCodec.h"

#include "Failure.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace {

// The characters of bytes 0x80-0x9F; the undefined ones stay the C1 control of their number.
constexpr char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character outside Latin-1's straight range, or -1.
int highByte(char16_t c)
{
    for (int i = 0; i < 32; ++i)
        if (High[i] == c)
            return 0x80 + i;
    return -1;
}

int byteOf(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    return highByte(c);
}

// A UTF-8 lead byte: how many continuation bytes follow it and the range of the first one
// (RFC 3629's table, which keeps out overlong forms, surrogates and code points past
// U+10FFFF). False for a byte that cannot lead a multi-byte sequence.
inline bool leadByte(unsigned char b, int& count, unsigned char& lower, unsigned char& upper)
{
    lower = 0x80;
    upper = 0xBF;
    if (b >= 0xC2 && b <= 0xDF)
        count = 1;
    else if (b >= 0xE0 && b <= 0xEF)
        count = 2;
    else if (b >= 0xF0 && b <= 0xF4)
        count = 3;
    else
        return false;
    if (b == 0xE0)
        lower = 0xA0;
    else if (b == 0xED)
        upper = 0x9F;
    else if (b == 0xF0)
        lower = 0x90;
    else if (b == 0xF4)
        upper = 0x8F;
    return true;
}

// Whether the eight bytes at p are all ASCII.
bool asciiWord(const char* p)
{
    quint64 word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ULL) == 0;
}

} // namespace

// Whether one of the eight bytes of word lies in 0x80-0x9F, the only ones Latin-1 reads
// differently: a byte b does when b & 0xE0 is 0x80, that is when (b & 0xE0) ^ 0x80 is a zero byte.
inline bool holdsHighControl(quint64 word)
{
    constexpr quint64 Ones = 0x0101010101010101ULL;
    constexpr quint64 Tops = 0x8080808080808080ULL;
    const quint64 x = (word & 0xE0E0E0E0E0E0E0E0ULL) ^ Tops;
    return ((x - Ones) & ~x & Tops) != 0;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes.data(), bytes.size());
    const char* in = bytes.data();
    const qsizetype size = bytes.size();
    QChar* data = nullptr;
    // Most text holds none of the bytes 0x80-0x9F; they are looked for eight at a time, and
    // only a block holding one is mended character by character.
    for (qsizetype block = 0; block < size; block += 8) {
        const qsizetype end = std::min(block + 8, size);
        if (end - block == 8) {
            quint64 word;
            std::memcpy(&word, in + block, 8);
            if (!holdsHighControl(word))
                continue;
        }
        for (qsizetype i = block; i < end; ++i) {
            const auto b = static_cast<unsigned char>(in[i]);
            if (b >= 0x80 && b < 0xA0) {
                if (!data)
                    data = text.data();
                data[i] = QChar(High[b - 0x80]);
            }
        }
    }
    return text;
}

QByteArray encodeWindows1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = byteOf(text[i]);
        if (b < 0)
            throw Failure(FailureCode::BadFileName);
        out[i] = static_cast<char>(b);
    }
    return bytes;
}

bool fitsWindows1252(QStringView text)
{
    for (const QChar c : text)
        if (byteOf(c) < 0)
            return false;
    return true;
}

void Utf8Detector::feed(QByteArrayView bytes)
{
    for (qsizetype i = 0; m_seen < 3 && i < bytes.size(); ++i) {
        m_first[m_seen++] = static_cast<unsigned char>(bytes[i]);
        if (m_seen == 3 && m_first[0] == 0xEF && m_first[1] == 0xBB && m_first[2] == 0xBF)
            m_bom = true;
    }
    if (m_invalid)
        return; // the answer can no longer change
    // The state is kept in locals while the bytes are walked: the compiler cannot tell that
    // the bytes do not alias the members.
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    int pending = m_pending;
    unsigned char lower = m_lower;
    unsigned char upper = m_upper;
    bool multiByte = m_multiByte;
    bool invalid = false;
    // Long runs of ASCII are the common case, taken eight bytes at a time after an ASCII byte.
    while (pending == 0 && end - p >= 8 && asciiWord(p))
        p += 8;
    while (p < end) {
        const auto b = static_cast<unsigned char>(*p++);
        if (pending > 0) {
            if (b < lower || b > upper) {
                invalid = true;
                break;
            }
            lower = 0x80;
            upper = 0xBF;
            --pending;
            continue;
        }
        if (b < 0x80) {
            while (end - p >= 8 && asciiWord(p))
                p += 8;
            continue;
        }
        multiByte = true;
        // Two-byte sequences (ä, ö and the rest of Latin) are checked on the spot.
        if (b >= 0xC2 && b <= 0xDF && p < end) {
            if ((static_cast<unsigned char>(*p++) & 0xC0) != 0x80) {
                invalid = true;
                break;
            }
            continue;
        }
        if (!leadByte(b, pending, lower, upper)) {
            invalid = true;
            break;
        }
    }
    m_pending = pending;
    m_lower = lower;
    m_upper = upper;
    m_multiByte = multiByte;
    m_invalid = invalid;
}

bool Utf8Detector::isUtf8() const
{
    return m_bom || (!m_invalid && m_pending == 0 && m_multiByte);
}

QString decodeAs(TextEncoding encoding, QByteArrayView bytes)
{
    if (encoding == TextEncoding::Windows1252)
        return decodeWindows1252(bytes);
    // Qt's own UTF-8 decoder (no codec library); it would drop a leading U+FEFF unless told.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QString decodeUtf8(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView(Utf8Bom, 3)))
        bytes = bytes.sliced(3);
    return decodeAs(TextEncoding::Utf8, bytes);
}

std::optional<ByteOrder> utf16ByteOrder(QByteArrayView start)
{
    if (start.startsWith(QByteArrayView(Utf16LeBom, Utf16BomSize)))
        return ByteOrder::LittleEndian;
    if (start.startsWith(QByteArrayView(Utf16BeBom, Utf16BomSize)))
        return ByteOrder::BigEndian;
    return std::nullopt;
}

namespace {

constexpr char16_t Replacement = 0xFFFD;

char* putUtf8(char32_t c, char* out)
{
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

char* Utf16ToUtf8::unit(char16_t u, char* out)
{
    const bool high = u >= 0xD800 && u < 0xDC00;
    const bool low = u >= 0xDC00 && u < 0xE000;
    if (m_high != 0) {
        const char16_t first = m_high;
        m_high = 0;
        if (low)
            return putUtf8(0x10000 + ((char32_t(first) - 0xD800) << 10) + (u - 0xDC00), out);
        out = putUtf8(Replacement, out);
    }
    if (high) {
        m_high = u;
        return out;
    }
    return putUtf8(low ? Replacement : u, out);
}

qsizetype Utf16ToUtf8::feed(QByteArrayView bytes, char* out)
{
    char* const start = out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = p + bytes.size();
    if (m_byte >= 0 && p < end) {
        const unsigned first = static_cast<unsigned>(m_byte);
        const unsigned second = *p++;
        m_byte = -1;
        out = unit(static_cast<char16_t>(m_bigEndian ? first << 8 | second : second << 8 | first),
                   out);
    }
    for (; end - p >= 2; p += 2) {
        const auto u = static_cast<char16_t>(m_bigEndian ? p[0] << 8 | p[1] : p[1] << 8 | p[0]);
        // ASCII, the letters of a word list and its separators, goes straight through.
        if (u < 0x80 && m_high == 0)
            *out++ = static_cast<char>(u);
        else
            out = unit(u, out);
    }
    if (p < end)
        m_byte = *p;
    return out - start;
}

qsizetype Utf16ToUtf8::finish(char* out)
{
    char* const start = out;
    if (m_high != 0)
        out = putUtf8(Replacement, out);
    if (m_byte >= 0)
        out = putUtf8(Replacement, out);
    m_byte = -1;
    m_high = 0;
    return out - start;
}

QString decodeText(QByteArrayView bytes)
{
    if (const std::optional<ByteOrder> order = utf16ByteOrder(bytes)) {
        const QByteArrayView text = bytes.sliced(Utf16BomSize);
        Utf16ToUtf8 transcoder(*order);
        QByteArray utf8(Utf16ToUtf8::maxOutput(text.size()), Qt::Uninitialized);
        qsizetype size = transcoder.feed(text, utf8.data());
        size += transcoder.finish(utf8.data() + size);
        utf8.truncate(size);
        return decodeAs(TextEncoding::Utf8, utf8);
    }
    Utf8Detector detector;
    detector.feed(bytes);
    return detector.isUtf8() ? decodeUtf8(bytes) : decodeWindows1252(bytes);
}

qsizetype utf8CharacterBoundary(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype start = size - 1; start >= 0 && start >= size - 3; --start) {
        const auto b = static_cast<unsigned char>(bytes[start]);
        if (b >= 0x80 && b <= 0xBF)
            continue; // a continuation byte: look further back for its lead
        int count = 0;
        unsigned char lower = 0, upper = 0;
        if (!leadByte(b, count, lower, upper) || size - start > count)
            return size; // ASCII, an invalid byte, or a sequence with all its bytes
        for (qsizetype i = start + 1; i < size; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c < lower || c > upper)
                return size; // already broken, not cut off
            lower = 0x80;
            upper = 0xBF;
        }
        return start;
    }
    return size;
}
