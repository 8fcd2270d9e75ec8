#pragma once

#include "SoundCue.h"

#include <QObject>
#include <QString>

#include <map>

class QSoundEffect;

// Plays the cues on QSoundEffect, without waiting. Each file gets one effect, loaded at its
// first play and kept. A file that is missing or not a WAV file QSoundEffect can decode, or a
// desktop without a sound output, is left alone before QSoundEffect sees it, so the console
// stays as silent as the speakers.
class QtCuePlayer : public QObject, public CuePlayer {
    Q_OBJECT
public:
    explicit QtCuePlayer(QObject* parent = nullptr);
    ~QtCuePlayer() override;

    void play(const QString& path) override;

    // Whether the file holds a RIFF WAVE header with integer PCM or float samples and a data
    // chunk: what the decoder behind QSoundEffect accepts without complaint.
    static bool isPlayableWave(const QString& path);

private:
    // Whether there is a sound output to play on (no sound server: none).
    bool hasOutput();

    bool m_lookedForOutput = false;
    std::map<QString, QSoundEffect*> m_effects;
    QSoundEffect* m_playing = nullptr;
};
