/*
 * Maps each cue to a file path prepared at construction and hands that path to the player.
 */
#include "SoundCue.h"

SoundCues::SoundCues(const QString& programDir)
{
    // No separator is inserted, so programDir must already end with one.
    for (int i = 0; i < 5; ++i)
        m_paths[static_cast<std::size_t>(i)] = programDir + fileName(static_cast<SoundCue>(i + 1));
}

QString SoundCues::fileName(SoundCue cue)
{
    return QStringLiteral("jrvasnd%1.wav").arg(static_cast<int>(cue));
}

QString SoundCues::CuePath(SoundCue cue) const
{
    // Cue values start at 1: CueHit reads slot 0, CueNewWord (5) slot 4.
    return m_paths[static_cast<std::size_t>(static_cast<int>(cue) - 1)];
}

void SoundCues::PlayCue(SoundCue cue, CuePlayer& player) const
{
    player.play(CuePath(cue));
}
