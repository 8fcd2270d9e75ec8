#pragma once

class CuePlayer;

// The one entry point of the sound module (libjorvaste95-sound.so): QtCuePlayer resolves it by
// this name after loading the module. The caller owns the player it returns.
extern "C" {
using CreateCuePlayerFunction = CuePlayer* (*)();
CuePlayer* jorvaste_create_cue_player();
}

inline constexpr char CreateCuePlayerSymbol[] = "jorvaste_create_cue_player";
