#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// The program's text files are Windows-1252 unless they plainly are UTF-8, or begin with a
// UTF-16 byte-order mark.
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

// The byte order of UTF-16 text.
enum class ByteOrder { LittleEndian, BigEndian };

// The UTF-16 byte-order marks, as Windows Notepad's "Unicode" and "Unicode big endian" write
// them: FF FE little-endian, FE FF big-endian.
inline constexpr char Utf16LeBom[] = "\xFF\xFE";
inline constexpr char Utf16BeBom[] = "\xFE\xFF";
inline constexpr qsizetype Utf16BomSize = 2;

// The byte order that a file announces with a UTF-16 byte-order mark in its first two bytes,
// or none.
std::optional<ByteOrder> utf16ByteOrder(QByteArrayView start);

// Turns UTF-16 text (what follows its byte-order mark), fed in pieces of any size, into UTF-8:
// a code unit or a surrogate pair that a piece's end cuts waits for the next piece. A
// surrogate without its partner, and a lone byte left at the end, become U+FFFD. U+0000 is
// kept, as the byte 0.
class Utf16ToUtf8 {
public:
    explicit Utf16ToUtf8(ByteOrder order) : m_bigEndian(order == ByteOrder::BigEndian) {}
    // The most bytes feed() writes for size bytes, and finish() after it.
    static constexpr qsizetype maxOutput(qsizetype size) { return (size / 2 + 2) * 3; }
    // Writes the UTF-8 of bytes to out; returns the number of bytes written.
    qsizetype feed(QByteArrayView bytes, char* out);
    // The end of the text: a high surrogate and a lone byte left over each become U+FFFD.
    // Returns the bytes written (at most 6).
    qsizetype finish(char* out);

private:
    bool m_bigEndian;
    int m_byte = -1;     // the first byte of a unit whose second has not come yet
    char16_t m_high = 0; // a high surrogate whose low one has not come yet
    char* unit(char16_t u, char* out);
};

// A whole file's text: UTF-16 after its byte-order mark when it begins with one, UTF-8
// without its byte-order mark when Utf8Detector says so, else Windows-1252.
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
