// The real program on a vocabulary whose reads a tracer slows to 0.3 s each, as on a network
// share: a termination that comes anywhere in the load (among the table's 32,767 words, in
// the rest of the file read past them, inside a field longer than a chunk, in a UTF-16 list)
// still ends the run within a second, through the exit step.

#include "FileBytes.h"
#include "ProcessFiles.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

constexpr int Patience = 60000;
// The reader's chunk.
constexpr qint64 Chunk = 64 * 1024;

// How far the process has read through its descriptor fd, or -1.
qint64 readPosition(qint64 pid, const QString& fd)
{
    const QByteArray position = procField(pid, QStringLiteral("fdinfo/") + fd, "pos");
    return position.isEmpty() ? -1 : position.toLongLong();
}

} // namespace

class TestSlowMedium : public QObject {
    Q_OBJECT
private slots:
    void terminationEndsTheRun_data();
    void terminationEndsTheRun();
};

void TestSlowMedium::terminationEndsTheRun_data()
{
    QTest::addColumn<QByteArray>("vocabulary");
    QTest::addColumn<qint64>("from"); // the signal once the load has read this far
    QTest::addColumn<qint64>("before");
    // Each some minutes of reading at 0.3 s a chunk: the run must not wait for them. The
    // program may read a few chunks at full speed before the tracer is in place.
    const QByteArray shortWords = QByteArray("sana\r\n").repeated(2000000);
    const QByteArray longWord = QByteArray(100, 'a') + "\r\n";
    const QByteArray longWords = longWord.repeated(2 * 32767);
    QTest::newRow("among the table's words")
        << longWords << Chunk << qint64(32767 * longWord.size());
    QTest::newRow("past the table's words")
        << shortWords << qint64(32767 * 6) + Chunk << qint64(shortWords.size());
    QTest::newRow("inside a long field") << QByteArray(12000000, 'a') << Chunk << qint64(12000000);
    // A UTF-16 list is read in chunks of twice the size, its characters two bytes each.
    const QByteArray unicodeWords =
        "\xff\xfe" + QByteArray("s\0a\0n\0a\0\r\0\n\0", 12).repeated(2000000);
    QTest::newRow("past the table's words, UTF-16")
        << unicodeWords << qint64(2 + 32767 * 12) + 2 * Chunk << qint64(unicodeWords.size());
}

void TestSlowMedium::terminationEndsTheRun()
{
    QFETCH(QByteArray, vocabulary);
    QFETCH(qint64, from);
    QFETCH(qint64, before);
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is not installed (scripts/test installs it)");

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("jorva95.ini"));
    const QString dic = dir.filePath(QStringLiteral("oma.sto"));
    writeFile(dic, vocabulary);
    const QByteArray settings = "[Main]\r\nTop=300\r\nLeft=600\r\nSanasto=" + dic.toUtf8() +
                                "\r\nExeDir=" + dir.path().toUtf8() + "/\r\n";
    writeFile(ini, "; " + settings); // rewritten at exit without the first line

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // LeakSanitizer cannot look at a process under ptrace and fails its exit; a sanitized build
    // checks the program's leaks in the runs that are not traced.
    for (const QString& options : {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("LSAN_OPTIONS")})
        if (env.contains(options))
            env.insert(options, env.value(options) + QStringLiteral(":detect_leaks=0"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    program.setProgram(QStringLiteral(JORVASTE95_BINARY));
    // Stopped as soon as the vocabulary is open, so the tracer is in place early in the load. On
    // a busy machine a short load can end before it is seen open, or run on to its end before
    // the stop takes: the run then starts again.
    qint64 pid = 0;
    QString fd;
    for (int attempt = 0; attempt < 5 && fd.isEmpty(); ++attempt) {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(Patience);
        }
        program.start();
        QVERIFY(program.waitForStarted(Patience));
        pid = program.processId();
        QDeadlineTimer deadline(10000);
        while ((fd = descriptorOf(pid, dic)).isEmpty() && !deadline.hasExpired() &&
               program.state() == QProcess::Running)
            ::usleep(100);
        if (fd.isEmpty())
            continue;
        ::kill(static_cast<pid_t>(pid), SIGSTOP);
        QTRY_VERIFY_WITH_TIMEOUT(isStopped(pid), Patience);
        // Room left for the chunk or two the load may read before the first check below.
        if (descriptorOf(pid, dic) != fd || readPosition(pid, fd) + 2 * Chunk >= before)
            fd.clear();
    }
    QVERIFY(!fd.isEmpty());

    // From here on every read of the vocabulary waits 0.3 s first (-P: only the calls on it).
    QProcess tracer;
    tracer.setProgram(strace);
    tracer.setArguments({"-f", "-o", "/dev/null", "-P", dic, "-e", "trace=read", "-e",
                         "inject=read:delay_enter=300000", "-p", QString::number(pid)});
    tracer.setProcessChannelMode(QProcess::MergedChannels);
    tracer.start();
    QVERIFY(tracer.waitForStarted(Patience));
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += tracer.readAll()).contains("attached") ||
                                 tracer.state() != QProcess::Running,
                             Patience);
    if (tracer.state() != QProcess::Running) {
        program.kill();
        program.waitForFinished(Patience);
        QSKIP(qPrintable("strace cannot trace the program here: " + QString::fromLocal8Bit(said)));
    }
    ::kill(static_cast<pid_t>(pid), SIGCONT);
    qint64 position = -1;
    QTRY_VERIFY_WITH_TIMEOUT((position = readPosition(pid, fd)) >= from, Patience);
    QVERIFY2(position < before, QByteArray::number(position).constData());

    QElapsedTimer clock;
    clock.start();
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    QVERIFY(program.waitForFinished(Patience));
    const qint64 took = clock.elapsed();
    tracer.waitForFinished(Patience);
    qInfo("ended %lld ms after the signal, the load at byte %lld", took, position);
    QVERIFY2(took < 1000, QByteArray::number(took).constData());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(readFile(ini), settings);
}

QTEST_GUILESS_MAIN(TestSlowMedium)
#include "tst_slowmedium.moc"
