#pragma once

#include "TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;
class WordTable;

// Reads the fields of a Windows-1252 text file, one at a time.
//  - Blanks and tabs before a field are skipped.
//  - A field starting with a double quote runs to the next double quote (a comma inside
//    belongs to the field); a quote never closed ends at the line end. Text between the
//    closing quote and the next comma or line end is dropped.
//  - Otherwise a field runs to the next comma or line end, which is consumed.
//  - CR LF, CR alone and LF alone each end a line; the end of the file ends a field too.
//  - An empty line, or nothing between two commas, is an empty field.
//  - Blanks after an unquoted field, and a double quote inside one, belong to the field.
//  - Every byte is one character (Ctrl+Z included).
// A read error of the device throws Failure(FailureCode::DeviceIO) naming path.
// The device is read in chunks, each decoded whole; fields are cut from the decoded text.
class WordFieldReader {
public:
    explicit WordFieldReader(QIODevice& device);
    WordFieldReader(QIODevice& device, const QString& path);

    bool atEnd(); // no character left to read
    QString ReadWordField();

private:
    QIODevice& m_device;
    QString m_path;
    QByteArray m_buffer; // the chunk as read
    QString m_text;      // the chunk decoded, one character per byte
    qsizetype m_pos = 0;
    bool fill();
    bool ensure() { return m_pos < m_text.size() || fill(); }
    QString takeUntil(QChar delimiter);
    void consumeLineEnd();
};

// Lets pending window events run (called after each word of a long loop).
void letEventsRun();

// A window kept busy during a load: disabled under the hourglass, then restored.
class BusyWindow {
public:
    virtual ~BusyWindow() = default;
    virtual void beginBusy() = 0;
    virtual void endBusy() = 0;
};

// Every field of the file at path, events let run after each. Throws Failure (53 missing).
// The busy window, if given, is made busy after the file has opened and restored afterwards,
// on failure too.
QStringList readWordListFile(const QString& path, BusyWindow* busy = nullptr,
                             const std::function<void()>& afterEach = letEventsRun);

// Fills the table from the file at path. The file is read whole into a staging list first,
// so a failed read leaves the table, WordCount and WordIndex as they were; more than 32,767
// fields store the first 32,767. Events run in time slices (EventSlices) during the read.
void LoadWordTable(const QString& path, WordTable& table, BusyWindow* busy = nullptr);

// The writing rule: every word followed by CR LF, in Windows-1252; no words is 0 bytes.
QByteArray wordListBytes(const QStringList& words);

// Writes words to path atomically (QSaveFile): a failed save leaves the old file whole.
// afterEach runs after each word is written. Throws Failure.
void saveWordListFile(const QString& path, const QStringList& words,
                      const std::function<void()>& afterEach = letEventsRun);
