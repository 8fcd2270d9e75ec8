#include "GameCore.h"

#include "FileDialog.h"
#include "GameCaption.h"
#include "MessageTexts.h"
#include "Paths.h"
#include "ProgramNames.h"
#include "RunData.h"
#include "Settings.h"
#include "WordFile.h"

GameCore::GameCore(RunData& run, FileDialog& dialog, RandomSource& random, BusyWindow& busy)
    : m_run(run), m_dialog(dialog), m_random(random), m_busy(busy)
{
}

void GameCore::setStartUpDefaultItem(const QString& vocabularyPath)
{
    const bool other = !isDefaultVocabulary(vocabularyPath);
    m_defaultItem.Enabled = other;
    m_defaultItem.Ticked = other;
}

void GameCore::setDefaultItem(bool enabled, bool clearTick)
{
    m_defaultItem.Enabled = enabled;
    if (clearTick)
        m_defaultItem.Ticked = false;
}

void GameCore::setDefaultItemTicked(bool ticked)
{
    m_defaultItem.Ticked = ticked;
}

void GameCore::toggleDefaultVocabulary()
{
    if (m_defaultItem.Enabled)
        m_defaultItem.Ticked = !m_defaultItem.Ticked;
}

NewWordResult GameCore::newWord(NewWordFrom from)
{
    // Only a game still in play is counted: a won or lost one has been already.
    if (m_run.game.GameOver == 0)
        m_run.score.CountPlayed();
    m_run.game.NewWord(m_run.table, m_random);
    NewWordResult result;
    if (from == NewWordFrom::Button)
        result.Cue = SoundCue::CueNewWord;
    return result;
}

void GameCore::newGame()
{
    m_run.game.clear();
    m_run.score.ResetScore();
    m_run.game.NewWord(m_run.table, m_random);
}

NewVocabularyResult GameCore::newVocabulary()
{
    m_dialog.Filter = WordListFilter;
    m_dialog.CancelError = true;
    m_dialog.ShowOpen();
    NewVocabularyResult result;
    if (!m_dialog.FileName.isEmpty()) {
        const QString path = m_dialog.FileName;
        const QString title = m_dialog.FileTitle;
        if (!storableInSettings(path)) {
            result.Outcome = NewVocabularyOutcome::Refused;
            result.Message = unstorableVocabularyText(path);
            return result;
        }
        // The loader reads the whole file before it touches the table, so a failed read leaves
        // the word list and the game in play as they were.
        LoadWordTable(path, m_run.table, &m_busy);
        setDefaultItem(true, true);
        m_run.VocabularyPath = path;
        result.Outcome = NewVocabularyOutcome::Loaded;
        result.Caption = gameCaption(CaptionSource::OpenedFile, title);
    }
    newGame();
    return result;
}
