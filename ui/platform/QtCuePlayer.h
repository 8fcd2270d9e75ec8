#pragma once

#include "SoundCue.h"

#include <QObject>
#include <QString>

#include <memory>

// The program's cue player. It loads the sound module (the real player on Qt Multimedia) at the
// first cue of a file that exists, so that the audio stack costs nothing at start-up, and
// passes every cue after that on to it. Without the module, or with one that does not load,
// the cues are silent and nothing is printed.
class QtCuePlayer : public QObject, public CuePlayer {
    Q_OBJECT
public:
    // Looks for the module in the program's directory.
    explicit QtCuePlayer(QObject* parent = nullptr);
    // Looks for the module in moduleDir instead (tests).
    explicit QtCuePlayer(const QString& moduleDir, QObject* parent = nullptr);
    ~QtCuePlayer() override;

    void play(const QString& path) override;

    // The module's file name, looked for in the program's directory.
    static QString moduleFileName();

private:
    void load();

    QString m_moduleDir;
    bool m_triedToLoad = false;
    std::unique_ptr<CuePlayer> m_player;
};
