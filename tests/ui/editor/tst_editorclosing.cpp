// Closing the editor: the save question, the hand-over of the list into the word table, and
// what the game window is told.

#include "EditorFixture.h"

#include <QApplication>
#include <QtTest>

namespace {

// Reads the slots from up to but not including to, whatever WordCount says, so a test can also
// look at entries past the words in use.
QStringList tableWords(const WordTable& table, int from, int to)
{
    QStringList words;
    for (int i = from; i < to; ++i)
        words << table.entry(i).toString();
    return words;
}

// Stands for the vocabulary the game had before the editor closed. The words are not in sorted
// order, so a hand-over is easy to tell from an untouched table.
QStringList tenWords()
{
    return {"yksi",  "kaksi",     "kolme",     "neljä",    "viisi",
            "kuusi", "seitsemän", "kahdeksan", "yhdeksän", "kymmenen"};
}

} // namespace

// Each test builds its own EditorFixture, sets the chkLataa box and scripts the answers before
// closing, because the question and any dialog run inside the close itself.
class TestEditorClosing : public QObject {
    Q_OBJECT
private slots:
    void emptyListChangesNothing_data();
    void emptyListChangesNothing();
    void untickedListResetsTheScoreOnly();
    void neverSavedListHandedOver();
    void savedInTheQuestion();
    void savedEarlierAndUnchanged();
    void hyphenatedName();
    void threeWordsAfterTen();
    void fullTable();
    void moreThanTheTableHolds();
    void handOverLeavesTheWindowsUsable();
};

void TestEditorClosing::emptyListChangesNothing_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("close box") << false;
    QTest::newRow("Lopeta") << true;
}

void TestEditorClosing::emptyListChangesNothing()
{
    QFETCH(bool, byMenu);
    EditorFixture f;
    f.run.table.fill(tenWords());
    // With the box ticked, only the emptiness of the list can be what keeps the table as it was.
    f.child<QCheckBox>("chkLataa")->setChecked(true);
    f.add(QString()); // EditorDirty is 1, the list still empty
    if (byMenu) {
        f.trigger("mnuTiedostoLopeta");
        // The menu route does not go through f.close(), so the posted deletion is delivered here;
        // the QPointer checked below clears only once the window is really deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else {
        QVERIFY(f.close());
    }
    QVERIFY(f.editor.isNull());
    QCOMPARE(f.fake.messages.questions, 0);
    QCOMPARE(f.run.table.WordCount, 10);
    QCOMPARE(f.host.resets, 0);
    QCOMPARE(f.host.caption, QStringLiteral("jorva95.dic - Jorvaste 95"));
    // The optional is still empty, which shows that setDefaultVocabularyItem was not called at
    // all, not merely called with the old values.
    QVERIFY(!f.host.defaultItem);
    QVERIFY(f.host.visible);
    QCOMPARE(f.host.shown, 1);
}

void TestEditorClosing::untickedListResetsTheScoreOnly()
{
    EditorFixture f;
    f.run.table.fill(tenWords());
    f.run.VocabularyPath = QStringLiteral("/koti/jorva95.dic");
    f.addAll({"kissa", "koira"});
    // The box is left as the editor opened it. Answering No must bring up no file dialog and leave
    // table, caption and path alone, yet the score is still reset once.
    f.fake.messages.saveAnswers = {false};
    QVERIFY(f.close());
    QVERIFY(f.editor.isNull());
    QCOMPARE(f.fake.messages.questions, 1);
    QCOMPARE(f.fake.dialogUses.size(), 0);
    QCOMPARE(f.run.table.WordCount, 10);
    QCOMPARE(f.run.table.entry(0), QStringLiteral("yksi"));
    QCOMPARE(f.host.resets, 1);
    QCOMPARE(f.host.caption, QStringLiteral("jorva95.dic - Jorvaste 95"));
    QCOMPARE(f.run.VocabularyPath, QStringLiteral("/koti/jorva95.dic"));
    QVERIFY(f.host.visible);
}

void TestEditorClosing::neverSavedListHandedOver()
{
    EditorFixture f;
    f.run.VocabularyPath = QStringLiteral("/koti/jorva95.dic");
    // The entry of blanks reaches the table as an empty word, which sorts first and counts towards
    // the 4. "äiti" comes last because Finnish order puts ä after z.
    f.addAll({"kissa", "auto", "äiti", "   "});
    f.child<QCheckBox>("chkLataa")->setChecked(true);
    f.fake.messages.saveAnswers = {false};
    QVERIFY(f.close());
    QCOMPARE(f.run.table.WordCount, 4);
    QCOMPARE(f.run.table.WordIndex, 0);
    QCOMPARE(tableWords(f.run.table, 0, 4), (QStringList{"", "auto", "kissa", "äiti"}));
    QCOMPARE(f.host.caption, QStringLiteral("omasana.sto  - Jorvaste 95"));
    QVERIFY(f.host.defaultItem == std::make_pair(false, false));
    // The list has no file that a later start could load, so the path of the previous vocabulary
    // stays.
    QCOMPARE(f.run.VocabularyPath, QStringLiteral("/koti/jorva95.dic"));
    QCOMPARE(f.host.resets, 1);
    QVERIFY(f.fake.messages.informed.isEmpty());
}

void TestEditorClosing::savedInTheQuestion()
{
    EditorFixture f;
    f.addAll({"kissa", "koira"});
    f.child<QCheckBox>("chkLataa")->setChecked(true);
    // Yes leads on to the Save dialog, which takes the path queued on the next line; without that
    // path the dialog would count as cancelled.
    f.fake.messages.saveAnswers = {true};
    f.fake.dialogAnswers = {f.path("Sanat.sto")};
    QVERIFY(f.close());
    QCOMPARE(f.fake.dialogUses.size(), 1);
    QVERIFY(f.fake.dialogUses.at(0).save);
    QCOMPARE(f.fake.dialogUses.at(0).initDir, QDir::currentPath());
    QCOMPARE(EditorFixture::read(f.path("Sanat.sto")), QByteArray("kissa\r\nkoira\r\n"));
    // A name given during the closing question keeps its capitals in the caption. In
    // savedEarlierAndUnchanged the same name appears in lower case, while VocabularyPath keeps the
    // capitals in both.
    QCOMPARE(f.host.caption, QStringLiteral("Sanat.sto  - Jorvaste 95"));
    // The default for the next start names the file by its full path, as the game's own New
    // vocabulary does: the caption's text is no file name.
    QCOMPARE(f.run.VocabularyPath, f.path("Sanat.sto"));
    QVERIFY(f.host.defaultItem == std::make_pair(true, true));
    QCOMPARE(f.run.table.WordCount, 2);
}

void TestEditorClosing::savedEarlierAndUnchanged()
{
    EditorFixture f;
    f.addAll({"kissa", "koira"});
    f.fake.dialogAnswers = {f.path("Sanat.sto")};
    // Saving first leaves nothing unsaved, so closing must ask nothing. The fake would answer an
    // unscripted question with No, and the question count below would reveal it.
    f.trigger("mnuTiedostoNimella");
    f.child<QCheckBox>("chkLataa")->setChecked(true);
    QVERIFY(f.close());
    QCOMPARE(f.fake.messages.questions, 0);
    QCOMPARE(f.host.caption, QStringLiteral("sanat.sto  - Jorvaste 95"));
    QCOMPARE(f.run.VocabularyPath, f.path("Sanat.sto"));
}

void TestEditorClosing::hyphenatedName()
{
    EditorFixture f;
    f.add(QStringLiteral("kissa"));
    f.fake.dialogAnswers = {f.path("kissa-sanat.sto")};
    f.trigger("mnuTiedostoNimella");
    f.child<QCheckBox>("chkLataa")->setChecked(true);
    QVERIFY(f.close());
    // The caption's name ends at the first hyphen and is followed by one blank, not two as after a
    // full name. The path keeps the whole name.
    QCOMPARE(f.host.caption, QStringLiteral("kissa - Jorvaste 95"));
    QCOMPARE(f.run.VocabularyPath, f.path("kissa-sanat.sto"));
}

void TestEditorClosing::threeWordsAfterTen()
{
    EditorFixture f;
    f.run.table.fill(tenWords());
    f.addAll({"c", "a", "b"});
    f.child<QCheckBox>("chkLataa")->setChecked(true);
    QVERIFY(f.close());
    QCOMPARE(f.run.table.WordCount, 3);
    QCOMPARE(tableWords(f.run.table, 0, 3), (QStringList{"a", "b", "c"}));
    // A shorter list overwrites only the first slots: 3 to 9 still hold "neljä" to "kymmenen", and
    // WordCount alone marks them as out of use.
    QCOMPARE(tableWords(f.run.table, 3, 10), tenWords().mid(3));
}

void TestEditorClosing::fullTable()
{
    EditorFixture f;
    const QStringList words = generatedWords(WordTable::Capacity);
    // Opening a file fills the list in one step and leaves it without unsaved words, so closing
    // needs no scripted answer.
    f.open(f.writeFile(QStringLiteral("taysi.sto"), wordListBytes(words)));
    f.child<QCheckBox>("chkLataa")->setChecked(true);
    QVERIFY(f.close());
    QCOMPARE(f.run.table.WordCount, 32767);
    // Exactly 32767 words fit, so the message about words left out must not appear;
    // moreThanTheTableHolds covers the other side of the limit.
    QVERIFY(f.fake.messages.informed.isEmpty());
    QStringList sorted = words;
    // The expected order comes from VocabularyList, the class the editor uses for its own list, as
    // the generated words are deliberately unsorted.
    VocabularyList order(f.fake.listTasks);
    order.assign(sorted);
    sorted = order.words();
    QCOMPARE(f.run.table.entry(0), sorted.first());
    QCOMPARE(f.run.table.entry(32766), sorted.last());
    QCOMPARE(f.host.caption, QStringLiteral("taysi.sto  - Jorvaste 95"));
}

void TestEditorClosing::moreThanTheTableHolds()
{
    EditorFixture f;
    // Three words over the limit make 32770, the figure the message must name along with the 3
    // left out.
    const QStringList words = generatedWords(WordTable::Capacity + 3);
    f.open(f.writeFile(QStringLiteral("iso.sto"), wordListBytes(words)));
    f.child<QCheckBox>("chkLataa")->setChecked(true);
    QVERIFY(f.close());
    QCOMPARE(f.run.table.WordCount, 32767);
    QCOMPARE(f.fake.messages.informed,
             QStringList{QStringLiteral(
                 "Sanastossa on 32770 sanaa; peliin mahtuu 32767. 3 sanaa jäi pois.")});
    VocabularyList order(f.fake.listTasks);
    order.assign(words);
    const QStringList sorted = order.words();
    // The last slot holds the sorted word of the same index, so the words cut are the last three
    // in order, 32767 to 32769, not the last three in the file.
    QCOMPARE(f.run.table.entry(32766), sorted.at(32766));
    QCOMPARE(f.host.resets, 1);
    QVERIFY(f.host.visible);
}

void TestEditorClosing::handOverLeavesTheWindowsUsable()
{
    EditorFixture f;
    f.open(f.writeFile(QStringLiteral("taysi.sto"), wordListBytes(generatedWords(5000))));
    f.child<QCheckBox>("chkLataa")->setChecked(true);
    QVERIFY(f.close());
    QCOMPARE(f.run.table.WordCount, 5000);
    // An override cursor applies to the whole application until it is restored, so one left over
    // from the hand-over would also cover the game window.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(f.host.visible);
}

QTEST_MAIN(TestEditorClosing)
#include "tst_editorclosing.moc"
