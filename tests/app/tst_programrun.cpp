#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Generous: the machine may be busy with other builds and tests.
constexpr int Patience = 60000;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The built program, started in dir with the offscreen platform.
void start(QProcess& program, const QString& dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir);
    program.setProgram(QStringLiteral(JORVASTE95_BINARY));
    program.start();
}

void terminate(const QProcess& program)
{
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
}

// Whether the process holds a descriptor of the file at path.
bool holdsOpen(const QProcess& program, const QString& path)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(program.processId()));
    const QString target = QFileInfo(path).canonicalFilePath();
    const QStringList names = fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        if (QFile::symLinkTarget(fds.filePath(name)) == target)
            return true;
    return false;
}

// A vocabulary that the program reads through a named pipe, so that the test sees when the
// load starts and decides when it ends: the load cannot finish before the pipe is closed.
class PipedVocabulary {
public:
    explicit PipedVocabulary(const QString& path) : m_path(path)
    {
        m_made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    }
    ~PipedVocabulary() { close(); }
    bool made() const { return m_made; }

    // Waits until the program has opened the pipe for reading: its load has begun.
    bool waitForReader()
    {
        QDeadlineTimer deadline(Patience);
        while (!deadline.hasExpired()) {
            m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK);
            if (m_fd >= 0)
                return ::fcntl(m_fd, F_SETFL, 0) == 0; // blocking writes from here on
            if (errno != ENXIO)
                return false;
            QTest::qWait(20);
        }
        return false;
    }
    // Writes words; blocks while the program has not taken what the pipe holds.
    bool write(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::write(m_fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n < 0 && errno != EINTR)
                return false;
            if (n > 0)
                done += n;
        }
        return true;
    }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    QString m_path;
    bool m_made = false;
    int m_fd = -1;
};

} // namespace

class TestProgramRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void terminationWritesSettings_data();
    void terminationWritesSettings();
    void missingVocabularyEndsWithFailure();
    void failedExitWriteEndsWithFailure();
};

void TestProgramRun::initTestCase()
{
    // A program that ends early makes a write to its pipe fail, not end this test.
    std::signal(SIGPIPE, SIG_IGN);
}

void TestProgramRun::terminationWritesSettings_data()
{
    QTest::addColumn<bool>("duringLoad");

    QTest::newRow("in play") << false;
    // Start-up holds the signal until the first word is shown, then ends the run.
    QTest::newRow("while the vocabulary loads") << true;
}

void TestProgramRun::terminationWritesSettings()
{
    QFETCH(bool, duringLoad);

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("jorva95.ini"));
    const QString dic = dir.filePath(QStringLiteral("jorva95.dic"));
    PipedVocabulary vocabulary(dic);
    QVERIFY(vocabulary.made());

    QProcess program;
    start(program, dir.path());
    QVERIFY(program.waitForStarted(Patience));
    QVERIFY(vocabulary.waitForReader());
    // The settings file is created before the vocabulary is read.
    const QByteArray created = readFile(ini);
    QVERIFY2(created.startsWith("[Main]\r\nTop="), created.constData());
    QVERIFY(created.endsWith("\r\nSanasto=" + dir.path().toUtf8() +
                             "/jorva95.dic\r\nExeDir=" + dir.path().toUtf8() + "/\r\n"));
    // Mark the file so that only a write at exit can restore it.
    {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("merkki");
    }

    // More words than one read of the loader takes, so that it lets events run (and meets
    // the signal) while the pipe is still open.
    const QByteArray words = QByteArray("sana\r\n").repeated(20000);
    if (duringLoad) {
        terminate(program);
        QVERIFY(vocabulary.write(words));
        // The load goes on until the pipe closes: the signal neither ended nor killed it.
        QCOMPARE(program.state(), QProcess::Running);
        QCOMPARE(readFile(ini), QByteArray("merkki"));
        vocabulary.close();
    } else {
        QVERIFY(vocabulary.write(words));
        vocabulary.close();
        // Once the file is closed start-up runs to the first word without letting events
        // run, so the signal meets the game in play.
        QTRY_VERIFY_WITH_TIMEOUT(!holdsOpen(program, dic), Patience);
        QCOMPARE(program.state(), QProcess::Running);
        terminate(program);
    }
    QVERIFY(program.waitForFinished(Patience));

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Written back: the same five lines, the position as the window stood (whole pixels, so a
    // centred half twip may have moved to the pixel's twips).
    const QByteArray written = readFile(ini);
    const QList<QByteArray> before = created.split('\n');
    const QList<QByteArray> after = written.split('\n');
    QCOMPARE(after.size(), 6);
    QCOMPARE(after.mid(3), before.mid(3));
    QCOMPARE(after.front(), QByteArray("[Main]\r"));
    for (int line : {1, 2}) {
        const QByteArray key = line == 1 ? "Top=" : "Left=";
        QVERIFY(after[line].startsWith(key));
        const double was = before[line].mid(key.size()).chopped(1).toDouble();
        const double now = after[line].mid(key.size()).chopped(1).toDouble();
        QVERIFY2(qAbs(now - was) < 15, written.constData());
    }
}

void TestProgramRun::missingVocabularyEndsWithFailure()
{
    QTemporaryDir dir;
    QProcess program;
    start(program, dir.path());
    QVERIFY(program.waitForStarted(Patience));
    // The failure's message box waits for an answer that no one gives here; a termination
    // signal ends the run from the box, still as a failed start. The settings file is made
    // just before the failed load, and no event runs between the two but in the box, so
    // the signal cannot come too early.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("jorva95.ini"))), Patience);
    terminate(program);
    QVERIFY(program.waitForFinished(Patience));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
}

void TestProgramRun::failedExitWriteEndsWithFailure()
{
    QTemporaryDir dir;
    const QString dic = dir.filePath(QStringLiteral("jorva95.dic"));
    PipedVocabulary vocabulary(dic);
    QVERIFY(vocabulary.made());
    {
        QFile settings(dir.filePath(QStringLiteral("jorva95.ini")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("Sanasto=" + dir.path().toUtf8() +
                       "/jorva95.dic\r\nExeDir=" + dir.path().toUtf8() + "/poissa/\r\n");
    }
    QProcess program;
    start(program, dir.path());
    QVERIFY(program.waitForStarted(Patience));
    QVERIFY(vocabulary.waitForReader());
    QVERIFY(vocabulary.write("sana\r\n"));
    vocabulary.close();
    QTRY_VERIFY_WITH_TIMEOUT(!holdsOpen(program, dic), Patience);

    terminate(program);
    // The write fails and its message waits for an answer: the run does not end by itself.
    QVERIFY(!program.waitForFinished(1000));
    // The next signal ends the run from the message. One that comes before the message is
    // up counts for the exit already under way, so signal until the run has ended.
    QDeadlineTimer deadline(Patience);
    while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        terminate(program);
        program.waitForFinished(500);
    }
    QCOMPARE(program.state(), QProcess::NotRunning);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("poissa"))));
}

QTEST_GUILESS_MAIN(TestProgramRun)
#include "tst_programrun.moc"
