#pragma once

#include "BusyWindow.h"
#include "EventSlices.h"
#include "TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;
class WordTable;

// The most bytes of one field that a reader keeps: 65,536. A field of a Windows-1252 file
// holds at most 65,536 characters; one of a UTF-8 file the whole characters within its first
// 65,536 bytes (at least 16,384, one or more fewer than that where the bound cuts a
// character). The rest of a longer field is read and dropped without being held, so that a
// file of one endless line (a disk image, a sparse file) costs no more memory than a word.
inline constexpr qsizetype FieldBound = 64 * 1024;

// Reads the fields of a text file, one at a time, as bytes; the separators are ASCII, so they
// are the same bytes in Windows-1252 and UTF-8.
//  - A UTF-8 byte-order mark at the start of the file is no part of the first field.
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

    // The file's encoding by the bytes read so far: the whole file's once atEnd() is true.
    TextEncoding encoding() const { return m_detector.encoding(); }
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
    std::function<void()> m_progress;
    std::function<void()> m_afterChunk;

    bool fill();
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

// Fills the table from the file at path, with the first 32,767 fields (no more than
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
