#include "WaveFile.h"

#include "Failure.h"
#include "ReadFile.h"

#include <QFile>

namespace {

// Little-endian numbers at a position of the file's bytes (the caller checks the bounds).
quint32 le32(const QByteArray& b, qsizetype i)
{
    return quint32(quint8(b[i])) | quint32(quint8(b[i + 1])) << 8 |
           quint32(quint8(b[i + 2])) << 16 | quint32(quint8(b[i + 3])) << 24;
}

quint16 le16(const QByteArray& b, qsizetype i)
{
    return quint16(quint8(b[i]) | quint8(b[i + 1]) << 8);
}

// 24-bit samples have no QAudioFormat of their own: each becomes the top of a 32-bit one.
QByteArray widen24To32(const QByteArray& in)
{
    QByteArray out;
    out.reserve(in.size() / 3 * 4);
    for (qsizetype i = 0; i + 3 <= in.size(); i += 3) {
        out.append('\0');
        out.append(in.constData() + i, 3);
    }
    return out;
}

} // namespace

std::optional<WaveFile> WaveFile::read(const QString& path)
{
    QFile file;
    try {
        openForReading(file, path);
    } catch (const Failure&) {
        return std::nullopt;
    }
    const qint64 size = file.size();
    if (size > MaxBytes)
        return std::nullopt;
    // The bytes the file holds and one more, which tells a file that grew since the check: it
    // is read on up to one byte past the bound. (Reading up to the bound at once would ask for
    // a buffer of the bound's size for every cue.)
    QByteArray bytes = file.read(size + 1);
    if (bytes.size() > size)
        bytes += file.read(MaxBytes + 1 - bytes.size());
    if (bytes.size() > MaxBytes)
        return std::nullopt;
    return parse(bytes);
}

std::optional<WaveFile> WaveFile::parse(const QByteArray& bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;

    std::optional<QAudioFormat> format;
    int bits = 0;
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const quint32 size = le32(bytes, pos + 4);
        const qsizetype body = pos + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size())
                return std::nullopt;
            const quint16 tag = le16(bytes, body);
            const quint16 channels = le16(bytes, body + 2);
            const quint32 rate = le32(bytes, body + 4);
            bits = le16(bytes, body + 14);
            const bool pcm = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floating = tag == 3 && bits == 32;
            if (!(pcm || floating) || channels < 1 || channels > 2 || rate == 0 || rate > 384000)
                return std::nullopt;
            QAudioFormat f;
            f.setSampleRate(static_cast<int>(rate));
            f.setChannelCount(channels);
            f.setSampleFormat(floating     ? QAudioFormat::Float
                              : bits == 8  ? QAudioFormat::UInt8
                              : bits == 16 ? QAudioFormat::Int16
                                           : QAudioFormat::Int32);
            format = f;
        } else if (id == "data") {
            // The samples must follow a format and hold at least one byte; a data chunk cut
            // short by the end of the file plays what is there.
            if (!format)
                return std::nullopt;
            QByteArray samples = bytes.mid(body, std::min<qsizetype>(size, bytes.size() - body));
            if (bits == 24)
                samples = widen24To32(samples);
            const int frame = format->bytesPerFrame();
            samples.truncate(samples.size() - samples.size() % frame);
            if (samples.isEmpty())
                return std::nullopt;
            return WaveFile{*format, samples};
        }
        // Chunks are padded to an even length.
        pos = body + qsizetype(size) + (size & 1);
    }
    return std::nullopt;
}
