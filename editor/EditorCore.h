#pragma once

#include "VocabularyList.h"

#include <QString>

#include <functional>
#include <optional>

struct WordListFields;

class EditorFrontEnd;
class FileDialog;
class VocabularyWatcher;
class WordTable;

// Everything the editor window shows, in one place.
struct EditorState {
    int AddedCount = 0;      // words added since the list was started or opened
    int DeletedCount = 0;    // words deleted over the same span
    int EditorNamed = 0;     // 1 when the list counts as tied to a named file
    int EditorDirty = 0;     // 1 when the list may hold changes not yet saved
    QString EditorFileTitle; // the current file as the dialog reported it: its name ...
    QString EditorFilePath;  // ... and its full path
    // The file the list was opened from or saved to since the last New, or empty. Save writes
    // to no other file without asking, and a handed-over list is the default by this path.
    QString SavedPath;
    QString Caption;       // the window's caption, which names the file
    bool HandOver = false; // chkLataa: the list goes to the game when the editor closes
};

enum class AddOutcome { EmptyText, Added, Duplicate, NotLetters };

// What one Add produced, for the window to show.
struct AddResult {
    AddOutcome Outcome = AddOutcome::EmptyText;
    int Row = -1;         // Added: the new item's row; Duplicate: the equal item's, to select
    int SelectLength = 0; // NotLetters: how many characters of the box to select
    QString Message;      // duplicateWordText(), notLettersText() or ""
};

// What Open produced: whether a file was chosen (the focus goes to the word box), and the
// message of a file that could not be read.
struct OpenResult {
    bool FileChosen = false;
    QString Message;
};

// What closing did, for the window to show on the game window. The editor closes only when
// close() returns; a cancelled or failed save after Yes throws and the editor stays open.
struct ClosingResult {
    bool NewGame = false;    // the list held words: ResetScore and NewWord
    bool HandedOver = false; // the table now holds the list
    QString GameCaption;     // after a hand-over: CaptionHead + " - Jorvaste 95"
    // After a hand-over: mnuOletussanasto enabled with its tick cleared when the list has a
    // file, else disabled; VocabularyPath then becomes that file's full path.
    bool DefaultItemEnabled = false;
    std::optional<QString> VocabularyPath;
    QString Message; // the words the table had no room for, or ""
};

// The vocabulary editor without its window: the sorted list, the counters, the flags, the
// file names and the caption, and the rules of Add, Delete, New, Open, Save, Save as and
// closing. It asks its questions through the file dialog and the front end, and lets events
// run only through the busy convention. Commands throw Failure: 32755 for a cancelled dialog,
// 18 for a pending exit, any other code for a failure the window reports.
class EditorCore {
public:
    static const QString UnnamedCaption; // "omasana.sto - Sanastoeditori"

    // How far apart long loops let events run, in milliseconds.
    static constexpr int SliceMs = 10;

    // The load step: the start values. Long loops let events run sliceMs apart.
    // The list's long tasks run in listTasks (VocabularyList).
    EditorCore(FileDialog& dialog, EditorFrontEnd& frontEnd, QThreadPool& listTasks,
               int sliceMs = SliceMs);

    const EditorState& state() const { return m_state; }
    const VocabularyList& list() const { return m_list; }
    void setWatcher(VocabularyWatcher* watcher) { m_watcher = watcher; }
    // The caption's text before its first "-".
    QString CaptionHead() const;

    void setHandOver(bool handOver) { m_state.HandOver = handOver; }

    AddResult add(const QString& text);
    // Delete of the selected row (-1 for none); true when an item was removed.
    bool remove(int selectedRow);
    void newList();
    OpenResult open();
    void save();
    void saveAs();
    ClosingResult close(WordTable& table);

private:
    enum class Asked { ByNewOrOpen, ByClosing };

    bool offerToSave() const;
    void saveAfterYes(Asked by);
    void prepareDialog(bool setInitDir);
    void takeName();
    bool saveAsksForName() const;
    void writeUnderChosenName();
    // Reads EditorFilePath into the list; returns the message of a failure, or "".
    QString OpenFile();
    // Writes the list to EditorFilePath; throws Failure.
    void SaveFile();
    void handOver(WordTable& table, ClosingResult& result);
    void replaceWords(WordListFields fields, const std::function<void()>& afterSlice,
                      VocabularyList& old);
    void startUnnamed();

    FileDialog& m_dialog;
    EditorFrontEnd& m_frontEnd;
    int m_sliceMs;
    VocabularyWatcher* m_watcher = nullptr;
    VocabularyList m_list;
    EditorState m_state;
};
