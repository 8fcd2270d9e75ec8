/*
 * Drives the game window through its own buttons and menu items, found by object name, and
 * compares what it then shows, plays and reports. A fixture joins a word table, a set of fakes
 * (random numbers, cues, messages, file dialogs, screen, about box) and a window that works on
 * both, so a test can steer the game from one side and read the results on the other. Random
 * values and dialog answers are queued, so they must be pushed before the click or command that
 * uses them. Later tests turn to layout and placement at a given dpi, the ways of closing, and the
 * editor that takes the window's place.
 */
#include "EditorWindow.h"
#include "Fakes.h"
#include "GameWindow.h"
#include "LineControl.h"
#include "RunData.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Bare file names: the window plays full paths, and takeCues() strips the directory before the
// comparison.
const QString Hit = QStringLiteral("jrvasnd1.wav");
const QString Miss = QStringLiteral("jrvasnd2.wav");
const QString Win = QStringLiteral("jrvasnd3.wav");
const QString Loss = QStringLiteral("jrvasnd4.wav");
const QString NewWordCue = QStringLiteral("jrvasnd5.wav");

// The order is that in which misses bring the parts into view, since playsThroughThePad compares
// the shown parts with the first so many of this list. The names are looked up as object names,
// which are case-sensitive, so the capital in LineRightLeg matters.
const QStringList Figure = {"lineRope",      "shpHead",     "lineBody",    "lineLeftHand",
                            "lineRightHand", "lineLeftLeg", "LineRightLeg"};

// A window over a run whose table the test fills; draw(i) makes the next NewWord pick entry i.
struct Fixture {
    // The table is filled before the window is made, but no game is running yet: a test queues its
    // draw first and then calls startFirstGame().
    explicit Fixture(const QStringList& words)
    {
        run.table.fill(words);
        window = std::make_unique<GameWindow>(run, fakes.platform());
    }
    // Aims at the middle of the entry's share of 0 to 1, so rounding cannot tip it into a
    // neighbour: entry 1 of 4 gives 1.5 / 4 = 0.375, and 0.375 * 4 = 1.5 falls in entry 1. The
    // count is that of the table now in place, so a draw from a list still to be read has to be
    // worked out by hand.
    void draw(int index) { fakes.random.values.push_back((index + 0.5) / run.table.WordCount); }
    template <typename T = QWidget> T* find(const QString& name) const
    {
        T* child = window->findChild<T*>(name);
        // Ends the whole test program with the missing name in the message, so callers can use the
        // result without a null check.
        if (!child)
            qFatal("no control %s", qPrintable(name));
        return child;
    }
    // Takes the letter as in the button's object name, a capital: "Ä" finds cmdÄ.
    QPushButton* button(const QString& letter) const
    {
        return find<QPushButton>(QStringLiteral("cmd") + letter);
    }
    QString text(const QString& label) const { return find<QLabel>(label)->text(); }
    // Words played, words guessed and the percentage, as the labels' texts; one win in one game
    // reads 1, 1, 100.
    QStringList score() const
    {
        return {text("lblSanat"), text("lblArvattu"), text("lblProsentti")};
    }
    // The figure parts shown, as names, in the order of the figure.
    QStringList shownParts() const
    {
        QStringList shown;
        // Most tests never show the window, and isVisible() would then be false for every part.
        // isVisibleTo() asks instead whether the part would be seen if the window were shown.
        for (const QString& part : Figure)
            if (find(part)->isVisibleTo(window.get()))
                shown << part;
        return shown;
    }
    // The cue file names played so far, then forgotten.
    QStringList takeCues()
    {
        // Emptying the list lets the next call report just the cues played since this one; tests
        // also call it to drop the cues of their preparations.
        QStringList names;
        for (const QString& path : fakes.cues.played)
            names << QFileInfo(path).fileName();
        fakes.cues.played.clear();
        return names;
    }

    // Members are destroyed in reverse order, so the window, declared last, goes before the run
    // and the fakes it works on.
    RunData run;
    FakePlatform fakes;
    std::unique_ptr<GameWindow> window;
};

// Tests pick entries by number (2 is äö, 3 is talo), so the order matters. The double s of kissa
// shows that one click fills each place of a letter, and talo's four letters tell a new word from
// kissa's five by the mask alone.
const QStringList Words = {"koira", "kissa", "äö", "talo"};
constexpr int Kissa = 1;

} // namespace

// Each test makes its own window and fakes, so none depends on what another left behind. A slot
// ending in _data supplies the rows for the test of the same name, which runs once per row.
class TestGameWindow : public QObject {
    Q_OBJECT
private slots:
    void playsThroughThePad_data();
    void playsThroughThePad();
    void umlautButtonsHandLowerCaseLetters();
    void clickAfterTheEndOnlyDisablesItsButton();
    void newWord_data();
    void newWord();
    void newVocabularyReadsTheFile();
    void newVocabularyReadsUnicodeLists_data();
    void newVocabularyReadsUnicodeLists();
    void newVocabularyWithoutAFileName();
    void newVocabularyFailures_data();
    void newVocabularyFailures();
    void defaultVocabularyToggle();
    void layoutInTwips_data();
    void layoutInTwips();
    void focusOnNewWordWhenShown();
    void outerPositionInTwips();
    void placedInsideTheToldFrame_data();
    void placedInsideTheToldFrame();
    void cuePathsStayInTheStartDirectory();
    void everyWayOfClosingRunsTheExitStep_data();
    void everyWayOfClosingRunsTheExitStep();
    void aboutFromTheGameWindow();
    void unexpectedExceptionIsReported();
    void editorOpensOverTheHiddenWindow();
    void editorStillOpenGoesWithTheWindow();
    void accessibleNamesFollowTheGame();
};

// Masks and cues run in step with the letters, one item per click; score and message describe the
// end of the game only. A mask has a letter or an underscore for each place, followed by a space,
// the last one too.
void TestGameWindow::playsThroughThePad_data()
{
    QTest::addColumn<QStringList>("letters");
    QTest::addColumn<QStringList>("masks"); // lblSana after each letter
    QTest::addColumn<QStringList>("cues");
    QTest::addColumn<QStringList>("score");
    QTest::addColumn<QString>("message");

    // The letter that completes the word plays the win cue in place of the hit cue, so the five
    // clicks give five cues.
    QTest::newRow("win") << QStringList{"S", "K", "B", "I", "A"}
                         << QStringList{"_ _ s s _ ", "k _ s s _ ", "k _ s s _ ", "k i s s _ ",
                                        "k i s s a "}
                         << QStringList{Hit, Hit, Miss, Hit, Win} << QStringList{"1", "1", "100"}
                         << QStringLiteral("Onneksi olkoon!");
    // Seven misses, one for each part of the figure, with a hit among them to show that it does
    // not add a part. The seventh, H, plays the loss cue instead of the miss cue and uncovers the
    // whole word.
    QTest::newRow("loss") << QStringList{"B", "S", "C", "D", "E", "F", "G", "H"}
                          << QStringList{"_ _ _ _ _ ", "_ _ s s _ ", "_ _ s s _ ", "_ _ s s _ ",
                                         "_ _ s s _ ", "_ _ s s _ ", "_ _ s s _ ", "k i s s a "}
                          << QStringList{Miss, Hit, Miss, Miss, Miss, Miss, Miss, Loss}
                          << QStringList{"1", "0", "0"}
                          << QStringLiteral("No ehkä ensi kerralla...");
}

void TestGameWindow::playsThroughThePad()
{
    QFETCH(QStringList, letters);
    QFETCH(QStringList, masks);
    QFETCH(QStringList, cues);
    QFETCH(QStringList, score);
    QFETCH(QString, message);

    Fixture f(Words);
    f.draw(Kissa);
    f.window->startFirstGame();
    QCOMPARE(f.text("lblSana"), QStringLiteral("_ _ _ _ _ "));
    QCOMPARE(f.shownParts(), QStringList());

    // Counted from the expected cues, not read from the window, so the figure is checked against
    // an independent number. The losing letter is a miss as well and brings the last part.
    int misses = 0;
    for (int i = 0; i < letters.size(); ++i) {
        const bool last = i == letters.size() - 1;
        f.button(letters[i])->click();
        QCOMPARE(f.text("lblSana"), masks[i]);
        QVERIFY(!f.button(letters[i])->isEnabled());
        if (cues[i] == Miss || cues[i] == Loss)
            ++misses;
        QCOMPARE(f.shownParts(), Figure.mid(0, misses));
        // Taking the cues after every click also proves that a click plays exactly one.
        QCOMPARE(f.takeCues(), QStringList{cues[i]});
        // The score and the message line change only when the game ends.
        QCOMPARE(f.score(), last ? score : QStringList({"0", "0", "0"}));
        QCOMPARE(f.text("lblPelattu"), last ? message : QString());
        for (const char* gallows : {"Line1", "Line2", "Line3"})
            QVERIFY(f.find(gallows)->isVisibleTo(f.window.get()));
    }
}

// The pad's captions are capitals while the table's words are in lower case. The word äö is made
// of nothing but the two umlauts, so it can be completed only if both are turned to lower case
// correctly.
void TestGameWindow::umlautButtonsHandLowerCaseLetters()
{
    Fixture f(Words);
    f.draw(2);
    f.window->startFirstGame();
    f.button("Ä")->click();
    QCOMPARE(f.text("lblSana"), QStringLiteral("ä _ "));
    QCOMPARE(f.takeCues(), QStringList{Hit});
    f.button("Ö")->click();
    QCOMPARE(f.text("lblSana"), QStringLiteral("ä ö "));
    QCOMPARE(f.takeCues(), QStringList{Win});
    QVERIFY(!f.button("Ä")->isEnabled());
    QVERIFY(!f.button("Ö")->isEnabled());
}

void TestGameWindow::clickAfterTheEndOnlyDisablesItsButton()
{
    Fixture f(Words);
    f.draw(Kissa);
    f.window->startFirstGame();
    // Q is a miss made on purpose: it leaves the rope showing, so the checks below can tell an
    // untouched figure from a cleared one. The other four letters win the game.
    for (const char* letter : {"Q", "S", "K", "I", "A"})
        f.button(letter)->click();
    f.takeCues();
    const QStringList score = f.score();

    f.button("B")->click();
    QVERIFY(!f.button("B")->isEnabled());
    QCOMPARE(f.text("lblSana"), QStringLiteral("k i s s a "));
    QCOMPARE(f.shownParts(), QStringList{"lineRope"});
    QCOMPARE(f.text("lblPelattu"), QStringLiteral("Onneksi olkoon!"));
    QCOMPARE(f.score(), score);
    QCOMPARE(f.takeCues(), QStringList());

    // A new word must undo what the late click did as well as what the game did: B, disabled after
    // the end, is enabled again along with S.
    f.draw(Kissa);
    f.find<QAction>("mnuUusiSana")->trigger();
    QVERIFY(f.button("B")->isEnabled());
    QVERIFY(f.button("S")->isEnabled());
    QCOMPARE(f.shownParts(), QStringList());
    QCOMPARE(f.text("lblPelattu"), QString());
}

// A word given up in play counts as played but not guessed, hence 1, 0, 0. After a win the game is
// already in the score, and asking for a new word must not count it a second time.
void TestGameWindow::newWord_data()
{
    QTest::addColumn<bool>("fromButton");
    QTest::addColumn<bool>("finishFirst"); // win the first game before asking
    QTest::addColumn<QStringList>("score");

    QTest::newRow("button, game in play") << true << false << QStringList{"1", "0", "0"};
    QTest::newRow("menu, game in play") << false << false << QStringList{"1", "0", "0"};
    QTest::newRow("button, after a win") << true << true << QStringList{"1", "1", "100"};
    QTest::newRow("menu, after a win") << false << true << QStringList{"1", "1", "100"};
}

void TestGameWindow::newWord()
{
    QFETCH(bool, fromButton);
    QFETCH(bool, finishFirst);
    QFETCH(QStringList, score);

    Fixture f(Words);
    f.draw(Kissa);
    f.window->startFirstGame();
    // A miss in every row, so there is a figure part and a disabled button for the new word to
    // clear.
    f.button("B")->click();
    for (const char* letter : {"K", "I", "S", "A"})
        if (finishFirst)
            f.button(letter)->click();
    f.takeCues();

    // Queued after the first game has taken its own value: 3.5 / 4 = 0.875 picks talo, whose mask
    // has four places.
    f.draw(3);
    if (fromButton)
        f.find<QPushButton>("cmdUusiSana")->click();
    else
        f.find<QAction>("mnuUusiSana")->trigger();

    QCOMPARE(f.score(), score);
    // The button and the menu item do the same to the game, but only the button plays the new-word
    // cue.
    QCOMPARE(f.takeCues(), fromButton ? QStringList{NewWordCue} : QStringList());
    QCOMPARE(f.text("lblSana"), QStringLiteral("_ _ _ _ "));
    QCOMPARE(f.text("lblPelattu"), QString());
    QCOMPARE(f.shownParts(), QStringList());
    for (const char* letter : {"B", "K", "Ö"})
        QVERIFY(f.button(letter)->isEnabled());
}

void TestGameWindow::newVocabularyReadsTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Oma Sana.STO"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Lines end as in a Windows text file; a carriage return left on a word would show as a sixth
    // place in the mask of sauna below.
    file.write("auto\r\nsauna\r\n");
    file.close();

    Fixture f(Words);
    f.draw(Kissa);
    f.window->startFirstGame();
    // Disabled and ticked beforehand, so that reading a list can be seen to enable the item and
    // take its tick away.
    f.find<QAction>("mnuOletussanasto")->setEnabled(false);
    f.window->setDefaultVocabularyTicked(true);
    f.find<QPushButton>("cmdUusiSana")->click(); // a played game, to see the reset
    f.takeCues();

    f.fakes.dialogAnswers.push_back(path);
    // Given directly because draw() would divide by the old count of four. With the two words of
    // the new list 0.75 * 2 = 1.5 picks entry 1, sauna; draw(1) would give 0.375 * 2 = 0.75 and so
    // auto.
    f.fakes.random.values.push_back(0.75);
    f.find<QAction>("mnuUusiSanasto")->trigger();

    QCOMPARE(f.fakes.dialogsCreated, 1);
    QCOMPARE(f.fakes.dialogUses.size(), 1);
    QVERIFY(!f.fakes.dialogUses[0].save);
    QCOMPARE(f.fakes.dialogUses[0].nameFilters, FileDialog::nameFilters("Sanasto *.sto|*.sto"));
    QCOMPARE(f.fakes.messages.informed, QStringList());
    QCOMPARE(f.run.table.WordCount, 2);
    QCOMPARE(f.run.table.entry(2), QStringLiteral("äö")); // past WordCount: the old entry
    QCOMPARE(f.run.VocabularyPath, path);
    // The title shows the file's name in lower case, while the path kept in the run is spelt as it
    // was chosen.
    QCOMPARE(f.window->windowTitle(), QStringLiteral("oma sana.sto - Jorvaste 95"));
    QVERIFY(f.find<QAction>("mnuOletussanasto")->isEnabled());
    QVERIFY(!f.window->defaultVocabularyTicked());
    QCOMPARE(f.score(), QStringList({"0", "0", "0"}));
    QCOMPARE(f.text("lblSana"), QStringLiteral("_ _ _ _ _ ")); // sauna
    QCOMPARE(f.takeCues(), QStringList());
    // The command must leave no waiting state behind: a disabled window or an hourglass still set
    // would block or mislead the player after the list is read.
    QVERIFY(f.window->isEnabled());
    QVERIFY(!QApplication::overrideCursor());

    // The same dialog serves the next use.
    f.find<QAction>("mnuUusiSanasto")->trigger();
    QCOMPARE(f.fakes.dialogsCreated, 1);
}

// Lists as Windows Notepad saves them ("Unicode", "Unicode big endian"), made by iconv
// (tests/data/words): the word drawn is the list's own, and the pad's letters complete it.
void TestGameWindow::newVocabularyReadsUnicodeLists_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("UTF-16 LE") << QStringLiteral("sanat-utf16le.sto");
    QTest::newRow("UTF-16 BE") << QStringLiteral("sanat-utf16be.sto");
}

void TestGameWindow::newVocabularyReadsUnicodeLists()
{
    QFETCH(QString, file);
    Fixture f(Words);
    f.draw(Kissa);
    f.window->startFirstGame();
    f.fakes.dialogAnswers.push_back(QStringLiteral(JORVASTE_TEST_DATA "/words/") + file);
    // The list has six words and the table in place still four, so the value is worked out for
    // six: 2.5 / 6 is about 0.417, which falls in entry 2.
    f.fakes.random.values.push_back((2 + 0.5) / 6); // sää
    f.find<QAction>("mnuUusiSanasto")->trigger();
    QCOMPARE(f.fakes.messages.informed, QStringList());
    QCOMPARE(f.run.table.WordCount, 6);
    QCOMPARE(f.text("lblSana"), QStringLiteral("_ _ _ "));
    f.takeCues();
    f.button("S")->click();
    // One click fills both places of ä and so wins the game with the second letter.
    f.button("Ä")->click();
    QCOMPARE(f.text("lblSana"), QStringLiteral("s ä ä "));
    QCOMPARE(f.takeCues(), (QStringList{Hit, Win}));
    QCOMPARE(f.text("lblPelattu"), QStringLiteral("Onneksi olkoon!"));
}

void TestGameWindow::newVocabularyWithoutAFileName()
{
    Fixture f(Words);
    f.draw(Kissa);
    f.window->startFirstGame();
    // Gives up the first word, which makes the score 1, 0, 0; without it the reset to zeros could
    // not be seen. The miss that follows does the same for the figure and the button.
    f.find<QPushButton>("cmdUusiSana")->click();
    f.button("B")->click();
    f.takeCues();

    // A dialog that answers with no name and no cancel: nothing is read, but the score is
    // reset and a new word is drawn from the table in place.
    f.fakes.dialogAnswers.push_back(QString());
    // draw() fits here because no list is read: the table keeps its four words, and entry 3 is
    // talo.
    f.draw(3);
    f.find<QAction>("mnuUusiSanasto")->trigger();
    QCOMPARE(f.fakes.messages.informed, QStringList());
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Jorvaste 95"));
    QCOMPARE(f.run.table.WordCount, Words.size());
    QCOMPARE(f.score(), QStringList({"0", "0", "0"}));
    QCOMPARE(f.text("lblSana"), QStringLiteral("_ _ _ _ ")); // talo
    QVERIFY(f.button("B")->isEnabled());
    QCOMPARE(f.shownParts(), QStringList());
}

// The missing file's message names the path, put in for %1 by the test. The read error's message
// is given only up to its code, and the test compares just that beginning.
void TestGameWindow::newVocabularyFailures_data()
{
    QTest::addColumn<QString>("answer"); // "" = cancel
    QTest::addColumn<QString>("message");

    QTest::newRow("cancelled") << QString() << QString();
    QTest::newRow("missing file") << "missing.sto"
                                  << "Tiedostoa %1 ei löydy.";
    // A directory opens but cannot be read as a file.
    QTest::newRow("failed read") << "folder.sto"
                                 << "Tapahtui virhe. Virhekoodi on ";
}

void TestGameWindow::newVocabularyFailures()
{
    QFETCH(QString, answer);
    QFETCH(QString, message);

    QTemporaryDir dir;
    // Only the folder is created; missing.sto is left out so that the second row finds nothing
    // under that name.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.sto")));
    const QString path = answer.isEmpty() ? QString() : dir.filePath(answer);

    Fixture f(Words);
    f.draw(Kissa);
    f.window->startFirstGame();
    f.run.VocabularyPath = QStringLiteral("/somewhere/jorva95.dic");
    f.window->setWindowTitle(QStringLiteral("jorva95.dic - Jorvaste 95"));
    f.find<QPushButton>("cmdUusiSana")->click(); // score 1, 0, 0
    f.button("S")->click();
    f.takeCues();
    // A copy of the whole run, taken once the game has a score, a hit and a path to lose; the
    // checks after the command compare against it.
    const RunData before = f.run;

    // Cancelling is played by queuing no answer at all. An empty name in the queue is a different
    // case, a dialog accepted without a name, which resets the score and draws a new word.
    if (!path.isEmpty())
        f.fakes.dialogAnswers.push_back(path);
    f.find<QAction>("mnuUusiSanasto")->trigger();

    if (message.isEmpty()) {
        QCOMPARE(f.fakes.messages.informed, QStringList());
    } else {
        QCOMPARE(f.fakes.messages.informed.size(), 1);
        // Only one of the messages has a place for the path, and QString::arg() prints a warning
        // when there is none.
        const QString expected = message.contains("%1") ? message.arg(path) : message;
        QVERIFY2(f.fakes.messages.informed[0].startsWith(expected),
                 qPrintable(f.fakes.messages.informed[0]));
    }
    // The word in play goes on, over the same table.
    QCOMPARE(f.run.table.WordCount, before.table.WordCount);
    QCOMPARE(f.run.table.WordIndex, before.table.WordIndex);
    // Entry by entry, since a read that failed halfway could leave the count right and the words
    // overwritten.
    for (int i = 0; i < Words.size(); ++i)
        QCOMPARE(f.run.table.entry(i), Words[i]);
    QCOMPARE(f.run.game.Mask, before.game.Mask);
    QCOMPARE(f.run.VocabularyPath, before.VocabularyPath);
    QCOMPARE(f.window->windowTitle(), QStringLiteral("jorva95.dic - Jorvaste 95"));
    QCOMPARE(f.score(), QStringList({"1", "0", "0"}));
    QCOMPARE(f.text("lblSana"), QStringLiteral("_ _ s s _ "));
    QVERIFY(!f.button("S")->isEnabled());
    QVERIFY(f.button("K")->isEnabled());
    QVERIFY(f.window->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    // The game goes on to its end with the same word.
    for (const char* letter : {"K", "I", "A"})
        f.button(letter)->click();
    QCOMPARE(f.text("lblPelattu"), QStringLiteral("Onneksi olkoon!"));
}

// The first argument of setDefaultVocabularyItem enables or disables the item, and the second,
// when true, clears the tick. Here the item starts enabled and clear, so the first trigger ticks
// it and the second takes the tick away.
void TestGameWindow::defaultVocabularyToggle()
{
    Fixture f(Words);
    auto* item = f.find<QAction>("mnuOletussanasto");
    QVERIFY(item->isCheckable());
    f.window->setDefaultVocabularyItem(true, true);
    item->trigger();
    QVERIFY(f.window->defaultVocabularyTicked());
    item->trigger();
    QVERIFY(!f.window->defaultVocabularyTicked());
    // A disabled item keeps its tick; clearing it is the editor's hand-over.
    f.window->setDefaultVocabularyTicked(true);
    f.window->setDefaultVocabularyItem(false, false);
    // Triggering a disabled action does nothing, so the tick set before it was disabled stays.
    item->trigger();
    QVERIFY(f.window->defaultVocabularyTicked());
    f.window->setDefaultVocabularyItem(false, true);
    QVERIFY(!f.window->defaultVocabularyTicked());
}

// Positions of controls are relative to the frame that holds them, and the client size is that of
// the central widget, without the window's border or title.
void TestGameWindow::layoutInTwips_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("cmdUusiSana");
    QTest::addColumn<QRect>("cmdÖ");       // in Frame1
    QTest::addColumn<QRect>("lblPelattu"); // in Frame2
    QTest::addColumn<QPoint>("postFoot");  // Line1's lower end in Frame4

    // 1440 twips per inch: at 96 dpi 15 twips are one pixel.
    QTest::newRow("96 dpi") << 96.0 << QSize(473, 301) << QRect(132, 268, 101, 25)
                            << QRect(224, 124, 29, 29) << QRect(4, 48, 317, 33) << QPoint(104, 164);
    // Here 10 twips are one pixel, so sizes are half as large again as in the row above, rounded
    // to whole pixels: a button 101 wide becomes 151.5 and so 152, and its height of 25 becomes
    // 37.5 and so 38.
    QTest::newRow("144 dpi") << 144.0 << QSize(710, 452) << QRect(198, 402, 152, 38)
                             << QRect(336, 186, 44, 44) << QRect(6, 72, 476, 50)
                             << QPoint(156, 246);
}

void TestGameWindow::layoutInTwips()
{
    QFETCH(double, dpi);
    RunData run;
    FakePlatform fakes;
    // Set before the window is made, because the controls are already laid out when the
    // constructor returns; the test never shows the window. That is also why it does without the
    // fixture.
    fakes.screen.dpi = dpi;
    GameWindow window(run, fakes.platform());

    QFETCH(QSize, client);
    QCOMPARE(window.centralWidget()->size(), client);
    QFETCH(QRect, cmdUusiSana);
    QCOMPARE(window.findChild<QWidget*>("cmdUusiSana")->geometry(), cmdUusiSana);
    QFETCH(QRect, cmdÖ);
    auto* o = window.findChild<QWidget*>(QStringLiteral("cmdÖ"));
    QCOMPARE(o->parentWidget()->objectName(), QStringLiteral("Frame1"));
    QCOMPARE(o->geometry(), cmdÖ);
    QFETCH(QRect, lblPelattu);
    auto* message = window.findChild<QLabel*>("lblPelattu");
    QCOMPARE(message->parentWidget()->objectName(), QStringLiteral("Frame2"));
    QCOMPARE(message->geometry(), lblPelattu);
    // Expected alike in both rows: a size in points does not follow the dpi as pixel sizes do. The
    // same goes for the post's line width of 9 below.
    QCOMPARE(message->font().pointSizeF(), 18.0);
    QVERIFY(message->font().bold());
    QFETCH(QPoint, postFoot);
    auto* post = window.findChild<LineControl*>("Line1");
    QCOMPARE(post->parentWidget()->objectName(), QStringLiteral("Frame4"));
    QCOMPARE(post->from(), postFoot);
    QCOMPARE(post->lineWidth(), 9);
    QCOMPARE(post->lineColour(), QColor(128, 64, 0));
    QCOMPARE(window.findChild<QGroupBox*>("Frame3")->title(), QStringLiteral(" Statistiikka "));
    QCOMPARE(window.findChild<QGroupBox*>("Frame2")->title(), QStringLiteral(" Sana "));
    // Fixed border: the window keeps its size and offers no maximise button.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
}

void TestGameWindow::focusOnNewWordWhenShown()
{
    Fixture f(Words);
    f.draw(Kissa);
    f.window->show();
    f.window->startFirstGame();
    // Without an active window there is no focus widget to ask for, so the check has to wait until
    // the window system has activated it.
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QCOMPARE(QApplication::focusWidget(), f.find("cmdUusiSana"));
    QCOMPARE(f.score(), QStringList({"0", "0", "0"}));
    // First in the tab order: the letters follow it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.find("cmdA"));
}

// The four margins (left, top, right, bottom) all differ, so mixing up two of them would shift the
// result. The byTold column says which of the two placements the row expects.
void TestGameWindow::placedInsideTheToldFrame_data()
{
    QTest::addColumn<bool>("made");
    QTest::addColumn<QMargins>("told");
    QTest::addColumn<bool>("byTold");

    // A made window whose frame was told: the client area goes inside that frame, whatever
    // frame Qt counts (on X11, none yet while its window events are on their way).
    QTest::newRow("made, frame told") << true << QMargins(1, 20, 2, 3) << true;
    // Otherwise Qt places it by the frame it counts, at once or once shown.
    QTest::newRow("made, no frame told") << true << QMargins() << false;
    QTest::newRow("not made") << false << QMargins(1, 20, 2, 3) << false;
}

void TestGameWindow::placedInsideTheToldFrame()
{
    QFETCH(bool, made);
    QFETCH(QMargins, told);
    QFETCH(bool, byTold);

    RunData run;
    FakePlatform fakes;
    fakes.screen.dpi = 120; // 12 twips to the pixel
    GameWindow window(run, fakes.platform());
    // Asking for the id makes Qt create the native window without showing it, which is what the
    // rows call made.
    if (made)
        static_cast<void>(window.winId());
    const QSize size = window.size();
    window.setAssumedFrame(told);
    window.moveOuterTwips(1200, 2400);
    // 1200 and 2400 twips are pixels 100 and 200. By the told frame the client area starts 1
    // further right and 20 further down, at 101, 220; otherwise the outer corner itself is at 100,
    // 200.
    if (byTold)
        QCOMPARE(window.geometry().topLeft(), QPoint(100 + told.left(), 200 + told.top()));
    else
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(100, 200));
    QCOMPARE(window.size(), size);
}

void TestGameWindow::outerPositionInTwips()
{
    RunData run;
    FakePlatform fakes;
    fakes.screen.dpi = 120; // 12 twips to the pixel
    GameWindow window(run, fakes.platform());
    const QSize inner = window.frameGeometry().size();
    // Before the window manager has framed it, the outer size counts the frame it will get.
    window.setAssumedFrame(QMargins(1, 20, 2, 3));
    // The assumed frame adds left and right, 1 + 2 = 3, to the width and top and bottom, 20 + 3 =
    // 23, to the height, each pixel being 12 twips.
    QCOMPARE(window.outerSizeTwips(),
             QSizeF((inner.width() + 3) * 12.0, (inner.height() + 23) * 12.0));
    // Takes the assumption back, so that from here on the position and size rest on the frame that
    // Qt reports.
    window.setAssumedFrame(QMargins());
    window.moveOuterTwips(1200, 2400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.frameGeometry().topLeft(), QPoint(100, 200));
    QCOMPARE(window.outerLeftTwips(), 1200.0);
    QCOMPARE(window.outerTopTwips(), 2400.0);
    QCOMPARE(window.outerSizeTwips().width(), window.frameGeometry().width() * 12.0);

    // Minimised, the window reports where it will come back to.
    window.showMinimized();
    QVERIFY(window.isMinimized());
    QCOMPARE(window.outerLeftTwips(), 1200.0);
    QCOMPARE(window.outerTopTwips(), 2400.0);
}

// The current directory changes between making the window and playing a cue; the path played must
// still lead to the directory that was current when the window was made.
void TestGameWindow::cuePathsStayInTheStartDirectory()
{
    QTemporaryDir start;
    QTemporaryDir later;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(start.path()));
    Fixture f(Words);
    QVERIFY(QDir::setCurrent(later.path()));
    f.find<QPushButton>("cmdUusiSana")->click();
    // Put back before the comparison, because a failing QCOMPARE leaves the function at once and
    // later tests would run in a directory that is then deleted.
    QDir::setCurrent(previous);

    QCOMPARE(f.fakes.cues.played,
             QStringList{QDir(start.path()).canonicalPath() + QStringLiteral("/jrvasnd5.wav")});
}

void TestGameWindow::everyWayOfClosingRunsTheExitStep_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("Lopeta") << true;
    QTest::newRow("close box") << false;
}

void TestGameWindow::everyWayOfClosingRunsTheExitStep()
{
    QFETCH(bool, fromMenu);
    Fixture f(Words);
    f.window->show();
    int steps = 0;
    // The checks inside the step return from the lambda only: a failure there is recorded, and the
    // test goes on to the count below.
    f.window->setExitStep([&] {
        ++steps;
        // The step runs with the window disabled under the hourglass.
        QVERIFY(!f.window->isEnabled());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    });
    if (fromMenu)
        f.find<QAction>("mnuLopeta")->trigger();
    else
        QVERIFY(f.window->close());
    // Exactly once, though the menu command also ends in closing the window; a second run would
    // repeat whatever the step does at the end.
    QCOMPARE(steps, 1);
    QVERIFY(!f.window->isVisible());
    QVERIFY(!QApplication::overrideCursor());
}

void TestGameWindow::aboutFromTheGameWindow()
{
    Fixture f(Words);
    f.find<QAction>("mnuTietoja")->trigger();
    QCOMPARE(f.fakes.about.calls.size(), 1);
    // The window passes itself as the parent and says which window asked, as the about box can be
    // called from more than one place.
    QCOMPARE(f.fakes.about.calls[0].first, f.window.get());
    QCOMPARE(f.fakes.about.calls[0].second, AboutBox::Caller::GameWindow);
}

void TestGameWindow::unexpectedExceptionIsReported()
{
    // A command that meets an exception of no failure code of ours (here: out of memory).
    struct ThrowingAbout : AboutBox {
        void showAbout(QWidget*, Caller) override { throw std::bad_alloc(); }
    } about;
    RunData run;
    run.table.fill(Words);
    FakePlatform fakes;
    Platform platform = fakes.platform();
    // A platform like that of the fakes in all but the about box, given member by member in the
    // order of declaration. The throwing box is declared before the window and so outlives it.
    const Platform throwing{platform.messages,      platform.cues, platform.random,
                            platform.screen,        about,         platform.listTasks,
                            platform.makeFileDialog};
    GameWindow window(run, throwing);
    window.findChild<QAction*>(QStringLiteral("mnuTietoja"))->trigger();
    QCOMPARE(fakes.messages.informed, QStringList{"Tapahtui virhe. Virhekoodi on 51"});
    // The exception must not escape the command or leave the window disabled; the player sees a
    // message and can go on.
    QVERIFY(window.isEnabled());
}

void TestGameWindow::editorOpensOverTheHiddenWindow()
{
    Fixture f(Words);
    f.draw(Kissa);
    f.window->show();
    f.window->startFirstGame();
    f.button("S")->click();

    f.find<QAction>("mnuEditori")->trigger();
    // The window hands out no pointer to its editor, so it is looked for among the top-level
    // widgets by its object name.
    QWidget* editor = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("Form2") && top->isVisible())
            editor = top;
    QVERIFY(editor);
    QVERIFY(!f.window->isVisible());
    QCOMPARE(qobject_cast<EditorWindow*>(editor)->core().state().EditorDirty, 0);
    QCOMPARE(f.text("lblSana"), QStringLiteral("_ _ s s _ "));
    QCOMPARE(f.score(), QStringList({"0", "0", "0"}));

    // Closing the empty editor gives the game window back, the word still in play.
    QPointer<QWidget> closing(editor);
    editor->close();
    QTRY_VERIFY(!closing);
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.text("lblSana"), QStringLiteral("_ _ s s _ "));
}

void TestGameWindow::editorStillOpenGoesWithTheWindow()
{
    Fixture f(Words);
    f.draw(Kissa);
    f.window->show();
    f.window->startFirstGame();
    f.find<QAction>("mnuEditori")->trigger();
    QPointer<QWidget> editor;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("Form2"))
            editor = top;
    QVERIFY(editor);

    // The run ends (a termination signal) with the editor open: it is not left behind.
    f.window.reset();
    QVERIFY(!editor);
}

void TestGameWindow::accessibleNamesFollowTheGame()
{
    Fixture f(Words);
    f.draw(Kissa);
    f.window->startFirstGame();
    QCOMPARE(f.button("Ä")->accessibleName(), QStringLiteral("Ä"));
    // One hit and three misses, so the count in the gallows' name shows that only wrong guesses
    // are counted. Places not yet guessed are read out as "tyhjä", and the s appears twice.
    for (const char* letter : {"S", "B", "C", "D"})
        f.button(letter)->click();
    QCOMPARE(f.find("Frame4")->accessibleName(),
             QStringLiteral("Hirsipuu, 3 väärää arvausta 7:stä"));
    QCOMPARE(f.find("lblSana")->accessibleName(),
             QStringLiteral("Sana: tyhjä, tyhjä, s, s, tyhjä"));
    f.find<QAction>("mnuUusiSana")->trigger();
    QCOMPARE(f.find("Frame4")->accessibleName(),
             QStringLiteral("Hirsipuu, 0 väärää arvausta 7:stä"));
    // Every control has a name a screen reader can say.
    for (QWidget* child : f.window->centralWidget()->findChildren<QWidget*>())
        QVERIFY2(!QAccessible::queryAccessibleInterface(child)->text(QAccessible::Name).isEmpty(),
                 qPrintable(child->objectName()));
}

// Makes the main function, with a QApplication, that runs the slots. The moc output is included
// after it because the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(TestGameWindow)
#include "tst_gamewindow.moc"
