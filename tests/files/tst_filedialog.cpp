// The file-dialog contract, driven through the scripted fake.

#include "Failure.h"
#include "Fakes.h"
#include "FileDialog.h"

#include <QtTest>

// Checks how FileDialog turns a filter string into Qt's form, then drives ShowOpen and ShowSave
// through FakeFileDialog. The script lists the outcomes of successive Show calls, a path for a
// choice and std::nullopt for a cancel, so the calls must come in the script's order. Properties
// are set before a Show call; FileName and FileTitle are read after it, and the log tells what the
// dialog was given.
class TestFileDialog : public QObject {
    Q_OBJECT

private slots:
    void nameFilters_data();
    void nameFilters();
    void choiceSetsNameAndTitle();
    void cancelChangesNothing();
    void newInstanceHoldsNoFile();
};

void TestFileDialog::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");
    QTest::newRow("the program's filter") << "Sanasto *.sto|*.sto"
                                          << "Sanasto (*.sto)";
    // Fields between bars alternate description and pattern. "Sanasto *.sto" loses its own
    // "*.sto", which comes back in parentheses, and ";;" parts the two filters.
    QTest::newRow("two pairs") << "Sanasto *.sto|*.sto|Kaikki|*.*"
                               << "Sanasto (*.sto);;Kaikki (*.*)";
    // Semicolons inside one pattern field become spaces, since Qt separates patterns that way.
    QTest::newRow("several patterns") << "Tekstit|*.txt;*.dic"
                                      << "Tekstit (*.txt *.dic)";
    QTest::newRow("pattern already in parentheses") << "Sanasto (*.sto)|*.sto"
                                                    << "Sanasto (*.sto)";
    QTest::newRow("no description") << "|*.sto"
                                    << "(*.sto)";
    QTest::newRow("empty") << ""
                           << "";
    // With no bar there is no pattern to offer, so the whole description is dropped.
    QTest::newRow("description without pattern") << "Sanasto"
                                                 << "";
}

void TestFileDialog::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(FileDialog::nameFilters(filter), qt);
}

void TestFileDialog::choiceSetsNameAndTitle()
{
    DialogScript script{QStringLiteral("/home/pelaaja/eläimet.sto"),
                        QStringLiteral("/tmp/uusi.sto")};
    QList<DialogUse> log;
    FakeFileDialog dialog(script, log);
    dialog.Filter = QStringLiteral("Sanasto *.sto|*.sto");
    dialog.InitDir = QStringLiteral("/home/pelaaja");
    // A choice must go through without a Failure even when cancels are set to raise one.
    dialog.CancelError = true;
    dialog.ShowOpen();
    QCOMPARE(dialog.FileName, QStringLiteral("/home/pelaaja/eläimet.sto"));
    QCOMPARE(dialog.FileTitle, QStringLiteral("eläimet.sto"));

    // The properties stay for the next use.
    dialog.ShowSave();
    QCOMPARE(dialog.FileName, QStringLiteral("/tmp/uusi.sto"));
    QCOMPARE(dialog.FileTitle, QStringLiteral("uusi.sto"));
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).save, false);
    QCOMPARE(log.at(1).save, true);
    for (const DialogUse& use : log) {
        QCOMPARE(use.nameFilters, QStringLiteral("Sanasto (*.sto)"));
        QCOMPARE(use.initDir, QStringLiteral("/home/pelaaja"));
    }
}

void TestFileDialog::cancelChangesNothing()
{
    // One choice for the first ShowOpen, then a cancel for ShowSave and another for the second
    // ShowOpen.
    DialogScript script{QStringLiteral("/a/eka.sto"), std::nullopt, std::nullopt};
    QList<DialogUse> log;
    FakeFileDialog dialog(script, log);
    dialog.Filter = QStringLiteral("Sanasto *.sto|*.sto");
    dialog.CancelError = true;
    dialog.ShowOpen();

    try {
        dialog.ShowSave();
        // Reached only if ShowSave returns; without this line a missing Failure would go
        // unnoticed.
        QFAIL("a cancel must fail");
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), FailureCode::DialogCancelled);
    }
    QCOMPARE(dialog.FileName, QStringLiteral("/a/eka.sto"));
    QCOMPARE(dialog.FileTitle, QStringLiteral("eka.sto"));

    // Without CancelError a cancel simply returns.
    dialog.CancelError = false;
    dialog.ShowOpen();
    QCOMPARE(dialog.FileName, QStringLiteral("/a/eka.sto"));
    QCOMPARE(dialog.FileTitle, QStringLiteral("eka.sto"));
    QCOMPARE(dialog.Filter, QStringLiteral("Sanasto *.sto|*.sto"));
}

void TestFileDialog::newInstanceHoldsNoFile()
{
    // An empty script is enough, as no Show call is made here.
    DialogScript script;
    QList<DialogUse> log;
    FakeFileDialog dialog(script, log);
    QVERIFY(dialog.FileName.isEmpty());
    QVERIFY(dialog.FileTitle.isEmpty());
    QVERIFY(dialog.InitDir.isEmpty());
    QVERIFY(!dialog.CancelError);
}

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
