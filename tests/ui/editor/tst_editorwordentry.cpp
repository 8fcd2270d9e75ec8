// The editor window: its layout, opening it over the game window, and Add and Delete.

#include "EditorFixture.h"
#include "Failure.h"
#include "FittingLabel.h"
#include "Screen.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QMenuBar>
#include <QTimer>
#include <QtTest>

// Drives a real editor window through its widgets and checks what a user would see: items,
// counters, box text, selection, messages and focus, along with the dirty flag and counts in the
// core's state. Most tests build an EditorFixture, which holds the window, the fakes and the run
// data. Those that need their own resolution, host or platform build the fakes by hand and pass
// them to the EditorWindow constructor or to openOver. A test with a _data partner runs once for
// each row that partner adds. Nothing carries over between tests, since each makes its own window
// and fakes.
class TestEditorWordEntry : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void countersKeepSevenDigitsInView();
    void windowSettings();
    void openingOverTheGame();
    void everyOpeningStartsAfresh();
    void add_data();
    void add();
    void duplicateIsSelectedAndDeleteRemovesIt();
    void fileItemKeepsItsCase();
    void emptyAddAndNoSelectionDeleteStillSetDirty();
    void boxTakesAtMost23Characters();
    void enterAdds();
    void shortSearchKeepsTheWindowAsItIs();
    void deleteKeyOnTheList();
    void aboutOpensTheEditorForm();
    void everyCommandIsGuarded_data();
    void everyCommandIsGuarded();
    void screenReaderNames();
};

// Crosses 15 controls with two resolutions, giving 30 rows. A twip is 1/1440 inch, so a pixel is
// 15 twips at 96 dpi and 12 at 120. The 1155 twips of cmdLisää are exactly 77 pixels at the first
// but 96.25 at the second, so the second resolution also exercises rounding.
void TestEditorWordEntry::layout_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    // Each rectangle is left, top, width, height. The test compares it with geometry(), so the
    // position is relative to the control's parent and not to the window: a control moved into
    // another frame needs new numbers here even if it looks unmoved.
    const QList<QPair<const char*, QRect>> controls = {
        {"Frame3", {-120, 0, 7365, 30}},        {"Frame1", {180, 120, 3975, 3255}},
        {"List1", {240, 720, 2175, 2400}},      {"txtSana", {420, 420, 2175, 285}},
        {"lstSanasto", {420, 840, 2175, 2400}}, {"cmdLisää", {2760, 420, 1155, 375}},
        {"cmdPoista", {2760, 900, 1155, 375}},  {"Frame2", {4380, 240, 2535, 1455}},
        {"Label3", {180, 300, 1575, 255}},      {"lblSanoja", {1860, 300, 615, 255}},
        {"Label4", {180, 660, 1575, 255}},      {"lblLisätty", {1860, 660, 615, 255}},
        {"Label5", {180, 1020, 1575, 255}},     {"lblPoistettu", {1860, 1020, 615, 255}},
        {"chkLataa", {4380, 2880, 2175, 255}},
    };
    // The resolution is part of the row name, as in "txtSana@120", so that the two rows of one
    // control can be told apart in the output and run singly.
    for (double dpi : {96.0, 120.0})
        for (const auto& [name, rect] : controls)
            QTest::addRow("%s@%g", name, dpi) << dpi << QString::fromUtf8(name) << rect;
}

void TestEditorWordEntry::layout()
{
    QFETCH(double, dpi);
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    FakePlatform fake;
    fake.screen.dpi = dpi;
    RunData run;
    FakeHost host;
    EditorWindow editor(run, fake.platform(), host);
    const Twips t(dpi);
    auto* control = editor.findChild<QWidget*>(name);
    // Ends the row here when the name is not found, before the pointer is used below.
    QVERIFY(control);
    QCOMPARE(control->geometry(), t.rect(twips.left(), twips.top(), twips.width(), twips.height()));
    // The client area has to scale with the controls: 7140 by 3540 twips is 476 by 236 pixels at
    // 96 dpi and 595 by 295 at 120.
    QCOMPARE(editor.centralWidget()->size(), QSize(t.px(7140), t.px(3540)));
    QVERIFY(!control->accessibleName().isEmpty());
}

void TestEditorWordEntry::countersKeepSevenDigitsInView()
{
    // A list of a million words: the counter's seven digits are all shown, at a readable size.
    FakePlatform fake;
    RunData run;
    FakeHost host;
    EditorWindow editor(run, fake.platform(), host);
    // The checks only mean something together. A tiny font would satisfy the width alone, and
    // shortened text would satisfy both width and size, so the full digits, the FloorPoints
    // minimum and the fit inside the contents rectangle are all required of each counter.
    for (const char* name : {"lblSanoja", "lblLisätty", "lblPoistettu"}) {
        auto* counter = editor.findChild<FittingLabel*>(QString::fromUtf8(name));
        QVERIFY2(counter, name);
        counter->setText(QStringLiteral("1000000"));
        QCOMPARE(counter->shownText(), QStringLiteral("1000000"));
        QVERIFY(counter->shownFont().pointSizeF() >= FittingLabel::FloorPoints);
        QVERIFY(QFontMetrics(counter->shownFont()).horizontalAdvance(counter->shownText()) <=
                counter->contentsRect().width());
    }
}

void TestEditorWordEntry::windowSettings()
{
    EditorFixture f;
    EditorWindow* editor = f.editor;
    QCOMPARE(editor->objectName(), QStringLiteral("Form2"));
    QVERIFY(!(editor->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(editor->minimumSize(), editor->maximumSize());
    QVERIFY(editor->isVisible());
    QVERIFY(!editor->isModal());
    // isHidden() reports the widget's own hidden state, whatever its parents' state. List1 has to
    // exist, and layout() still checks its place, but only lstSanasto is on show.
    QVERIFY(f.child<QListWidget>("List1")->isHidden());
    QVERIFY(!f.list()->isHidden());
    QCOMPARE(f.box()->maxLength(), 23);
    QVERIFY(f.child<QPushButton>("cmdLisää")->isDefault());
    QVERIFY(!f.child<QCheckBox>("chkLataa")->isChecked());
    QCOMPARE(f.child<QGroupBox>("Frame1")->title(), QStringLiteral(" Sanasto "));
    QCOMPARE(f.child<QGroupBox>("Frame2")->title(), QStringLiteral(" Tietoja sanastosta "));
    QCOMPARE(f.child<QLabel>("Label3")->text(), QStringLiteral("Sanoja yhteensä:"));
    QCOMPARE(f.child<QLabel>("Label5")->font().pointSizeF(), 9.75);

    // Tab order: txtSana, lstSanasto, cmdLisää, cmdPoista, chkLataa.
    QStringList order;
    // Walks Qt's focus chain from the word box, skipping widgets that take no focus, such as
    // labels. The filter looks at focus policy and not at visibility, so a hidden widget that
    // accepts focus would turn up in the order if it stood between these controls.
    QWidget* w = f.box();
    for (int i = 0; i < 5; ++i, w = w->nextInFocusChain()) {
        while (w->focusPolicy() == Qt::NoFocus)
            w = w->nextInFocusChain();
        order << w->objectName();
    }
    QCOMPARE(order, (QStringList{"txtSana", "lstSanasto", "cmdLisää", "cmdPoista", "chkLataa"}));

    const QList<QPair<const char*, QString>> menu = {
        {"mnuTiedostoUusi", "&Uusi"},         {"mnuTiedostoAvaa", "&Avaa..."},
        {"mnuTiedostoTallenna", "&Tallenna"}, {"mnuTiedostoNimella", "Tallenna &nimellä..."},
        {"mnuTiedostoLopeta", "&Lopeta"},     {"mnuOhjeTietoja", "&Tietoja ohjelmasta..."}};
    for (const auto& [name, text] : menu)
        QCOMPARE(f.child<QAction>(name)->text(), text);
    QCOMPARE(f.child<QAction>("mnuTiedostoAvaa")->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(f.child<QAction>("mnuTiedostoTallenna")->shortcut(), QKeySequence("Ctrl+S"));
    const QList<QAction*> titles = editor->menuBar()->actions();
    QCOMPARE(titles.size(), 2);
    QCOMPARE(titles.at(0)->text(), QStringLiteral("&Tiedosto"));
    QCOMPARE(titles.at(1)->text(), QStringLiteral("&Ohje"));
    // Index 4 means exactly four entries come before the separator in the first menu.
    QVERIFY(titles.at(0)->menu()->actions().at(4)->isSeparator());
}

// Opening hides the game window but must not reset it or touch its score. PlayedCount is set to 4
// beforehand because a count left at zero could not show that it had been cleared.
void TestEditorWordEntry::openingOverTheGame()
{
    FakePlatform fake;
    RunData run;
    run.score.PlayedCount = 4;
    FakeHost host;
    // The fake host's rectangle starts at 100, 80 and measures 600 by 500, so its centre is 400,
    // 330. The position check below takes half the editor's size from that point: an editor 476
    // pixels wide would have its left edge at 162.
    QPointer<EditorWindow> editor = EditorWindow::openOver(run, fake.platform(), host);
    QCOMPARE(editor->core().state().EditorDirty, 0);
    QVERIFY(!host.visible);
    QCOMPARE(host.resets, 0);
    QCOMPARE(run.score.PlayedCount, 4);
    QCOMPARE(editor->windowTitle(), QStringLiteral("omasana.sto - Sanastoeditori"));
    // Centred over the host's outer rectangle. The fake host is no window, so it lends the
    // editor no frame margins: the editor's outer corner is placed from its own size.
    QCOMPARE(editor->pos(),
             QPoint(100 + 600 / 2 - editor->width() / 2, 80 + 500 / 2 - editor->height() / 2));
    // Asks the window for its own focus widget, which is known even when the window is not the
    // active one, as can happen on a test machine.
    QCOMPARE(editor->focusWidget(), editor->findChild<QWidget*>("txtSana"));
    QVERIFY(editor->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(fake.dialogsCreated, 1);
    for (const char* counter : {"lblSanoja", "lblLisätty", "lblPoistettu"})
        QCOMPARE(editor->findChild<QLabel*>(counter)->text(), QStringLiteral("0"));
    // WA_DeleteOnClose acts only on a close, and this window is never closed, so the test deletes
    // it while the host, the run data and the fakes still exist.
    delete editor.data();
}

void TestEditorWordEntry::everyOpeningStartsAfresh()
{
    EditorFixture f;
    f.addAll({"kissa", "koira"});
    f.child<QCheckBox>("chkLataa")->setChecked(true);
    // Two added words leave the list unsaved, so closing asks whether to save. The queued answer
    // declines, and the close must still go through.
    f.fake.messages.saveAnswers = {false};
    QVERIFY(f.close());
    // Qt carries out delete-on-close as a deferred delete, so the pointer is cleared only once
    // that has been handled, which must have happened by the time f.close() returns.
    QVERIFY(f.editor.isNull());

    // Reuses the same run data, platform and host, so words, counts, the tick or a file name
    // surviving from the first window would show up here. Storing the new window in f.editor lets
    // the fixture's helpers work on it.
    f.editor = EditorWindow::openOver(f.run, f.fake.platform(), f.host);
    QVERIFY(f.items().isEmpty());
    QCOMPARE(f.label("lblLisätty"), QStringLiteral("0"));
    QVERIFY(!f.child<QCheckBox>("chkLataa")->isChecked());
    QCOMPARE(f.state().EditorNamed, 0);
    // Each opening accounts for one dialog: openingOverTheGame sees 1 after a single opening, and
    // the second opening here makes it 2.
    QCOMPARE(f.fake.dialogsCreated, 2);
}

void TestEditorWordEntry::add_data()
{
    const QString duplicate = QStringLiteral("Sana löytyy jo sanastosta.");
    const QString notLetters = QStringLiteral("Sanassa saa olla vain kirjaimia.");
    QTest::addColumn<QStringList>("before"); // typed and added first
    QTest::addColumn<QString>("text");       // then typed, and Add pressed
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("boxText");      // the box afterwards
    QTest::addColumn<QString>("selectedText"); // of the box afterwards
    QTest::addColumn<QString>("selectedItem");
    QTest::addColumn<int>("added");

    // The typed word is lowered before the search, so Kissa matches kissa. The box keeps the text
    // as typed and selects all of it, the item found is selected in the list, and the count stays
    // at the one word added earlier.
    QTest::newRow("typed Kissa finds kissa")
        << QStringList{"kissa"} << "Kissa" << QStringList{"kissa"} << duplicate << "Kissa"
        << "Kissa"
        << "kissa" << 1;
    QTest::newRow("Äiti with blanks") << QStringList{} << "  Äiti  " << QStringList{"äiti"} << ""
                                      << ""
                                      << ""
                                      << "" << 1;
    QTest::newRow("ÖLJY") << QStringList{"auto"} << "ÖLJY" << QStringList{"auto", "öljy"} << ""
                          << ""
                          << ""
                          << "" << 2;
    // "åke" is refused while the earlier words are being added, so it is missing from the items,
    // and the count is 5: four accepted words plus kissa. The order places ä and then ö after z.
    QTest::newRow("Finnish order") << QStringList{"öljy", "zeta", "äiti", "auto", "åke"} << "kissa"
                                   << QStringList{"auto", "kissa", "zeta", "äiti", "öljy"} << ""
                                   << ""
                                   << ""
                                   << "" << 5;
    // Accepted letters are a to z, ä and ö; å and é are refused like digits, hyphens and inner
    // blanks. A refusal leaves the list and count alone and selects the text in the box.
    for (const char* refused : {"auto-talli", "abc1", "hyvä sana", "åke", "café", "tab\tx"})
        QTest::addRow("refused %s", refused) << QStringList{} << refused << QStringList{}
                                             << notLetters << refused << refused << "" << 0;
    // The selection starts at 0 but has the length of the trimmed word. "abc1" is four characters,
    // so in the untrimmed box text the first four, two blanks and "ab", are selected. With the
    // blanks at the end, as in the next row, the same rule selects exactly the word.
    QTest::newRow("abc1 after two blanks selects four characters")
        << QStringList{} << "  abc1" << QStringList{} << notLetters << "  abc1"
        << "  ab"
        << "" << 0;
    QTest::newRow("ABC1 with blanks after it")
        << QStringList{} << "ABC1   " << QStringList{} << notLetters << "ABC1   "
        << "ABC1"
        << "" << 0;
    QTest::newRow("blanks only add the empty word, sorted first")
        << QStringList{"auto"} << "   " << QStringList{"", "auto"} << ""
        << ""
        << ""
        << "" << 2;
    // The trimmed word has no characters, yet the blank in the box is selected: a duplicate
    // selects the whole box text, unlike a refusal. The empty selectedItem proves little here,
    // because the empty word selected and no selection at all read the same.
    QTest::newRow("blanks only twice find the empty word")
        << QStringList{"  "} << " " << QStringList{""} << duplicate << " "
        << " "
        << "" << 1;
}

void TestEditorWordEntry::add()
{
    QFETCH(QStringList, before);
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QFETCH(QString, message);
    QFETCH(QString, boxText);
    QFETCH(QString, selectedText);
    QFETCH(QString, selectedItem);
    QFETCH(int, added);

    EditorFixture f;
    f.addAll(before);
    // The words added first may already have raised messages, as "åke" does, and have set the
    // dirty flag. Clearing both here means that what is checked below comes from the one Add under
    // test, including the flag, which is set even when the word is refused.
    f.fake.messages.informed.clear();
    f.markSaved();
    f.add(text);

    QCOMPARE(f.items(), items);
    QCOMPARE(f.fake.messages.informed, message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(f.box()->text(), boxText);
    QCOMPARE(f.box()->selectedText(), selectedText);
    // selectionStart() is -1 when nothing is selected, so it is compared only for rows that expect
    // a selection.
    if (!selectedText.isEmpty())
        QCOMPARE(f.box()->selectionStart(), 0);
    QCOMPARE(f.selectedItem(), selectedItem);
    QCOMPARE(f.label("lblSanoja"), QString::number(items.size()));
    QCOMPARE(f.label("lblLisätty"), QString::number(added));
    QCOMPARE(f.state().AddedCount, added);
    QCOMPARE(f.state().EditorDirty, 1);
    QVERIFY(f.editor->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(f.editor->focusWidget(), f.box());
}

void TestEditorWordEntry::duplicateIsSelectedAndDeleteRemovesIt()
{
    EditorFixture f;
    f.addAll({"auto", "kissa", "talo"});
    f.add(QStringLiteral("Kissa"));
    QCOMPARE(f.selectedItem(), QStringLiteral("kissa"));
    // Delete works on the list's selection, which the duplicate search has just set; the box still
    // reads "Kissa".
    f.child<QPushButton>("cmdPoista")->click();
    QCOMPARE(f.items(), (QStringList{"auto", "talo"}));
    QCOMPARE(f.label("lblSanoja"), QStringLiteral("2"));
    QCOMPARE(f.label("lblPoistettu"), QStringLiteral("1"));
    QCOMPARE(f.state().DeletedCount, 1);
    QCOMPARE(f.selectedItem(), QString());
    QCOMPARE(f.editor->focusWidget(), f.box());
}

void TestEditorWordEntry::fileItemKeepsItsCase()
{
    EditorFixture f;
    f.open(f.writeFile(QStringLiteral("iso.sto"), "Kissa\r\nauto\r\n"));
    f.add(QStringLiteral("kissa"));
    QVERIFY(f.fake.messages.informed.isEmpty());
    // Words from a file are not lowered, so the typed kissa is no duplicate of Kissa and goes in
    // beside it. Sorting by character codes would put Kissa before auto; here the letters decide
    // first, and the lower-case form precedes the capital one. Words read from the file do not
    // count as added.
    QCOMPARE(f.items(), (QStringList{"auto", "kissa", "Kissa"}));
    QCOMPARE(f.label("lblLisätty"), QStringLiteral("1"));
}

void TestEditorWordEntry::emptyAddAndNoSelectionDeleteStillSetDirty()
{
    EditorFixture f;
    // An empty box adds nothing, unlike a box of blanks, which adds the empty word. The item list
    // checked further down holds only kissa, which confirms it.
    f.add(QString());
    QCOMPARE(f.state().EditorDirty, 1);
    QVERIFY(f.fake.messages.informed.isEmpty());

    f.add(QStringLiteral("kissa"));
    f.markSaved();
    // After a successful Add nothing is selected, so Delete removes nothing.
    f.child<QPushButton>("cmdPoista")->click();
    QCOMPARE(f.state().EditorDirty, 1);
    QCOMPARE(f.items(), QStringList{"kissa"});
    QCOMPARE(f.label("lblPoistettu"), QStringLiteral("0"));
    QCOMPARE(f.label("lblSanoja"), QStringLiteral("1"));
}

void TestEditorWordEntry::boxTakesAtMost23Characters()
{
    EditorFixture f;
    QTest::keyClicks(f.box(), QStringLiteral("abcdefghijklmnopqrstuvwxyzabcd"));
    // 30 characters are typed, a to z and then a to d; the box stops at the 23rd, which is w, and
    // drops the rest.
    QCOMPARE(f.box()->text(), QStringLiteral("abcdefghijklmnopqrstuvw"));
    f.child<QPushButton>("cmdLisää")->click();
    QCOMPARE(f.items(), QStringList{"abcdefghijklmnopqrstuvw"});
}

void TestEditorWordEntry::enterAdds()
{
    EditorFixture f;
    f.box()->setText(QStringLiteral("kissa"));
    QTest::keyClick(f.box(), Qt::Key_Return);
    QCOMPARE(f.items(), QStringList{"kissa"});
    f.box()->setText(QStringLiteral("koira"));
    // Key_Return is the main key and Key_Enter the keypad one. Pressed on the list, it still adds
    // the word waiting in the box.
    QTest::keyClick(f.list(), Qt::Key_Enter);
    QCOMPARE(f.items(), (QStringList{"kissa", "koira"}));
    // On another button Enter is that button's.
    f.select(QStringLiteral("kissa"));
    f.box()->setText(QStringLiteral("talo"));
    QTest::keyClick(f.child<QPushButton>("cmdPoista"), Qt::Key_Return);
    // kissa is gone and talo was not added, so the key pressed only the focused button and did not
    // trigger Add as well.
    QCOMPARE(f.items(), QStringList{"koira"});
}

void TestEditorWordEntry::shortSearchKeepsTheWindowAsItIs()
{
    // A search within one time slice lets no events run, so nothing can reach the window and
    // it is never disabled; the long search goes busy (tst_editorcore).
    EditorFixture f(EditorFixture::LongSliceMs);
    f.addAll({"auto", "kissa"});
    bool ran = false;
    // A zero timer fires as soon as events are processed, so if either Add below ran the event
    // loop even briefly, ran would be true.
    QTimer::singleShot(0, f.editor, [&] { ran = true; });
    int disabled = 0;
    // Qt sends EnabledChange from within setEnabled, so a window disabled and enabled again during
    // one Add is still counted, though it would look untouched afterwards. The filter returns
    // false to let each event go on to the window.
    struct Watch : QObject {
        int& count;
        explicit Watch(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::EnabledChange)
                ++count;
            return false;
        }
    } watch(disabled);
    f.editor->installEventFilter(&watch);
    // One word that is missing and one that is present, so that a search of each outcome is
    // covered.
    f.add(QStringLiteral("talo"));
    f.add(QStringLiteral("kissa"));
    QVERIFY(!ran);
    QCOMPARE(disabled, 0);
    QVERIFY(!QApplication::overrideCursor());
    // Shows that the timer really was waiting during the two Adds; without this, the check that it
    // had not run could pass for the wrong reason.
    QTRY_VERIFY(ran);
    f.editor->removeEventFilter(&watch);
}

void TestEditorWordEntry::deleteKeyOnTheList()
{
    EditorFixture f;
    f.addAll({"auto", "kissa", "talo"});
    f.markSaved();
    // With nothing selected the key removes nothing, and still counts as a Delete.
    f.list()->setFocus();
    QTest::keyClick(f.list(), Qt::Key_Delete);
    QCOMPARE(f.items(), (QStringList{"auto", "kissa", "talo"}));
    QCOMPARE(f.state().EditorDirty, 1);
    f.select(QStringLiteral("kissa"));
    f.list()->setFocus();
    QTest::keyClick(f.list(), Qt::Key_Delete);
    QCOMPARE(f.items(), (QStringList{"auto", "talo"}));
    QCOMPARE(f.label("lblPoistettu"), QStringLiteral("1"));
    QCOMPARE(f.label("lblSanoja"), QStringLiteral("2"));
    QCOMPARE(f.selectedItem(), QString());
    QCOMPARE(f.editor->focusWidget(), f.box());
    // In the word box the key stays the box's own.
    f.box()->setText(QStringLiteral("talo"));
    f.box()->setCursorPosition(0);
    // An item is selected on purpose, so a key wrongly routed to the list would remove talo and be
    // noticed. With the cursor at 0 the box loses only its first letter.
    f.select(QStringLiteral("talo"));
    QTest::keyClick(f.box(), Qt::Key_Delete);
    QCOMPARE(f.box()->text(), QStringLiteral("alo"));
    QCOMPARE(f.items(), (QStringList{"auto", "talo"}));
}

void TestEditorWordEntry::aboutOpensTheEditorForm()
{
    EditorFixture f;
    f.trigger("mnuOhjeTietoja");
    QCOMPARE(f.fake.about.calls.size(), 1);
    QCOMPARE(f.fake.about.calls.first().first, f.editor.data());
    QVERIFY(f.fake.about.calls.first().second == AboutBox::Caller::Editor);
}

void TestEditorWordEntry::everyCommandIsGuarded_data()
{
    QTest::addColumn<int>("thrown"); // a Failure code, or 0 for an exception not ours
    QTest::addColumn<QStringList>("informed");
    // The exception that is no Failure is std::bad_alloc, which must be reported as code 51. The
    // last two rows expect an empty list: those failures end the command without a message.
    QTest::newRow("out of memory") << 0 << QStringList{"Tapahtui virhe. Virhekoodi on 51"};
    QTest::newRow("a failure of ours")
        << int(FailureCode::DeviceIO) << QStringList{"Tapahtui virhe. Virhekoodi on 57"};
    QTest::newRow("a cancelled dialog") << int(FailureCode::DialogCancelled) << QStringList{};
    QTest::newRow("a pending exit") << int(FailureCode::ExitRequested) << QStringList{};
}

void TestEditorWordEntry::everyCommandIsGuarded()
{
    // A command that meets an exception: it is reported (or, for a cancel or a pending exit,
    // not), and never reaches Qt's event loop; the window stays usable.
    QFETCH(int, thrown);
    QFETCH(QStringList, informed);
    // The About command stands in for the others because its box is passed in from outside and can
    // be made to throw at will.
    struct ThrowingAbout : AboutBox {
        int code = 0;
        void showAbout(QWidget*, Caller) override
        {
            if (code == 0)
                throw std::bad_alloc();
            throw Failure(code);
        }
    } about;
    about.code = thrown;
    FakePlatform fake;
    Platform platform = fake.platform();
    // The members are given by position, so the order must follow Platform's declaration. Only the
    // about box is replaced; the rest are the fakes, which is why messages still arrive in
    // fake.messages.
    const Platform throwing{platform.messages,      platform.cues, platform.random,
                            platform.screen,        about,         platform.listTasks,
                            platform.makeFileDialog};
    RunData run;
    FakeHost host;
    QPointer<EditorWindow> editor = EditorWindow::openOver(run, throwing, host);
    // trigger() runs the connected slot before it returns, so an exception the command failed to
    // catch would surface right here.
    editor->findChild<QAction*>(QStringLiteral("mnuOhjeTietoja"))->trigger();
    QCOMPARE(fake.messages.informed, informed);
    QVERIFY(editor->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    // A pending exit in the question of a closing: the editor stays, nothing is said.
    if (thrown == FailureCode::ExitRequested) {
        struct ExitInQuestion : FakeMessageBoxes {
            bool askToSave(QWidget*) override { throw Failure(FailureCode::ExitRequested); }
        } messages;
        const Platform exiting{
            messages, platform.cues,      platform.random,        platform.screen,
            about,    platform.listTasks, platform.makeFileDialog};
        QPointer<EditorWindow> second = EditorWindow::openOver(run, exiting, host);
        // The added word makes the editor dirty, and only then does closing ask the question that
        // throws. close() must return false, which leaves the window open.
        second->findChild<QLineEdit*>(QStringLiteral("txtSana"))->setText(QStringLiteral("ab"));
        second->findChild<QPushButton*>(QStringLiteral("cmdLisää"))->click();
        QVERIFY(!second->close());
        QVERIFY(messages.informed.isEmpty());
        QVERIFY(second->isVisible());
        // Deleted and not closed, since closing would ask the throwing question again.
        delete second.data();
    }
    delete editor.data();
}

void TestEditorWordEntry::screenReaderNames()
{
    const auto name = [](QObject* object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
    };
    EditorFixture f;
    // Three words are added and one is then deleted, which gives the total of 2, the 3 added and
    // the 1 deleted expected below.
    f.addAll({"kissa", "  ", "koira"});
    f.select(QStringLiteral("kissa"));
    f.child<QPushButton>("cmdPoista")->click();
    // The counters are read with their numbers, the window by its caption, which names the file.
    QCOMPARE(name(f.child<QLabel>("lblSanoja")), QStringLiteral("Sanoja yhteensä: 2"));
    QCOMPARE(name(f.child<QLabel>("lblLisätty")), QStringLiteral("Sanoja lisätty: 3"));
    QCOMPARE(name(f.child<QLabel>("lblPoistettu")), QStringLiteral("Sanoja poistettu: 1"));
    QCOMPARE(name(f.editor), QStringLiteral("omasana.sto - Sanastoeditori"));
    // The empty word is an item a screen reader can say.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.list());
    QStringList rows;
    for (int i = 0; i < list->childCount(); ++i)
        rows << list->child(i)->text(QAccessible::Name);
    QCOMPARE(rows, (QStringList{"tyhjä sana", "koira"}));
    // Everything a screen reader reaches below the menu bar has a name it can say.
    QList<QAccessibleInterface*> pending{
        QAccessible::queryAccessibleInterface(f.editor->centralWidget())};
    // Visits the tree with an explicit stack; the order of visiting does not matter. List items
    // are not QObjects, so object() can be null and the failure text falls back to an empty
    // string.
    int reached = 0;
    while (!pending.isEmpty()) {
        QAccessibleInterface* node = pending.takeLast();
        ++reached;
        QVERIFY2(!node->text(QAccessible::Name).isEmpty(),
                 qPrintable(node->object() ? node->object()->objectName() : QString()));
        for (int i = 0; i < node->childCount(); ++i)
            pending << node->child(i);
    }
    // Keeps the walk from passing on a nearly empty tree, where no node would lack a name because
    // hardly any were reached.
    QVERIFY(reached > 15);
}

// QTEST_MAIN supplies the QApplication that widgets need. The class with Q_OBJECT is defined in
// this source and not in a header, so its moc output has to be included after it.
QTEST_MAIN(TestEditorWordEntry)
#include "tst_editorwordentry.moc"
