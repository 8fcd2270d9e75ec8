#include "Fakes.h"
#include "GameWindow.h"
#include "RunData.h"
#include "Settings.h"
#include "SplashWindow.h"
#include "StartUp.h"
#include "TextCodec.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh temporary directory as the current directory, for one test.
class CurrentDir {
public:
    // m_dir is declared before m_previous, so the directory already exists when the old path is
    // noted, and the body then moves into it. From here on a relative name such as "jorva95.ini"
    // means a file in the temporary directory.
    CurrentDir() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    // The body runs before the members are destroyed, so the process has left the directory by the
    // time QTemporaryDir removes it.
    ~CurrentDir() { QDir::setCurrent(m_previous); }
    // Ends in a slash, so tests append a file name directly, and "%DIR%poissa.sto" becomes a
    // complete path on replacement.
    QString path() const { return m_dir.path() + QLatin1Char('/'); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Replaces the whole content of an existing file. The bytes are on disk when this returns, because
// QFile closes on destruction. A failed QVERIFY2 returns only from this helper: the test is marked
// as failed but its body goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// An unreadable file gives a text no settings file would hold, so a byte comparison fails and
// shows the cause instead of looking like an empty file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// Takes the text by value, so the caller's bytes keep their placeholder and the same settings can
// be expanded again for a later comparison.
QByteArray withDir(QByteArray text, const QString& dir)
{
    return text.replace("%DIR%", dir.toUtf8());
}

// A start directory holding a one-word vocabulary of that name and a settings file of these
// lines (%DIR% is the directory).
void prepareStart(const CurrentDir& dir, const QString& vocabulary, const QByteArray& settings)
{
    writeFile(vocabulary, "sana\r\n");
    writeFile(QStringLiteral("jorva95.ini"), withDir(settings, dir.path()));
}

// The counterpart of withDir for message texts. The caller decides whether the directory it passes
// ends in a slash, since some messages quote it with one and some without.
QString textWithDir(QString text, const QString& dir)
{
    return text.replace(QStringLiteral("%DIR%"), dir);
}

// A vocabulary on a slow medium: lines of "sana", far more than the table holds, in a file
// whose every read takes a few milliseconds (read() below), as a network share's may. A load
// from it passes its first slice of time within a few chunks, however fast the machine is.
constexpr qint64 SlowFrom = 4 << 20; // bytes: files this large are on the slow medium
void writeSlowVocabulary(const QString& path)
{
    writeFile(path, QByteArray("sana\r\n").repeated(SlowFrom / 6 + 1));
}

// Message boxes that also note the pointer each message was shown under.
struct PointerNotingBoxes : FakeMessageBoxes {
    // Notes the pointer before handing over to the base class, which records the text, so pointers
    // and the recorded messages run in parallel. With no override cursor set Qt returns null, and
    // that counts as the plain arrow.
    void inform(QWidget* parent, const QString& text) override
    {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        pointers << (cursor ? cursor->shape() : Qt::ArrowCursor);
        FakeMessageBoxes::inform(parent, text);
    }
    QList<Qt::CursorShape> pointers;
};

// One program run on fakes. The fake screen is 1280 x 1024 pixels at 96 DPI, which is
// 19200 x 15360 twips.
struct Run {
    FakePlatform fakes;
    PointerNotingBoxes messages;
    Platform platform{messages,
                      fakes.cues,
                      fakes.random,
                      fakes.screen,
                      fakes.about,
                      fakes.listTasks,
                      fakes.platform().makeFileDialog};
    RunData run;
    StartUp startUp{run, platform};

    // Dereferences without a check, so it may be used only once Main() has created the window. A
    // stopped load has got that far even though Main() returns false; other failures may not have,
    // and their tests check gameWindow() for null.
    GameWindow& window() { return *startUp.gameWindow(); }
    QAction* defaultItem()
    {
        // Found by object name, which ties the tests to the names given to the menu actions; an
        // unknown name would give null.
        return window().findChild<QAction*>(QStringLiteral("mnuOletussanasto"));
    }
};

// 1440 twips to the inch at 96 pixels to the inch makes 15 twips a pixel: 1280 * 15 = 19200, and
// 1024 * 15 = 15360.
constexpr double ScreenWidth = 19200;
constexpr double ScreenHeight = 15360;

// The decimal separator the program writes with: the system locale's.
QChar systemPoint()
{
    // Only the first character is used, with a point as the fallback for a locale that reports no
    // separator.
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

// Builds the complete expected file, so comparing with it also proves that no other line is
// present and that the order and CRLF endings are right. Top comes before Left here, while
// moveOuterTwips takes left first: after moveOuterTwips(1500, 750) the expected call is
// fiveLines(750, 1500, ...).
QByteArray fiveLines(double top, double left, const QString& sanasto, const QString& exeDir)
{
    return "[Main]\r\nTop=" + twipsNumberText(float(top), systemPoint()).toLatin1() +
           "\r\nLeft=" + twipsNumberText(float(left), systemPoint()).toLatin1() +
           "\r\nSanasto=" + sanasto.toLatin1() + "\r\nExeDir=" + exeDir.toLatin1() + "\r\n";
}

// Within one pixel (15 twips at 96 DPI): moving a window rounds to whole pixels.
bool near(double a, double b)
{
    // The bound is exclusive: 14 twips apart passes, 15 does not.
    return qAbs(a - b) < 15;
}

// Centred to the pixel on the outer size (offscreen, windows get no frame).
bool centred(double position, double outerSize, double screenSize)
{
    // For a window 9600 twips wide on the 19200 wide screen the expected left edge is (19200 -
    // 9600) / 2 = 4800.
    return near(position, (screenSize - outerSize) / 2);
}

// The value of a "Key=" line of settings bytes, read as a number.
double numberAfter(const QByteArray& bytes, const QByteArray& key)
{
    // The leading line feed ties the key to the start of a line, so a key on the very first line
    // is not found; the section line comes first in these files. A missing key gives a value far
    // outside any screen, which fails the later position checks.
    const qsizetype at = bytes.indexOf("\n" + key);
    if (at < 0)
        return -1e9;
    // Skips the line feed and the key. In "[Main]\r\nTop=30" the line feed is at 7, so the value
    // starts at 7 + 1 + 4 = 12 and runs to the next carriage return.
    const qsizetype start = at + 1 + key.size();
    // Written with the locale's separator, a point or a comma.
    return bytes.mid(start, bytes.indexOf('\r', start) - start).replace(',', '.').toDouble();
}

} // namespace

// Every read of the process goes through here: a regular file of SlowFrom bytes or more is
// read a chunk every few milliseconds, everything else as the C library reads it.
extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    using Read = ssize_t (*)(int, void*, size_t);
    static const auto next = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    struct stat status = {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= SlowFrom)
        QThread::msleep(2);
    return next(fd, buffer, count);
}

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void firstRunCreatesSettings();
    void vocabularyNameSetsCaptionAndItem_data();
    void vocabularyNameSetsCaptionAndItem();
    void emptyVocabularyStartsAllTheSame();
    void startUpFailure_data();
    void startUpFailure();
    void startUpFailureAfterTermination();
    void settingsPosition_data();
    void settingsPosition();
    void firstRunCentresOnTheFrame_data();
    void firstRunCentresOnTheFrame();
    void exitWritesFiveLines();
    void exitWithoutTickUsesExitDirectory();
    void exitWithTickKeepsVocabulary();
    void exeDirWithoutSlash();
    void exitWriteFailure_data();
    void exitWriteFailure();
    void exitStepRunsOnce();
    void sessionEndWritesWhileRunGoesOn();
    void exitAfterSessionEnd_data();
    void exitAfterSessionEnd();
    void startsTwiceInAnyFolder_data();
    void startsTwiceInAnyFolder();
    void terminationStopsTheLoad_data();
    void terminationStopsTheLoad();
    void terminationStopsNewVocabulary();
    void newVocabularyRefusesUnstorablePath_data();
    void newVocabularyRefusesUnstorablePath();
};

void TestStartUp::firstRunCreatesSettings()
{
    CurrentDir dir;
    // Only the vocabulary is written, so the settings file read further down can only have come
    // from Main().
    writeFile(QStringLiteral("jorva95.dic"), "kissa\r\nkoira\r\nhevonen\r\n");
    Run r;
    QVERIFY(r.startUp.Main());

    QVERIFY(r.window().isVisible());
    QVERIFY(!r.startUp.splashWindow());
    QCOMPARE(r.window().windowTitle(), QStringLiteral("Jorvaste 95"));
    QVERIFY(!r.defaultItem()->isEnabled());
    QVERIFY(!r.defaultItem()->isChecked());
    QCOMPARE(r.run.table.WordCount, 3);
    QCOMPARE(r.run.VocabularyPath, dir.path() + "jorva95.dic");
    QCOMPARE(r.run.ExeDir, dir.path());
    QVERIFY(r.messages.informed.isEmpty());

    // The centred position depends on the window's size, so the numbers are read out of the file
    // first. Putting them back into fiveLines checks the form and the paths of the file; whether
    // the numbers themselves are right is checked separately below.
    const QByteArray created = readFile(QStringLiteral("jorva95.ini"));
    const double top = numberAfter(created, "Top=");
    const double left = numberAfter(created, "Left=");
    QCOMPARE(created, fiveLines(top, left, dir.path() + "jorva95.dic", dir.path()));
    // The window stands where the file says, centred on the screen.
    QVERIFY(near(r.window().outerTopTwips(), top));
    QVERIFY(near(r.window().outerLeftTwips(), left));
    const QSizeF size = r.window().outerSizeTwips();
    QVERIFY2(centred(top, size.height(), ScreenHeight), created.constData());
    QVERIFY2(centred(left, size.width(), ScreenWidth), created.constData());
}

void TestStartUp::vocabularyNameSetsCaptionAndItem_data()
{
    QTest::addColumn<QString>("file"); // created in the start directory
    QTest::addColumn<QString>("sanasto");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("other"); // item ticked and enabled, else disabled and unticked

    // The caption shows the part of the path after the last slash, and the item is ticked because
    // this is not the default vocabulary.
    QTest::newRow("another name") << "Oma Sanasto.sto"
                                  << "%DIR%Oma Sanasto.sto"
                                  << "Oma Sanasto.sto - Jorvaste 95" << true;
    // The comparison with the default name is case-sensitive, so even this spelling counts as
    // another vocabulary.
    QTest::newRow("default name in other case") << "JORVA95.DIC"
                                                << "%DIR%JORVA95.DIC"
                                                << "JORVA95.DIC - Jorvaste 95" << true;
    // The directory plays no part: the default name in a subdirectory is still the default.
    QTest::newRow("default name elsewhere") << "sub/jorva95.dic"
                                            << "%DIR%sub/jorva95.dic"
                                            << "Jorvaste 95" << false;
    // The path is compared by its ending and not by its whole file name, so "omajorva95.dic"
    // passes for the default too.
    QTest::newRow("ending in the default name") << "omajorva95.dic"
                                                << "%DIR%omajorva95.dic"
                                                << "Jorvaste 95" << false;
    // Without a slash the whole path serves as the name, and the file is looked up relative to the
    // current directory.
    QTest::newRow("no slash at all") << "sanat.sto"
                                     << "sanat.sto"
                                     << "sanat.sto - Jorvaste 95" << true;
}

void TestStartUp::vocabularyNameSetsCaptionAndItem()
{
    QFETCH(QString, file);
    QFETCH(QString, sanasto);
    QFETCH(QString, caption);
    QFETCH(bool, other);

    CurrentDir dir;
    // Made for every row, though only the row with "sub/" in its file name needs it, because
    // writeFile does not create directories.
    QDir().mkdir(QStringLiteral("sub"));
    writeFile(file, "sana\r\n");
    writeFile(
        QStringLiteral("jorva95.ini"),
        withDir("[Main]\r\nSanasto=" + sanasto.toUtf8() + "\r\nExeDir=%DIR%\r\n", dir.path()));
    Run r;
    QVERIFY(r.startUp.Main());
    QCOMPARE(r.window().windowTitle(), caption);
    QCOMPARE(r.defaultItem()->isEnabled(), other);
    QCOMPARE(r.defaultItem()->isChecked(), other);
    // The file holds one word, so the count and the entry show that the named file was really
    // loaded, not just shown in the caption.
    QCOMPARE(r.run.table.WordCount, 1);
    QCOMPARE(r.run.table.entry(0), QStringLiteral("sana"));
}

void TestStartUp::emptyVocabularyStartsAllTheSame()
{
    CurrentDir dir;
    // An existing file of zero bytes is a valid vocabulary without words. Only a missing or
    // unreadable file stops start-up.
    writeFile(QStringLiteral("jorva95.dic"), "");
    Run r;
    QVERIFY(r.startUp.Main());
    QVERIFY(r.window().isVisible());
    QCOMPARE(r.run.table.WordCount, 0);
    QVERIFY(r.messages.informed.isEmpty());
}

void TestStartUp::startUpFailure_data()
{
    QTest::addColumn<QString>("subdir");      // started in this subdirectory of the temporary one
    QTest::addColumn<QByteArray>("settings"); // "" none, "<dir>" a directory of that name
    QTest::addColumn<QString>("message");     // %DIR% is the start directory
    QTest::addColumn<bool>("exact");          // else the message only starts so

    // The advice that follows the first sentence in both missing-vocabulary messages. Its
    // placeholder is expanded together with the rest of the message in the test.
    const QString check =
        QStringLiteral(" Tarkista asetustiedoston %DIR%jorva95.ini rivi Sanasto=.");
    // Main() creates the settings with the default vocabulary's path before it looks for that
    // vocabulary, so the message can already point to a line in the new file.
    QTest::newRow("first run without a vocabulary")
        << "" << QByteArray() << "Sanastoa %DIR%jorva95.dic ei löydy." + check << true;
    QTest::newRow("settings name a missing file")
        << "" << QByteArray("[Main]\r\nSanasto=%DIR%poissa.sto\r\nExeDir=%DIR%\r\n")
        << "Sanastoa %DIR%poissa.sto ei löydy." + check << true;
    // A settings file without the line is not treated as a first run: no default is filled in, and
    // the file is left alone.
    QTest::newRow("no Sanasto line")
        << "" << QByteArray("[Main]\r\nTop=0\r\nLeft=0\r\n")
        << QStringLiteral("Asetustiedoston %DIR%jorva95.ini rivillä Sanasto= ei ole sanaston "
                          "nimeä. Korjaa rivi tai poista asetustiedosto, niin seuraava "
                          "käynnistys luo sen uudelleen oletussanastolla.")
        << true;
    QTest::newRow("vocabulary path ending in a slash")
        << "" << QByteArray("Sanasto=%DIR%\r\n") << "Sanastoa %DIR% ei" << false;
    // Read without end, were it read: a device is no vocabulary.
    QTest::newRow("vocabulary is a device")
        << "" << QByteArray("Sanasto=/dev/zero\r\n")
        << "Sanastoa /dev/zero ei voitu lukea (virhekoodi 75)." << false;
    // A directory in the file's place exists but cannot be opened as a file. The row stops at the
    // parenthesis, since what follows depends on the error.
    QTest::newRow("settings file cannot be read")
        << "" << QByteArray("<dir>") << "Asetustiedostoa %DIR%jorva95.ini ei voitu lukea ("
        << false;
    // The settings could not hold the folder's path: nothing is written.
    const QString unstorable = QStringLiteral(
        "Peliä ei voi käynnistää kansiosta \u201d%1\u201d: kansion nimessä on rivinvaihto tai "
        "lainausmerkki (\"), eikä asetustiedostoon voi tallentaa sellaista polkua. Siirrä peli "
        "kansioon, jonka nimessä näitä merkkejä ei ole.");
    QTest::newRow("LF in the folder name")
        << QStringLiteral("rivi\nvaihto") << QByteArray() << unstorable.arg("%DIR%") << true;
    // The folder is judged before the vocabulary is: the settings name a file that is not there
    // either, yet the message is about the folder.
    QTest::newRow("CR in the folder name, settings present")
        << QStringLiteral("rivi\rvaihto") << QByteArray("Sanasto=/x/jorva95.dic\r\n")
        << unstorable.arg("%DIR%") << true;
    QTest::newRow("double quote in the folder name")
        << QStringLiteral("\"lainaus\"") << QByteArray() << unstorable.arg("%DIR%") << true;
}

void TestStartUp::startUpFailure()
{
    QFETCH(QString, subdir);
    QFETCH(QByteArray, settings);
    QFETCH(QString, message);
    QFETCH(bool, exact);

    CurrentDir top;
    if (!subdir.isEmpty()) {
        QVERIFY(QDir().mkdir(subdir));
        QDir::setCurrent(subdir);
    }
    // Taken from the current directory and not from top, since the row may have moved the start
    // into a subdirectory.
    const QString dir = QDir::currentPath() + QLatin1Char('/');
    if (settings == "<dir>")
        QVERIFY(QDir().mkdir(QStringLiteral("jorva95.ini")));
    else if (!settings.isEmpty())
        writeFile(QStringLiteral("jorva95.ini"), withDir(settings, dir));
    // Has to be noted before Main(), which may create the file; it separates a first run from a
    // start with settings in the checks below.
    const bool settingsBefore = QFile::exists(QStringLiteral("jorva95.ini"));

    Run r;
    QVERIFY(!r.startUp.Main());
    QCOMPARE(r.messages.informed.size(), 1);
    const QString shown = r.messages.informed.front();
    // The message about an unusable folder quotes the folder without a final slash, while the
    // others join the directory and a file name. The first word of the expected text tells which
    // form to fill in.
    if (exact && message.startsWith(QStringLiteral("Peliä")))
        QCOMPARE(shown, textWithDir(message, QDir::currentPath()));
    else if (exact)
        QCOMPARE(shown, textWithDir(message, dir));
    else
        QVERIFY2(shown.startsWith(textWithDir(message, dir)), qPrintable(shown));
    // Depending on how far start-up came, the window may not exist or may exist hidden; both are
    // accepted.
    QVERIFY(!r.startUp.gameWindow() || !r.startUp.gameWindow()->isVisible());
    QVERIFY(r.startUp.splashWindow() && r.startUp.splashWindow()->isVisible());
    // A settings file created on a first run stays, so the next start meets the same path.
    if (!settingsBefore && subdir.isEmpty())
        QVERIFY(QFile::exists(QStringLiteral("jorva95.ini")));
    // A folder whose path cannot be stored must not get a settings file either, unlike the first
    // run above.
    if (!subdir.isEmpty() && settings.isEmpty())
        QVERIFY(!QFile::exists(QStringLiteral("jorva95.ini")));
    // A failed start leaves existing settings byte for byte as they were, so the user can correct
    // the line the message names.
    if (!settings.isEmpty() && settings != "<dir>")
        QCOMPARE(readFile(QStringLiteral("jorva95.ini")), withDir(settings, dir));
}

// The directory holds no vocabulary, which would normally bring up a message. With an exit already
// requested, Main() still fails but says nothing, so a terminating program does not wait on a
// message box.
void TestStartUp::startUpFailureAfterTermination()
{
    CurrentDir dir;
    Run r;
    r.startUp.requestExit(); // a termination signal while start-up runs
    QVERIFY(!r.startUp.Main());
    QVERIFY(r.messages.informed.isEmpty());
    QVERIFY(!r.startUp.gameWindow() || !r.startUp.gameWindow()->isVisible());
}

void TestStartUp::settingsPosition_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<double>("top"); // expected; -1 for centred
    QTest::addColumn<double>("left");

    QTest::newRow("on screen") << QByteArray("Top=1500\r\nLeft=3000\r\n") << 1500.0 << 3000.0;
    QTest::newRow("top left corner") << QByteArray("Top=0\r\nLeft=0\r\n") << 0.0 << 0.0;
    // Text with no leading number reads as 0, and blanks between digits are skipped, so "1 5 0 0"
    // is 1500. Neither makes the position invalid.
    QTest::newRow("not a number") << QByteArray("Top=ylä\r\nLeft=1 5 0 0\r\n") << 0.0 << 1500.0;
    // 1500 twips are 100 pixels, so part of the window is still on the screen and the position is
    // kept as it stands.
    QTest::newRow("partly past the left edge")
        << QByteArray("Top=300\r\nLeft=-1500\r\n") << 300.0 << -1500.0;
    // 15000 / 15 is pixel row 1000 of 1024, which leaves 24 rows of the window visible: enough to
    // keep the position.
    QTest::newRow("title bar at the bottom edge")
        << QByteArray("Top=15000\r\nLeft=300\r\n") << 15000.0 << 300.0;
    // 15360 is exactly the screen's height, the first position with nothing visible. One
    // coordinate off the screen discards both: Left=300 would be fine alone, yet the window is
    // centred in both directions.
    QTest::newRow("below the screen") << QByteArray("Top=15360\r\nLeft=300\r\n") << -1.0 << -1.0;
    QTest::newRow("above the screen") << QByteArray("Top=-30000\r\nLeft=300\r\n") << -1.0 << -1.0;
    QTest::newRow("right of the screen") << QByteArray("Top=300\r\nLeft=40000\r\n") << -1.0 << -1.0;
    // Both values fit in a float, whose limit is about 3.4e38, but not in an integer pixel
    // position. The rows with 1e39 go past the float as well.
    QTest::newRow("beyond any pixel") << QByteArray("Top=3e38\r\nLeft=-3e38\r\n") << -1.0 << -1.0;
    QTest::newRow("beyond a float") << QByteArray("Top=1e39\r\nLeft=300\r\n") << -1.0 << -1.0;
    QTest::newRow("beyond a float, negative")
        << QByteArray("Top=-1e39\r\nLeft=300\r\n") << -1.0 << -1.0;
    // Read like other text that is no number, as 0, so Top=300 is kept and the window is not
    // centred.
    QTest::newRow("nan is no number") << QByteArray("Top=300\r\nLeft=nan\r\n") << 300.0 << 0.0;
    QTest::newRow("twenty digits")
        << QByteArray("Top=99999999999999999999\r\nLeft=300\r\n") << -1.0 << -1.0;
    QTest::newRow("no position") << QByteArray() << -1.0 << -1.0;
}

void TestStartUp::settingsPosition()
{
    QFETCH(QByteArray, lines);
    QFETCH(double, top);
    QFETCH(double, left);

    CurrentDir dir;
    prepareStart(dir, QStringLiteral("jorva95.dic"),
                 "[Main]\r\n" + lines + "Sanasto=%DIR%jorva95.dic\r\nExeDir=%DIR%\r\n");
    Run r;
    QVERIFY(r.startUp.Main());
    const double atTop = r.window().outerTopTwips();
    const double atLeft = r.window().outerLeftTwips();
    const QByteArray where = QByteArray::number(atTop) + ", " + QByteArray::number(atLeft);
    // The sign of top alone marks a centred row. Left could not serve for this, since one row
    // expects a real left of -1500.
    if (top < 0) {
        const QSizeF size = r.window().outerSizeTwips();
        QVERIFY2(centred(atTop, size.height(), ScreenHeight), where.constData());
        QVERIFY2(centred(atLeft, size.width(), ScreenWidth), where.constData());
    } else {
        QVERIFY2(near(atTop, top) && near(atLeft, left), where.constData());
    }
}

namespace {

// A screen whose window manager tells the frames: before the windows are shown (when
// answers is set), or only once the splash window is shown.
class FramingScreen : public FakeScreen {
public:
    void askFrames(const QList<QWidget*>& windows) override
    {
        for (const QWidget* window : windows)
            askedHidden << !window->isVisible();
    }
    std::optional<QMargins> frameBeforeShowing(const QWidget&) const override
    {
        return answers ? std::optional<QMargins>(frame) : std::nullopt;
    }
    QMargins frameOnceShown(const QWidget& window) const override
    {
        return window.isVisible() ? frame : QMargins();
    }
    bool answers = true;
    QMargins frame;
    QList<bool> askedHidden;
};

} // namespace

void TestStartUp::firstRunCentresOnTheFrame_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QMargins>("frame");

    QTest::newRow("told before showing") << true << QMargins(3, 27, 5, 7);
    QTest::newRow("told once the splash shows") << false << QMargins(3, 27, 5, 7);
    QTest::newRow("no frames") << true << QMargins();
}

void TestStartUp::firstRunCentresOnTheFrame()
{
    QFETCH(bool, answers);
    QFETCH(QMargins, frame);

    CurrentDir dir;
    writeFile(QStringLiteral("jorva95.dic"), "kissa\r\n");
    FakePlatform fakes;
    FramingScreen screen;
    screen.answers = answers;
    screen.frame = frame;
    Platform platform{fakes.messages,
                      fakes.cues,
                      fakes.random,
                      screen,
                      fakes.about,
                      fakes.listTasks,
                      fakes.platform().makeFileDialog};
    RunData run;
    StartUp startUp(run, platform);
    QVERIFY(startUp.Main());
    // Both windows asked about at once, before either is shown.
    QCOMPARE(screen.askedHidden, QList<bool>({true, true}));

    // The first run writes the outer frame's centred place: the client size and the frame.
    const QByteArray created = readFile(QStringLiteral("jorva95.ini"));
    const QSize outer = startUp.gameWindow()->size().grownBy(frame);
    QVERIFY2(centred(numberAfter(created, "Top="), outer.height() * 15.0, ScreenHeight),
             created.constData());
    QVERIFY2(centred(numberAfter(created, "Left="), outer.width() * 15.0, ScreenWidth),
             created.constData());
}

void TestStartUp::exitWritesFiveLines()
{
    CurrentDir dir;
    // The comment line, the repeated Top and the unknown key are there to be lost: the exit writes
    // a new file of five lines and does not edit the old one.
    prepareStart(dir, QStringLiteral("jorva95.dic"),
                 "; oma rivi\r\n[Main]\r\nTop=15\r\nTop=30\r\nLeft=45\r\nMuu=1\r\n"
                 "Sanasto=%DIR%jorva95.dic\r\nExeDir=%DIR%\r\n");
    Run r;
    QVERIFY(r.startUp.Main());
    r.window().moveOuterTwips(1500, 750);
    QVERIFY(r.window().close());

    QVERIFY(r.startUp.exitStepRan());
    QCOMPARE(r.startUp.exitStatus(), 0);
    QCOMPARE(readFile(QStringLiteral("jorva95.ini")),
             fiveLines(750, 1500, dir.path() + "jorva95.dic", dir.path()));
}

// Shows that the two paths come from different places at exit. The settings file goes to the
// ExeDir read at start, while without the tick the vocabulary becomes the default name in whatever
// directory is current at that moment. Nothing needs to exist there: "muualla" holds no
// jorva95.dic.
void TestStartUp::exitWithoutTickUsesExitDirectory()
{
    CurrentDir dir;
    prepareStart(dir, QStringLiteral("sanat.sto"),
                 "Top=0\r\nLeft=0\r\nSanasto=%DIR%sanat.sto\r\nExeDir=%DIR%\r\n");
    Run r;
    QVERIFY(r.startUp.Main());
    QVERIFY(r.defaultItem()->isChecked());
    r.defaultItem()->trigger(); // the player takes the tick away
    QVERIFY(!r.defaultItem()->isChecked());
    QVERIFY(QDir().mkdir(QStringLiteral("muualla")));
    QDir::setCurrent(QStringLiteral("muualla"));
    QVERIFY(r.window().close());

    QCOMPARE(r.startUp.exitStatus(), 0);
    QVERIFY(!QFile::exists(QStringLiteral("jorva95.ini"))); // not in the exit directory
    QCOMPARE(readFile(dir.path() + "jorva95.ini"),
             fiveLines(0, 0, dir.path() + "muualla/jorva95.dic", dir.path()));
}

void TestStartUp::exitWithTickKeepsVocabulary()
{
    CurrentDir dir;
    prepareStart(dir, QStringLiteral("sanat.sto"),
                 "Top=0\r\nLeft=0\r\nSanasto=%DIR%sanat.sto\r\nExeDir=%DIR%\r\n");
    Run r;
    QVERIFY(r.startUp.Main());
    QVERIFY(r.defaultItem()->isChecked());
    // Only the tick counts, not whether the item can be used.
    r.window().setDefaultVocabularyItem(false, false);
    QVERIFY(r.window().close());
    QCOMPARE(readFile(QStringLiteral("jorva95.ini")),
             fiveLines(0, 0, dir.path() + "sanat.sto", dir.path()));
}

// ExeDir and the file name are joined as plain text with no slash added, so "asetukset" and
// "jorva95.ini" give "asetuksetjorva95.ini" beside the start directory's own settings, which stay
// unchanged. The ExeDir line is also written back without a slash.
void TestStartUp::exeDirWithoutSlash()
{
    CurrentDir dir;
    prepareStart(dir, QStringLiteral("jorva95.dic"),
                 "Top=0\r\nLeft=0\r\nSanasto=%DIR%jorva95.dic\r\nExeDir=%DIR%asetukset\r\n");
    const QByteArray before = readFile(QStringLiteral("jorva95.ini"));
    Run r;
    QVERIFY(r.startUp.Main());
    QVERIFY(r.window().close());
    QCOMPARE(r.startUp.exitStatus(), 0);
    QCOMPARE(readFile(QStringLiteral("jorva95.ini")), before);
    QCOMPARE(readFile(dir.path() + "asetuksetjorva95.ini"),
             fiveLines(0, 0, dir.path() + "jorva95.dic", dir.path() + "asetukset"));
}

void TestStartUp::exitWriteFailure_data()
{
    QTest::addColumn<QString>("exeDir");  // %DIR% is the start directory
    QTest::addColumn<QString>("exitDir"); // current directory at exit, under the start one
    QTest::addColumn<QString>("message");

    QTest::newRow("ExeDir does not exist")
        << "%DIR%poissa/"
        << ""
        << "Asetuksia ei voitu tallentaa tiedostoon %DIR%poissa/jorva95.ini (";
    // The settings file itself could be written here. The default vocabulary leaves the item
    // unticked, so the exit builds the vocabulary's path from the current directory, and that path
    // contains the line feed.
    QTest::newRow("exit directory with a line feed")
        << "%DIR%" << QStringLiteral("a\nb")
        << QStringLiteral("Asetuksia ei voitu tallentaa tiedostoon %DIR%jorva95.ini: polkua "
                          "\u201d%DIR%a\nb/jorva95.dic\u201d ei voi tallentaa, koska siinä on "
                          "rivinvaihto tai lainausmerkki (\").");
}

void TestStartUp::exitWriteFailure()
{
    QFETCH(QString, exeDir);
    QFETCH(QString, exitDir);
    QFETCH(QString, message);

    CurrentDir dir;
    prepareStart(dir, QStringLiteral("jorva95.dic"),
                 "Sanasto=%DIR%jorva95.dic\r\nExeDir=" + exeDir.toUtf8() + "\r\n");
    const QByteArray before = readFile(QStringLiteral("jorva95.ini"));
    Run r;
    QVERIFY(r.startUp.Main());
    if (!exitDir.isEmpty()) {
        QVERIFY(QDir().mkdir(exitDir));
        QDir::setCurrent(exitDir);
    }
    // The window closes even though the settings cannot be saved; the failure shows only in one
    // message and the exit status.
    QVERIFY(r.window().close());

    QCOMPARE(r.startUp.exitStatus(), 1);
    QCOMPARE(r.messages.informed.size(), 1);
    // No override cursor, such as a waiting pointer, may still be set while the player has a
    // message to answer.
    QCOMPARE(r.messages.pointers, QList<Qt::CursorShape>{Qt::ArrowCursor});
    QVERIFY2(r.messages.informed.front().startsWith(textWithDir(message, dir.path())),
             qPrintable(r.messages.informed.front()));
    QCOMPARE(readFile(dir.path() + "jorva95.ini"), before); // never a different path
}

// Each way of ending the run leads to the same exit step, and whichever comes first uses it up.
// The later ones must not write again.
void TestStartUp::exitStepRunsOnce()
{
    CurrentDir dir;
    writeFile(QStringLiteral("jorva95.dic"), "sana\r\n");
    Run r;
    QVERIFY(r.startUp.Main());
    r.window().hide();       // as while the editor is open
    r.startUp.requestExit(); // what a termination signal does
    // requestExit() need not finish the work before it returns, so the events are given time to
    // run the exit step.
    QTRY_VERIFY(r.startUp.exitStepRan());
    QCOMPARE(r.startUp.exitStatus(), 0);
    QVERIFY(readFile(QStringLiteral("jorva95.ini")).startsWith("[Main]\r\n"));

    // A marker in place of the settings: if any of the four calls below wrote the file again, it
    // would be gone.
    writeFile(QStringLiteral("jorva95.ini"), "merkki");
    r.startUp.requestExit();
    r.startUp.commitSessionData();
    r.window().close();
    // Sets off the signal without ending the test program. The direct connection runs the attached
    // slots before this line returns, so the comparison below sees their effect.
    QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection);
    QCOMPARE(readFile(QStringLiteral("jorva95.ini")), QByteArray("merkki"));
}

// When the session ends the settings are saved as an exit would save them, but the run is not
// ended, because a logout can still be cancelled. The path written for the next start must
// therefore not find its way into the run's own VocabularyPath.
void TestStartUp::sessionEndWritesWhileRunGoesOn()
{
    CurrentDir dir;
    prepareStart(dir, QStringLiteral("sanat.sto"), "Sanasto=%DIR%sanat.sto\r\nExeDir=%DIR%\r\n");
    Run r;
    QVERIFY(r.startUp.Main());
    r.window().moveOuterTwips(600, 900);
    r.window().setDefaultVocabularyTicked(false);
    r.startUp.commitSessionData();
    QCOMPARE(readFile(QStringLiteral("jorva95.ini")),
             fiveLines(900, 600, dir.path() + "jorva95.dic", dir.path()));
    QVERIFY(r.window().isVisible());
    QVERIFY(!r.startUp.exitStepRan());
    QCOMPARE(r.run.VocabularyPath, dir.path() + "sanat.sto");

    // The logout was cancelled: a later close writes what the run has come to.
    r.window().moveOuterTwips(1200, 1800);
    // Ticked again, so the close writes the vocabulary still in use, sanat.sto, over the default
    // path that the session's end had written.
    r.window().setDefaultVocabularyTicked(true);
    QVERIFY(r.window().close());
    QCOMPARE(readFile(QStringLiteral("jorva95.ini")),
             fiveLines(1800, 1200, dir.path() + "sanat.sto", dir.path()));
}

void TestStartUp::exitAfterSessionEnd_data()
{
    QTest::addColumn<QString>("exeDir"); // %DIR% is the start directory
    QTest::addColumn<bool>("moved");     // the window moved between the session's end and the exit
    QTest::addColumn<bool>("rewritten");
    QTest::addColumn<int>("status");

    // The session's end closes the windows after it has had the settings: written once.
    QTest::newRow("nothing changed since") << "%DIR%" << false << false << 0;
    QTest::newRow("moved since") << "%DIR%" << true << true << 0;
    // The session's write failed: nobody may be there to answer a message, so it is said on
    // standard error, and the run ends as failed without a second try.
    QTest::newRow("session's write failed") << "%DIR%poissa/" << false << false << 1;
}

void TestStartUp::exitAfterSessionEnd()
{
    QFETCH(QString, exeDir);
    QFETCH(bool, moved);
    QFETCH(bool, rewritten);
    QFETCH(int, status);

    CurrentDir dir;
    prepareStart(dir, QStringLiteral("jorva95.dic"),
                 "Top=0\r\nLeft=0\r\nSanasto=%DIR%jorva95.dic\r\nExeDir=" + exeDir.toUtf8() +
                     "\r\n");
    Run r;
    QVERIFY(r.startUp.Main());
    r.window().moveOuterTwips(600, 900);
    r.startUp.commitSessionData();
    QVERIFY(r.messages.informed.isEmpty());
    writeFile(QStringLiteral("jorva95.ini"), "merkki"); // only a second write replaces it
    if (moved)
        r.window().moveOuterTwips(1200, 1800);
    QVERIFY(r.window().close());

    QVERIFY(r.startUp.exitStepRan());
    QCOMPARE(r.startUp.exitStatus(), status);
    QVERIFY(r.messages.informed.isEmpty());
    QCOMPARE(readFile(QStringLiteral("jorva95.ini")),
             rewritten ? fiveLines(1800, 1200, dir.path() + "jorva95.dic", dir.path())
                       : QByteArray("merkki"));
}

// Names that fit Windows-1252 are saved in that encoding, and the others make the whole file
// UTF-8. Plain ASCII contents, as with the comma, count as not UTF-8.
void TestStartUp::startsTwiceInAnyFolder_data()
{
    QTest::addColumn<QByteArray>("folder"); // the folder's name as bytes
    QTest::addColumn<bool>("utf8");         // the settings file comes out in UTF-8
    QTest::addColumn<bool>("relative");     // the settings name the folder "./"

    QTest::newRow("Windows-1252 letters") << QByteArray("pää") << false << false;
    QTest::newRow("comma") << QByteArray("pelit,2026") << false << false;
    QTest::newRow("blank first") << QByteArray(" alku") << false << false;
    QTest::newRow("Polish") << QString("\u0141ukasz").toUtf8() << true << false;
    QTest::newRow("Cyrillic") << QString("jv-Иван").toUtf8() << true << false;
    QTest::newRow("emoji") << QString("peli-\U0001F600").toUtf8() << true << false;
    // This folder has no text form that leads back to it, so the settings refer to it as "./" and
    // the stored paths stay plain ASCII.
    QTest::newRow("bytes that are not UTF-8") << QByteArray("p\xe4\xe4") << false << true;
}

void TestStartUp::startsTwiceInAnyFolder()
{
    QFETCH(QByteArray, folder);
    QFETCH(bool, utf8);
    QFETCH(bool, relative);

    CurrentDir top;
    // Made by its bytes: Qt's own text of a name that is not UTF-8 would name another folder.
    QVERIFY(::mkdir(folder.constData(), 0700) == 0);
    QVERIFY(::chdir(folder.constData()) == 0);
    writeFile(QStringLiteral("jorva95.dic"), "kissa\r\n");
    const QString dir = relative ? QStringLiteral("./") : QDir::currentPath() + QLatin1Char('/');
    // The first start creates the settings and the second has to find the same folder and
    // vocabulary through them, so a path that was damaged in writing or reading fails in the
    // second round.
    for (int start = 1; start <= 2; ++start) {
        Run r;
        QVERIFY2(r.startUp.Main(), qPrintable(r.messages.informed.value(0)));
        QVERIFY(r.window().isVisible());
        QCOMPARE(r.run.table.WordCount, 1);
        QCOMPARE(r.run.VocabularyPath, dir + "jorva95.dic");
        QCOMPARE(r.run.ExeDir, dir);
        QVERIFY(r.window().close());
        QCOMPARE(r.startUp.exitStatus(), 0);
        const QByteArray written = readFile(QStringLiteral("jorva95.ini"));
        Utf8Detector detector;
        detector.feed(written);
        QCOMPARE(detector.isUtf8(), utf8);
        const QString text = decodeText(written);
        // ExeDir is the last line, so the text ends in the directory. The value may be enclosed in
        // quotes, in which case a closing quote comes before the line end.
        QVERIFY2(text.endsWith(dir + "\r\n") || text.endsWith(dir + "\"\r\n"), written.constData());
    }
    QDir::setCurrent(top.path());
}

void TestStartUp::terminationStopsTheLoad_data()
{
    QTest::addColumn<bool>("firstRun");
    QTest::addColumn<QString>("vocabulary");
    QTest::addColumn<bool>("sessionEnd"); // the session's end rather than a signal
    QTest::newRow("first run, default vocabulary") << true << "jorva95.dic" << false;
    QTest::newRow("settings name another vocabulary") << false << "oma.sto" << false;
    QTest::newRow("the session ends") << false << "oma.sto" << true;
}

void TestStartUp::terminationStopsTheLoad()
{
    QFETCH(bool, firstRun);
    QFETCH(QString, vocabulary);
    QFETCH(bool, sessionEnd);

    CurrentDir dir;
    // Far more words than the table holds, on a medium slow enough that the load lets events
    // run within its first chunks.
    writeSlowVocabulary(vocabulary);
    if (!firstRun)
        writeFile(QStringLiteral("jorva95.ini"),
                  withDir("Top=300\r\nLeft=600\r\nSanasto=%DIR%" + vocabulary.toUtf8() +
                              "\r\nExeDir=%DIR%\r\n",
                          dir.path()));
    auto r = std::make_unique<Run>();
    QElapsedTimer clock;
    // Events first run when the splash window is shown, then inside the load: the request
    // comes from the second time events run.
    QTimer::singleShot(0, &r->startUp, [&] {
        QTimer::singleShot(0, &r->startUp, [&] {
            clock.start();
            if (sessionEnd)
                r->startUp.commitSessionData(); // what the session manager's request does
            else
                r->startUp.requestExit(); // what a termination signal does
        });
    });
    QVERIFY(!r->startUp.Main());
    QVERIFY(clock.isValid());
    QCoreApplication::processEvents();
    QVERIFY2(clock.elapsed() < 1000, QByteArray::number(clock.elapsed()).constData());
    QVERIFY(r->startUp.exitStepRan());
    QCOMPARE(r->startUp.exitStatus(), 0);
    QVERIFY(r->messages.informed.isEmpty());
    QVERIFY(!r->window().isVisible());
    QCOMPARE(r->run.table.WordCount, 0); // the load stopped before it filled the table
    const QByteArray written = readFile(QStringLiteral("jorva95.ini"));
    // The vocabulary of the settings stays the one for the next start.
    QVERIFY2(written.endsWith("\r\nSanasto=" + dir.path().toUtf8() + vocabulary.toUtf8() +
                              "\r\nExeDir=" + dir.path().toUtf8() + "\r\n"),
             written.constData());
    if (!firstRun)
        QVERIFY2(written.startsWith("[Main]\r\nTop=300\r\nLeft=600\r\n"), written.constData());
}

void TestStartUp::terminationStopsNewVocabulary()
{
    CurrentDir dir;
    prepareStart(dir, QStringLiteral("jorva95.dic"),
                 "Top=0\r\nLeft=0\r\nSanasto=%DIR%jorva95.dic\r\nExeDir=%DIR%\r\n");
    auto r = std::make_unique<Run>();
    QVERIFY(r->startUp.Main());
    const QString caption = r->window().windowTitle();
    // On a medium slow enough that the load lets events run within its first chunks.
    writeSlowVocabulary(QStringLiteral("suuri.sto"));
    r->fakes.dialogAnswers.push_back(dir.path() + "suuri.sto");
    QElapsedTimer clock;
    // The first events to run are the load's.
    QTimer::singleShot(0, &r->startUp, [&] {
        clock.start();
        r->startUp.requestExit();
    });
    r->window().findChild<QAction*>(QStringLiteral("mnuUusiSanasto"))->trigger();
    QVERIFY(clock.isValid());
    QCoreApplication::processEvents();
    // The load stopped without a word; the exit step follows from the event loop.
    QVERIFY2(clock.elapsed() < 1000, QByteArray::number(clock.elapsed()).constData());
    QVERIFY(r->messages.informed.isEmpty());
    QCOMPARE(r->run.table.WordCount, 1);
    QCOMPARE(r->window().windowTitle(), caption);
    QTRY_VERIFY(r->startUp.exitStepRan());
    QCOMPARE(r->startUp.exitStatus(), 0);
    QCOMPARE(readFile(QStringLiteral("jorva95.ini")),
             fiveLines(0, 0, dir.path() + "jorva95.dic", dir.path()));
}

void TestStartUp::newVocabularyRefusesUnstorablePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("line feed") << "uusi\nsanasto.sto";
    QTest::newRow("carriage return") << "uusi\rsanasto.sto";
    QTest::newRow("double quote") << "\"uusi\".sto";
}

void TestStartUp::newVocabularyRefusesUnstorablePath()
{
    QFETCH(QString, name);
    CurrentDir dir;
    prepareStart(dir, QStringLiteral("oma.sto"),
                 "Top=0\r\nLeft=0\r\nSanasto=%DIR%oma.sto\r\nExeDir=%DIR%\r\n");
    // The file exists and can be read, so the refusal can only be due to its name.
    writeFile(name, "uusi\r\n");
    Run r;
    QVERIFY(r.startUp.Main());
    // Triggered before the values below are noted, so the comparison covers a game that has
    // already been acted on.
    r.window().findChild<QAction*>(QStringLiteral("mnuUusiSana"))->trigger();
    const QString caption = r.window().windowTitle();
    const int played = r.run.score.PlayedCount;
    const QString mask = r.run.game.Mask;
    r.fakes.dialogAnswers.push_back(dir.path() + name);
    r.window().findChild<QAction*>(QStringLiteral("mnuUusiSanasto"))->trigger();

    // Comparing the whole list also shows that this was the only message. What follows checks that
    // the refusal changed nothing: caption, path, table, score and game are as before.
    QCOMPARE(r.messages.informed,
             QStringList{QStringLiteral("Sanastoa ") + dir.path() + name +
                         QStringLiteral(" ei voi ottaa käyttöön: sen polussa on rivinvaihto tai "
                                        "lainausmerkki (\"), eikä asetuksiin voi tallentaa "
                                        "sellaista polkua.")});
    QCOMPARE(r.window().windowTitle(), caption);
    QCOMPARE(r.run.VocabularyPath, dir.path() + "oma.sto");
    QCOMPARE(r.run.table.entry(0), QStringLiteral("sana"));
    QCOMPARE(r.run.score.PlayedCount, played);
    QCOMPARE(r.run.game.Mask, mask);
    QVERIFY(r.defaultItem()->isChecked());
    // The window must take input again after the refusal, or the player could not go on.
    QVERIFY(r.window().isEnabled());
}

// Supplies main() with an application object, which the widgets and the use of qApp need. The moc
// file is included below because the class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
