#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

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

} // namespace

class TestProgramRun : public QObject {
    Q_OBJECT
private slots:
    void terminationWritesSettings_data();
    void terminationWritesSettings();
    void missingVocabularyEndsWithFailure();
    void failedExitWriteEndsWithFailure();
};

void TestProgramRun::terminationWritesSettings_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("waitMs"); // after the settings file has appeared

    QTest::newRow("in play") << 2 << 300;
    // Start-up holds the signal until the first word is shown, then ends the run.
    QTest::newRow("while the vocabulary loads") << 500000 << 0;
}

void TestProgramRun::terminationWritesSettings()
{
    QFETCH(int, words);
    QFETCH(int, waitMs);

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("jorva95.ini"));
    {
        QFile vocabulary(dir.filePath(QStringLiteral("jorva95.dic")));
        QVERIFY(vocabulary.open(QIODevice::WriteOnly));
        vocabulary.write(QByteArray("sana\r\n").repeated(words));
    }

    QProcess program;
    start(program, dir.path());
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ini), 20000);
    const QByteArray created = readFile(ini);
    QVERIFY(created.startsWith("[Main]\r\nTop="));
    QVERIFY(created.endsWith("\r\nSanasto=" + dir.path().toUtf8() +
                             "/jorva95.dic\r\nExeDir=" + dir.path().toUtf8() + "/\r\n"));

    // Mark the file so that only a write at exit can restore it.
    {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("merkki");
    }
    QTest::qWait(waitMs);
    QCOMPARE(program.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(20000));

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
    QVERIFY(program.waitForStarted());
    // The failure's message box waits for an answer that no one gives here; a termination
    // signal ends the run from the box, still as a failed start.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("jorva95.ini"))), 20000);
    QTest::qWait(300);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
}

void TestProgramRun::failedExitWriteEndsWithFailure()
{
    QTemporaryDir dir;
    {
        QFile vocabulary(dir.filePath(QStringLiteral("jorva95.dic")));
        QVERIFY(vocabulary.open(QIODevice::WriteOnly));
        vocabulary.write("sana\r\n");
        QFile settings(dir.filePath(QStringLiteral("jorva95.ini")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("Sanasto=" + dir.path().toUtf8() +
                       "/jorva95.dic\r\nExeDir=" + dir.path().toUtf8() + "/poissa/\r\n");
    }
    QProcess program;
    start(program, dir.path());
    QVERIFY(program.waitForStarted());
    QTest::qWait(500);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    // The write fails and its message waits for an answer; the next signal ends the run.
    QVERIFY(!program.waitForFinished(500));
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("poissa"))));
}

QTEST_GUILESS_MAIN(TestProgramRun)
#include "tst_programrun.moc"
