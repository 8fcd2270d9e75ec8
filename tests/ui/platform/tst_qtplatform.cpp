/*
 * Checks the platform layer against real files, a loaded sound module and real message boxes. Cue
 * files, good and bad, are written to temporary folders and given to the wave reader and the
 * players, which must stay quiet and return quickly whatever they are given. Sound outcomes arrive
 * from another thread through a locked list, and Qt's messages go through a temporary handler into
 * a global one. Modal boxes are answered by a callback queued before the blocking call. The sound
 * tests rely on initTestCase having pointed the sound client at a socket that does not exist.
 */
#include "AudioSinkCuePlayer.h"
#include "QtCuePlayer.h"
#include "QtMessageBoxes.h"
#include "QtScreen.h"
#include "WaveBytes.h"
#include "WaveFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QMessageBox>
#include <QMutex>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shared by the tests that install collect. Each clears it first and expects it to be empty at the
// end.
QStringList g_messages;

// Takes messages of every type, so even a debug line breaks the silence the tests ask for.
void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
}

// What the player's sound thread made of each cue, in turn.
class Outcomes {
public:
    using Outcome = AudioSinkCuePlayer::Outcome;
    // The returned function refers to this object, so the Outcomes has to outlive the player that
    // holds it. The test declares it first, and it is therefore destroyed last.
    AudioSinkCuePlayer::Observer observer()
    {
        return [this](const QString&, Outcome outcome) {
            const QMutexLocker lock(&m_mutex);
            m_seen << outcome;
        };
    }
    // Hands out a copy made under the lock, so the test can look at it while the sound thread adds
    // to the original.
    QList<Outcome> seen()
    {
        const QMutexLocker lock(&m_mutex);
        return m_seen;
    }

private:
    QMutex m_mutex;
    QList<Outcome> m_seen;
};

// How a cue file that is no sound is made.
enum class CueFile { Fifo, Link, Folder, Bytes, Sparse };

// Answers the next modal box: records what it shows and presses the button with the text.
struct BoxAnswer {
    // defaultText stays empty when the box has no default button.
    QString title, text, defaultText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

void answerNextBox(BoxAnswer& seen, const QString& press)
{
    // Queued with no delay, this runs once the event loop of the box is going. It looks a single
    // time, so the call that opens the box has to follow directly, and seen must live until that
    // call returns.
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        // All texts are taken before the click, which closes the box.
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text();
        // Compared with the mnemonic mark in place, so the caller passes "&Ei" and not "Ei".
        for (QAbstractButton* b : box->buttons())
            if (b->text() == press)
                b->click();
    });
}

} // namespace

class TestQtPlatform : public QObject {
    Q_OBJECT
private slots:
    void playableWave_data();
    void playableWave();
    void initTestCase();
    void cueFilesThatAreNoSound_data();
    void cueFilesThatAreNoSound();
    void silentForMissingAndBrokenFiles();
    void loaderFindsTheModuleAtTheFirstCue();
    void soundPropertiesKeepTheUsers_data();
    void soundPropertiesKeepTheUsers();
    void loaderSilentWithoutAWorkingModule_data();
    void loaderSilentWithoutAWorkingModule();
    void informIsAPlainBox();
    void askToSaveIsAYesNoWarning_data();
    void askToSaveIsAYesNoWarning();
    void titleBarOnScreen_data();
    void titleBarOnScreen();
};

// Qt Test recognises this slot by its name and runs it ahead of the tests, wherever it is
// declared.
void TestQtPlatform::initTestCase()
{
    // No sound server, the same on every machine: the socket named is never made (and the
    // client library does not start a server of its own for one that is named).
    static QTemporaryDir noServer;
    // The folder is static and lasts for the whole run, so the named path stays inside a folder of
    // our own where no socket is ever made.
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(noServer.filePath("native")));
}

void TestQtPlatform::playableWave_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("playable");
    QTest::newRow("16-bit PCM") << waveBytes(1, 16, 200) << true;
    QTest::newRow("8-bit PCM") << waveBytes(1, 8, 200) << true;
    QTest::newRow("float") << waveBytes(3, 32, 200) << true;
    // A compressed format is turned away although its header and data are complete.
    QTest::newRow("ADPCM") << waveBytes(2, 4, 200) << false;
    QTest::newRow("no data chunk") << waveBytes(1, 16, 0, false) << false;
    QTest::newRow("empty data") << waveBytes(1, 16, 0) << false;
    // Thirty bytes end inside the format chunk, well short of the 44 bytes of a whole header.
    QTest::newRow("cut short in the header") << waveBytes(1, 16, 200).left(30) << false;
    QTest::newRow("not RIFF") << QByteArray("ID3\x03 some mp3 bytes, not a wave file") << false;
    QTest::newRow("empty file") << QByteArray() << false;
}

void TestQtPlatform::playableWave()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, playable);
    QTemporaryDir dir;
    QFile file(dir.filePath("cue.wav"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closed before reading, so that the reader finds all the bytes on disk.
    file.close();
    QCOMPARE(WaveFile::read(file.fileName()).has_value(), playable);
}

void TestQtPlatform::cueFilesThatAreNoSound_data()
{
    QTest::addColumn<CueFile>("kind");
    QTest::addColumn<QByteArray>("content"); // the bytes, the link's target, the sparse size
    QTest::addColumn<bool>("playable");
    // Each would hold a plain read for good, or fill the memory.
    QTest::newRow("FIFO without a writer") << CueFile::Fifo << QByteArray() << false;
    QTest::newRow("link to /dev/zero") << CueFile::Link << QByteArray("/dev/zero") << false;
    QTest::newRow("link to /dev/urandom") << CueFile::Link << QByteArray("/dev/urandom") << false;
    QTest::newRow("folder") << CueFile::Folder << QByteArray() << false;
    // A WAVE header that names all the rest of the file as samples, the rest sparse.
    QTest::newRow("over the bound")
        << CueFile::Sparse << QByteArray::number(WaveFile::MaxBytes + 1) << false;
    QTest::newRow("at the bound") << CueFile::Sparse << QByteArray::number(WaveFile::MaxBytes)
                                  << true;
    QTest::newRow("cut short in the header")
        << CueFile::Bytes << waveBytes(1, 16, 200).left(30) << false;
    QTest::newRow("not a wave") << CueFile::Bytes
                                << QByteArray("RIFF but nothing a decoder could use") << false;
}

void TestQtPlatform::cueFilesThatAreNoSound()
{
    QFETCH(CueFile, kind);
    QFETCH(QByteArray, content);
    QFETCH(bool, playable);
    QTemporaryDir dir;
    const QString path = dir.filePath("jrvasnd1.wav");
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case CueFile::Fifo:
        // Opening a FIFO for plain reading waits until somebody opens it for writing, which nobody
        // does here.
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
        break;
    case CueFile::Link:
        // Without the device the link would dangle and the row would test a missing file instead.
        if (!QFileInfo::exists(QString::fromLatin1(content)))
            QSKIP(qPrintable(QStringLiteral("%1 is missing here").arg(content)));
        QVERIFY(::symlink(content.constData(), name.constData()) == 0);
        break;
    case CueFile::Folder:
        // The folder itself bears the name of the cue file.
        QVERIFY(QDir(dir.path()).mkdir("jrvasnd1.wav"));
        break;
    case CueFile::Bytes: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        break;
    }
    case CueFile::Sparse: {
        // For this kind the content is a decimal number, the full size of the file to make.
        const qint64 size = content.toLongLong();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Keeps just the 44 bytes of header, which announce size - 44 bytes of samples. Resizing
        // then extends the file to that size; the added part reads as zeros, usually without
        // taking up the disk space.
        file.write(waveBytes(1, 16, int(size - 44)).left(44));
        QVERIFY(file.resize(size));
        break;
    }
    }

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(WaveFile::read(path).has_value(), playable);
    // A read that does give the right answer but takes two seconds over it fails as well.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));

    // The real player: the call returns at once, and its sound thread is silent and free
    // again at once (a hang there would silence every later cue).
    Outcomes outcomes;
    // Made after outcomes and so destroyed before it, which the observer needs.
    AudioSinkCuePlayer player(outcomes.observer());
    clock.restart();
    player.play(path);
    // The limit is for the call alone: play must leave reading and sounding to the sound thread.
    QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
    // Waits up to five seconds for the report of the sound thread, which comes some time after
    // play has returned.
    QTRY_COMPARE_WITH_TIMEOUT(outcomes.seen().size(), 1, 5000);
    if (!playable)
        QCOMPARE(outcomes.seen().front(), Outcomes::Outcome::Silent);
    else
        QCOMPARE_NE(outcomes.seen().front(), Outcomes::Outcome::Silent);
    // The sound thread must also come to an end within five seconds, which a blocked read would
    // prevent.
    QVERIFY(player.finish(5000));
}

void TestQtPlatform::silentForMissingAndBrokenFiles()
{
    QTemporaryDir dir;
    QFile broken(dir.filePath("jrvasnd2.wav"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("RIFF but nothing a decoder could use");
    broken.close();
    // A good file of silence: on a desktop without a sound server it finds no output, and
    // that is no reason to speak up either.
    QFile quiet(dir.filePath("jrvasnd3.wav"));
    QVERIFY(quiet.open(QIODevice::WriteOnly));
    quiet.write(waveBytes(1, 16, 2000));
    quiet.close();

    // The real player, linked in, and the same through the program's loader and the built
    // module.
    g_messages.clear();
    // Installed before the players are made and taken out after they are destroyed at the closing
    // brace, so messages from loading and from shutting down count too.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    {
        AudioSinkCuePlayer direct;
        QtCuePlayer loaded(QStringLiteral(JORVASTE_SOUND_DIR));
        CuePlayer* const players[] = {&direct, &loaded};
        for (CuePlayer* player : players) {
            // This file is never made. It is asked for again after a good one, so the missing case
            // is met both first and in mid-sequence.
            player->play(dir.filePath("jrvasnd1.wav"));
            player->play(broken.fileName());
            player->play(quiet.fileName());
            player->play(dir.filePath("jrvasnd1.wav"));
            player->play(quiet.fileName());
        }
        // Decoding is asynchronous: give it the time a real cue would take.
        QTest::qWait(300);
    }
    // Put back before the comparison, which returns on failure and would leave collect installed
    // for the later tests.
    qInstallMessageHandler(previous);
    QCOMPARE(g_messages, QStringList());
}

void TestQtPlatform::loaderFindsTheModuleAtTheFirstCue()
{
    QTemporaryDir dir;
    QFile cue(dir.filePath("jrvasnd1.wav"));
    QVERIFY(cue.open(QIODevice::WriteOnly));
    cue.write(waveBytes(1, 16, 200));
    cue.close();
    const QString missing = dir.filePath("jrvasnd2.wav");

    QLibrary fake(QStringLiteral(JORVASTE_FAKE_SOUND_DIR "/") + QtCuePlayer::moduleFileName());
    QStringList* log = nullptr;
    {
        QtCuePlayer player(QStringLiteral(JORVASTE_FAKE_SOUND_DIR));
        // A cue without a file loads nothing; once loaded, the module gets every cue, a
        // missing file too (it cuts off the cue still sounding).
        player.play(missing);
        QVERIFY(!fake.isLoaded());
        player.play(cue.fileName());
        QVERIFY(fake.isLoaded());
        player.play(missing);
        player.play(cue.fileName());
        // Resolving through fake loads the library for that object too, and a QLibrary does not
        // unload when it is destroyed. The pointer into the module therefore still holds after the
        // player has gone.
        log = reinterpret_cast<QStringList* (*)()>(fake.resolve("jorvaste_fake_sound_log"))();
        QVERIFY(log);
        // The very first missing cue is absent from the log, as no module was there to receive it;
        // the one after loading is present.
        QCOMPARE(*log, (QStringList{"created", cue.fileName(), missing, cue.fileName()}));
    }
    // Leaving the scope destroys the loader, which must delete the player it got from the module.
    QCOMPARE(log->last(), QStringLiteral("deleted"));
}

void TestQtPlatform::soundPropertiesKeepTheUsers_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("result");
    QTest::newRow("none") << QByteArray()
                          << QByteArray("application.icon_name='jorvaste95' media.role='game'");
    // The user's own role wins, and just the icon name is added after it.
    QTest::newRow("the user's role")
        << QByteArray("media.role=music")
        << QByteArray("media.role=music application.icon_name='jorvaste95'");
    // Here "media.role=" stands inside a quoted value that also contains an escaped quote. It is
    // not a key, so both properties are still added, and the leading spaces are kept.
    QTest::newRow("a key inside a quoted value")
        << QByteArray("  media.name='a media.role=b \\' c'")
        << QByteArray("  media.name='a media.role=b \\' c' application.icon_name='jorvaste95' "
                      "media.role='game'");
    QTest::newRow("double quotes")
        << QByteArray("application.icon_name=\"oma ikoni\"")
        << QByteArray("application.icon_name=\"oma ikoni\" media.role='game'");
}

void TestQtPlatform::soundPropertiesKeepTheUsers()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, result);
    // Missing properties follow the user's text in the order given, each in single quotes with one
    // space between. With an empty text, the first has no space in front.
    QCOMPARE(QtCuePlayer::withMissingProperties(
                 user, {{"application.icon_name", "jorvaste95"}, {"media.role", "game"}}),
             result);
}

void TestQtPlatform::loaderSilentWithoutAWorkingModule_data()
{
    QTest::addColumn<QByteArray>("moduleBytes");
    QTest::addColumn<bool>("present");
    QTest::newRow("no module") << QByteArray() << false;
    // Starts like a real library file and then breaks off, so it is the loading that fails and not
    // the search for the file.
    QTest::newRow("not a library") << QByteArray("\177ELF but no more") << true;
    QTest::newRow("empty file") << QByteArray() << true;
}

void TestQtPlatform::loaderSilentWithoutAWorkingModule()
{
    QFETCH(QByteArray, moduleBytes);
    QFETCH(bool, present);
    QTemporaryDir dir;
    // Keeps "no module" apart from "empty file": both have no bytes, but the second one does
    // exist. The file is closed at the end of the block, before the loader looks for it.
    if (present) {
        QFile module(dir.filePath(QtCuePlayer::moduleFileName()));
        QVERIFY(module.open(QIODevice::WriteOnly));
        module.write(moduleBytes);
    }
    QFile cue(dir.filePath("jrvasnd1.wav"));
    QVERIFY(cue.open(QIODevice::WriteOnly));
    cue.write(waveBytes(1, 16, 200));
    cue.close();

    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    {
        QtCuePlayer player(dir.path());
        player.play(cue.fileName());
        // The second cue comes after loading has already failed once and must be just as quiet.
        player.play(cue.fileName());
    }
    qInstallMessageHandler(previous);
    QCOMPARE(g_messages, QStringList());
}

void TestQtPlatform::informIsAPlainBox()
{
    QtMessageBoxes boxes;
    BoxAnswer seen;
    // Queued before inform, which blocks until the box is closed.
    answerNextBox(seen, QStringLiteral("OK"));
    // The name contains markup on purpose; the box has to hold the same characters, unconverted.
    boxes.inform(nullptr, QStringLiteral("Tiedostoa /tmp/<b>x</b>.sto ei löydy."));
    QCOMPARE(seen.title, QStringLiteral("Jorvaste 95"));
    QCOMPARE(seen.text, QStringLiteral("Tiedostoa /tmp/<b>x</b>.sto ei löydy."));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QStringList{"OK"});
}

void TestQtPlatform::askToSaveIsAYesNoWarning_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << "&Kyllä" << true;
    QTest::newRow("no") << "&Ei" << false;
}

void TestQtPlatform::askToSaveIsAYesNoWarning()
{
    QFETCH(QString, press);
    QFETCH(bool, answer);
    QtMessageBoxes boxes;
    BoxAnswer seen;
    answerNextBox(seen, press);
    // The queued answer presses the button while askToSave is waiting, and its result shows which
    // one it was.
    QCOMPARE(boxes.askToSave(nullptr), answer);
    QCOMPARE(seen.title, QStringLiteral("Sanastoeditori"));
    QCOMPARE(seen.text, QStringLiteral("Sanasto ei ole tallennettu, haluatko tallentaa sen nyt?"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    // Yes is the default in both rows, whichever button is then pressed.
    QCOMPARE(seen.defaultText, QStringLiteral("&Kyllä"));
    QCOMPARE(seen.buttons.size(), 2);
}

void TestQtPlatform::titleBarOnScreen_data()
{
    // The rows are built from the real primary screen, so they fit any resolution and any origin.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<bool>("onScreen");
    QTest::newRow("inside") << QRect(screen.topLeft() + QPoint(50, 50), QSize(300, 200)) << true;
    QTest::newRow("at the top left edge") << QRect(screen.topLeft(), QSize(300, 200)) << true;
    // right() is the last column inside the rectangle: on a screen 1920 wide from 0 it is 1919,
    // and the window starts at 2019.
    QTest::newRow("right of every screen")
        << QRect(screen.right() + 100, screen.top(), 300, 200) << false;
    // At 500 above the top and 200 high, the window ends 300 pixels short of the screen.
    QTest::newRow("title bar above the screen")
        << QRect(screen.left(), screen.top() - 500, 300, 200) << false;
}

void TestQtPlatform::titleBarOnScreen()
{
    QFETCH(QRect, outer);
    QFETCH(bool, onScreen);
    QtScreen screen;
    QCOMPARE(screen.titleBarOnScreen(outer), onScreen);
    QVERIFY(screen.logicalDpi() > 0);
    // The geometry must be that of the primary screen, the same one the rows are built from.
    QCOMPARE(screen.geometry(), QGuiApplication::primaryScreen()->geometry());
}

QTEST_MAIN(TestQtPlatform)
#include "tst_qtplatform.moc"
