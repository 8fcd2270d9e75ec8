/*
 * C linkage keeps the factory's name unmangled for lookup by string.
 */
#include "SoundModule.h"

#include "AudioSinkCuePlayer.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT CuePlayer* jorvaste_create_cue_player()
{
    return new AudioSinkCuePlayer;
}
