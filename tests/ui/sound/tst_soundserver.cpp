// The cue player against sound servers that run in their own processes: one that never answers
// (a stopped server), and a real PulseAudio, where the mixer's view of the stream is checked.
// The audio back end connects once per process, so each of these cases runs in its own program
// (the cue player itself, or the game with a scripted player, soundrun_probe).

#include "AudioSinkCuePlayer.h"
#include "FileBytes.h"
#include "WaveBytes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <csignal>

namespace {

constexpr int Patience = 60000;

// One second of 16-bit mono silence at 22,050 Hz.
QByteArray silenceWave()
{
    return waveBytes(1, 16, 44100);
}

// A sound server that takes every connection and never answers, as a stopped one does.
class SilentServer {
public:
    explicit SilentServer(const QString& path)
    {
        m_server.listen(path);
        QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* socket = m_server.nextPendingConnection())
                m_clients << socket;
        });
    }
    bool listening() const { return m_server.isListening(); }
    qsizetype clients() const { return m_clients.size(); }
    // Gone: the connections close, and a new one is refused.
    void close()
    {
        m_server.close();
        qDeleteAll(m_clients);
        m_clients.clear();
    }

private:
    QLocalServer m_server;
    QList<QLocalSocket*> m_clients;
};

// A game folder with a vocabulary and the new-word cue.
void prepareGameFolder(const QString& dir)
{
    writeFile(dir + QStringLiteral("/jorva95.dic"), "kissa\r\nkoira\r\nhevonen\r\n");
    writeFile(dir + QStringLiteral("/jrvasnd5.wav"), silenceWave());
}

void startGame(QProcess& game, const QString& dir, const QProcessEnvironment& extra)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The properties the mixer shows are the game's alone, unless the test sets some.
    for (const QString& name : env.keys())
        if (name.startsWith(QLatin1String("PULSE_")))
            env.remove(name);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(extra);
    game.setProcessEnvironment(env);
    game.setWorkingDirectory(dir);
    game.setProgram(QStringLiteral(JORVASTE_SOUNDRUN_PROBE));
    game.start();
}

// The presses' times the scripted player printed, once it has pressed them all.
QList<int> pressTimes(const QByteArray& output)
{
    QList<int> times;
    for (const QByteArray& line : output.split('\n'))
        if (line.startsWith("press "))
            times << line.mid(6).toInt();
    return times;
}

// A PulseAudio server of the test's own in folder, on a sink that plays into nothing, reached
// at socket(); stopped with the object.
class PulseServer {
public:
    explicit PulseServer(const QString& folder)
        : m_folder(folder), m_pulseaudio(QStandardPaths::findExecutable("pulseaudio")),
          m_pactl(QStandardPaths::findExecutable("pactl"))
    {
    }
    ~PulseServer() { stop(); }
    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
        QFile::remove(socket());
    }
    QString socket() const { return m_folder + QStringLiteral("/native"); }
    // Whether it runs and takes connections; if not, whyNot() says why.
    bool start()
    {
        if (m_pulseaudio.isEmpty() || m_pactl.isEmpty()) {
            m_whyNot = "needs pulseaudio and pactl (Debian: pulseaudio, pulseaudio-utils)";
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_folder);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder);
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_server.setProcessEnvironment(env);
        m_server.setProgram(m_pulseaudio);
        m_server.setArguments({"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                               "--disable-shm", "--log-target=stderr", "-L", "module-null-sink",
                               "-L",
                               "module-native-protocol-unix auth-anonymous=1 socket=" + socket()});
        m_server.start();
        QElapsedTimer waited;
        waited.start();
        while (m_server.waitForStarted(Patience) && m_server.state() == QProcess::Running &&
               !QFile::exists(socket()) && waited.elapsed() < Patience)
            QTest::qWait(20);
        if (m_server.state() == QProcess::Running && QFile::exists(socket()))
            return true;
        m_whyNot = "pulseaudio does not start here: " + m_server.readAllStandardError();
        return false;
    }
    QString whyNot() const { return m_whyNot; }
    // What the mixer lists of the streams playing (pactl list sink-inputs).
    QByteArray streams() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), "unix:" + socket());
        QProcess list;
        list.setProcessEnvironment(env);
        list.start(m_pactl, {"list", "sink-inputs"});
        list.waitForFinished(Patience);
        return list.readAllStandardOutput();
    }

private:
    QString m_folder;
    QString m_pulseaudio;
    QString m_pactl;
    QProcess m_server;
    QString m_whyNot;
};

// The name of the program's icon in the icon theme, as this build installs it: every size has
// the same file name, and the desktop entry names that icon.
QString installedIconName()
{
    QTemporaryDir prefix;
    QProcess install;
    install.start(QStringLiteral(JORVASTE_CMAKE_COMMAND),
                  {"--install", JORVASTE_BINARY_DIR, "--prefix", prefix.path()});
    if (!install.waitForFinished(Patience) || install.exitCode() != 0) {
        qWarning("cmake --install: %s", install.readAllStandardError().constData());
        return {};
    }
    QStringList names;
    QDirIterator icons(prefix.path(), QDir::Files, QDirIterator::Subdirectories);
    while (icons.hasNext()) {
        const QFileInfo file(icons.next());
        if (file.path().contains(QLatin1String("/icons/hicolor/")) &&
            file.path().endsWith(QLatin1String("/apps")))
            names << file.completeBaseName();
    }
    names.removeDuplicates();
    qInfo("installed icons: %s", qPrintable(names.join(u' ')));
    if (names.size() != 1)
        return {};
    QDirIterator entries(prefix.path(), {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext())
        if (!readFile(entries.next()).split('\n').contains("Icon=" + names.front().toUtf8()))
            return {};
    return names.front();
}

} // namespace

class TestSoundServer : public QObject {
    Q_OBJECT
private slots:
    void cuesNeverHoldTheWindowWhileTheServerIsSilent();
    void exitDoesNotWaitForTheSoundThread();
    void laterCuesFindAServerThatComesUp_data();
    void laterCuesFindAServerThatComesUp();
    void mixerShowsTheGamesStream_data();
    void mixerShowsTheGamesStream();
};

void TestSoundServer::cuesNeverHoldTheWindowWhileTheServerIsSilent()
{
    QTemporaryDir dir;
    SilentServer server(dir.filePath("native"));
    QVERIFY(server.listening());
    // Read when the audio back end first connects, which is at this test's first cue.
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath("native")));
    const QString cue = dir.filePath("jrvasnd1.wav");
    writeFile(cue, silenceWave());

    QMutex mutex;
    QList<AudioSinkCuePlayer::Outcome> outcomes;
    AudioSinkCuePlayer player([&](const QString&, AudioSinkCuePlayer::Outcome outcome) {
        const QMutexLocker lock(&mutex);
        outcomes << outcome;
    });
    auto seen = [&] {
        const QMutexLocker lock(&mutex);
        return outcomes;
    };

    // The window's event loop, watched for the longest pause between two turns.
    qint64 longestPause = 0;
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout,
                     [&] { longestPause = std::max(longestPause, sinceTurn.restart()); });
    turns.start(5);

    qint64 longestCall = 0;
    for (int i = 0; i < 6; ++i) {
        QElapsedTimer call;
        call.start();
        player.play(cue);
        longestCall = std::max(longestCall, call.elapsed());
        QTest::qWait(150);
    }
    QTRY_VERIFY_WITH_TIMEOUT(server.clients() > 0, 5000);
    QTest::qWait(300);
    turns.stop();
    qInfo("longest cue call %lld ms, longest pause of the event loop %lld ms", longestCall,
          longestPause);
    QVERIFY2(longestCall < 100, qPrintable(QString::number(longestCall)));
    // Held by the server, the loop would stop for good (the client library gives up on an
    // answer after 30 s); the bound leaves room for a busy machine. Under ThreadSanitizer the
    // loop also waits while the sanitizer names the frames of a report to match them against
    // its suppressions, some hundreds of ms on a loaded machine.
#if defined(__SANITIZE_THREAD__)
    constexpr qint64 pauseBound = 3000;
#else
    constexpr qint64 pauseBound = 500;
#endif
    QVERIFY2(longestPause < pauseBound, qPrintable(QString::number(longestPause)));
    // The sound thread waits for the server, and its end does not wait for it.
    QVERIFY(seen().isEmpty());
    QElapsedTimer ending;
    ending.start();
    QVERIFY(!player.finish(200));
    QVERIFY(ending.elapsed() < 1000);

    // The server goes away: the thread is free, takes the cue waiting (silent, since there is
    // no output) and ends.
    server.close();
    QTRY_VERIFY_WITH_TIMEOUT(!seen().isEmpty(), Patience);
    QCOMPARE_NE(seen().front(), AudioSinkCuePlayer::Outcome::Playing);
    QVERIFY(player.finish(Patience));
}

void TestSoundServer::exitDoesNotWaitForTheSoundThread()
{
    QTemporaryDir dir;
    prepareGameFolder(dir.path());
    SilentServer server(dir.filePath("native"));
    QVERIFY(server.listening());

    QProcess game;
    QProcessEnvironment env;
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + dir.filePath("native"));
    env.insert(QStringLiteral("JORVASTE_PROBE_PRESSES"), QStringLiteral("5"));
    startGame(game, dir.path(), env);
    QVERIFY(game.waitForStarted(Patience));
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += game.readAllStandardOutput()).contains("pressed\n"),
                             Patience);
    QTRY_VERIFY_WITH_TIMEOUT(server.clients() > 0, 5000);
    const QList<int> presses = pressTimes(output);
    QCOMPARE(presses.size(), 5);
    qInfo("the presses held the window %s ms", output.simplified().constData());
    // The first press also loads the sound module (from a cold disk cache that may take a
    // while); none waits for the server.
    QVERIFY2(presses.front() < 1000, output.constData());
    for (int held : presses.mid(1))
        QVERIFY2(held < 100, output.constData());

    // Held in the sound thread, the game still ends at once, with its settings written.
    const QString ini = dir.filePath("jorva95.ini");
    QVERIFY(readFile(ini).startsWith("[Main]"));
    writeFile(ini, "merkki");
    QElapsedTimer ending;
    ending.start();
    ::kill(static_cast<pid_t>(game.processId()), SIGTERM);
    QVERIFY(game.waitForFinished(Patience));
    qInfo("the game ended %lld ms after SIGTERM", ending.elapsed());
    QVERIFY2(ending.elapsed() < 2000, qPrintable(QString::number(ending.elapsed())));
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
    QVERIFY2(readFile(ini).startsWith("[Main]\r\nTop="), readFile(ini).constData());
}

void TestSoundServer::laterCuesFindAServerThatComesUp_data()
{
    QTest::addColumn<bool>("upAtFirst");
    QTest::addColumn<int>("mostPresses");
    QTest::addColumn<int>("listenMs");
    // A server that starts after the first cue plays the very next one, however long that
    // takes on a busy machine. One that was there and restarts is looked for again by the
    // audio back end itself, every few seconds: the cues go on a second apart until one plays.
    QTest::newRow("starts after the first cue") << false << 1 << Patience;
    QTest::newRow("restarts after the first cue") << true << 20 << 1000;
}

void TestSoundServer::laterCuesFindAServerThatComesUp()
{
    QFETCH(bool, upAtFirst);
    QFETCH(int, mostPresses);
    QFETCH(int, listenMs);
    QTemporaryDir dir;
    PulseServer server(dir.path());
    if (upAtFirst && !server.start())
        QSKIP(qPrintable(server.whyNot()));
    QTemporaryDir gameDir;
    prepareGameFolder(gameDir.path());
    QProcess game;
    QProcessEnvironment env;
    env.insert(QStringLiteral("PULSE_SERVER"), "unix:" + server.socket());
    env.insert(QStringLiteral("JORVASTE_PROBE_PRESSES"), QStringLiteral("input"));
    // A runtime folder of its own, so that whatever the game prints is about its sound.
    const QString runtime = gameDir.filePath("runtime");
    QVERIFY(QDir().mkdir(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    startGame(game, gameDir.path(), env);
    QVERIFY(game.waitForStarted(Patience));
    auto endGame = qScopeGuard([&] {
        game.kill();
        game.waitForFinished(Patience);
    });
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += game.readAllStandardOutput()).contains("ready\n"),
                             Patience);

    // The first cue: silent without a server, heard with one, which then goes away. The time
    // after it is the sound thread's to find no server, or to see it gone.
    game.write("\n");
    QTRY_VERIFY_WITH_TIMEOUT(pressTimes(output += game.readAllStandardOutput()).size() == 1,
                             Patience);
    if (upAtFirst) {
        QTRY_VERIFY_WITH_TIMEOUT(server.streams().contains("Sink Input #"), Patience);
        server.stop();
    }
    QTest::qWait(1000);
    if (!server.start())
        QSKIP(qPrintable(server.whyNot()));
    QVERIFY(!server.streams().contains("Sink Input #"));

    // The next cues until one plays on the server that has come up; none holds the window.
    QElapsedTimer sinceStart;
    sinceStart.start();
    int presses = 0;
    bool heard = false;
    while (!heard && presses < mostPresses) {
        game.write("\n");
        ++presses;
        QTRY_VERIFY_WITH_TIMEOUT(
            pressTimes(output += game.readAllStandardOutput()).size() == presses + 1, Patience);
        QDeadlineTimer listening(listenMs);
        while (!(heard = server.streams().contains("Sink Input #")) && !listening.hasExpired())
            QTest::qWait(100);
    }
    qInfo("%s at press %d, %lld ms after the server came up", heard ? "heard" : "not heard",
          presses, sinceStart.elapsed());
    QVERIFY(heard);
    for (int held : pressTimes(output).mid(1))
        QVERIFY2(held < 100, output.constData());

    endGame.dismiss();
    ::kill(static_cast<pid_t>(game.processId()), SIGTERM);
    QVERIFY(game.waitForFinished(Patience));
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
    // The back end's words about the missing server stay off the console.
    QCOMPARE(game.readAllStandardError(), QByteArray());
}

void TestSoundServer::mixerShowsTheGamesStream_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");
    // The icon, in every row, is the one the installation puts in the icon theme.
    const QStringList ours{"application.name = \"Jorvaste 95\"", "media.role = \"game\""};
    QTest::newRow("the game's own") << QString() << QString() << ours;
    QTest::newRow("the user's role stays")
        << "PULSE_PROP"
        << "media.role=music" << QStringList{ours[0], "media.role = \"music\""};
    QTest::newRow("the user's name stays")
        << "PULSE_PROP_OVERRIDE"
        << "application.name='Oma nimi'" << QStringList{"application.name = \"Oma nimi\"", ours[1]};
}

void TestSoundServer::mixerShowsTheGamesStream()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    const QString icon = installedIconName();
    QVERIFY(!icon.isEmpty());
    expected << QStringLiteral("application.icon_name = \"%1\"").arg(icon);
    QTemporaryDir dir;
    PulseServer server(dir.path());
    if (!server.start())
        QSKIP(qPrintable(server.whyNot()));
    const QString socket = server.socket();

    QTemporaryDir gameDir;
    prepareGameFolder(gameDir.path());
    QProcess game;
    QProcessEnvironment env;
    env.insert(QStringLiteral("PULSE_SERVER"), "unix:" + socket);
    env.insert(QStringLiteral("JORVASTE_PROBE_PRESSES"), QStringLiteral("1"));
    if (!variable.isEmpty())
        env.insert(variable, value);
    startGame(game, gameDir.path(), env);
    QVERIFY(game.waitForStarted(Patience));
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += game.readAllStandardOutput()).contains("pressed\n"),
                             Patience);

    // The stream stays with the server until the next cue replaces it.
    QByteArray streams;
    QTRY_VERIFY_WITH_TIMEOUT((streams = server.streams()).contains("Sink Input #"), Patience);
    for (const QByteArray& line : streams.split('\n'))
        if (line.contains("media.") || line.contains("application.name") ||
            line.contains("application.icon_name"))
            qInfo("%s", line.trimmed().constData());
    for (const QString& property : expected)
        QVERIFY2(streams.contains(property.toUtf8()), qPrintable(property));

    ::kill(static_cast<pid_t>(game.processId()), SIGTERM);
    QVERIFY(game.waitForFinished(Patience));
    QVERIFY2(game.exitStatus() == QProcess::NormalExit && game.exitCode() == 0,
             qPrintable(QStringLiteral("status %1, code %2: %3")
                            .arg(game.exitStatus())
                            .arg(game.exitCode())
                            .arg(QString::fromLocal8Bit(game.readAllStandardError()))));
}

QTEST_GUILESS_MAIN(TestSoundServer)
#include "tst_soundserver.moc"
