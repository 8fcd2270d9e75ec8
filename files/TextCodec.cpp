#include "TextCodec.h"

#include "Failure.h"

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

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes.data(), bytes.size());
    QChar* data = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = data[i].unicode();
        if (c >= 0x80 && c < 0xA0)
            data[i] = QChar(High[c - 0x80]);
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
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (m_seen < 3) {
            m_first[m_seen++] = b;
            if (m_seen == 3 && m_first[0] == 0xEF && m_first[1] == 0xBB && m_first[2] == 0xBF)
                m_bom = true;
        }
        if (m_invalid)
            continue;
        if (m_pending > 0) {
            if (b < m_lower || b > m_upper) {
                m_invalid = true;
                continue;
            }
            m_lower = 0x80;
            m_upper = 0xBF;
            --m_pending;
            continue;
        }
        if (b < 0x80)
            continue;
        m_multiByte = true;
        // Lead bytes with the range of the byte after them (RFC 3629's table), which keeps
        // out overlong forms, surrogates and code points past U+10FFFF.
        if (b >= 0xC2 && b <= 0xDF) {
            m_pending = 1;
        } else if (b == 0xE0) {
            m_pending = 2;
            m_lower = 0xA0;
        } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
            m_pending = 2;
        } else if (b == 0xED) {
            m_pending = 2;
            m_upper = 0x9F;
        } else if (b == 0xF0) {
            m_pending = 3;
            m_lower = 0x90;
        } else if (b >= 0xF1 && b <= 0xF3) {
            m_pending = 3;
        } else if (b == 0xF4) {
            m_pending = 3;
            m_upper = 0x8F;
        } else {
            m_invalid = true;
        }
    }
}

bool Utf8Detector::isUtf8() const
{
    return m_bom || (!m_invalid && m_pending == 0 && m_multiByte);
}

QString decodeUtf8(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView(Utf8Bom, 3)))
        bytes = bytes.sliced(3);
    return QString::fromUtf8(bytes);
}

QString decodeText(QByteArrayView bytes)
{
    Utf8Detector detector;
    detector.feed(bytes);
    return detector.isUtf8() ? decodeUtf8(bytes) : decodeWindows1252(bytes);
}
