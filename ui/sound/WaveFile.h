#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QString>

#include <optional>

// The samples of a cue file: a RIFF WAVE file with integer PCM (8, 16, 24 or 32 bits) or 32-bit
// float samples, mono or stereo.
struct WaveFile {
    QAudioFormat format;
    QByteArray samples;

    // Cue files are short sounds; a larger file is not one and is never read.
    static constexpr qint64 MaxBytes = 16 * 1024 * 1024;

    // Reads the file at path with the check every file of the program gets: only a regular file
    // of at most MaxBytes is read, so a FIFO, a device (/dev/zero), a folder or a huge file gives
    // nothing at once. Nothing, too, for any file that is not a WAVE file of the kinds above.
    static std::optional<WaveFile> read(const QString& path);
    // The same on bytes already read.
    static std::optional<WaveFile> parse(const QByteArray& bytes);
};
