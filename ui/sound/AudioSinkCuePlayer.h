#pragma once

#include "SoundCue.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QString>

#include <optional>

class QAudioSink;
class QBuffer;

// Plays the cues without waiting, on a QAudioSink fed from memory. (QSoundEffect on Qt 6.4
// cuts the end off short sounds and drops some repeats.) A file that is missing or not a WAV
// file we can play, or a desktop without a sound output, plays nothing and prints nothing.
// It lives in the sound module (SoundModule.cpp), which QtCuePlayer loads at the first cue, so
// the audio stack stays out of the program's start.
class AudioSinkCuePlayer : public CuePlayer {
public:
    AudioSinkCuePlayer() = default;
    ~AudioSinkCuePlayer() override;
    AudioSinkCuePlayer(const AudioSinkCuePlayer&) = delete;
    AudioSinkCuePlayer& operator=(const AudioSinkCuePlayer&) = delete;

    void play(const QString& path) override;

    // The samples of a RIFF WAVE file with integer PCM (8, 16, 24 or 32 bits) or 32-bit float
    // samples, mono or stereo; nothing for any other file.
    struct Wave {
        QAudioFormat format;
        QByteArray samples;
    };
    static std::optional<Wave> readWave(const QString& path);
    static bool isPlayableWave(const QString& path) { return readWave(path).has_value(); }

private:
    // Whether there is a sound output to play on (no sound server: none).
    bool hasOutput();
    void stop();

    bool m_lookedForOutput = false;
    // The cue sounding now, kept until the next one replaces it so its tail is never cut.
    QAudioSink* m_sink = nullptr;
    QBuffer* m_buffer = nullptr;
};
