// The editor's rules without a window: the flags, the caption and the saved file after each
// command, the closing with its hand-over, and how the long loops let events run and unwind.

#include "EditorCore.h"
#include "EditorFrontEnd.h"
#include "Failure.h"
#include "FailureCodeOf.h"
#include "FakeFileDialog.h"
#include "VocabularyWatcher.h"
#include "WordFile.h"
#include "WordTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <deque>

namespace {

// The caption expected while no file name has reached it. That includes two states where
// EditorNamed is already 1: after a cancelled Open and after saving an empty list.
const QString Unnamed = QStringLiteral("omasana.sto - Sanastoeditori");

// Stands in for the window: questions are answered from a queue, and busy and reading changes go
// into one log, so a test can compare their order as well as their number.
class FakeFrontEnd : public EditorFrontEnd {
public:
    // The question is counted before the queue is looked at, so an unscripted one still shows in
    // questions. It gets No, which lets the command go on without saving.
    bool askToSave() override
    {
        ++questions;
        if (answers.empty())
            return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    // The change is logged and stored before the throw, so a test can see that the matching idle
    // follows. Only switching on throws; the call that gives the window back during unwinding must
    // get through.
    void setBusy(bool on) override
    {
        log << (on ? "busy" : "idle");
        busy = on;
        if (on && throwWhenBusy)
            throw Failure(FailureCode::ExitRequested);
    }
    void setReading(bool on) override { log << (on ? "reading" : "read"); }

    // Taken from the front, one per question. An answer left over means that a question the script
    // expected was not asked.
    std::deque<bool> answers; // true = Yes
    int questions = 0;
    QStringList log;
    bool busy = false;
    // A pending exit, thrown where a loop first lets events run.
    bool throwWhenBusy = false;
};

// Writes each notification down as text, so that one list comparison checks the rows, the pairing
// of begin and end, and the absence of notifications for commands that change nothing.
class CountingWatcher : public VocabularyWatcher {
public:
    void beginInsert(int row) override { log << QStringLiteral("insert %1").arg(row); }
    void endInsert() override { log << QStringLiteral("inserted"); }
    void beginRemove(int row) override { log << QStringLiteral("remove %1").arg(row); }
    void endRemove() override { log << QStringLiteral("removed"); }
    void beginReset() override { log << QStringLiteral("reset"); }
    void endReset() override { log << QStringLiteral("reset done"); }
    QStringList log;
};

// One core with scripted answers. A step of a script is one of:
//   "add TEXT", "delete ROW", "yes", "no" (the next question's answer), "choose NAME" (the
//   next dialog's answer, a file in the temporary folder), "cancel" (the next dialog is
//   cancelled), "file NAME" (a word-list file holding "kissa" and "Koira"), "new", "open",
//   "save", "save as", "close".
// A command's Failure code is kept in code; the rest of the script still runs.
struct Core {
    // The order of these members matters. The dialog works on script and uses, and the core on the
    // dialog, front end and thread pool, so each must be built before its user. Destruction runs
    // backwards, so the core goes first and the temporary folder last.
    QTemporaryDir dir;
    DialogScript script;
    QList<DialogUse> uses;
    FakeFileDialog dialog{script, uses};
    FakeFrontEnd frontEnd;
    QThreadPool listTasks;
    EditorCore core;
    WordTable table;
    ClosingResult closing;
    // The result of the latest command step, 0 if it did not fail. Steps such as add and delete
    // leave it alone, and a later command overwrites an earlier failure.
    int code = 0;

    // A slice that no short command outlasts, however busy the machine is: such a command
    // lets no events run.
    static constexpr int LongSliceMs = 60000;

    // sliceMs is how long a loop may work before it lets events run. Tests pass 0 to make that
    // happen within a few hundred words, or LongSliceMs to rule it out.
    explicit Core(int sliceMs = 10) : core(dialog, frontEnd, listTasks, sliceMs) {}

    QString path(const QString& name) const { return dir.filePath(name); }
    const EditorState& state() const { return core.state(); }

    void run(const QStringList& steps)
    {
        for (const QString& step : steps) {
            // Splits at the first space only. "add " therefore gives an empty text, and "save as"
            // gives the word "save", which matches no branch and reaches command() as the whole
            // step.
            const QString word = step.section(QLatin1Char(' '), 0, 0);
            const QString rest = step.section(QLatin1Char(' '), 1);
            if (word == QLatin1String("add"))
                core.add(rest);
            else if (word == QLatin1String("delete"))
                core.remove(rest.toInt());
            else if (word == QLatin1String("yes") || word == QLatin1String("no"))
                frontEnd.answers.push_back(word == QLatin1String("yes"));
            else if (word == QLatin1String("choose"))
                script.push_back(path(rest));
            else if (word == QLatin1String("cancel"))
                script.push_back(std::nullopt);
            else if (word == QLatin1String("file"))
                write(rest, "kissa\r\nKoira\r\n");
            else
                command(step);
        }
    }
    // Runs one command through codeOf, so that a Failure becomes a number and does not end the
    // script. If close fails, closing keeps its earlier value.
    void command(const QString& name)
    {
        // QFAIL returns from this lambda only: an unknown step marks the test as failed, but the
        // remaining steps still run.
        code = codeOf([&] {
            if (name == QLatin1String("new"))
                core.newList();
            else if (name == QLatin1String("open"))
                core.open();
            else if (name == QLatin1String("save"))
                core.save();
            else if (name == QLatin1String("save as"))
                core.saveAs();
            else if (name == QLatin1String("close"))
                closing = core.close(table);
            else
                QFAIL(qPrintable(QStringLiteral("no such step: ") + name));
        });
    }
    // Replaces whatever the file held. QVERIFY leaves only this function when the file can't be
    // opened, so the caller carries on with the test already marked as failed.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file gives a marker, not empty bytes, so a comparison can tell it from a file that
    // was written empty.
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

// count words of letters only, "saaa" onwards, in sorted order.
QStringList letterWords(int count)
{
    QStringList words;
    // The third letter counts the 26s and the fourth the remainder: i = 299 gives 11 and 13, so
    // "saln". Words are distinct up to a count of 676; after that they start again at "saaa".
    for (int i = 0; i < count; ++i)
        words << QStringLiteral("sa") + QChar(u'a' + i / 26 % 26) + QChar(u'a' + i % 26);
    return words;
}

} // namespace

// Each test builds its own Core for each data row, so no list, file or scripted answer carries
// over from one row to the next.
class TestEditorCore : public QObject {
    Q_OBJECT
private slots:
    void flagsAndCaption_data();
    void flagsAndCaption();
    void closing_data();
    void closing();
    void saveAsksForAName_data();
    void saveAsksForAName();
    void watcherFollowsTheList();
    void longSearchRunsEventsWhileBusy();
    void longReadAndWriteRunEventsWhileBusy_data();
    void longReadAndWriteRunEventsWhileBusy();
    void pendingExitUnwinds_data();
    void pendingExitUnwinds();
};

// Each row is a script and the whole state expected after it. The code column holds the failure of
// the script's last command, not of its earlier ones.
void TestEditorCore::flagsAndCaption_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("named");
    QTest::addColumn<int>("dirty");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("saved"); // the file the list is tied to, or ""

    const int cancelled = FailureCode::DialogCancelled;
    // Two spellings of one file name in the caption: Save and Save as show it in lower case, while
    // opening a file or saving during the closing keeps its own case. SavedPath keeps the case in
    // both.
    const QString sanat = QStringLiteral("sanat.sto - Sanastoeditori");
    const QString own = QStringLiteral("Sanat.sto - Sanastoeditori");
    QTest::newRow("created") << QStringList{} << 0 << 0 << 0 << Unnamed << QStringList{} << "";
    QTest::newRow("Add sets dirty")
        << QStringList{"add kissa"} << 0 << 0 << 1 << Unnamed << QStringList{"kissa"} << "";
    // "Kissa" matches the "kissa" already in the file regardless of case, so the list stays at two
    // words, yet the dirty flag goes up. The flag records that Add was used, not that the words
    // changed.
    QTest::newRow("Add of a duplicate, too")
        << QStringList{"file a.sto", "choose a.sto", "open", "add Kissa"} << 0 << 1 << 1
        << "a.sto - Sanastoeditori" << QStringList{"kissa", "Koira"} << "a.sto";
    QTest::newRow("Add refused, too")
        << QStringList{"add a1"} << 0 << 0 << 1 << Unnamed << QStringList{} << "";
    QTest::newRow("Add of nothing, too")
        << QStringList{"add "} << 0 << 0 << 1 << Unnamed << QStringList{} << "";
    QTest::newRow("Delete of nothing, too")
        << QStringList{"file a.sto", "choose a.sto", "open", "delete -1"} << 0 << 1 << 1
        << "a.sto - Sanastoeditori" << QStringList{"kissa", "Koira"} << "a.sto";
    // The empty Add raises the dirty flag without adding a word; New must bring the flag back to
    // 0.
    QTest::newRow("New on an empty list")
        << QStringList{"add ", "new"} << 0 << 0 << 0 << Unnamed << QStringList{} << "";
    QTest::newRow("New, No") << QStringList{"add kissa", "no", "new"} << 0 << 0 << 0 << Unnamed
                             << QStringList{} << "";
    // The words do go to Sanat.sto, but New then starts a list tied to no file, so neither the
    // caption nor SavedPath mentions it.
    QTest::newRow("New, Yes, saved") << QStringList{"add kissa", "yes", "choose Sanat.sto", "new"}
                                     << 0 << 0 << 0 << Unnamed << QStringList{} << "";
    // Cancelling the save that the question led to stops the whole command, so the words are not
    // lost and remain marked as unsaved.
    QTest::newRow("New, Yes, cancelled: the words stay")
        << QStringList{"add kissa", "yes", "cancel", "new"} << cancelled << 0 << 1 << Unnamed
        << QStringList{"kissa"} << "";
    // A cancelled Open dialog still sets EditorNamed to 1 and EditorDirty to 0, though no file
    // holds the list. Only SavedPath tells whether there is a file.
    QTest::newRow("Open, no question, cancelled")
        << QStringList{"cancel", "open"} << cancelled << 1 << 0 << Unnamed << QStringList{} << "";
    QTest::newRow("Open, No, cancelled")
        << QStringList{"add kissa", "no", "cancel", "open"} << cancelled << 1 << 0 << Unnamed
        << QStringList{"kissa"} << "";
    // Two dialogs take their answers in turn: the save gets Sanat.sto and the Open gets the
    // cancel. The code comes from the second, while the name and path come from the first.
    QTest::newRow("Open, Yes, saved, cancelled")
        << QStringList{"add kissa", "yes", "choose Sanat.sto", "cancel", "open"} << cancelled << 1
        << 0 << sanat << QStringList{"kissa"} << "Sanat.sto";
    // EditorNamed staying 0 shows that Open stopped at the save; reaching its own dialog and
    // cancelling there would have made it 1, as in the rows above.
    QTest::newRow("Open, Yes, save cancelled: no Open dialog")
        << QStringList{"add kissa", "yes", "cancel", "open"} << cancelled << 0 << 1 << Unnamed
        << QStringList{"kissa"} << "";
    QTest::newRow("OpenFile keeps the name's case")
        << QStringList{"file Sanat.sto", "choose Sanat.sto", "open"} << 0 << 1 << 0 << own
        << QStringList{"kissa", "Koira"} << "Sanat.sto";
    // No file ei.sto exists. Open reports no failure code here, and the list keeps its words and
    // its tie to kissa-sanat.sto. The caption shows only the part of the name before the hyphen.
    QTest::newRow("OpenFile failed: the stripped head")
        << QStringList{"add kissa", "choose kissa-sanat.sto", "save as", "choose ei.sto", "open"}
        << 0 << 1 << 0 << "kissa - Sanastoeditori" << QStringList{"kissa"} << "kissa-sanat.sto";
    // The file is written and the list is tied to it, but with no words in the list the caption
    // keeps the unnamed text.
    QTest::newRow("Save of an empty list: the caption stays")
        << QStringList{"choose Sanat.sto", "save"} << 0 << 1 << 0 << Unnamed << QStringList{}
        << "Sanat.sto";
    QTest::newRow("Save: lower case") << QStringList{"add kissa", "choose Sanat.sto", "save"} << 0
                                      << 1 << 0 << sanat << QStringList{"kissa"} << "Sanat.sto";
    QTest::newRow("Save cancelled") << QStringList{"add kissa", "cancel", "save"} << cancelled << 0
                                    << 1 << Unnamed << QStringList{"kissa"} << "";
    // The folder "ei" does not exist, so the write fails after a name was chosen. The list must
    // remain unnamed, dirty and without a path.
    QTest::newRow("Save failed") << QStringList{"add kissa", "choose ei/ole.sto", "save"}
                                 << FailureCode::PathNotFound << 0 << 1 << Unnamed
                                 << QStringList{"kissa"} << "";
    QTest::newRow("Save as") << QStringList{"add kissa", "choose Sanat.sto", "save as"} << 0 << 1
                             << 0 << sanat << QStringList{"kissa"} << "Sanat.sto";
    // The first Save as succeeds and the second fails. The path and caption must still belong to
    // the first file, and the dirty flag stays up because "koira" is in no file.
    QTest::newRow("Save as failed: the earlier file stays the list's")
        << QStringList{"add kissa", "choose Sanat.sto",  "save as",
                       "add koira", "choose ei/ole.sto", "save as"}
        << FailureCode::PathNotFound << 1 << 1 << sanat << QStringList{"kissa", "koira"}
        << "Sanat.sto";
    QTest::newRow("closing, Yes, saved: own case")
        << QStringList{"add kissa", "yes", "choose Sanat.sto", "close"} << 0 << 1 << 0 << own
        << QStringList{"kissa"} << "Sanat.sto";
    QTest::newRow("closing, Yes, cancelled")
        << QStringList{"add kissa", "yes", "cancel", "close"} << cancelled << 0 << 1 << Unnamed
        << QStringList{"kissa"} << "";
}

void TestEditorCore::flagsAndCaption()
{
    QFETCH(QStringList, steps);
    QFETCH(int, code);
    QFETCH(int, named);
    QFETCH(int, dirty);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);
    QFETCH(QString, saved);
    Core c;
    c.run(steps);
    QCOMPARE(c.code, code);
    QCOMPARE(c.state().EditorNamed, named);
    QCOMPARE(c.state().EditorDirty, dirty);
    QCOMPARE(c.state().Caption, caption);
    QCOMPARE(c.core.list().words(), items);
    // The column holds a bare file name, which is turned into a full path in this row's temporary
    // folder; an empty one means a null path.
    QCOMPARE(c.state().SavedPath, saved.isEmpty() ? QString() : c.path(saved));
    // Leftovers in either queue mean that a dialog or question the row counted on did not come,
    // which the state alone might not show.
    QVERIFY(c.script.empty());
    QVERIFY(c.frontEnd.answers.empty());
    QVERIFY(!c.frontEnd.busy);
}

// Rows pair what happened to the list before the closing with the hand-over tick, and give the
// questions, the new-game flag, the game's caption and the default file that must result.
void TestEditorCore::closing_data()
{
    QTest::addColumn<QStringList>("steps"); // before the closing
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("newGame");
    QTest::addColumn<bool>("handedOver");
    QTest::addColumn<QString>("gameCaption");
    QTest::addColumn<QString>("defaultFile"); // VocabularyPath afterwards, or "" (item disabled)

    // "add " leaves the list dirty but empty. With or without the tick, the closing then asks
    // nothing, starts no new game and hands nothing over.
    for (bool ticked : {false, true})
        QTest::addRow("empty, %s", ticked ? "ticked" : "unticked")
            << QStringList{"add "} << ticked << 0 << false << false << ""
            << "";
    QTest::newRow("words, unticked, No")
        << QStringList{"add kissa", "no"} << false << 1 << true << false << ""
        << "";
    // Answering No to saving does not stop the hand-over: the words reach the game's table, but
    // there is no file to offer as the default.
    QTest::newRow("never saved, handed over") << QStringList{"add kissa", "no"} << true << 1 << true
                                              << true << "omasana.sto  - Jorvaste 95"
                                              << "";
    // This row and the next differ in the caption's case: a name given during the closing keeps
    // its capital, one given by an earlier Save as is shown in lower case. The default path keeps
    // its own case both times.
    QTest::newRow("saved in the question")
        << QStringList{"add ab", "yes", "choose Sanat.sto"} << true << 1 << true << true
        << "Sanat.sto  - Jorvaste 95"
        << "Sanat.sto";
    QTest::newRow("saved earlier, unchanged")
        << QStringList{"add ab", "choose Sanat.sto", "save as"} << true << 0 << true << true
        << "sanat.sto  - Jorvaste 95"
        << "Sanat.sto";
    // The caption is cut at the hyphen and has one space before the dash, where uncut names have
    // two. The default path keeps the whole file name.
    QTest::newRow("hyphenated name") << QStringList{"add ab", "choose kissa-sanat.sto", "save as"}
                                     << true << 0 << true << true << "kissa - Jorvaste 95"
                                     << "kissa-sanat.sto";
    // The game gets the list with "ab" in it, while the default file on disk still lacks that
    // word, because the answer was No.
    QTest::newRow("opened, changed, No")
        << QStringList{"file Sanat.sto", "choose Sanat.sto", "open", "add ab", "no"} << true << 1
        << true << true << "Sanat.sto  - Jorvaste 95"
        << "Sanat.sto";
    // Named by an Open whose dialog was cancelled, but no file holds the list: no default.
    QTest::newRow("named, no file") << QStringList{"add ab", "no", "cancel", "open"} << true << 0
                                    << true << true << "omasana.sto  - Jorvaste 95"
                                    << "";
}

void TestEditorCore::closing()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, ticked);
    QFETCH(int, questions);
    QFETCH(bool, newGame);
    QFETCH(bool, handedOver);
    QFETCH(QString, gameCaption);
    QFETCH(QString, defaultFile);
    Core c;
    // Known words in the game's table, so that the checks at the end can tell an untouched table
    // from a replaced one.
    c.table.fill({"yksi", "kaksi", "kolme"});
    c.run(steps);
    c.core.setHandOver(ticked);
    // The steps may have asked a question of their own, as the Open in the last row does. Only
    // those of the closing count.
    c.frontEnd.questions = 0;
    c.command(QStringLiteral("close"));
    QCOMPARE(c.code, 0);
    QCOMPARE(c.frontEnd.questions, questions);
    QCOMPARE(c.closing.NewGame, newGame);
    QCOMPARE(c.closing.HandedOver, handedOver);
    QCOMPARE(c.closing.GameCaption, gameCaption);
    QCOMPARE(c.closing.DefaultItemEnabled, !defaultFile.isEmpty());
    QCOMPARE(c.closing.VocabularyPath.has_value(), !defaultFile.isEmpty());
    if (!defaultFile.isEmpty())
        QCOMPARE(*c.closing.VocabularyPath, c.path(defaultFile));
    QCOMPARE(c.table.WordCount, handedOver ? c.core.list().size() : 3);
    // The count alone is not enough: "opened, changed, No" hands over three words, as many as the
    // table held before. The first entry tells the two apart.
    QCOMPARE(c.table.entry(0), handedOver ? c.core.list().at(0) : QStringLiteral("yksi"));
    QVERIFY(c.closing.Message.isEmpty());
}

// Save must ask for a name exactly when no file holds the list. The rows reach that state, or just
// miss it, by different routes.
void TestEditorCore::saveAsksForAName_data()
{
    QTest::addColumn<QStringList>("steps"); // before Save, which the dialog answers Toka.sto
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QString>("written");

    QTest::newRow("never saved") << QStringList{"add xx"} << true << "Toka.sto";
    QTest::newRow("saved") << QStringList{"add xx", "choose Eka.sto", "save as", "add yy"} << false
                           << "Eka.sto";
    QTest::newRow("opened") << QStringList{"file Eka.sto", "choose Eka.sto", "open", "add yy"}
                            << false << "Eka.sto";
    // This name equals the unnamed list's default name apart from case. The list still counts as
    // saved, so the decision can't rest on comparing names.
    QTest::newRow("saved as OMASANA.STO")
        << QStringList{"add xx", "choose OMASANA.STO", "save as", "add yy"} << false
        << "OMASANA.STO";
    // New drops the tie to Eka.sto, and the cancelled Open sets EditorNamed to 1 without a file.
    // Save must still ask, so EditorNamed can't be what decides.
    QTest::newRow("after New, an Open cancelled")
        << QStringList{"add kk", "choose Eka.sto", "save as", "new", "add xx",
                       "no",     "cancel",         "open"}
        << true << "Toka.sto";
    QTest::newRow("after a failed Open of a missing file")
        << QStringList{"add xx", "choose puuttuu.sto", "open"} << true << "Toka.sto";
    // The failed Save as must not loosen the earlier tie: Save writes both words to Eka.sto
    // without asking.
    QTest::newRow("after a failed Save as") << QStringList{"add xx", "choose Eka.sto",    "save as",
                                                           "add yy", "choose ei/ole.sto", "save as"}
                                            << false << "Eka.sto";
}

void TestEditorCore::saveAsksForAName()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, asks);
    QFETCH(QString, written);
    Core c;
    c.run(steps);
    const qsizetype before = c.uses.size();
    // The dialog answer is scripted for each row, even where no dialog is expected. A Save that
    // wrongly asked would then go to Toka.sto and be caught by the count of uses.
    c.run({"choose Toka.sto", "save"});
    QCOMPARE(c.code, 0);
    QCOMPARE(c.uses.size() - before, asks ? 1 : 0);
    if (asks)
        QCOMPARE(c.uses.last().initDir, QDir::currentPath());
    else
        c.script.clear();
    QCOMPARE(c.read(written), wordListBytes(c.core.list().words()));
    QCOMPARE(c.state().EditorDirty, 0);
    QCOMPARE(c.state().EditorNamed, 1);
    QCOMPARE(c.state().SavedPath, c.path(written));
}

void TestEditorCore::watcherFollowsTheList()
{
    Core c;
    CountingWatcher watcher;
    c.core.setWatcher(&watcher);
    // "auto" sorts before "kissa", so both go in at row 0 and "delete 1" removes "kissa". The
    // duplicate "Kissa" and the row 5 that does not exist must send nothing. Open finds no
    // scripted answer and gets the fake's No.
    c.run({"add kissa", "add auto", "add Kissa", "delete 1", "delete 5", "file a.sto",
           "choose a.sto", "open", "no", "new"});
    QCOMPARE(watcher.log, (QStringList{"insert 0", "inserted", "insert 0", "inserted", "remove 1",
                                       "removed", "reset", "reset done", "reset", "reset done"}));
    // Both counts are back at 0 although words were added and removed, because they belong to the
    // current list and not to the session.
    QCOMPARE(c.state().AddedCount, 0);
    QCOMPARE(c.state().DeletedCount, 0);
}

void TestEditorCore::longSearchRunsEventsWhileBusy()
{
    // With no time between slices, events run every few items: a long search goes busy
    // before they first run, and gives the window back at its end.
    Core c(0);
    const QStringList words = letterWords(300);
    c.write(QStringLiteral("iso.sto"), wordListBytes(words));
    c.run({"choose iso.sto", "open"});
    c.frontEnd.log.clear();
    bool busyWhenRan = false;
    // A zero timer fires only when events are processed, so it records whether the search let them
    // run and whether the window was already busy. It is set after Open, whose own loop would
    // otherwise use it up.
    QTimer::singleShot(0, this, [&] { busyWhenRan = c.frontEnd.busy; });
    const AddResult result = c.core.add(QStringLiteral("zzz"));
    QVERIFY(busyWhenRan);
    QCOMPARE(c.frontEnd.log, (QStringList{"busy", "idle"}));
    QVERIFY(result.Outcome == AddOutcome::Added);
    // The words run from "saaa" to "saln", so "zzz" goes after all 300, at row 300.
    QCOMPARE(result.Row, 300);
    QCOMPARE(c.state().AddedCount, 1);

    // A duplicate far down the list is found, the same way.
    c.frontEnd.log.clear();
    // "saln" is the last of the generated words, 11 * 26 + 13 = 299, and is given in capitals to
    // show that case does not matter.
    const AddResult duplicate = c.core.add(QStringLiteral("SALN"));
    QVERIFY(duplicate.Outcome == AddOutcome::Duplicate);
    QCOMPARE(duplicate.Row, 299);
    QCOMPARE(duplicate.Message, QStringLiteral("Sana löytyy jo sanastosta."));
    QCOMPARE(c.frontEnd.log, (QStringList{"busy", "idle"}));

    // A short search lets no events run and never makes the window busy.
    Core quick(Core::LongSliceMs);
    quick.run({"add kissa", "add koira"});
    QCOMPARE(quick.frontEnd.log, QStringList{});
}

void TestEditorCore::longReadAndWriteRunEventsWhileBusy_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("busyLog");
    // The reading pair lies inside the busy pair, and Save as has none. The same log is expected
    // for both list lengths: these commands go busy even when no events run.
    QTest::newRow("Open") << "open" << QStringList{"busy", "reading", "read", "idle"};
    QTest::newRow("Save as") << "save as" << QStringList{"busy", "idle"};
}

void TestEditorCore::longReadAndWriteRunEventsWhileBusy()
{
    // Open and Save let events run in time slices, not after each word: with no time between
    // slices a long list runs them every few words while the window is busy; a short list
    // ends within one slice and runs none, so nothing can reach the window meanwhile.
    QFETCH(QString, command);
    QFETCH(QStringList, busyLog);
    // 300 words with no time between slices must run events; two words with a one-minute slice
    // must not.
    for (const int count : {300, 2}) {
        Core c(count > 2 ? 0 : Core::LongSliceMs);
        const QStringList words = letterWords(count);
        c.write(QStringLiteral("iso.sto"), wordListBytes(words));
        c.run({"choose iso.sto", "open"});
        c.frontEnd.log.clear();
        bool ran = false;
        bool busyWhenRan = false;
        // The lambda writes to variables of this round, so the timer has to fire before the round
        // ends. In the short round the commands don't fire it, which leaves it to the
        // processEvents call at the end.
        QTimer::singleShot(0, this, [&] {
            ran = true;
            busyWhenRan = c.frontEnd.busy;
        });
        // Open reads the same file again, while Save as writes a new one, so the last comparison
        // checks the written bytes and not the file made by the test.
        const QString target = command == QLatin1String("open") ? QStringLiteral("iso.sto")
                                                                : QStringLiteral("uusi.sto");
        c.run({QStringLiteral("choose ") + target, command});
        QCOMPARE(c.code, 0);
        QCOMPARE(ran, count > 2);
        QCOMPARE(busyWhenRan, count > 2);
        QCOMPARE(c.frontEnd.log, busyLog);
        QCOMPARE(c.core.list().words(), words);
        QCOMPARE(c.read(target), wordListBytes(words));
        QCoreApplication::processEvents(); // the short row's timer, before the next row
    }
}

void TestEditorCore::pendingExitUnwinds_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Add") << "add";
    QTest::newRow("Save as") << "save as";
    QTest::newRow("closing, hand-over") << "close";
}

void TestEditorCore::pendingExitUnwinds()
{
    // A termination signal during a loop that lets events run: the loop unwinds with code 18,
    // leaves the list and the file as they were and gives the window back.
    QFETCH(QString, command);
    Core c(0);
    const QStringList words = letterWords(300);
    c.write(QStringLiteral("iso.sto"), wordListBytes(words));
    c.run({"choose iso.sto", "open"});
    // An existing file for Save as to aim at; its old content shows afterwards whether the
    // interrupted write touched it.
    c.write(QStringLiteral("vanha.sto"), "vanha\r\n");
    c.core.setHandOver(true);
    // Set only after the Open above, which goes busy too and would otherwise throw before the list
    // is filled.
    c.frontEnd.throwWhenBusy = true;
    c.frontEnd.log.clear();
    // Add goes through codeOf here because run() calls it directly, and the exception would leave
    // the script.
    if (command == QLatin1String("add")) {
        QCOMPARE(codeOf([&] { c.core.add(QStringLiteral("zzz")); }), FailureCode::ExitRequested);
    } else {
        // Only Save as needs the dialog answer. The closing has an unchanged list and nothing to
        // save, so its long loop is the hand-over.
        c.run({"choose vanha.sto", command});
        QCOMPARE(c.code, FailureCode::ExitRequested);
    }
    QCOMPARE(c.frontEnd.log, (QStringList{"busy", "idle"}));
    QVERIFY(!c.frontEnd.busy);
    QCOMPARE(c.core.list().size(), 300);
    QCOMPARE(c.state().AddedCount, 0);
    QCOMPARE(c.read(QStringLiteral("vanha.sto")), QByteArray("vanha\r\n"));
    // The folder must hold just the two files made above: an interrupted write may not leave a
    // partial or temporary file behind.
    QCOMPARE(QDir(c.dir.path()).entryList(QDir::Files), (QStringList{"iso.sto", "vanha.sto"}));
}

// Runs the tests under a QCoreApplication, which gives timers and events without a display. The
// moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestEditorCore)
#include "tst_editorcore.moc"
