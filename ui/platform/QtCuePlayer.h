#pragma once

#include "SoundCue.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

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
    // Finishes as finish(FinishMs) does; a player still held up is left to its thread.
    ~QtCuePlayer() override;

    void play(const QString& path) override;
    // Ends the loaded player; false while its sound thread is held up (see CuePlayer).
    bool finish(int waitMs = FinishMs) override;

    // Whether the sound module was loaded (the audio back end may then have run).
    bool loadedModule() const { return m_triedToLoad; }

    // How long the end of the run waits for a sound thread that is not held up.
    static constexpr int FinishMs = 250;

    // The module's file name, looked for in the program's directory.
    static QString moduleFileName();

    // Gives the sound stream the game's name, icon and role in the desktop's mixer. The sound
    // server's client library takes them from the process's environment when it connects, so
    // this runs before the program starts any thread; what the user has set there stays.
    static void nameSoundStream();
    // The properties text (PULSE_PROP's form: key=value, a value quoted with ' or ") with each
    // of the properties whose key it does not name added.
    static QByteArray
    withMissingProperties(const QByteArray& text,
                          const std::vector<std::pair<QByteArray, QByteArray>>& properties);
    static bool namesProperty(const QByteArray& text, const QByteArray& key);

private:
    void load();

    QString m_moduleDir;
    bool m_triedToLoad = false;
    std::unique_ptr<CuePlayer> m_player;
};
