#pragma once

#include "SoundCue.h"

#include <QString>

#include <optional>

class WordTable;
class Score;
class RandomSource;

// The seven figure parts in the order the misses show them; the value is the miss count that
// shows the part.
enum class GallowsPart { Rope = 1, Head, Body, LeftHand, RightHand, LeftLeg, RightLeg };

enum class GameOutcome { Continues, Won, Lost };

// What one guess produced, for the game window to show.
struct GuessResult {
    bool Ignored = false;                  // the game was already over: nothing changed
    int Hits = 0;                          // positions revealed by this guess
    QString WordText;                      // what lblSana shows after the guess
    std::optional<GallowsPart> FigurePart; // the part this miss makes visible
    GameOutcome Outcome = GameOutcome::Continues;
    QString Message;             // "Onneksi olkoon!", "No ehkä ensi kerralla..." or ""
    std::optional<SoundCue> Cue; // at most one cue per guess
};

// The state of one game. The secret word is the WordTable entry at WordIndex, read at each
// guess; it is not copied here. The engine touches no widget: around NewWord the window
// enables the pad, hides the figure, clears the message line and shows the mask.
class Game {
public:
    // Clears the game in play: Mask "", RevealedCount 0, MissCount 0, GameOver 0, SecretLength 0.
    void clear();

    // Draws a secret word: WordIndex = int(WordCount * r), SecretLength from that entry, Mask
    // "_ " per character. With WordCount 0 it takes entry 0.
    void NewWord(WordTable& table, RandomSource& random);

    // Judges one lower-case letter (one of a-z, ä, ö) and counts a won or lost game in score.
    GuessResult EvaluateGuess(const QString& letter, const WordTable& table, Score& score);

    int MissCount = 0;
    QString Mask;
    int SecretLength = 0;
    int RevealedCount = 0;
    int GameOver = 0;
};
