// A stand-in for the sound module: its player writes down what it is asked to do, and the test
// reads that back through jorvaste_fake_sound_log() of the same loaded module.

#include "SoundCue.h"
#include "SoundModule.h"

#include <QStringList>

namespace {

QStringList g_log;

class RecordingCuePlayer : public CuePlayer {
public:
    ~RecordingCuePlayer() override { g_log << QStringLiteral("deleted"); }
    void play(const QString& path) override { g_log << path; }
};

} // namespace

extern "C" Q_DECL_EXPORT CuePlayer* jorvaste_create_cue_player()
{
    g_log << QStringLiteral("created");
    return new RecordingCuePlayer;
}

extern "C" Q_DECL_EXPORT QStringList* jorvaste_fake_sound_log()
{
    return &g_log;
}
