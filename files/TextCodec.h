#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The program's text files are Windows-1252 unless they plainly are UTF-8.
//
// Windows-1252 is decoded and encoded here, without a codec library: bytes 0x00-0x7F and
// 0xA0-0xFF are the Latin-1 code points, and 0x80-0x9F map onto the 27 characters Windows-1252
// puts there (the euro sign, curly quotes, ...). The five bytes it leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) decode to the C1 controls of the same number, so every byte decodes
// to one character and encodes back to the same byte.
QString decodeWindows1252(QByteArrayView bytes);
// Throws Failure(BadFileName) for text with a character that has no Windows-1252 form.
QByteArray encodeWindows1252(QStringView text);
bool fitsWindows1252(QStringView text);

enum class TextEncoding { Windows1252, Utf8 };

// Tells, from a file's bytes fed in order, whether the file is to be read as UTF-8: it begins
// with the UTF-8 byte-order mark, or it is valid UTF-8 (shortest forms, no surrogates, nothing
// past U+10FFFF, no sequence cut off at the end) and holds at least one multi-byte sequence.
// A Windows-1252 file whose ä or ö stand between ASCII letters is never valid UTF-8.
class Utf8Detector {
public:
    void feed(QByteArrayView bytes);
    // The answer for the bytes fed so far, taken as the whole file.
    bool isUtf8() const;
    TextEncoding encoding() const
    {
        return isUtf8() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    }

private:
    qint64 m_seen = 0; // bytes fed, counted up to the byte-order mark's length
    unsigned char m_first[3] = {};
    bool m_bom = false;
    bool m_invalid = false;
    bool m_multiByte = false;
    int m_pending = 0;                            // continuation bytes still expected
    unsigned char m_lower = 0x80, m_upper = 0xBF; // range of the next continuation byte
};

// The UTF-8 byte-order mark, which a UTF-8 read drops.
inline constexpr char Utf8Bom[] = "\xEF\xBB\xBF";

// A whole file's text: UTF-8 without its byte-order mark when Utf8Detector says so, else
// Windows-1252.
QString decodeText(QByteArrayView bytes);
// UTF-8 text, as the program reads it: one byte-order mark at the start dropped (a later
// U+FEFF is kept), a broken sequence as U+FFFD.
QString decodeUtf8(QByteArrayView bytes);
// A piece of a file (one field) in the file's encoding. Nothing is dropped: a byte-order mark
// here is a character, and a broken UTF-8 sequence is U+FFFD.
QString decodeAs(TextEncoding encoding, QByteArrayView bytes);
// The length of bytes without a UTF-8 sequence that their end cuts off: a valid lead byte
// among the last three bytes, followed by fewer continuation bytes than it needs (and only
// fitting ones). Anything else, an invalid byte included, is left whole.
qsizetype utf8CharacterBoundary(QByteArrayView bytes);
