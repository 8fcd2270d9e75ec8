// The game window's rules without a window: New vocabulary with its refusals and failures,
// the abandoned game, the default-vocabulary item at every moment that sets it, and the
// caption the game window gets from each source of a vocabulary's name.

#include "BusyWindow.h"
#include "FailureCodeOf.h"
#include "FakeFileDialog.h"
#include "GameCaption.h"
#include "GameCore.h"
#include "RunData.h"
#include "ScriptedRandom.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives GameCore through a faked file dialog, queued random numbers and a logging busy window, so
// that no event loop or user is needed. Core builds a run in a known state. A test queues a dialog
// answer or a random number, gives one command, then reads the outcome from the shared RunData,
// the logs and the returned result. The queueing has to come before the command that uses it. The
// default item and the caption are also tested on their own, from tables of steps and names.
class BusyLog : public BusyWindow {
public:
    void beginBusy() override { log << "busy"; }
    void endBusy() override { log << "idle"; }
    // Keeps order and repetition, so a missing "idle" or a second "busy" fails the comparison with
    // the expected list.
    QStringList log;
};

// The order matters to the tests: index 1, "kissa", is in play, index 2, "talo", is the next word
// of the abandoned-game test, and index 0, "koira", is the one drawn when New vocabulary gets no
// file name.
const QStringList OldWords = {"koira", "kissa", "talo"};
// Has to end in jorva95.dic: that ending makes the start-up item disabled in Core's constructor.
// It is only compared as text here, while the files the tests write go into the temporary folder.
const QString OldPath = QStringLiteral("/vanha/jorva95.dic");

// A core over a run in play: the table holds OldWords, "kissa" is the word in play with one
// miss, one game has been played before it, and the item is disabled but ticked.
struct Core {
    // A real folder on disk, because New vocabulary opens files by path. It is removed with the
    // Core, so each row starts with an empty one.
    QTemporaryDir dir;
    DialogScript script;
    QList<DialogUse> uses;
    FakeFileDialog dialog{script, uses};
    ScriptedRandom random;
    BusyLog busy;
    RunData run;
    // Declared last because members are built in declaration order: the run, dialog, random source
    // and busy log it is given must exist before it.
    GameCore core{run, dialog, random, busy};

    // The order counts: the table is filled and a number queued before NewWord picks from them,
    // and the guess needs a word in play. "b" is not in "kissa", hence the one miss.
    Core()
    {
        run.table.fill(OldWords);
        run.VocabularyPath = OldPath;
        run.score.CountPlayed();
        draw(1);
        run.game.NewWord(run.table, random);
        run.game.EvaluateGuess(QStringLiteral("b"), run.table, run.score);
        // Gives a disabled, unticked item; the next line ticks it. A successful load must leave
        // the exact opposite, enabled and unticked, so a load that forgets either flag is noticed.
        core.setStartUpDefaultItem(OldPath);
        core.setDefaultItemTicked(true);
    }
    // The next new word is entry index of a table of count words.
    void draw(int index, int count = 3) { random.values.push_back((index + 0.5) / count); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Must return void, since QVERIFY leaves the function with a plain return. The file is closed
    // when the QFile goes out of scope, so the bytes are on disk before a test reads them.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // One list in the order played, guessed, percent, so that a single comparison covers all
    // three.
    QList<int> score() const
    {
        return {run.score.PlayedCount, run.score.GuessedCount, run.score.GuessedPercent};
    }
    QStringList words() const
    {
        QStringList candidates;
        for (int i = 0; i < run.table.WordCount; ++i)
            candidates << run.table.entry(i).toString();
        return candidates;
    }
};

} // namespace

// Qt Test calls each _data slot first and then runs the slot of the same name once for every row
// it added.
class TestGameCore : public QObject {
    Q_OBJECT
private slots:
    void newVocabulary_data();
    void newVocabulary();
    void theAbandonedGame_data();
    void theAbandonedGame();
    void defaultItem_data();
    void defaultItem();
    void caption_data();
    void caption();
};

void TestGameCore::newVocabulary_data()
{
    QTest::addColumn<QString>("answer"); // a file name in the folder, "" for no name, or "cancel"
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("outcome"); // NewVocabularyOutcome, when no code
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("words"); // the table afterwards
    QTest::addColumn<bool>("busy");         // the window was busy while the file was read

    // The columns hold plain ints, so the enumerators are converted here and compared as ints in
    // the test.
    const int refused = int(NewVocabularyOutcome::Refused);
    const int nothingRead = int(NewVocabularyOutcome::NothingRead);
    const int loaded = int(NewVocabularyOutcome::Loaded);
    const QStringList read = {"auto", "sauna"};
    // The %1 stays open because the full path, with its temporary folder, is known only when the
    // row runs.
    const QString refusal = QStringLiteral(
        "Sanastoa %1 ei voi ottaa käyttöön: sen polussa on rivinvaihto tai lainausmerkki (\"), "
        "eikä asetuksiin voi tallentaa sellaista polkua.");

    // Where a code is expected the outcome column is a filler 0, which the test does not compare.
    QTest::newRow("cancelled") << "cancel" << int(FailureCode::DialogCancelled) << 0 << ""
                               << "" << OldWords << false;
    // An accepted dialog without a name is not a failure: no file is read, yet a new game starts
    // on the old table.
    QTest::newRow("no file name") << "" << 0 << nothingRead << ""
                                  << "" << OldWords << false;
    QTest::newRow("missing file") << "puuttuu.sto" << int(FailureCode::FileNotFound) << 0 << ""
                                  << "" << OldWords << false;
    // The test makes a folder of this name. Neither this failure nor the missing file turns the
    // window busy.
    QTest::newRow("a folder") << "kansio.sto" << int(FailureCode::PathFileAccess) << 0 << ""
                              << "" << OldWords << false;
    // No such file is created, so getting Refused and not FileNotFound shows that the path is
    // checked before the file is opened.
    QTest::newRow("a line end in the path")
        << "rivin\nvaihto.sto" << 0 << refused << refusal << "" << OldWords << false;
    QTest::newRow("a double quote in the path")
        << "lainaus\"merkki.sto" << 0 << refused << refusal << "" << OldWords << false;
    // Only the caption is in lower case; the stored path is compared with the case kept.
    QTest::newRow("mixed case, a blank inside") << "Oma Sana.STO" << 0 << loaded << ""
                                                << "oma sana.sto - Jorvaste 95" << read << true;
    // The blanks belong to the file's real name, so the path must keep them while the caption
    // drops them.
    QTest::newRow("blanks around the title") << " Sanat.sto " << 0 << loaded << ""
                                             << "sanat.sto - Jorvaste 95" << read << true;
    // Picked by hand, the default vocabulary is treated like any other: its name is in the caption
    // and the item becomes enabled.
    QTest::newRow("the default vocabulary itself") << "jorva95.dic" << 0 << loaded << ""
                                                   << "jorva95.dic - Jorvaste 95" << read << true;
}

void TestGameCore::newVocabulary()
{
    QFETCH(QString, answer);
    QFETCH(int, code);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    QFETCH(QStringList, words);
    QFETCH(bool, busy);

    Core c;
    QVERIFY(QDir(c.dir.path()).mkdir(QStringLiteral("kansio.sto")));
    for (const char* name : {"Oma Sana.STO", " Sanat.sto ", "jorva95.dic"})
        c.write(QString::fromUtf8(name), "auto\r\nsauna\r\n");
    // An empty answer must stay an empty string, since joining it to the folder would give a path.
    const QString path = answer.isEmpty() ? QString() : c.path(answer);
    // No value stands for a cancelled dialog, an empty string for one accepted without a name.
    if (answer == QLatin1String("cancel"))
        c.script.push_back(std::nullopt);
    else
        c.script.push_back(path);
    // With no file name the draw is from the three old words, after a load from the two read. Rows
    // that start no game leave the number unused.
    c.draw(0, answer.isEmpty() ? 3 : 2);
    // Copied before the command, for the rows that must leave the game in play untouched.
    const Game before = c.run.game;
    const int wordIndexBefore = c.run.table.WordIndex;

    NewVocabularyResult result;
    // When the command fails, result is never assigned, which is why its fields are compared only
    // for code 0.
    QCOMPARE(codeOf([&] { result = c.core.newVocabulary(); }), code);

    QCOMPARE(c.uses.size(), 1);
    QVERIFY(!c.uses[0].save);
    QCOMPARE(c.uses[0].nameFilters, FileDialog::nameFilters("Sanasto *.sto|*.sto"));
    QCOMPARE(c.busy.log, busy ? QStringList({"busy", "idle"}) : QStringList());
    QCOMPARE(c.words(), words);
    // The code has to be tested too, because the outcome column means nothing in a failing row.
    const bool wasLoaded = code == 0 && outcome == int(NewVocabularyOutcome::Loaded);
    // NothingRead counts here as well: only a refusal or a failure keeps the old game.
    const bool newGame = code == 0 && outcome != int(NewVocabularyOutcome::Refused);
    if (code == 0) {
        QCOMPARE(int(result.Outcome), outcome);
        // Only the refusal has a %1; calling arg on a text without one would make Qt print a
        // warning.
        QCOMPARE(result.Message, message.contains("%1") ? message.arg(path) : message);
        QCOMPARE(result.Caption, caption);
    }
    QCOMPARE(c.run.VocabularyPath, wasLoaded ? path : OldPath);
    // A complete read enables the item and takes its tick away; nothing else touches it.
    QCOMPARE(c.core.defaultItem().Enabled, wasLoaded);
    QCOMPARE(c.core.defaultItem().Ticked, !wasLoaded);
    // The abandoned game is not counted: the score starts again with the new word.
    QCOMPARE(c.score(), newGame ? QList<int>({0, 0, 0}) : QList<int>({1, 0, 0}));
    if (newGame) {
        QCOMPARE(c.run.table.WordIndex, 0);
        // One underscore and one blank for each letter: "auto" gives "_ _ _ _ ", eight characters.
        QCOMPARE(c.run.game.Mask, QStringLiteral("_ ").repeated(words.first().size()));
        QCOMPARE(c.run.game.MissCount, 0);
    } else {
        QCOMPARE(c.run.table.WordIndex, wordIndexBefore);
        QCOMPARE(c.run.game.Mask, before.Mask);
        QCOMPARE(c.run.game.MissCount, before.MissCount);
    }
}

void TestGameCore::theAbandonedGame_data()
{
    // Core has already guessed "b". "kisa" wins because one "s" uncovers both in "kissa"; "cdefgh"
    // adds six misses to that one.
    QTest::addColumn<QString>("letters"); // guessed in the word in play, "kissa"
    QTest::addColumn<QString>("command"); // "button", "menu" or "new game"
    QTest::addColumn<QList<int>>("score");
    QTest::addColumn<bool>("cue");

    // Core's run has played one game before "kissa", after a reset: 1, 0, 0 then.
    QTest::newRow("in play, button") << ""
                                     << "button" << QList<int>{2, 0, 0} << true;
    QTest::newRow("in play, menu") << ""
                                   << "menu" << QList<int>{2, 0, 0} << false;
    // One guessed out of two played is 50 percent. Played stays at 2 as for a game left in play,
    // so a finished game is not counted twice.
    QTest::newRow("won, button") << "kisa"
                                 << "button" << QList<int>{2, 1, 50} << true;
    QTest::newRow("won, menu") << "kisa"
                               << "menu" << QList<int>{2, 1, 50} << false;
    QTest::newRow("lost, menu") << "cdefgh"
                                << "menu" << QList<int>{2, 0, 0} << false;
    // New vocabulary, start-up and the editor's closing drop the game uncounted.
    QTest::newRow("in play, new game") << ""
                                       << "new game" << QList<int>{0, 0, 0} << false;
    QTest::newRow("won, new game") << "kisa"
                                   << "new game" << QList<int>{0, 0, 0} << false;
}

void TestGameCore::theAbandonedGame()
{
    QFETCH(QString, letters);
    QFETCH(QString, command);
    QFETCH(QList<int>, score);
    QFETCH(bool, cue);

    Core c;
    for (const QChar letter : letters)
        c.run.game.EvaluateGuess(QString(letter), c.run.table, c.run.score);
    // Queues 2.5 / 3, about 0.83, for "talo".
    c.draw(2);
    // newGame hands back no result, so this one keeps its initial state and must have no cue.
    NewWordResult result;
    if (command == QLatin1String("new game"))
        c.core.newGame();
    else
        result = c.core.newWord(command == QLatin1String("button") ? NewWordFrom::Button
                                                                   : NewWordFrom::Menu);

    QCOMPARE(c.score(), score);
    QCOMPARE(result.Cue.has_value(), cue);
    // The guard keeps an empty optional from being dereferenced.
    if (cue)
        QVERIFY(*result.Cue == SoundCue::CueNewWord);
    // The new word is in play: "talo", nothing guessed yet.
    QCOMPARE(c.run.table.WordIndex, 2);
    QCOMPARE(c.run.game.Mask, QStringLiteral("_ _ _ _ "));
    // The rows that were won or lost show here that the end of the old game does not carry over.
    QCOMPARE(c.run.game.GameOver, 0);
    QCOMPARE(c.run.game.MissCount, 0);
    QCOMPARE(c.run.game.RevealedCount, 0);
}

void TestGameCore::defaultItem_data()
{
    // Steps: "start PATH" (start-up's item for the path), "toggle", "tick" (the exit's tests
    // set it so), "hand-over named" and "hand-over unnamed" (the editor's closing).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("ticked");

    // With no steps, this is the state GameCore's constructor leaves.
    QTest::newRow("before start-up") << QStringList{} << true << false;
    QTest::newRow("start-up, the default vocabulary")
        << QStringList{"start /koti/peli/jorva95.dic"} << false << false;
    QTest::newRow("start-up, another vocabulary")
        << QStringList{"start /koti/peli/Sanat.sto"} << true << true;
    // The default name is matched with its case, so this counts as another vocabulary.
    QTest::newRow("start-up, the default name in upper case")
        << QStringList{"start /koti/peli/JORVA95.DIC"} << true << true;
    // The match is on the end of the whole path, not on the file name: "omajorva95.dic" ends in
    // "jorva95.dic".
    QTest::newRow("start-up, a name that ends in the default one")
        << QStringList{"start /koti/omajorva95.dic"} << false << false;
    QTest::newRow("toggled once") << QStringList{"start Sanat.sto", "toggle"} << true << false;
    QTest::newRow("toggled twice")
        << QStringList{"start Sanat.sto", "toggle", "toggle"} << true << true;
    // The extra "tick" is needed because start-up with the default name leaves the item unticked,
    // and a toggle that wrongly worked would then clear it.
    QTest::newRow("disabled: the toggle keeps its tick")
        << QStringList{"start jorva95.dic", "tick", "toggle"} << false << true;
    QTest::newRow("hand-over of a named list")
        << QStringList{"start Sanat.sto", "hand-over named"} << true << false;
    // The tick comes from the start step. The hand-over disables the item without clearing it, and
    // the toggle after that changes nothing.
    QTest::newRow("hand-over of an unnamed list: the tick stays")
        << QStringList{"start Sanat.sto", "hand-over unnamed", "toggle"} << false << true;
}

void TestGameCore::defaultItem()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, enabled);
    QFETCH(bool, ticked);

    // Built bare, without Core, whose constructor already sets the item and would hide the initial
    // state.
    RunData run;
    DialogScript script;
    QList<DialogUse> uses;
    FakeFileDialog dialog(script, uses);
    ScriptedRandom random;
    BusyLog busy;
    GameCore core(run, dialog, random, busy);
    // The steps act on one core in turn, so each sees what the earlier ones left. The hand-over
    // test looks for " named" with its blank, as "unnamed" also ends in "named".
    for (const QString& step : steps) {
        // "start " is six characters long; the rest, blanks included, is the path.
        if (step.startsWith(QLatin1String("start ")))
            core.setStartUpDefaultItem(step.mid(6));
        else if (step == QLatin1String("toggle"))
            core.toggleDefaultVocabulary();
        else if (step == QLatin1String("tick"))
            core.setDefaultItemTicked(true);
        else if (step.startsWith(QLatin1String("hand-over ")))
            // As the editor window passes its closing on: a named list clears the tick.
            core.setDefaultItem(step.endsWith(QLatin1String(" named")),
                                step.endsWith(QLatin1String(" named")));
        else
            QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
    }
    QCOMPARE(core.defaultItem().Enabled, enabled);
    QCOMPARE(core.defaultItem().Ticked, ticked);
}

void TestGameCore::caption_data()
{
    QTest::addColumn<int>("source"); // CaptionSource
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    const int startUp = int(CaptionSource::StartUpPath);
    const int opened = int(CaptionSource::OpenedFile);
    const int handOver = int(CaptionSource::EditorList);
    // At start-up the default vocabulary gives the bare program title, unlike the same file opened
    // with New vocabulary.
    QTest::newRow("start-up, first run") << startUp << "/koti/peli/jorva95.dic"
                                         << "Jorvaste 95";
    QTest::newRow("start-up, a name ending in the default one") << startUp << "/koti/omajorva95.dic"
                                                                << "Jorvaste 95";
    QTest::newRow("start-up, another file, case as stored") << startUp << "/koti/peli/Oma Sana.STO"
                                                            << "Oma Sana.STO - Jorvaste 95";
    QTest::newRow("start-up, the default name in other case") << startUp << "/koti/JORVA95.DIC"
                                                              << "JORVA95.DIC - Jorvaste 95";
    QTest::newRow("start-up, no folder") << startUp << "Sanat.sto"
                                         << "Sanat.sto - Jorvaste 95";
    // Nothing follows the last slash, so the name is empty and the separator is still written.
    QTest::newRow("start-up, a path ending in a slash") << startUp << "/koti/peli/"
                                                        << " - Jorvaste 95";
    // Two blanks before the hyphen: one from the name, one from the separator.
    QTest::newRow("start-up, blanks kept") << startUp << "/koti/Sanat.sto "
                                           << "Sanat.sto  - Jorvaste 95";
    // The name comes without a folder here, while start-up passes a whole path to be cut.
    QTest::newRow("New vocabulary, lower case, stripped") << opened << " Oma Sana.STO "
                                                          << "oma sana.sto - Jorvaste 95";
    QTest::newRow("New vocabulary, the default file") << opened << "jorva95.dic"
                                                      << "jorva95.dic - Jorvaste 95";
    // An editor name is used as it is, with its trailing blank and its case, neither stripped nor
    // lowered.
    QTest::newRow("hand-over, never saved") << handOver << "omasana.sto "
                                            << "omasana.sto  - Jorvaste 95";
    QTest::newRow("hand-over, saved in the question") << handOver << "Sanat.sto "
                                                      << "Sanat.sto  - Jorvaste 95";
    QTest::newRow("hand-over, a hyphenated name") << handOver << "kissa"
                                                  << "kissa - Jorvaste 95";
}

void TestGameCore::caption()
{
    QFETCH(int, source);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // gameCaption is a free function that needs only the source and the name, so no core is built.
    QCOMPARE(gameCaption(CaptionSource(source), name), caption);
}

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestGameCore)
#include "tst_gamecore.moc"
