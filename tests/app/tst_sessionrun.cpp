// The real program in an X session of its own (tools/session), driven from the keyboard as a
// user drives it (xdotool presses the keys through the X server; windows are found by their
// titles), with word lists saved as Windows Notepad saves "Unicode" and "Unicode big endian",
// made by iconv:
//  - the game shows the word of a UTF-16 list exactly as it shows the same word of a
//    Windows-1252 list (the window's pixels compared);
//  - the editor opens such lists with their own words and saves them in Windows-1252;
//  - in the editor, type, Enter, Ctrl+S, type again, Enter, Ctrl+S: both words are saved.

#include "FileBytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <functional>
#include <utility>

namespace {

constexpr int Patience = 30000;

QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(Patience);
    return process.readAllStandardOutput();
}

// text (UTF-8) in the encoding iconv names: "UTF-16LE" and "UTF-16BE" after the byte-order
// mark Notepad writes, "WINDOWS-1252" as it is.
QByteArray iconv(const QByteArray& text, const QString& encoding)
{
    const QByteArray bytes = run(QStringLiteral("iconv"), {"-f", "UTF-8", "-t", encoding}, text);
    if (encoding == QLatin1String("UTF-16LE"))
        return "\xff\xfe" + bytes;
    if (encoding == QLatin1String("UTF-16BE"))
        return "\xfe\xff" + bytes;
    return bytes;
}

QByteArray xdotool(const QStringList& arguments)
{
    return run(QStringLiteral("xdotool"), arguments);
}

bool waitUntil(const std::function<bool()>& test, int ms = Patience)
{
    QElapsedTimer clock;
    clock.start();
    while (!test()) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// A shown window whose title matches pattern and that is at least minWidth pixels wide (the
// splash window has the game window's title), or 0.
WId window(const QString& pattern, int minWidth = 0)
{
    const QList<QByteArray> ids =
        xdotool({"search", "--onlyvisible", "--name", pattern}).split('\n');
    for (auto id = ids.crbegin(); id != ids.crend(); ++id) {
        if (id->isEmpty())
            continue;
        const QRegularExpressionMatch width =
            QRegularExpression(QStringLiteral("Geometry: (\\d+)x"))
                .match(QString::fromUtf8(xdotool({"getwindowgeometry", QString::fromUtf8(*id)})));
        if (width.hasMatch() && width.captured(1).toInt() >= minWidth)
            return id->toULongLong();
    }
    return 0;
}

WId waitForWindow(const QString& pattern, int minWidth = 0)
{
    WId found = 0;
    waitUntil([&] { return (found = window(pattern, minWidth)) != 0; });
    return found;
}

void keys(WId id, const QStringList& names)
{
    xdotool({"windowactivate", "--sync", QString::number(id)});
    for (const QString& name : names) {
        xdotool({"key", "--clearmodifiers", name});
        QThread::msleep(100);
    }
}

void typeText(WId id, const QString& text)
{
    xdotool({"windowactivate", "--sync", QString::number(id)});
    xdotool({"type", "--delay", "20", text});
    QThread::msleep(100);
}

// Types path into the file dialog of that title and accepts it.
bool chooseInDialog(const QString& title, const QString& path)
{
    const QString pattern = QLatin1Char('^') + title + QLatin1Char('$');
    const WId dialog = waitForWindow(pattern);
    if (dialog == 0)
        return false;
    QThread::msleep(200);
    typeText(dialog, path);
    keys(dialog, {"Return"});
    return waitUntil([&] { return window(pattern) == 0; });
}

// The game in dir (its settings name vocabulary), on this X display.
class Game {
public:
    Game(const QTemporaryDir& dir, const QByteArray& vocabulary)
    {
        const QString words = dir.filePath(QStringLiteral("sanat.sto"));
        writeFile(words, vocabulary);
        writeFile(dir.filePath(QStringLiteral("jorva95.ini")),
                  "[Main]\r\nTop=1500\r\nLeft=1500\r\nSanasto=" + words.toUtf8() +
                      "\r\nExeDir=" + dir.path().toUtf8() + "/\r\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(dir.path());
        m_process.setProgram(QStringLiteral(JORVASTE95_BINARY));
        m_process.start();
        m_process.waitForStarted(Patience);
        m_window = waitForWindow(QStringLiteral("Jorvaste 95$"), 400);
    }
    ~Game()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(Patience))
            m_process.kill();
        m_process.waitForFinished(Patience);
    }
    WId window() const { return m_window; }
    // The game window's pixels once they stand still: the same in two grabs a while apart.
    QImage shot() const
    {
        QImage last;
        for (int tries = 0; tries < 25; ++tries) {
            QThread::msleep(200);
            QImage now = QGuiApplication::primaryScreen()->grabWindow(m_window).toImage();
            if (!now.isNull() && now == last)
                return now;
            last = std::move(now);
        }
        return last;
    }

private:
    QProcess m_process;
    WId m_window = 0;
};

// The six words of tests/data/words, and the Windows-1252 file the editor saves of them, in
// its Finnish order.
const QByteArray SixWords = "äiti\r\nöljy\r\nsää\r\nkissa\r\nhyönteinen\r\nÄÖ\r\n";
const QByteArray SixSorted = "hyönteinen\r\nkissa\r\nsää\r\näiti\r\nÄÖ\r\nöljy\r\n";

} // namespace

class TestSessionRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void gameShowsTheWordOfAUnicodeList_data();
    void gameShowsTheWordOfAUnicodeList();
    void editorOpensUnicodeListsAndSavesFromTheKeyboard();
};

void TestSessionRun::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X session: run under tools/session");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing (JORVASTE_SESSION_PACKAGES in scripts/lib/setup.sh)");
}

void TestSessionRun::gameShowsTheWordOfAUnicodeList_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QString>("encoding");
    for (const QByteArray& word : {QByteArray("sää"), QByteArray("öljy")})
        for (const char* encoding : {"UTF-16LE", "UTF-16BE"})
            QTest::addRow("%s, %s", word.constData(), encoding) << word << encoding;
}

void TestSessionRun::gameShowsTheWordOfAUnicodeList()
{
    QFETCH(QByteArray, word);
    QFETCH(QString, encoding);
    const QByteArray list = word + "\r\n";
    QImage asWindows1252;
    {
        QTemporaryDir dir;
        Game game(dir, iconv(list, QStringLiteral("WINDOWS-1252")));
        QVERIFY(game.window() != 0);
        asWindows1252 = game.shot();
    }
    QImage other;
    {
        QTemporaryDir dir;
        Game game(dir, "kissa\r\n");
        QVERIFY(game.window() != 0);
        other = game.shot();
    }
    // The word shows in the shot: another word's window differs.
    QVERIFY(!asWindows1252.isNull());
    QVERIFY(other != asWindows1252);
    QTemporaryDir dir;
    Game game(dir, iconv(list, encoding));
    QVERIFY(game.window() != 0);
    const QImage asUnicode = game.shot();
    if (asUnicode != asWindows1252) {
        asUnicode.save(QDir::temp().filePath(QStringLiteral("jorvaste-unicode.png")));
        asWindows1252.save(QDir::temp().filePath(QStringLiteral("jorvaste-windows1252.png")));
    }
    QVERIFY(asUnicode == asWindows1252);
}

void TestSessionRun::editorOpensUnicodeListsAndSavesFromTheKeyboard()
{
    QTemporaryDir dir;
    Game game(dir, "kissa\r\n");
    QVERIFY(game.window() != 0);
    keys(game.window(), {"alt+s", "e"});
    const WId editor = waitForWindow(QStringLiteral("Sanastoeditori$"));
    QVERIFY(editor != 0);

    for (const QString& encoding : {QStringLiteral("UTF-16LE"), QStringLiteral("UTF-16BE")}) {
        const QString name = QStringLiteral("notepad-") + encoding.toLower();
        writeFile(dir.filePath(name + QStringLiteral(".sto")), iconv(SixWords, encoding));
        keys(editor, {"ctrl+o"});
        QVERIFY(chooseInDialog(QStringLiteral("Avaa"), dir.filePath(name + ".sto")));
        QVERIFY2(
            waitForWindow(QLatin1Char('^') + name + QStringLiteral("\\.sto - Sanastoeditori$")),
            qPrintable(encoding));
        keys(editor, {"alt+t", "n"});
        const QString saved = dir.filePath(name + QStringLiteral("-tallennettu.sto"));
        QVERIFY(chooseInDialog(QStringLiteral("Tallenna nimellä"), saved));
        QVERIFY(waitUntil([&] { return !readFile(saved).isEmpty(); }));
        QCOMPARE(readFile(saved), iconv(SixSorted, QStringLiteral("WINDOWS-1252")));
    }

    // The keyboard alone: the focus is in the word box after each Save.
    const QString saved = dir.filePath(QStringLiteral("notepad-utf-16be-tallennettu.sto"));
    typeText(editor, QStringLiteral("kala"));
    keys(editor, {"Return", "ctrl+s"});
    QVERIFY(waitUntil([&] { return readFile(saved).contains("kala\r\n"); }));
    typeText(editor, QStringLiteral("lohi"));
    keys(editor, {"Return", "ctrl+s"});
    QVERIFY(waitUntil([&] { return readFile(saved).contains("lohi\r\n"); }));
    QCOMPARE(readFile(saved), iconv("hyönteinen\r\nkala\r\nkissa\r\nlohi\r\nsää\r\näiti\r\nÄÖ\r\n"
                                    "öljy\r\n",
                                    QStringLiteral("WINDOWS-1252")));
}

QTEST_MAIN(TestSessionRun)
#include "tst_sessionrun.moc"
