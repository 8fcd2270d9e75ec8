/*
 * Checks the command line in two ways: by calling the parser directly on argument lists, and by
 * running the built program and judging its output, exit code and the files it leaves. The runs go
 * through one helper that sets up the environment, the working folder and the home folder, both of
 * them fresh temporary folders. Help and version requests must be answered with no display and no
 * files made, while other arguments must lead to the game. The expected texts come from the same
 * CommandLine functions that this test links.
 */
#include "CommandLine.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Milliseconds, the upper bound of a wait; a wait ends as soon as its condition holds, so a large
// value costs time only on failure.
constexpr int Patience = 60000;

// Every path under dir, to tell that a run left it as it was.
QStringList tree(const QString& dir)
{
    QStringList paths;
    // Hidden and System take in dot files, broken links and sockets too, which a plain listing
    // would leave out and so miss a stray settings file.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    // The iterator promises no order, so the list is sorted to compare the same from run to run.
    paths.sort();
    return paths;
}

// The built program in dir, with no display of any kind unless a Qt platform is named, and
// every per-user folder inside home: an answer that needed a display, or read or wrote
// settings, shows as a failure or as a file in one of the two folders.
void start(QProcess& program, const QString& dir, const QString& home, const QStringList& args,
           const QString& platform = {})
{
    // Starts from the test's own environment, so that what the program needs to load, such as
    // library paths, stays in place.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME",
                             "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // Environment and working folder take effect at start, so both are set before it. The call
    // does not wait for the program; the callers do.
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir);
    program.start(QStringLiteral(JORVASTE95_BINARY), args);
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the test of the same name.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void answersWithoutDisplayOrFiles_data();
    void answersWithoutDisplayOrFiles();
    void failedWriteIsAFailure();
    void otherArgumentsAreIgnored();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<CommandLine::Request>("request");

    using R = CommandLine::Request;
    QTest::newRow("none") << QStringList{} << R::Play;
    QTest::newRow("--help") << QStringList{"--help"} << R::Help;
    QTest::newRow("-h") << QStringList{"-h"} << R::Help;
    QTest::newRow("-help") << QStringList{"-help"} << R::Help;
    QTest::newRow("--h") << QStringList{"--h"} << R::Help;
    // A value given to an option that takes none does not stop the request.
    QTest::newRow("--help=x") << QStringList{"--help=x"} << R::Help;
    QTest::newRow("--version") << QStringList{"--version"} << R::Version;
    QTest::newRow("-v") << QStringList{"-v"} << R::Version;
    QTest::newRow("-version") << QStringList{"-version"} << R::Version;
    QTest::newRow("after an unknown option") << QStringList{"-x", "--version"} << R::Version;
    QTest::newRow("after a positional") << QStringList{"sana.sto", "--help"} << R::Help;
    // Help wins whichever comes first: here --version is read before it, yet the answer is Help.
    QTest::newRow("help before version") << QStringList{"--version", "--help"} << R::Help;
    // After a bare -- the rest are plain arguments, so this --help asks for nothing.
    QTest::newRow("after --") << QStringList{"--", "--help"} << R::Play;
    QTest::newRow("a cluster") << QStringList{"-hv"} << R::Play;
    QTest::newRow("three dashes") << QStringList{"---help"} << R::Play;
    QTest::newRow("a longer name") << QStringList{"--helpx"} << R::Play;
    QTest::newRow("capital") << QStringList{"-H"} << R::Play;
    QTest::newRow("lone dash") << QStringList{"-"} << R::Play;
    QTest::newRow("unknown") << QStringList{"--fullscreen", "-session", "abc"} << R::Play;
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, args);
    QFETCH(CommandLine::Request, request);
    // The rows hold the user's arguments alone; the program name goes in front, as in a real
    // argument list.
    QCOMPARE(CommandLine::parse(QStringList{QStringLiteral("jorvaste95")} + args), request);
}

void TestCommandLine::answersWithoutDisplayOrFiles_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");

    QTest::newRow("help") << "--help" << CommandLine::helpText();
    QTest::newRow("version") << "--version" << CommandLine::versionText();
}

void TestCommandLine::answersWithoutDisplayOrFiles()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QTemporaryDir home;
    QProcess program;
    // The unknown second option shows that it neither spoils the answer nor adds a complaint to
    // standard error.
    start(program, dir.path(), home.path(), {option, QStringLiteral("--ignored")});
    QVERIFY(program.waitForFinished(Patience));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), expected);
    QCOMPARE(program.readAllStandardError(), QByteArray());
    QCOMPARE(tree(dir.path()), QStringList());
    QCOMPARE(tree(home.path()), QStringList());
}

void TestCommandLine::failedWriteIsAFailure()
{
    QTemporaryDir dir;
    QTemporaryDir home;
    QProcess program;
    // Writes to this Linux device fail as if the disk were full, so the version text cannot be
    // delivered.
    program.setStandardOutputFile(QStringLiteral("/dev/full"));
    start(program, dir.path(), home.path(), {QStringLiteral("--version")});
    QVERIFY(program.waitForFinished(Patience));
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(program.readAllStandardError().startsWith("jorvaste95: "));
}

void TestCommandLine::otherArgumentsAreIgnored()
{
    QTemporaryDir dir;
    QTemporaryDir home;
    QFile dic(QDir(dir.path()).filePath(QStringLiteral("jorva95.dic")));
    QVERIFY(dic.open(QIODevice::WriteOnly));
    dic.write("kissa\r\n");
    // Closed before the start so that the word is flushed to disk when the program reads it.
    dic.close();

    // Arguments that many programs take, and one that looks like a file: the game starts as
    // without them, makes its settings and waits for the player.
    QProcess program;
    // This time a platform is named, since the game opens windows; --help stands after -- and must
    // not be answered.
    start(program, dir.path(), home.path(),
          {QStringLiteral("--fullscreen"), QStringLiteral("-hv"), QStringLiteral("muu.sto"),
           QStringLiteral("--"), QStringLiteral("--help")},
          QStringLiteral("offscreen"));
    QVERIFY(program.waitForStarted(Patience));
    QTRY_VERIFY_WITH_TIMEOUT(
        QFile::exists(QDir(dir.path()).filePath(QStringLiteral("jorva95.ini"))), Patience);
    QCOMPARE(program.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(Patience));
    // A process killed outright by the signal would count as a crash, so this shows that the
    // program caught it and left by itself.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
