#pragma once

#include <QString>

#include <array>

enum class SoundCue { CueHit = 1, CueMiss = 2, CueWin = 3, CueLoss = 4, CueNewWord = 5 };

// Plays one WAV file by path without waiting for it, so a guess never waits for its sound; a
// missing or unplayable file plays nothing and reports nothing, since the player may delete any
// of the sounds to silence the game; a new cue cuts off one still playing.
class CuePlayer {
public:
    virtual ~CuePlayer() = default;
    virtual void play(const QString& path) = 0;
    // Stops the sound at the end of the run, waiting at most waitMs for whatever plays it.
    // false: that is held up (a sound server that does not answer) and was left running, so
    // the process must end without waiting for it; the player must then not be destroyed.
    virtual bool finish([[maybe_unused]] int waitMs) { return true; }
};

// The cue table. The paths are fixed once, from the program directory given at construction
// (the game window builds it when it loads), so later changes of the current directory do not
// move them.
class SoundCues {
public:
    explicit SoundCues(const QString& programDir);

    static QString fileName(SoundCue cue); // "jrvasnd1.wav" ... "jrvasnd5.wav"
    QString CuePath(SoundCue cue) const;
    void PlayCue(SoundCue cue, CuePlayer& player) const;

private:
    std::array<QString, 5> m_paths;
};
