#pragma once

#include "SoundCue.h"

#include <QString>

#include <functional>
#include <memory>

class QThread;
class QuietBackEnd;

// Plays the cues without waiting, on a QAudioSink fed from memory. (QSoundEffect on Qt 6.4
// cuts the end off short sounds and drops some repeats.) A file that is missing or not a WAV
// file we can play, or a desktop without a sound output, plays nothing and prints nothing.
//
// Everything that can wait (reading the file, finding the sound server, opening the output and
// feeding it) runs on a sound thread of its own: a sound server that does not answer holds that
// thread, never the caller's. play() hands the path over and returns at once; while the thread is
// held, a newer cue replaces the one waiting, and a cue that waited too long is dropped.
//
// It lives in the sound module (SoundModule.cpp), which QtCuePlayer loads at the first cue, so
// the audio stack stays out of the program's start.
class AudioSinkCuePlayer : public CuePlayer {
public:
    // What became of one cue on the sound thread (for tests).
    enum class Outcome { Playing, Silent, NoOutput, TooLate };
    // Called on the sound thread after each cue.
    using Observer = std::function<void(const QString& path, Outcome outcome)>;

    explicit AudioSinkCuePlayer(Observer observer = {});
    // Finishes as finish() does; a sound thread that does not end in time is left running, with
    // what it uses.
    ~AudioSinkCuePlayer() override;
    AudioSinkCuePlayer(const AudioSinkCuePlayer&) = delete;
    AudioSinkCuePlayer& operator=(const AudioSinkCuePlayer&) = delete;

    void play(const QString& path) override;
    // Stops the sound and ends the sound thread. A thread still held after waitMs is left to
    // itself (false); a later call waits for it again.
    bool finish(int waitMs) override;

    // A cue that waited longer than this for the sound thread is not played any more.
    static constexpr int StaleMs = 2000;

private:
    struct Requests;
    class Output;

    // Kept while the sound thread runs; one held up keeps it to the end of the process.
    std::unique_ptr<QuietBackEnd> m_quiet;
    std::shared_ptr<Requests> m_requests;
    QThread* m_thread = nullptr;
    Output* m_output = nullptr;
    bool m_stopPosted = false;
};
