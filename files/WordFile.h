#pragma once

#include "BusyWindow.h"
#include "EventSlices.h"
#include "TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QIODevice;
class WordTable;

// The most bytes of one field that a reader keeps: 65,536. A field of a Windows-1252 file
// holds at most 65,536 characters; one of a UTF-8 file the whole characters within its first
// 65,536 bytes (at least 16,384, one or more fewer than that where the bound cuts a
// character), and so does one of a UTF-16 file, whose text is held as UTF-8 (65,536 ASCII
// characters, 32,768 letters such as ä, at least 16,384 characters). The rest of a longer field is
// read and dropped without being held, so that a file of one endless line (a disk image, a sparse
// file) costs no more memory than a word.
inline constexpr qsizetype FieldBound = 64 * 1024;

// Reads the fields of a text file, one at a time, as bytes; the separators are ASCII, so they
// are the same bytes in Windows-1252 and UTF-8.
//  - A UTF-8 byte-order mark at the start of the file is no part of the first field.
//  - A file that begins with a UTF-16 byte-order mark (FF FE or FE FF) is UTF-16: the text
//    after the mark is turned into UTF-8 as it is read (Utf16ToUtf8), and everything below
//    applies to that UTF-8, so a field's bound is of its UTF-8 bytes too.
//  - Blanks and tabs before a field are skipped.
//  - A field starting with a double quote runs to the next double quote (a comma inside
//    belongs to the field); a quote never closed ends at the line end. Text between the
//    closing quote and the next comma or line end is dropped.
//  - Otherwise a field runs to the next comma or line end, which is consumed.
//  - CR LF, CR alone and LF alone each end a line; the end of the file ends a field too.
//  - An empty line, or nothing between two commas, is an empty field.
//  - Blanks after an unquoted field, and a double quote inside one, belong to the field.
//  - Every byte other than these is a character of the field (NUL and Ctrl+Z included); a
//    field keeps at most FieldBound bytes.
// Whether the file is UTF-8 is known only at its end (Utf8Detector sees every byte), so the
// fields are decoded once atEnd() is true: decode(), or readTextFields() for the whole file.
// A read error of the device throws Failure(FailureCode::DeviceIO) naming path.
// The holes of a sparse file are skipped, not read: they hold NUL bytes, which only lengthen
// a field already at its bound.
class WordFieldReader {
public:
    explicit WordFieldReader(QIODevice& device, const QString& path = {});

    bool atEnd(); // no byte left to read
    // The next field's bytes.
    QByteArray ReadWordField();
    // The same, appended to out; false when the field was longer than FieldBound.
    bool appendWordField(QByteArray& out);
    // Reads the rest of the file, for its encoding and its read errors only: no field is cut.
    void skipToEnd();

    // The encoding of the fields' bytes, by the bytes read so far: the whole file's once
    // atEnd() is true. UTF-8 for a UTF-16 file.
    TextEncoding encoding() const { return m_utf16 ? TextEncoding::Utf8 : m_detector.encoding(); }
    // Whether the file began with a UTF-16 byte-order mark (known once a field was read).
    bool isUtf16() const { return m_utf16.has_value(); }
    // Whether the word table takes a field of this file as a word to play. Every field is, but
    // in a UTF-16 file one holding U+0000 or U+FFFD, which no letter can fill: a file that is
    // not really UTF-16 (a UTF-32 one, say) or that is cut off gives those. The other readers
    // keep every field, so that the editor lists such a word and a save of it is refused.
    bool playable(QByteArrayView field) const;
    // One field's bytes as text in the file's encoding. In UTF-8 a field that fills
    // FieldBound ends before a character that the bound cuts off.
    QString decode(QByteArrayView field) const;

    // Runs after each chunk of the file read while a field is being read (a long field lets
    // windows repaint and a pending exit through); it may throw, which ends the read.
    void setProgress(std::function<void()> progress) { m_progress = std::move(progress); }
    // Runs after every chunk of the file read, wherever the reader is (in a field, between
    // fields, skipping to the end); it may throw, which ends the read.
    void setAfterChunk(std::function<void()> afterChunk) { m_afterChunk = std::move(afterChunk); }

private:
    QIODevice& m_device;
    QString m_path;
    QByteArray m_chunk;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    bool m_started = false;
    bool m_inField = false;
    qint64 m_dataUntil = 0; // no hole before this offset, so none is looked for
    Utf8Detector m_detector;
    std::optional<Utf16ToUtf8> m_utf16; // set for a UTF-16 file
    QByteArray m_raw;                   // a UTF-16 file's bytes as read, before their UTF-8
    bool m_finished = false;            // a UTF-16 file's end has been turned into UTF-8
    std::function<void()> m_progress;
    std::function<void()> m_afterChunk;

    bool fill();
    bool fillUtf16(QByteArray first = {});
    void afterChunk();
    bool ensure() { return m_pos < m_end || fill(); }
    qsizetype readSome(char* into, qsizetype size);
    void skipHole();
    bool field(QByteArray* out);
    void take(QByteArray* out, qsizetype& room, bool& cut, char delimiter);
};

// Every field of device, decoded by the whole file's encoding (a settings file, for one).
// Throws Failure(DeviceIO) naming path on a read error.
QStringList readTextFields(QIODevice& device, const QString& path = {});

// Every field of the file at path, decoded by the file's encoding. afterEach runs after each
// field is read and after every 256 fields decoded; afterChunk after every chunk of the file
// read (EventSlices::afterChunk), or when it is empty, afterEach after each chunk read inside
// a long field. Throws Failure (53 missing). The busy window, if given, is made busy after the
// file has opened and restored afterwards, on failure too.
QStringList readWordListFile(const QString& path, BusyWindow* busy = nullptr,
                             const std::function<void()>& afterEach = letEventsRun,
                             const std::function<void()>& afterChunk = {});

// The fields of a word-list file as read, before decoding: decoded() makes a string of each
// field by the file's encoding, on any thread (a big list's strings are made and freed beside
// the window's thread, whose memory they then never touch).
struct WordListFields {
    TextEncoding encoding = TextEncoding::Windows1252;
    QByteArray bytes;
    std::vector<qsizetype> ends; // ends[i]: where field i ends in bytes
    // afterEach runs after every 256 fields decoded.
    QStringList decoded(const std::function<void()>& afterEach = {}) const;
};

// readWordListFile without the decoding.
WordListFields readWordListFields(const QString& path, BusyWindow* busy = nullptr,
                                  const std::function<void()>& afterEach = letEventsRun,
                                  const std::function<void()>& afterChunk = {});

// Fills the table from the file at path, with the first 32,767 playable fields (no more than
// WordTable::TextBudget bytes of them: a field that would pass it and every later one are
// left out). The fields are read as bytes into a buffer aside and decoded once the file's end
// has told its encoding, then swapped in whole: a failed read leaves the table, WordCount and
// WordIndex as they were. Events run in time slices (EventSlices) during the read, the clock
// looked at after every chunk read.
void LoadWordTable(const QString& path, WordTable& table, BusyWindow* busy = nullptr);

// LoadWordTable's reading and filling, from an open device (path names it in a failure).
void loadWordTableFrom(QIODevice& device, const QString& path, WordTable& table);

// The writing rule: every word followed by CR LF, in Windows-1252; no words is 0 bytes.
QByteArray wordListBytes(const QStringList& words);

// Writes words to path atomically (QSaveFile): a failed save leaves the old file whole.
// afterEach runs after each word is written. Throws Failure.
void saveWordListFile(const QString& path, const QStringList& words,
                      const std::function<void()>& afterEach = letEventsRun);
