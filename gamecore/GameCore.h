#pragma once

#include "SoundCue.h"

#include <QString>

#include <optional>

class BusyWindow;
class FileDialog;
class RandomSource;
struct RunData;

// mnuOletussanasto ("Käytä &oletussanastona"). Its tick keeps the vocabulary in play as the
// one of the next run; the exit reads it. A disabled item cannot be toggled, but its tick
// still counts.
struct DefaultVocabularyItem {
    bool Enabled = true;
    bool Ticked = false;
};

enum class NewWordFrom { Button, Menu };

// What New word did, for the window to show: the new word is drawn and the score counts the
// game it abandoned.
struct NewWordResult {
    std::optional<SoundCue> Cue; // the button's new-word sound; the menu item plays none
};

enum class NewVocabularyOutcome {
    Refused,     // the path cannot be stored in the settings: only the message, nothing changed
    NothingRead, // the dialog gave no name: a new game over the table in place
    Loaded,      // the file was read whole: a new game over its words, under a new caption
};

// What New vocabulary did, for the window to show. A cancelled dialog and a failed read throw
// instead, and leave everything as it was.
struct NewVocabularyResult {
    NewVocabularyOutcome Outcome = NewVocabularyOutcome::NothingRead;
    QString Message; // Refused: unstorableVocabularyText
    QString Caption; // Loaded: the window's caption
};

// The game window without its widgets: the rules of its commands, and the state of the
// default-vocabulary item. It works on the run's shared data, asks its question through the
// file dialog and keeps the window busy while a vocabulary loads. Commands throw Failure:
// 32755 for a cancelled dialog, 18 for a pending exit, any other code for a failure the window
// reports. The window draws what the game, the score and the results then hold.
class GameCore {
public:
    GameCore(RunData& run, FileDialog& dialog, RandomSource& random, BusyWindow& busy);

    const DefaultVocabularyItem& defaultItem() const { return m_defaultItem; }

    // Start-up, once the vocabulary is loaded: the default vocabulary (a path ending in
    // "jorva95.dic") disables the item and leaves it unticked, any other ticks and enables it.
    void setStartUpDefaultItem(const QString& vocabularyPath);
    // The editor's hand-over: enabled or not, and the tick cleared when clearTick is true.
    void setDefaultItem(bool enabled, bool clearTick);
    // The tick set outright, as the user's toggles would leave it.
    void setDefaultItemTicked(bool ticked);
    // The toggle: an enabled item's tick is reversed; nothing else happens now.
    void toggleDefaultVocabulary();

    // New word: a game still in play counts as played, then a new word is drawn.
    NewWordResult newWord(NewWordFrom from);
    // The game in play is dropped uncounted, the score reset and a new word drawn: start-up's
    // first game, the end of New vocabulary and of the editor's closing.
    void newGame();
    NewVocabularyResult newVocabulary();

private:
    RunData& m_run;
    FileDialog& m_dialog;
    RandomSource& m_random;
    BusyWindow& m_busy;
    DefaultVocabularyItem m_defaultItem;
};
