#include "QtCuePlayer.h"

#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

namespace {

quint32 le32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

quint16 le16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

QtMessageHandler g_forward = nullptr;

// Drops what the audio back end says while it looks for a sound server, passes on the rest.
void quietAudioBackEnd(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("PulseAudioService")) ||
        text.startsWith(QLatin1String("No audio device")))
        return;
    if (g_forward)
        g_forward(type, context, text);
    else
        qt_message_output(type, context, text);
}

} // namespace

bool QtCuePlayer::hasOutput()
{
    if (!m_lookedForOutput) {
        // The first look starts the audio back end, which reports a missing sound server on
        // the console; a desktop without sound is as silent as a missing file.
        g_forward = qInstallMessageHandler(quietAudioBackEnd);
        m_lookedForOutput = true;
        const bool found = !QMediaDevices::defaultAudioOutput().isNull();
        qInstallMessageHandler(g_forward);
        g_forward = nullptr;
        return found;
    }
    return !QMediaDevices::defaultAudioOutput().isNull();
}

QtCuePlayer::QtCuePlayer(QObject* parent) : QObject(parent) {}

QtCuePlayer::~QtCuePlayer() = default;

void QtCuePlayer::play(const QString& path)
{
    // A new cue cuts off the one still sounding, also when the new one turns out silent.
    if (m_playing) {
        m_playing->stop();
        m_playing = nullptr;
    }
    if (!QFileInfo::exists(path) || !isPlayableWave(path) || !hasOutput())
        return;

    const QString absolute = QFileInfo(path).absoluteFilePath();
    QSoundEffect*& effect = m_effects[absolute];
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(absolute));
    }
    // play() returns at once; a cue that is still loading starts when it is ready.
    effect->play();
    m_playing = effect;
}

bool QtCuePlayer::isPlayableWave(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char header[12];
    if (file.read(header, 12) != 12 || qstrncmp(header, "RIFF", 4) != 0 ||
        qstrncmp(header + 8, "WAVE", 4) != 0)
        return false;

    bool formatOk = false;
    char chunk[8];
    while (file.read(chunk, 8) == 8) {
        const quint32 size = le32(chunk + 4);
        if (qstrncmp(chunk, "fmt ", 4) == 0) {
            if (size < 16)
                return false;
            char fmt[16];
            if (file.read(fmt, 16) != 16)
                return false;
            const quint16 format = le16(fmt);
            const quint16 channels = le16(fmt + 2);
            const quint32 rate = le32(fmt + 4);
            const quint16 bits = le16(fmt + 14);
            const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floating = format == 3 && bits == 32;
            formatOk = (pcm || floating) && channels >= 1 && channels <= 2 && rate > 0;
            if (!formatOk)
                return false;
            file.skip(size - 16 + (size & 1));
        } else if (qstrncmp(chunk, "data", 4) == 0) {
            // The sample data must follow a format, and hold at least one byte.
            return formatOk && size > 0 && file.bytesAvailable() > 0;
        } else {
            // Chunks are padded to an even length.
            if (file.skip(qint64(size) + (size & 1)) != qint64(size) + (size & 1))
                return false;
        }
    }
    return false;
}
