// The editor's file commands: New, Open, Save, Save as, with their questions, dialogs, captions
// and flags, and the failures that must not cost the user words.

#include "EditorFixture.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

namespace {
// Expected both for a list with no name and for one saved as omasana.sto, so this caption alone
// never proves a list unnamed. Tests that care also compare EditorNamed, which is 0 after New and
// 1 after a save or an Open.
const QString Unnamed = QStringLiteral("omasana.sto - Sanastoeditori");
// Compared whole with what the dialogs were given, for Save and Open alike, so a change to the
// filter text has to be made here too.
const QString Filters = QStringLiteral("Sanasto (*.sto)");
} // namespace

// Drives the editor's menu commands through an EditorFixture that each test builds for itself,
// with scripted answers in place of a user. Dialogs take their answers from dialogAnswers in
// order, and one that finds none left counts as cancelled; saveAnswers replies to the question
// about unsaved words. After a command the tests compare dialogUses, the messages, the caption,
// the state flags and the bytes on disk. Answers must therefore be queued before the trigger that
// uses them, and the dialog counts run on through a whole test.
class TestEditorFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void saveAsksOnlyWhileUnnamed();
    void saveAsAlwaysAsks();
    void savingAnEmptyListWritesAnEmptyFile();
    void openKeepsTheFilesCaseAndItems();
    void opensUnicodeLists_data();
    void opensUnicodeLists();
    void unsavableWordRefusesTheSave_data();
    void unsavableWordRefusesTheSave();
    void openRunsBusyWithTheStandInList();
    void missingFileTypedIntoOpen();
    void hyphenatedNameAndCaptionHead();
    void omasanaStoIsNamed();
    void noThenCancelInOpen();
    void newAndOpenWithTheQuestion_data();
    void newAndOpenWithTheQuestion();
    void yesThenCancelKeepsEverything_data();
    void yesThenCancelKeepsEverything();
    void failedSaveKeepsListAndFile_data();
    void failedSaveKeepsListAndFile();
    void failedReadLeavesTheListAsItWas();
    void saveWithNoFileChosenAsks();
    void saveAfterNewNeverOverwritesTheEarlierFile();
    void listIsNotCappedAndSavesEveryWord();
    void newOnAnEmptyNamedList();
    void dialogsStartWhereTheyShould_data();
    void dialogsStartWhereTheyShould();
    void keyboardOnlyAfterSave_data();
    void keyboardOnlyAfterSave();

private:
    // The current folder belongs to the whole process, not to a fixture, so it has to be kept
    // outside the tests that change it.
    QString m_startDir;
};

// Qt Test runs this before each test function and again before each data row, so every row starts
// from a folder noted afresh.
void TestEditorFiles::init()
{
    m_startDir = QDir::currentPath();
}

// Runs after a failed check as well. QCOMPARE and QVERIFY return from the test at once, so a
// restore at the end of a test body would be skipped.
void TestEditorFiles::cleanup()
{
    // By now the test's locals are gone, a QTemporaryDir with its folder among them. Without this
    // step the next test could start in a folder that no longer exists, and comparisons with
    // QDir::currentPath() would mean nothing.
    QDir::setCurrent(m_startDir);
}

// One answer is queued for two Saves. The first uses it; the second must write to the same file
// with the dialog count still at 1.
void TestEditorFiles::saveAsksOnlyWhileUnnamed()
{
    EditorFixture f;
    // Gives the dialog's start folder a known value, which the initDir check below compares.
    QDir::setCurrent(f.dir.path());
    f.addAll({"kissa", "auto", "äiti"});
    f.fake.dialogAnswers = {f.path("Sanat.STO")};
    f.trigger("mnuTiedostoTallenna");
    QCOMPARE(f.fake.dialogUses.size(), 1);
    QVERIFY(f.fake.dialogUses.at(0).save);
    QCOMPARE(f.fake.dialogUses.at(0).nameFilters, Filters);
    QCOMPARE(f.fake.dialogUses.at(0).initDir, f.dir.path());
    // Saving puts the name in the caption in small letters, while EditorFileTitle keeps it as
    // chosen: Sanat.STO gives sanat.sto in the one and Sanat.STO in the other.
    QCOMPARE(f.editor->windowTitle(), QStringLiteral("sanat.sto - Sanastoeditori"));
    // The words went in as kissa, auto, äiti and come out sorted, one to a line with CR LF. The ä
    // is the single Windows-1252 byte E4. The escape ends at the i only because i is no hex digit;
    // a word with a letter from a to f after \xe4 would need its literal split.
    QCOMPARE(EditorFixture::read(f.path("Sanat.STO")), QByteArray("auto\r\nkissa\r\n\xe4iti\r\n"));
    QCOMPARE(f.state().EditorNamed, 1);
    QCOMPARE(f.state().EditorDirty, 0);
    QCOMPARE(f.state().EditorFileTitle, QStringLiteral("Sanat.STO"));

    f.add(QStringLiteral("talo"));
    f.trigger("mnuTiedostoTallenna");
    QCOMPARE(f.fake.dialogUses.size(), 1);
    QCOMPARE(EditorFixture::read(f.path("Sanat.STO")),
             QByteArray("auto\r\nkissa\r\ntalo\r\n\xe4iti\r\n"));
    QCOMPARE(f.state().EditorDirty, 0);
}

void TestEditorFiles::saveAsAlwaysAsks()
{
    EditorFixture f;
    f.add(QStringLiteral("kissa"));
    // One answer for each of the two Save as commands. The third, further down, finds the queue
    // empty, which is how its dialog comes to be cancelled.
    f.fake.dialogAnswers = {f.path("eka.sto"), f.path("Toka.sto")};
    f.trigger("mnuTiedostoNimella");
    f.trigger("mnuTiedostoNimella");
    QCOMPARE(f.fake.dialogUses.size(), 2);
    QCOMPARE(f.fake.dialogUses.at(1).initDir, QDir::currentPath());
    QCOMPARE(EditorFixture::read(f.path("Toka.sto")), QByteArray("kissa\r\n"));
    QCOMPARE(f.editor->windowTitle(), QStringLiteral("toka.sto - Sanastoeditori"));
    QCOMPARE(f.state().EditorFilePath, f.path("Toka.sto"));

    // A cancelled Save as changes nothing.
    f.add(QStringLiteral("koira"));
    f.trigger("mnuTiedostoNimella");
    QCOMPARE(f.fake.dialogUses.size(), 3);
    // Still 1 from adding koira: a cancelled dialog must not make the list count as saved, nor
    // move it away from Toka.sto.
    QCOMPARE(f.state().EditorDirty, 1);
    QCOMPARE(f.state().EditorFilePath, f.path("Toka.sto"));
    QVERIFY(f.fake.messages.informed.isEmpty());
}

void TestEditorFiles::savingAnEmptyListWritesAnEmptyFile()
{
    EditorFixture f;
    // The file holds a word beforehand, so an empty result shows that the save really emptied it.
    // A save that skipped an empty list would leave vanha there.
    f.writeFile(QStringLiteral("tyhja.sto"), "vanha\r\n");
    f.fake.dialogAnswers = {f.path("tyhja.sto")};
    f.trigger("mnuTiedostoTallenna");
    QCOMPARE(EditorFixture::read(f.path("tyhja.sto")), QByteArray());
    // An empty list keeps the unnamed caption although it now has a file, and only EditorNamed
    // shows the difference.
    QCOMPARE(f.editor->windowTitle(), Unnamed);
    QCOMPARE(f.state().EditorNamed, 1);
}

void TestEditorFiles::openKeepsTheFilesCaseAndItems()
{
    EditorFixture f;
    f.add(QStringLiteral("talo"));
    // The added word would otherwise count as unsaved, and Open would first ask whether to save
    // it.
    f.markSaved();
    // Both the comma and the line break part words here, so three lines give four words. The
    // repeated auto stays as two entries, and Kissa keeps its capital.
    f.open(f.writeFile(QStringLiteral("Sanat.sto"), "Kissa\r\nauto,\xe4iti\r\nauto\r\n"));
    QCOMPARE(f.fake.dialogUses.size(), 1);
    QVERIFY(!f.fake.dialogUses.at(0).save);
    QCOMPARE(f.fake.dialogUses.at(0).nameFilters, Filters);
    // Open shows the name in the file's own case, unlike a save, which puts it in small letters.
    QCOMPARE(f.editor->windowTitle(), QStringLiteral("Sanat.sto - Sanastoeditori"));
    // The order ignores case: by character code the capital K (4B) would come before the small a
    // (61), and Kissa would stand first.
    QCOMPARE(f.items(), (QStringList{"auto", "auto", "Kissa", "äiti"}));
    QCOMPARE(f.label("lblSanoja"), QStringLiteral("4"));
    // The talo added before the Open had counted as one; words read from a file do not count as
    // added.
    QCOMPARE(f.label("lblLisätty"), QStringLiteral("0"));
    QCOMPARE(f.state().EditorNamed, 1);
    QCOMPARE(f.state().EditorDirty, 0);
    QVERIFY(f.child<QListWidget>("List1")->isHidden());
    QVERIFY(!f.list()->isHidden());
    QVERIFY(f.editor->isEnabled());
}

// Lists as Windows Notepad saves them ("Unicode", "Unicode big endian"), made by iconv
// (tests/data/words): the list's own words, and saved they are the game's Windows-1252.
void TestEditorFiles::opensUnicodeLists_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("UTF-16 LE") << QStringLiteral("sanat-utf16le.sto");
    QTest::newRow("UTF-16 BE") << QStringLiteral("sanat-utf16be.sto");
}

void TestEditorFiles::opensUnicodeLists()
{
    QFETCH(QString, file);
    EditorFixture f;
    // The macro must be a string literal, since the compiler joins it to the folder name.
    f.open(QStringLiteral(JORVASTE_TEST_DATA "/words/") + file);
    QVERIFY(f.fake.messages.informed.isEmpty());
    QCOMPARE(f.editor->windowTitle(), file + QStringLiteral(" - Sanastoeditori"));
    QStringList items = f.items();
    // Both sides are sorted the same way, so this compares which words were read and leaves the
    // editor's own order out of it.
    items.sort();
    QStringList words{"äiti", "öljy", "sää", "kissa", "hyönteinen", "ÄÖ"};
    words.sort();
    QCOMPARE(items, words);
    QCOMPARE(f.label("lblSanoja"), QStringLiteral("6"));

    f.fake.dialogAnswers = {f.path("tallennettu.sto")};
    f.trigger("mnuTiedostoNimella");
    // The expected bytes are built from the list as shown, so the saved order must be the shown
    // order, and the UTF-16 of the source file must not come back.
    QCOMPARE(EditorFixture::read(f.path("tallennettu.sto")), wordListBytes(f.items()));
}

// A UTF-16 list may hold a word that Windows-1252, the format a list is saved in, cannot
// write: a letter it lacks, or a broken unit, listed as U+FFFD. Save over the list itself and
// Save as to a new file both refuse the whole list with a message naming the word: the file
// is left as it was (or not made), and the list keeps every word, so it can be mended and
// saved.
void TestEditorFiles::unsavableWordRefusesTheSave_data()
{
    QTest::addColumn<QString>("word"); // in the file
    QTest::addColumn<QString>("listed");
    QTest::addColumn<bool>("saveAs");
    // D800 is the first half of a surrogate pair, and the i after it is no second half, so the
    // unit stands for no character. The list shows U+FFFD in its place, which Windows-1252 cannot
    // write either.
    const QString broken = QStringLiteral("ko") + QChar(0xD800) + QStringLiteral("ira");
    for (const bool saveAs : {false, true}) {
        const char* how = saveAs ? "Save as a new file" : "Save over the list";
        QTest::addRow("a letter Windows-1252 lacks, %s", how) << "łoś"
                                                              << "łoś" << saveAs;
        QTest::addRow("a broken unit, %s", how) << broken << "ko\uFFFDira" << saveAs;
    }
}

// Goes through refusal, untouched file and mended list in one run. The same steps serve both ways
// of saving; only the target and what should be found there afterwards differ.
void TestEditorFiles::unsavableWordRefusesTheSave()
{
    QFETCH(QString, word);
    QFETCH(QString, listed);
    QFETCH(bool, saveAs);
    EditorFixture f;
    // FF FE is the byte order mark of little-endian UTF-16, so the loop below has to write the low
    // byte of each unit first.
    QByteArray bytes("\xff\xfe");
    // Written unit by unit, because an encoder could replace the lone surrogate before it reached
    // the file. For example k (006B) becomes 6B 00, and ł (0142) becomes 42 01.
    for (const QChar c : QStringLiteral("kissa\r\n") + word + QStringLiteral("\r\nsää\r\n")) {
        bytes += static_cast<char>(c.unicode() & 0xff);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    const QString list = f.writeFile(QStringLiteral("puola.sto"), bytes);
    f.open(list);
    QCOMPARE(f.items().size(), 3);
    const QString target = saveAs ? f.path(QStringLiteral("uusi.sto")) : list;
    if (saveAs) {
        f.fake.dialogAnswers = {target};
        f.trigger("mnuTiedostoNimella");
    } else {
        // No answer is queued: the list was opened from this very file, so Save goes straight to
        // it.
        f.trigger("mnuTiedostoTallenna");
    }
    // The message names the word as the list shows it, with U+FFFD for a broken unit, so that the
    // user can find it there.
    QCOMPARE(f.fake.messages.informed,
             QStringList{QStringLiteral("Sanastoa ei tallennettu tiedostoon ") + target +
                         QStringLiteral(": sanassa \u201d") + listed +
                         QStringLiteral("\u201d on merkkejä, joita "
                                        "Windows-1252-merkistössä ei ole. Korjaa tai poista "
                                        "sana ja tallenna sitten uudelleen.")});
    // A refused Save as must not even create its file, for which read gives <missing>. A refused
    // Save must leave the old UTF-16 bytes whole, which rules out emptying the file before the
    // words have been checked.
    QCOMPARE(EditorFixture::read(target), saveAs ? QByteArray("<missing>") : bytes);
    QCOMPARE(f.items().size(), 3);
    QVERIFY(f.items().contains(listed));
    QVERIFY(f.editor->isEnabled());

    // Without the word, the list saves.
    f.select(listed);
    // Removing the word is one of the two remedies the message offers. The Save as that follows
    // goes to the same target in both rows, so over the list itself it replaces the UTF-16 file.
    f.child<QPushButton>("cmdPoista")->click();
    f.fake.dialogAnswers = {target};
    f.trigger("mnuTiedostoNimella");
    // Still the one message from the refusal: the second save reported nothing.
    QCOMPARE(f.fake.messages.informed.size(), 1);
    QCOMPARE(EditorFixture::read(target), wordListBytes(f.items()));
    QCOMPARE(f.items().size(), 2);
}

void TestEditorFiles::openRunsBusyWithTheStandInList()
{
    // With no time between slices, a long Open lets events run every few words: the window
    // answers them, disabled under the hourglass with the empty stand-in list in view.
    EditorFixture f(0);
    // Enough words for the Open to stop for events part way; with very few it could finish before
    // the timer below had a chance to run.
    const QStringList words = generatedWords(500);
    const QString file = f.writeFile(QStringLiteral("a.sto"), wordListBytes(words));
    bool seen = false;
    bool busy = false;
    // A zero timer fires as soon as events are handled. It is set before the Open and nothing here
    // runs events in between, so it looks at the window from inside the Open.
    QTimer::singleShot(0, f.editor, [&] {
        seen = true;
        // The cursor is tested for null before its shape is read, since no override cursor is set
        // when the window is not busy.
        busy = !f.editor->isEnabled() && QApplication::overrideCursor() &&
               QApplication::overrideCursor()->shape() == Qt::WaitCursor && f.list()->isHidden() &&
               !f.child<QListWidget>("List1")->isHidden() &&
               f.child<QListWidget>("List1")->count() == 0;
        // Paints at once instead of queueing an update, so that the window is really drawn while
        // the list is half read.
        f.editor->repaint();
    });
    f.open(file);
    QVERIFY(seen);
    QVERIFY(busy);
    QVERIFY(f.editor->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(f.items().size(), words.size());

    // An Open within one slice lets no events run, so none can reach the window meanwhile.
    EditorFixture quick(EditorFixture::LongSliceMs);
    bool seenQuick = false;
    QTimer::singleShot(0, quick.editor, [&] { seenQuick = true; });
    quick.open(quick.writeFile(QStringLiteral("b.sto"), "yksi\r\nkaksi\r\n"));
    QVERIFY(!seenQuick);
    QCOMPARE(quick.items(), (QStringList{"kaksi", "yksi"}));
    // Lets the leftover timer fire while seenQuick still exists. The flag is declared after the
    // fixture and so goes first, and the timer holds a reference to it.
    QCoreApplication::processEvents();
}

// A missing file gives a message of its own, not an error code. The words, the caption and the
// count of added words stay, but the flags and the path change as if the list had been named.
void TestEditorFiles::missingFileTypedIntoOpen()
{
    EditorFixture f;
    f.addAll({"kissa", "koira"});
    f.markSaved();
    const QString missing = f.path("puuttuu.sto");
    f.open(missing);
    QCOMPARE(f.fake.messages.informed,
             QStringList{QStringLiteral("Tiedostoa ") + missing + QStringLiteral(" ei löydy.")});
    QCOMPARE(f.items(), (QStringList{"kissa", "koira"}));
    // markSaved does not reset this counter, so 2 is the number of words added, untouched by the
    // failed Open.
    QCOMPARE(f.label("lblLisätty"), QStringLiteral("2"));
    QCOMPARE(f.editor->windowTitle(), Unnamed);
    QCOMPARE(f.state().EditorNamed, 1);
    QCOMPARE(f.state().EditorDirty, 0);
    // The path is noted although nothing was read from it, so a path and EditorNamed together do
    // not show that the list came from that file. The Save below must still ask.
    QCOMPARE(f.state().EditorFilePath, missing);
    QVERIFY(f.editor->isEnabled());
    QVERIFY(!f.list()->isHidden());

    // The list came from no file, so the following Save asks for a name; the missing file
    // chosen there is created with the list.
    f.fake.dialogAnswers = {missing};
    f.trigger("mnuTiedostoTallenna");
    // The Open dialog was the first, the Save dialog is the second.
    QCOMPARE(f.fake.dialogUses.size(), 2);
    QVERIFY(f.fake.dialogUses.at(1).save);
    QCOMPARE(EditorFixture::read(missing), QByteArray("kissa\r\nkoira\r\n"));
    QCOMPARE(f.editor->windowTitle(), QStringLiteral("puuttuu.sto - Sanastoeditori"));
}

void TestEditorFiles::hyphenatedNameAndCaptionHead()
{
    EditorFixture f;
    f.add(QStringLiteral("kissa"));
    f.fake.dialogAnswers = {f.path("kissa-sanat.sto")};
    f.trigger("mnuTiedostoNimella");
    QCOMPARE(f.editor->windowTitle(), QStringLiteral("kissa-sanat.sto - Sanastoeditori"));
    // The head is the part of the caption before its first hyphen: kissa-sanat.sto -
    // Sanastoeditori gives kissa.
    QCOMPARE(f.editor->core().CaptionHead(), QStringLiteral("kissa"));
    f.open(f.path("ei-ole.sto"));
    // An Open that finds no file builds the caption again from that head, so the part after the
    // hyphen drops out. For a name without a hyphen the caption stays the same.
    QCOMPARE(f.editor->windowTitle(), QStringLiteral("kissa - Sanastoeditori"));
    QCOMPARE(f.fake.messages.informed.size(), 1);
}

// The caption after this save is the same as for an unnamed list. The second Save must go by the
// stored state, not by the caption, and write without a dialog.
void TestEditorFiles::omasanaStoIsNamed()
{
    EditorFixture f;
    f.add(QStringLiteral("kissa"));
    f.fake.dialogAnswers = {f.path("OMASANA.STO")};
    f.trigger("mnuTiedostoNimella");
    QCOMPARE(f.editor->windowTitle(), Unnamed);
    f.add(QStringLiteral("koira"));
    f.trigger("mnuTiedostoTallenna");
    QCOMPARE(f.fake.dialogUses.size(), 1);
    QCOMPARE(EditorFixture::read(f.path("OMASANA.STO")), QByteArray("kissa\r\nkoira\r\n"));
}

// Answering No already marks the list as saved and named, before the Open dialog appears.
// Cancelling that dialog does not undo it, though the words themselves stay.
void TestEditorFiles::noThenCancelInOpen()
{
    EditorFixture f;
    f.addAll({"kissa", "koira"});
    f.fake.messages.saveAnswers = {false};
    f.trigger("mnuTiedostoAvaa"); // No, then the Open dialog is cancelled
    QCOMPARE(f.fake.messages.questions, 1);
    QCOMPARE(f.fake.dialogUses.size(), 1);
    QVERIFY(!f.fake.dialogUses.at(0).save);
    QCOMPARE(f.items(), (QStringList{"kissa", "koira"}));
    QCOMPARE(f.editor->windowTitle(), Unnamed);
    QCOMPARE(f.state().EditorNamed, 1);
    QCOMPARE(f.state().EditorDirty, 0);
    QVERIFY(f.fake.messages.informed.isEmpty());

    // The list now counts as saved: closing asks nothing.
    QVERIFY(f.close());
    QCOMPARE(f.fake.messages.questions, 1);
}

void TestEditorFiles::newAndOpenWithTheQuestion_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("yes");
    QTest::newRow("New, No") << "mnuTiedostoUusi" << false;
    QTest::newRow("New, Yes and saved") << "mnuTiedostoUusi" << true;
    QTest::newRow("Open, No") << "mnuTiedostoAvaa" << false;
    QTest::newRow("Open, Yes and saved") << "mnuTiedostoAvaa" << true;
}

void TestEditorFiles::newAndOpenWithTheQuestion()
{
    QFETCH(QString, command);
    QFETCH(bool, yes);
    const bool isNew = command == QLatin1String("mnuTiedostoUusi");
    EditorFixture f;
    const QString other = f.writeFile(QStringLiteral("Muut.sto"), "talo\r\n");
    f.addAll({"kissa", "koira"});
    f.select(QStringLiteral("kissa"));
    // Two words added and one removed make both counters differ from 0, so the zeros checked at
    // the end show a real reset.
    f.child<QPushButton>("cmdPoista")->click();
    f.fake.messages.saveAnswers = {yes};
    // The queue follows the order of the dialogs: with Yes the Save dialog comes first, and for
    // Open the second answer is the file to read. Turned round, the list would be saved over
    // Muut.sto.
    if (yes)
        f.fake.dialogAnswers.push_back(f.path("Tallessa.sto"));
    if (!isNew)
        f.fake.dialogAnswers.push_back(other);
    f.trigger(command.toUtf8().constData());

    QCOMPARE(f.fake.messages.questions, 1);
    QCOMPARE(EditorFixture::read(f.path("Tallessa.sto")),
             yes ? QByteArray("koira\r\n") : QByteArray("<missing>"));
    if (yes) // the question's Save dialog leaves InitDir as the dialog last had it
        QVERIFY(f.fake.dialogUses.at(0).save);
    QCOMPARE(f.items(), isNew ? QStringList{} : QStringList{"talo"});
    QCOMPARE(f.editor->windowTitle(),
             isNew ? Unnamed : QStringLiteral("Muut.sto - Sanastoeditori"));
    // New leaves a list without a name, Open one that has its file's name; EditorDirty is 0 after
    // both.
    QCOMPARE(f.state().EditorNamed, isNew ? 0 : 1);
    QCOMPARE(f.state().EditorDirty, 0);
    for (const char* counter : {"lblLisätty", "lblPoistettu"})
        QCOMPARE(f.label(counter), QStringLiteral("0"));
    QCOMPARE(f.label("lblSanoja"), isNew ? QStringLiteral("0") : QStringLiteral("1"));
}

void TestEditorFiles::yesThenCancelKeepsEverything_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("New") << "mnuTiedostoUusi";
    QTest::newRow("Open") << "mnuTiedostoAvaa";
    QTest::newRow("closing") << "mnuTiedostoLopeta";
}

void TestEditorFiles::yesThenCancelKeepsEverything()
{
    QFETCH(QString, command);
    EditorFixture f;
    f.addAll({"kissa", "koira"});
    // Ticked so that the last check below covers it: a close that is called off must leave the
    // word table empty even then.
    f.child<QCheckBox>("chkLataa")->setChecked(true);
    f.fake.messages.saveAnswers = {true};
    // The empty answer cancels the Save dialog. The second is a real file that a wrongly shown
    // Open dialog would pick up, replacing the list with talo.
    f.fake.dialogAnswers = {std::nullopt, f.writeFile(QStringLiteral("x.sto"), "talo\r\n")};
    f.trigger(command.toUtf8().constData());
    // A window closed by mistake may only be waiting for deletion. Delivering those events now
    // makes it vanish before the checks, instead of passing as still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(f.editor);
    QVERIFY(f.editor->isVisible());
    QCOMPARE(f.fake.dialogUses.size(), 1); // the Save dialog only
    QCOMPARE(f.items(), (QStringList{"kissa", "koira"}));
    QCOMPARE(f.state().EditorDirty, 1);
    QCOMPARE(f.state().EditorNamed, 0);
    QCOMPARE(f.editor->windowTitle(), Unnamed);
    QCOMPARE(f.label("lblLisätty"), QStringLiteral("2"));
    QVERIFY(f.fake.messages.informed.isEmpty());
    QVERIFY(!f.host.visible);
    QCOMPARE(f.host.resets, 0);
    QCOMPARE(f.run.table.WordCount, 0);
}

// The dialogsShown column counts only the dialogs of the command under test. The first row has a
// failed Save as before it, which is not counted, hence its 0.
void TestEditorFiles::failedSaveKeepsListAndFile_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<int>("dialogsShown");
    QTest::newRow("Save as, then Save to the file the caption names")
        << "mnuTiedostoTallenna" << false << true << 0;
    QTest::newRow("Save as") << "mnuTiedostoNimella" << false << true << 1;
    QTest::newRow("New") << "mnuTiedostoUusi" << true << true << 1;
    QTest::newRow("Open, and no Open dialog") << "mnuTiedostoAvaa" << true << true << 1;
    QTest::newRow("closing") << "mnuTiedostoLopeta" << true << true << 1;
}

void TestEditorFiles::failedSaveKeepsListAndFile()
{
    QFETCH(QString, command);
    QFETCH(bool, asked);
    QFETCH(bool, reported);
    QFETCH(int, dialogsShown);
    EditorFixture f;
    // First a good save, so there is a file whose words must survive.
    const QString good = f.path("Hyva.sto");
    f.addAll({"kissa", "koira"});
    f.fake.dialogAnswers = {good};
    f.trigger("mnuTiedostoNimella");
    f.add(QStringLiteral("talo"));

    // Then a save into a folder that does not exist.
    const QString bad = f.path("ei/ole/Huono.sto");
    // Rows that raise no question leave this answer unused.
    f.fake.messages.saveAnswers = {asked};
    f.fake.dialogAnswers = {bad, good};
    f.fake.messages.informed.clear();
    if (command == QLatin1String("mnuTiedostoTallenna"))
        f.trigger("mnuTiedostoNimella"); // the dialog's last name is now the bad one
    // The extra Save as of the first row has used up one answer. Filling the queue again lets the
    // count at the end start from two in every row.
    f.fake.dialogAnswers = {bad, good};
    f.trigger(command.toUtf8().constData());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // After the failed Save as, Save writes to the file the caption names, not to the target
    // that failed.
    const bool savedAfter = command == QLatin1String("mnuTiedostoTallenna");
    QVERIFY(f.editor);
    QCOMPARE(f.items(), (QStringList{"kissa", "koira", "talo"}));
    QCOMPARE(f.editor->windowTitle(), QStringLiteral("hyva.sto - Sanastoeditori"));
    QCOMPARE(f.state().EditorDirty, savedAfter ? 0 : 1);
    QCOMPARE(EditorFixture::read(good), savedAfter ? QByteArray("kissa\r\nkoira\r\ntalo\r\n")
                                                   : QByteArray("kissa\r\nkoira\r\n"));
    QVERIFY(!QFile::exists(bad));
    // The messages were cleared before the failing step. In the Save row the one message comes
    // from the extra Save as, and the Save that follows must add none.
    QCOMPARE(f.fake.messages.informed,
             reported ? QStringList{QStringLiteral("Tapahtui virhe. Virhekoodi on 76")}
                      : QStringList{});
    QVERIFY(f.editor->isEnabled());
    QVERIFY(!f.host.visible);
    // With one dialog shown, the good path is left and the count is 1. An Open dialog after the
    // failed save would take that too and leave 0.
    QCOMPARE(f.fake.dialogAnswers.size(), std::size_t(2 - dialogsShown));
}

void TestEditorFiles::failedReadLeavesTheListAsItWas()
{
    // Reading this file fails at its first read, after it has opened.
    if (!QFile::exists(QStringLiteral("/proc/self/mem")))
        QSKIP("needs /proc/self/mem");
    EditorFixture f;
    f.addAll({"kissa", "koira"});
    f.markSaved();
    f.open(QStringLiteral("/proc/self/mem"));
    QCOMPARE(f.fake.messages.informed.size(), 1);
    // Only the fixed beginning is compared; the number after it is left open.
    QVERIFY(f.fake.messages.informed.first().startsWith(
        QStringLiteral("Tapahtui virhe. Virhekoodi on ")));
    QCOMPARE(f.items(), (QStringList{"kissa", "koira"}));
    QCOMPARE(f.editor->windowTitle(), Unnamed);
    QCOMPARE(f.label("lblLisätty"), QStringLiteral("2"));
    QVERIFY(f.editor->isEnabled());
    QVERIFY(!f.list()->isHidden());
    QVERIFY(f.child<QListWidget>("List1")->isHidden());
}

void TestEditorFiles::saveWithNoFileChosenAsks()
{
    // Named by an Open whose dialog was cancelled, but no file was ever chosen here.
    EditorFixture f;
    f.add(QStringLiteral("kissa"));
    f.fake.messages.saveAnswers = {false};
    f.fake.dialogAnswers = {std::nullopt, f.path("Uusi.sto")};
    f.trigger("mnuTiedostoAvaa");
    QCOMPARE(f.state().EditorNamed, 1);
    f.trigger("mnuTiedostoTallenna");
    // Two dialogs: the cancelled Open and this Save. EditorNamed is already 1, so the flag alone
    // must not be enough for Save to write without asking.
    QCOMPARE(f.fake.dialogUses.size(), 2);
    QVERIFY(f.fake.dialogUses.at(1).save);
    QCOMPARE(f.fake.dialogUses.at(1).initDir, QDir::currentPath());
    QCOMPARE(EditorFixture::read(f.path("Uusi.sto")), QByteArray("kissa\r\n"));
}

// EditorNamed is set again by the cancelled Open, while the last file used is still Eka.sto. A
// Save that trusted those two would put koira over kissa, so the old file is read after both
// Saves.
void TestEditorFiles::saveAfterNewNeverOverwritesTheEarlierFile()
{
    EditorFixture f;
    f.add(QStringLiteral("kissa"));
    f.fake.dialogAnswers = {f.path("Eka.sto")};
    f.trigger("mnuTiedostoNimella");
    f.trigger("mnuTiedostoUusi");
    f.add(QStringLiteral("koira"));
    f.fake.messages.saveAnswers = {false};
    f.trigger("mnuTiedostoAvaa"); // No, and the Open dialog is cancelled
    QCOMPARE(f.state().EditorNamed, 1);

    // The list is not Eka.sto's: Save asks, and a cancel there writes nothing.
    f.trigger("mnuTiedostoTallenna");
    // Counted from the start: Save as, the cancelled Open, and this Save, which finds no answer
    // left and is cancelled too.
    QCOMPARE(f.fake.dialogUses.size(), 3);
    QVERIFY(f.fake.dialogUses.at(2).save);
    QCOMPARE(f.fake.dialogUses.at(2).initDir, QDir::currentPath());
    QCOMPARE(EditorFixture::read(f.path("Eka.sto")), QByteArray("kissa\r\n"));
    // The No given before the Open had already marked the list as saved, and the cancelled Save
    // does not change that.
    QCOMPARE(f.state().EditorDirty, 0);
    QVERIFY(f.fake.messages.informed.isEmpty());

    f.fake.dialogAnswers = {f.path("Toka.sto")};
    f.trigger("mnuTiedostoTallenna");
    QCOMPARE(EditorFixture::read(f.path("Toka.sto")), QByteArray("koira\r\n"));
    QCOMPARE(EditorFixture::read(f.path("Eka.sto")), QByteArray("kissa\r\n"));
    // Now the list is Toka.sto's: the next Save writes there without asking.
    f.add(QStringLiteral("talo"));
    f.trigger("mnuTiedostoTallenna");
    // Only the Save that chose Toka.sto added to the three; the last one showed no dialog.
    QCOMPARE(f.fake.dialogUses.size(), 4);
    QCOMPARE(EditorFixture::read(f.path("Toka.sto")), QByteArray("koira\r\ntalo\r\n"));
}

void TestEditorFiles::listIsNotCappedAndSavesEveryWord()
{
    EditorFixture f;
    // More than 32767, the highest value of a signed 16-bit number, so a count or index kept in
    // one could not hold this list.
    const QStringList words = generatedWords(33000);
    const QString file = f.writeFile(QStringLiteral("iso.sto"), wordListBytes(words));
    f.open(file);
    QCOMPARE(f.label("lblSanoja"), QStringLiteral("33000"));
    f.add(QStringLiteral("zzzzz"));
    QCOMPARE(f.label("lblSanoja"), QStringLiteral("33001"));
    f.fake.dialogAnswers = {f.path("kaikki.sto")};
    f.trigger("mnuTiedostoNimella");
    const QByteArray saved = EditorFixture::read(f.path("kaikki.sto"));
    // Each word is written with its own line end, the last one included, so the pairs number
    // exactly the 33000 read plus the one added.
    QCOMPARE(saved.count("\r\n"), 33001);
    QVERIFY(saved.endsWith("zzzzz\r\n"));
}

void TestEditorFiles::newOnAnEmptyNamedList()
{
    EditorFixture f;
    f.add(QStringLiteral("kissa"));
    f.fake.dialogAnswers = {f.path("Sanat.sto")};
    f.trigger("mnuTiedostoNimella");
    f.select(QStringLiteral("kissa"));
    f.child<QPushButton>("cmdPoista")->click();
    f.trigger("mnuTiedostoUusi");
    // Taking out the word changed the list after its save, yet an empty list has nothing to lose
    // and New asks no question.
    QCOMPARE(f.fake.messages.questions, 0);
    QCOMPARE(f.editor->windowTitle(), Unnamed);
    QCOMPARE(f.state().EditorNamed, 0);
    QCOMPARE(f.state().EditorDirty, 0);
    for (const char* counter : {"lblSanoja", "lblLisätty", "lblPoistettu"})
        QCOMPARE(f.label(counter), QStringLiteral("0"));
}

void TestEditorFiles::dialogsStartWhereTheyShould_data()
{
    // After a Save as in the first folder the program moves to a second one: a dialog that
    // sets its start folder opens in the second, one that does not keeps the first.
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("unsaved");
    // One entry for each dialog the command shows, in order. The length of the list is also the
    // number of dialogs expected.
    QTest::addColumn<QList<bool>>("startsInNewFolder");
    QTest::newRow("New, save offered") << "mnuTiedostoUusi" << true << QList<bool>{false};
    QTest::newRow("Open, save offered, then Open")
        << "mnuTiedostoAvaa" << true << QList<bool>{false, false};
    QTest::newRow("Open") << "mnuTiedostoAvaa" << false << QList<bool>{false};
    QTest::newRow("Save of an unnamed list") << "mnuTiedostoTallenna" << false << QList<bool>{true};
    QTest::newRow("Save as") << "mnuTiedostoNimella" << false << QList<bool>{true};
    QTest::newRow("closing, save offered") << "mnuTiedostoLopeta" << true << QList<bool>{true};
}

// Uses two folders to tell a dialog that sets its start folder from one that keeps the last. The
// first Save as fixes the old folder, and only then does the program move to the second.
void TestEditorFiles::dialogsStartWhereTheyShould()
{
    QFETCH(QString, command);
    QFETCH(bool, unsaved);
    QFETCH(QList<bool>, startsInNewFolder);
    EditorFixture f;
    QTemporaryDir second;
    QDir::setCurrent(f.dir.path());
    f.add(QStringLiteral("kissa"));
    f.fake.dialogAnswers = {f.path("eka.sto")};
    f.trigger("mnuTiedostoNimella");
    // Without this the list would still belong to eka.sto, and Save would write there and show no
    // dialog to look at. The list has just been saved, so New asks nothing.
    if (command == QLatin1String("mnuTiedostoTallenna"))
        f.trigger("mnuTiedostoUusi"); // unnamed again, with an empty list
    QDir::setCurrent(second.path());
    f.add(QStringLiteral("koira"));
    if (!unsaved)
        f.markSaved();
    f.fake.messages.saveAnswers = {true};
    // Enough for the longest row, where the first answer is the name to save under and the second
    // an existing file to open. Shorter rows leave the second unused.
    f.fake.dialogAnswers = {f.path("toka.sto"), f.path("eka.sto")};
    f.trigger(command.toUtf8().constData());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(f.fake.dialogUses.size(), 1 + startsInNewFolder.size());
    for (int i = 0; i < startsInNewFolder.size(); ++i) {
        // Entry 0 belongs to the Save as that set the scene, so the command's own dialogs start at
        // 1.
        const DialogUse& use = f.fake.dialogUses.at(1 + i);
        QCOMPARE(use.initDir, startsInNewFolder.at(i) ? second.path() : f.dir.path());
        QCOMPARE(use.nameFilters, Filters);
    }
}

// The keyboard test's bodies may follow below: its slots are declared in the class above, which is
// all that this macro and the generated code need.
QTEST_MAIN(TestEditorFiles)
#include "tst_editorfiles.moc"

// Keys, as a keyboard user presses them, each going to whatever has the focus then.
using Keys = QList<QPair<Qt::Key, Qt::KeyboardModifiers>>;
namespace {
// Typed as a widget pointer because QTest's key functions also take a QWindow, and a bare nullptr
// would fit both.
constexpr QWidget* Focused = nullptr; // QTest's target: the focus widget, or the active window
} // namespace

// Each row reaches a save by another route: the shortcut, or Alt+T for the menu and then a plain
// letter for the item in it.
void TestEditorFiles::keyboardOnlyAfterSave_data()
{
    QTest::addColumn<Keys>("command");
    QTest::addColumn<bool>("asksForName");
    QTest::newRow("Ctrl+S") << Keys{{Qt::Key_S, Qt::ControlModifier}} << false;
    QTest::newRow("Alt+T, T") << Keys{{Qt::Key_T, Qt::AltModifier}, {Qt::Key_T, {}}} << false;
    QTest::newRow("Alt+T, N (Save as)")
        << Keys{{Qt::Key_T, Qt::AltModifier}, {Qt::Key_N, {}}} << true;
}

// Sends no key to a named widget. If a save left the focus anywhere but in the word box, the next
// word would go astray and the list at the end would lack it.
void TestEditorFiles::keyboardOnlyAfterSave()
{
    QFETCH(Keys, command);
    QFETCH(bool, asksForName);
    EditorFixture f;
    // Until the window is active no widget in it has the focus, and the keys would have no proper
    // target.
    QVERIFY(QTest::qWaitForWindowActive(f.editor));
    const auto type = [](const QString& text) {
        QTest::keyClicks(Focused, text);
        QTest::keyClick(Focused, Qt::Key_Return);
    };
    const auto press = [](const Keys& keys) {
        for (const auto& [key, modifiers] : keys)
            QTest::keyClick(Focused, key, modifiers);
    };
    // A first Save names the list.
    type(QStringLiteral("kissa"));
    f.fake.dialogAnswers = {f.path("sanat.sto")};
    press({{Qt::Key_S, Qt::ControlModifier}});
    QCOMPARE(f.editor->windowTitle(), QStringLiteral("sanat.sto - Sanastoeditori"));
    QCOMPARE(QApplication::focusWidget(), f.box());

    type(QStringLiteral("koira"));
    // For the other rows the queue stays empty. A dialog shown by mistake would then be cancelled,
    // and koira would never reach the file.
    if (asksForName)
        f.fake.dialogAnswers = {f.path("muut.sto")};
    press(command);
    const QString saved = f.path(asksForName ? "muut.sto" : "sanat.sto");
    // Tries again for a while with events running, so a menu command that takes effect a little
    // after its key still counts.
    QTRY_COMPARE(EditorFixture::read(saved), QByteArray("kissa\r\nkoira\r\n"));
    QCOMPARE(f.state().EditorDirty, 0);
    QCOMPARE(QApplication::focusWidget(), f.box());

    // The next word goes into the box, and Enter adds it.
    type(QStringLiteral("talo"));
    QCOMPARE(f.items(), (QStringList{"kissa", "koira", "talo"}));
    QVERIFY(f.fake.messages.informed.isEmpty());
}
