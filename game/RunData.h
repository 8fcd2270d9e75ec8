#pragma once

#include "Game.h"
#include "Score.h"
#include "WordTable.h"

#include <QString>

// The data shared by the whole run. Main creates the one instance and hands it to the windows
// and the game core by reference.
struct RunData {
    WordTable table;
    Game game;
    Score score;
    QString VocabularyPath; // the vocabulary in play, written to the settings at exit
    QString ExeDir;         // the directory the settings are written back to
};
