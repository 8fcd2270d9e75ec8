// The cue files' reader (WaveFile) over arbitrary bytes, compared with an independent model of
// the files it plays, on the bytes and through a real file.
//
// The model: a RIFF WAVE file is walked chunk by chunk from byte 12 (each chunk an id, a
// 32-bit little-endian length, and its bytes padded to an even length). Every "fmt " chunk
// before the samples must hold at least the 16 bytes of the basic format, within the file,
// and give integer PCM of 8, 16, 24 or 32 bits or 32-bit float, one or two channels, and a
// rate from 1 to 384,000 Hz; the last one counts. The first "data" chunk after a format holds
// the samples, cut at the end of the file and to whole frames, at least one; 24-bit samples
// are played as the top three bytes of 32-bit ones. Anything else plays nothing.
//
// Invariants: parse() gives the model's format and sample bytes exactly, or nothing where the
// model has nothing; a format given is valid and its frames divide the samples; read() of a
// regular file with the same bytes gives the same as parse(); nothing reads past the input
// (AddressSanitizer) and no exception escapes.

#include "FuzzSupport.h"

#include "WaveFile.h"

#include <QAudioFormat>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

struct ModelWave {
    int rate = 0;
    int channels = 0;
    QAudioFormat::SampleFormat sampleFormat = QAudioFormat::Unknown;
    QByteArray samples;
};

// The unsigned little-endian number of width bytes at at (the caller checks the bounds).
std::uint64_t number(const QByteArray& bytes, std::uint64_t at, int width)
{
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[static_cast<qsizetype>(at) + i]);
    return value;
}

bool idAt(const QByteArray& bytes, std::uint64_t at, const char (&id)[5])
{
    return bytes.mid(static_cast<qsizetype>(at), 4) == QByteArray(id, 4);
}

std::optional<ModelWave> modelWave(const QByteArray& bytes)
{
    const std::uint64_t size = static_cast<std::uint64_t>(bytes.size());
    if (size < 12 || !idAt(bytes, 0, "RIFF") || !idAt(bytes, 8, "WAVE"))
        return std::nullopt;
    std::optional<ModelWave> format;
    int bytesPerSampleInFile = 0;
    for (std::uint64_t at = 12; at + 8 <= size;) {
        const std::uint64_t length = number(bytes, at + 4, 4);
        const std::uint64_t body = at + 8;
        if (idAt(bytes, at, "fmt ")) {
            if (length < 16 || body + 16 > size)
                return std::nullopt;
            const std::uint64_t tag = number(bytes, body, 2);
            const std::uint64_t channels = number(bytes, body + 2, 2);
            const std::uint64_t rate = number(bytes, body + 4, 4);
            const std::uint64_t bits = number(bytes, body + 14, 2);
            ModelWave wave;
            if (tag == 1 && bits == 8)
                wave.sampleFormat = QAudioFormat::UInt8;
            else if (tag == 1 && bits == 16)
                wave.sampleFormat = QAudioFormat::Int16;
            else if (tag == 1 && (bits == 24 || bits == 32))
                wave.sampleFormat = QAudioFormat::Int32;
            else if (tag == 3 && bits == 32)
                wave.sampleFormat = QAudioFormat::Float;
            else
                return std::nullopt;
            if (channels < 1 || channels > 2 || rate < 1 || rate > 384000)
                return std::nullopt;
            wave.rate = static_cast<int>(rate);
            wave.channels = static_cast<int>(channels);
            bytesPerSampleInFile = static_cast<int>(bits / 8);
            format = wave;
        } else if (idAt(bytes, at, "data")) {
            if (!format)
                return std::nullopt;
            const std::uint64_t there = std::min(length, size - body);
            const std::uint64_t frameInFile =
                static_cast<std::uint64_t>(bytesPerSampleInFile * format->channels);
            const std::uint64_t frames = there / frameInFile;
            if (frames == 0)
                return std::nullopt;
            const qsizetype start = static_cast<qsizetype>(body);
            const qsizetype count = static_cast<qsizetype>(frames * frameInFile);
            if (bytesPerSampleInFile == 3) {
                for (qsizetype i = 0; i < count; i += 3) {
                    format->samples.append('\0');
                    format->samples.append(bytes.mid(start + i, 3));
                }
            } else {
                format->samples = bytes.mid(start, count);
            }
            return format;
        }
        at = body + length + length % 2;
    }
    return std::nullopt;
}

QString describe(const std::optional<WaveFile>& wave)
{
    if (!wave)
        return QStringLiteral("nothing");
    return QStringLiteral("%1 Hz, %2 channels, format %3, %4 sample bytes")
        .arg(wave->format.sampleRate())
        .arg(wave->format.channelCount())
        .arg(wave->format.sampleFormat())
        .arg(wave->samples.size());
}

QString describe(const std::optional<ModelWave>& wave)
{
    if (!wave)
        return QStringLiteral("nothing");
    return QStringLiteral("%1 Hz, %2 channels, format %3, %4 sample bytes")
        .arg(wave->rate)
        .arg(wave->channels)
        .arg(wave->sampleFormat)
        .arg(wave->samples.size());
}

bool same(const std::optional<WaveFile>& a, const std::optional<WaveFile>& b)
{
    if (!a || !b)
        return !a == !b;
    return a->format == b->format && a->samples == b->samples;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzGuard([&] {
        const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        const std::optional<WaveFile> parsed = WaveFile::parse(bytes);
        const std::optional<ModelWave> expected = modelWave(bytes);
        const QString detail =
            describe(parsed) + QStringLiteral(", expected ") + describe(expected);
        FUZZ_CHECK(parsed.has_value() == expected.has_value(), detail);
        if (parsed) {
            const QAudioFormat& format = parsed->format;
            FUZZ_CHECK(format.isValid(), detail);
            FUZZ_CHECK(format.sampleRate() == expected->rate &&
                           format.channelCount() == expected->channels &&
                           format.sampleFormat() == expected->sampleFormat,
                       detail);
            FUZZ_CHECK(parsed->samples == expected->samples, detail);
            FUZZ_CHECK(format.bytesPerFrame() > 0 &&
                           parsed->samples.size() % format.bytesPerFrame() == 0,
                       detail);
        }

        // The same bytes as the cue file the game opens.
        const QString path = scratchDir() + QStringLiteral("/jrvasnd1.wav");
        writeWholeFile(path, bytes);
        const std::optional<WaveFile> read = WaveFile::read(path);
        FUZZ_CHECK(same(read, parsed), describe(read) + QStringLiteral(", parsed ") + detail);
    });
}
