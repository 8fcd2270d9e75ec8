// The real program started on vocabularies that are sparse files of gigabytes: each reaches
// the game within seconds at a bounded peak memory, and the run then ends normally.

#include "FileBytes.h"
#include "ProcessFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

constexpr int Patience = 60000;
constexpr qint64 GiB = 1024LL * 1024 * 1024;

// The process's peak resident memory in KiB, from /proc.
qint64 peakKiB(const QProcess& program)
{
    const QByteArray peak = procField(program.processId(), QStringLiteral("status"), "VmHWM");
    return peak.isEmpty() ? -1 : peak.split(' ').first().toLongLong();
}

} // namespace

class TestHugeVocabulary : public QObject {
    Q_OBJECT
private slots:
    void reachesTheGame_data();
    void reachesTheGame();
};

void TestHugeVocabulary::reachesTheGame_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("64 GB sparse") << 64 * GiB << QByteArray();
    QTest::newRow("1 GB sparse, no line end") << GiB << QByteArray("x");
    QTest::newRow("16 GB sparse, words at the end") << 16 * GiB << QByteArray("\r\nkissa\r\n");
}

void TestHugeVocabulary::reachesTheGame()
{
    QFETCH(qint64, size);
    QFETCH(QByteArray, tail);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("jorva95.ini"));
    const QString dic = dir.filePath(QStringLiteral("jorva95.dic"));
    {
        QFile file(dic);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size - tail.size()));
        QVERIFY(file.seek(size - tail.size()));
        QCOMPARE(file.write(tail), tail.size());
    }

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    program.setProgram(QStringLiteral(JORVASTE95_BINARY));
    QElapsedTimer timer;
    timer.start();
    program.start();
    QVERIFY(program.waitForStarted(Patience));
    // The settings file is made before the load, and the vocabulary is closed when it ends.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ini) && !holdsOpen(program.processId(), dic), Patience);
    const qint64 elapsed = timer.elapsed();
    QCOMPARE(program.state(), QProcess::Running);
    const qint64 peak = peakKiB(program);
    qInfo("to the game %lld ms, peak memory %lld KiB", elapsed, peak);

    // In play, a termination signal ends the run normally; a failed start would end with 1.
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(Patience));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(readFile(ini).startsWith("[Main]\r\n"));

    QVERIFY2(elapsed < 10000, qPrintable(QString::number(elapsed)));
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitized build's own shadow memory is no part of the program's.
    QVERIFY2(peak > 0 && peak < 150 * 1024, qPrintable(QString::number(peak)));
#endif
}

QTEST_GUILESS_MAIN(TestHugeVocabulary)
#include "tst_hugevocabulary.moc"
