#include "EditorCore.h"

#include "EditorFrontEnd.h"
#include "EventSlices.h"
#include "Failure.h"
#include "FileDialog.h"
#include "GameCaption.h"
#include "MessageTexts.h"
#include "Paths.h"
#include "ProgramNames.h"
#include "StripBlanks.h"
#include "TextCodec.h"
#include "VocabularyWatcher.h"
#include "WordFile.h"
#include "WordTable.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace {

const QString CaptionTail = QStringLiteral(" - Sanastoeditori");

// The letters a word may hold: a-z, ä and ö (lower case only; the word is lower-cased first).
bool isWordLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QChar(0x00E4) ||
           c == QChar(0x00F6);
}

// The busy convention for one loop: begun at most once, ended on every way out.
class BusyScope {
public:
    explicit BusyScope(EditorFrontEnd& frontEnd, bool reading = false)
        : m_frontEnd(frontEnd), m_reading(reading)
    {
    }
    ~BusyScope() { end(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    void begin()
    {
        if (m_on)
            return;
        m_on = true;
        m_frontEnd.setBusy(true);
        if (m_reading)
            m_frontEnd.setReading(true);
    }
    void end()
    {
        if (!m_on)
            return;
        m_on = false;
        if (m_reading)
            m_frontEnd.setReading(false);
        m_frontEnd.setBusy(false);
    }

private:
    EditorFrontEnd& m_frontEnd;
    bool m_reading;
    bool m_on = false;
};

// The reader makes the window busy once the file has opened; the open ends it only after the
// words are sorted, so the reader's end is not the window's.
class ReadingBusy : public BusyWindow {
public:
    explicit ReadingBusy(BusyScope& scope) : m_scope(scope) {}
    void beginBusy() override { m_scope.begin(); }
    void endBusy() override {}

private:
    BusyScope& m_scope;
};

} // namespace

const QString EditorCore::UnnamedCaption = QStringLiteral("omasana.sto - Sanastoeditori");

EditorCore::EditorCore(FileDialog& dialog, EditorFrontEnd& frontEnd, QThreadPool& listTasks,
                       int sliceMs)
    : m_dialog(dialog), m_frontEnd(frontEnd), m_sliceMs(sliceMs), m_list(listTasks)
{
    startUnnamed();
}

QString EditorCore::CaptionHead() const
{
    const qsizetype dash = m_state.Caption.indexOf(QLatin1Char('-'));
    return dash < 0 ? m_state.Caption : m_state.Caption.left(dash);
}

void EditorCore::startUnnamed()
{
    m_state.EditorNamed = 0;
    m_state.EditorDirty = 0;
    m_state.AddedCount = 0;
    m_state.DeletedCount = 0;
    m_state.SavedPath.clear();
    m_state.Caption = UnnamedCaption;
}

AddResult EditorCore::add(const QString& text)
{
    m_state.EditorDirty = 1;
    AddResult result;
    if (text.isEmpty())
        return result;
    const QString word = stripBlanks(text.toLower());
    if (!std::all_of(word.begin(), word.end(), isWordLetter)) {
        result.Outcome = AddOutcome::NotLetters;
        result.SelectLength = static_cast<int>(word.size());
        result.Message = notLettersText();
        return result;
    }

    // The list keeps items equal to the word, character for character, together: a binary
    // search on the collation key finds the first of them, with no copy of the list. An Add
    // that has taken a whole slice by then lets events run once, busy, before it changes
    // anything; one within a slice runs none.
    QElapsedTimer clock;
    clock.start();
    const int found = m_list.indexOf(word);
    if (clock.elapsed() >= m_sliceMs) {
        BusyScope busy(m_frontEnd);
        busy.begin();
        letEventsRun();
    }
    if (found >= 0) {
        result.Outcome = AddOutcome::Duplicate;
        result.Row = found;
        result.Message = duplicateWordText();
        return result;
    }

    const int row = m_list.insertPosition(word);
    if (m_watcher)
        m_watcher->beginInsert(row);
    m_list.insert(word);
    if (m_watcher)
        m_watcher->endInsert();
    ++m_state.AddedCount;
    result.Outcome = AddOutcome::Added;
    result.Row = row;
    return result;
}

bool EditorCore::remove(int selectedRow)
{
    m_state.EditorDirty = 1;
    if (selectedRow < 0 || selectedRow >= m_list.size())
        return false;
    if (m_watcher)
        m_watcher->beginRemove(selectedRow);
    m_list.removeAt(selectedRow);
    if (m_watcher)
        m_watcher->endRemove();
    ++m_state.DeletedCount;
    return true;
}

void EditorCore::newList()
{
    if (!m_list.isEmpty()) {
        // Yes and then Cancel means the user still wants the words: New stops there.
        if (offerToSave())
            saveAfterYes(Asked::ByNewOrOpen);
        VocabularyList old(m_list.tasks());
        replaceWords(WordListFields(), {}, old);
    }
    startUnnamed();
}

OpenResult EditorCore::open()
{
    // A cancelled save keeps the list: no Open dialog follows.
    if (offerToSave())
        saveAfterYes(Asked::ByNewOrOpen);
    m_state.EditorNamed = 1;
    m_state.EditorDirty = 0;
    prepareDialog(false);
    m_dialog.ShowOpen();
    OpenResult result;
    if (!m_dialog.FileName.isEmpty()) {
        takeName();
        result.Message = OpenFile();
        result.FileChosen = true;
    }
    return result;
}

void EditorCore::save()
{
    if (saveAsksForName()) {
        prepareDialog(true);
        m_dialog.ShowSave();
        takeName();
    } else {
        m_state.EditorFilePath = m_state.SavedPath;
        m_state.EditorFileTitle = lastPathComponent(m_state.SavedPath);
    }
    writeUnderChosenName();
}

void EditorCore::saveAs()
{
    prepareDialog(true);
    m_dialog.ShowSave();
    takeName();
    writeUnderChosenName();
}

void EditorCore::writeUnderChosenName()
{
    if (m_state.EditorFilePath.isEmpty())
        return;
    SaveFile();
    m_state.EditorNamed = 1;
    m_state.EditorDirty = 0;
}

bool EditorCore::saveAsksForName() const
{
    // Without asking, Save writes only to the file this list came from or went to since the
    // last New: a file chosen for an earlier list is never overwritten unasked.
    const QString head = stripBlanks(CaptionHead()).toLower();
    return (head == QLatin1String("omasana.sto") && m_state.EditorNamed == 0) ||
           m_state.SavedPath.isEmpty();
}

bool EditorCore::offerToSave() const
{
    return !m_list.isEmpty() && m_state.EditorDirty > 0 && m_frontEnd.askToSave();
}

void EditorCore::saveAfterYes(Asked by)
{
    const bool closing = by == Asked::ByClosing;
    prepareDialog(closing);
    m_dialog.ShowSave();
    takeName();
    if (closing) {
        SaveFile();
        m_state.EditorNamed = 1;
        m_state.EditorDirty = 0;
        m_state.Caption = m_state.EditorFileTitle + CaptionTail;
    } else if (!m_state.EditorFileTitle.isEmpty()) {
        SaveFile();
    }
}

void EditorCore::prepareDialog(bool setInitDir)
{
    m_dialog.Filter = WordListFilter;
    m_dialog.CancelError = true;
    if (setInitDir)
        m_dialog.InitDir = QDir::currentPath();
}

void EditorCore::takeName()
{
    m_state.EditorFileTitle = m_dialog.FileTitle;
    m_state.EditorFilePath = m_dialog.FileName;
}

void EditorCore::SaveFile()
{
    BusyScope busy(m_frontEnd);
    busy.begin();
    // Written atomically: a failure leaves the previous file whole. Writing a word costs far
    // less than an event-loop pass, so events run in time slices rather than after each word.
    EventSlices events({}, m_sliceMs);
    const QStringList& words = m_list.words();
    try {
        saveWordListFile(m_state.EditorFilePath, words, [&events] { events(); });
    } catch (const Failure& failure) {
        // A word the file cannot hold (one read from a UTF-16 or UTF-8 list, say) refuses the
        // whole save, and the message names it: no word is lost from the file unseen.
        if (failure.code() != FailureCode::BadFileName)
            throw;
        const auto word = std::find_if(words.cbegin(), words.cend(),
                                       [](const QString& w) { return !fitsWindows1252(w); });
        throw Failure(
            failure.code(), failure.path(),
            unsavableWordText(m_state.EditorFilePath, word == words.cend() ? QString() : *word));
    }
    m_state.SavedPath = m_state.EditorFilePath;
    if (!m_list.isEmpty())
        m_state.Caption = m_state.EditorFileTitle.toLower() + CaptionTail;
}

QString EditorCore::OpenFile()
{
    const QString remembered = stripBlanks(CaptionHead());
    BusyScope busy(m_frontEnd, true);
    ReadingBusy reading(busy);
    // The read, the sort and the freeing of the old items let events run in the same time
    // slices, not after each word.
    EventSlices events({}, m_sliceMs);
    const auto afterEach = [&events] { events(); };
    const auto afterChunk = [&events] { events.afterChunk(); };
    VocabularyList old(m_list.tasks());
    try {
        // Read whole into a staging list: a read that fails part-way leaves the list as it
        // was, so a later Save cannot put a partial list over the file.
        WordListFields fields =
            readWordListFields(m_state.EditorFilePath, &reading, afterEach, afterChunk);
        replaceWords(std::move(fields), afterChunk, old);
    } catch (const Failure& failure) {
        if (failure.code() == FailureCode::ExitRequested)
            throw;
        m_state.Caption = remembered + CaptionTail;
        return Failure(failure.code(), m_state.EditorFilePath).message();
    }
    m_state.Caption = m_state.EditorFileTitle + CaptionTail;
    m_state.AddedCount = 0;
    m_state.DeletedCount = 0;
    m_state.SavedPath = m_state.EditorFilePath;
    return {};
}

void EditorCore::replaceWords(WordListFields fields, const std::function<void()>& afterSlice,
                              VocabularyList& old)
{
    // The words are decoded and sorted aside, with events running, and swapped in whole
    // between the view's begin and end of a reset, so the view never sees a list half replaced
    // and its reset costs no longer than the swap; the bytes read go once decoded. The old
    // items are left in old.
    VocabularyList fresh(m_list.tasks());
    if (!fields.ends.empty())
        fresh.assignMade([&fields] { return std::exchange(fields, {}).decoded(); }, afterSlice);
    if (m_watcher)
        m_watcher->beginReset();
    m_list.swap(fresh);
    if (m_watcher)
        m_watcher->endReset();
    old.swap(fresh);
}

ClosingResult EditorCore::close(WordTable& table)
{
    ClosingResult result;
    if (m_list.isEmpty())
        return result;
    // The user asked to keep the words: after a cancel or a failed save the editor stays
    // open with its list, so it can be saved elsewhere.
    if (offerToSave())
        saveAfterYes(Asked::ByClosing);
    if (m_state.HandOver)
        handOver(table, result);
    result.NewGame = true;
    return result;
}

void EditorCore::handOver(WordTable& table, ClosingResult& result)
{
    const QStringList& words = m_list.words();
    table.WordIndex = 0;
    table.WordCount = 0;
    // Copying a word costs far less than an event-loop pass, so events run in time slices
    // rather than after every word. The window goes busy before events first run; a hand-over
    // done within one slice lets none run, so none can reach it.
    int stored = 0;
    {
        BusyScope busy(m_frontEnd);
        EventSlices events([&busy] { busy.begin(); }, m_sliceMs);
        stored = table.fill(words, [&events] { events(); });
    }

    // The table holds 32,767 words; the rest of a longer list is left out, and the user told.
    const auto leftOut = words.size() - stored;
    if (leftOut > 0)
        result.Message = wordsLeftOutText(words.size(), WordTable::Capacity, leftOut);
    result.HandedOver = true;
    // Unstripped: a caption built here gives two blanks before the dash.
    result.GameCaption = gameCaption(CaptionSource::EditorList, CaptionHead());
    // The default for the next start must name a file that holds the list: the full path it
    // was saved to or opened from, never the caption's text.
    result.DefaultItemEnabled = m_state.EditorNamed > 0 && !m_state.SavedPath.isEmpty();
    if (result.DefaultItemEnabled)
        result.VocabularyPath = m_state.SavedPath;
}
