// A save cut short because the process ended (a crash, a kill) must leave the list the user
// had, byte for byte.
//
// The test binary runs itself as the saving process (--save-child) and kills it with
// SIGKILL while the new list is being written:
//  - "stopped mid-write": the child stops after half of its words have gone out and says
//    so; the kill comes then, at a known point, every time.
//  - "killed on sight": the child saves at full speed; the kill comes the moment the first
//    bytes of the new list are in the new file. When the save was already over by then, the
//    run says so and tries again with a longer list, so the check never passes without a
//    kill during the save.

#include "Failure.h"
#include "WordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <optional>

#include <signal.h>
#include <unistd.h>

namespace {

const char* const ChildSwitch = "--save-child";
const QString TargetName = QStringLiteral("sanat.sto");
const QByteArray MidWrite("kesken");

QStringList numberedWords(const QString& stem, int count)
{
    QStringList words;
    words.reserve(count);
    for (int i = 0; i < count; ++i)
        words << stem + QString::number(i).rightJustified(7, u'0');
    return words;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The child: saves count words to path. With stall, it stops for good once half the words
// have been written, after telling the parent on stdout.
int saveChild(const QString& path, int count, bool stall)
{
    const QStringList words = numberedWords(QStringLiteral("uusi"), count);
    int done = 0;
    std::function<void()> afterEach = letEventsRun;
    if (stall) {
        afterEach = [&done, count] {
            if (++done < count / 2)
                return;
            std::fputs("kesken\n", stdout);
            std::fflush(stdout);
            for (;;)
                pause();
        };
    }
    try {
        saveWordListFile(path, words, afterEach);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 2;
    }
    return 0;
}

// Files in folder other than the target: what the interrupted save left.
QFileInfoList leftOver(const QString& folder)
{
    QFileInfoList found;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        if (info.fileName() != TargetName)
            found << info;
    return found;
}

// A file that process pid has open in folder, and how far into it the process is. Qt writes
// the new list into an unnamed file in the target's folder where the file system allows
// (O_TMPFILE), visible only among the process's open files.
struct OpenFile {
    QString path;
    qint64 position = 0;
};

std::optional<OpenFile> fileOpenIn(pid_t pid, const QString& folder)
{
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd :
         QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char link[4096];
        const ssize_t n =
            ::readlink(QFile::encodeName(fds + u'/' + fd).constData(), link, sizeof link - 1);
        if (n <= 0)
            continue;
        const QString path = QFile::decodeName(QByteArray(link, static_cast<int>(n)));
        if (!path.startsWith(folder + u'/'))
            continue;
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        OpenFile found{path, 0};
        for (const QByteArray& line : info.readAll().split('\n'))
            if (line.startsWith("pos:"))
                found.position = line.mid(4).trimmed().toLongLong();
        return found;
    }
    return std::nullopt;
}

} // namespace

class TestInterruptedSave : public QObject {
    Q_OBJECT
private slots:
    void killedDuringSave_data();
    void killedDuringSave();
    void stoppedOrFailedSaveKeepsTheOldFile_data();
    void stoppedOrFailedSaveKeepsTheOldFile();
};

void TestInterruptedSave::killedDuringSave_data()
{
    QTest::addColumn<bool>("stall");
    QTest::newRow("stopped mid-write") << true;
    QTest::newRow("killed on sight") << false;
}

void TestInterruptedSave::killedDuringSave()
{
    QFETCH(bool, stall);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = QDir(dir.path()).canonicalPath();
    const QString target = dir.filePath(TargetName);
    const QStringList earlierWords = numberedWords(QStringLiteral("vanha"), 3000);
    const QByteArray earlier = wordListBytes(earlierWords);
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(earlier), earlier.size());
    }

    const int counts[] = {100000, 250000, 500000, 1000000};
    bool interrupted = false;
    for (const int count : counts) {
        // A kill that came too late may have put the new list in place: start again.
        for (const QFileInfo& stale : leftOver(dir.path()))
            QFile::remove(stale.filePath());
        QFile::remove(target);
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }

        const QByteArray newBytes = wordListBytes(numberedWords(QStringLiteral("uusi"), count));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(ChildSwitch), target, QString::number(count),
                     stall ? QStringLiteral("stall") : QStringLiteral("run")});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        const pid_t pid = static_cast<pid_t>(child.processId());
        std::optional<OpenFile> writing;
        if (stall) {
            QVERIFY2(child.waitForReadyRead(60000), "the child never reached the middle");
            QCOMPARE(child.readLine().trimmed(), MidWrite);
            // Half the list is out: the new file is open, partly written.
            writing = fileOpenIn(pid, folder);
            QVERIFY2(writing, "the stopped child has no file open in the folder");
            QVERIFY(writing->position > 0);
            QVERIFY(writing->position < newBytes.size());
        } else {
            // Kill as soon as the child's new file in the folder holds its first bytes.
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < 60000 && !child.waitForFinished(0)) {
                writing = fileOpenIn(pid, folder);
                if (writing && writing->position > 0)
                    break;
                ::usleep(50);
            }
        }
        if (child.state() != QProcess::NotRunning)
            ::kill(pid, SIGKILL); // not reaped yet, so pid is still the child's
        QVERIFY(child.waitForFinished(60000) || child.state() == QProcess::NotRunning);

        const QByteArray now = bytesOf(target);
        if (!writing || writing->position == 0 || child.exitStatus() == QProcess::NormalExit ||
            now == newBytes) {
            QVERIFY2(!stall, "the stopped child finished its save");
            if (child.exitStatus() == QProcess::NormalExit)
                QCOMPARE(child.exitCode(), 0);
            qInfo("the kill came after the save of %d words had ended; trying a longer list",
                  count);
            continue;
        }
        // Killed during the save: the list the user had is there, unchanged.
        QCOMPARE(now, earlier);
        qInfo("killed once %lld of %lld bytes were written",
              static_cast<long long>(writing->position), static_cast<long long>(newBytes.size()));
        for (const QFileInfo& partial : leftOver(dir.path()))
            qInfo("the killed save left %s (%lld bytes)", qPrintable(partial.fileName()),
                  static_cast<long long>(partial.size()));
        QCOMPARE(readWordListFile(target), earlierWords);
        interrupted = true;
        break;
    }
    QVERIFY2(interrupted, "no kill came during a save, even of the longest list");

    // Whatever the killed save left behind, the next save goes through.
    const QStringList next = numberedWords(QStringLiteral("seuraava"), 10);
    saveWordListFile(target, next);
    QCOMPARE(readWordListFile(target), next);
}

void TestInterruptedSave::stoppedOrFailedSaveKeepsTheOldFile_data()
{
    // The save encodes and writes block by block: a stop or a word with no Windows-1252 form
    // met after blocks have gone out must still leave the old file as it was, and no other.
    QTest::addColumn<int>("stopAt");    // the call of afterEach that throws; 0: never
    QTest::addColumn<int>("badWordAt"); // the index of a word outside Windows-1252; -1: none
    QTest::addColumn<int>("code");
    QTest::newRow("stopped at the first word") << 1 << -1 << FailureCode::ExitRequested;
    QTest::newRow("stopped after many blocks") << 150000 << -1 << FailureCode::ExitRequested;
    QTest::newRow("bad first word") << 0 << 0 << FailureCode::BadFileName;
    QTest::newRow("bad word after many blocks") << 0 << 199999 << FailureCode::BadFileName;
}

void TestInterruptedSave::stoppedOrFailedSaveKeepsTheOldFile()
{
    QFETCH(int, stopAt);
    QFETCH(int, badWordAt);
    QFETCH(int, code);
    QTemporaryDir dir;
    const QString target = dir.filePath(TargetName);
    const QStringList earlier = numberedWords(QStringLiteral("vanha"), 3);
    saveWordListFile(target, earlier);
    const QByteArray before = bytesOf(target);

    QStringList words = numberedWords(QStringLiteral("uusi"), 200000);
    if (badWordAt >= 0)
        words[badWordAt] = QStringLiteral("\u4e2d");
    int calls = 0;
    int failed = 0;
    try {
        saveWordListFile(target, words, [&] {
            if (++calls == stopAt)
                throw Failure(FailureCode::ExitRequested);
        });
    } catch (const Failure& failure) {
        failed = failure.code();
        if (code == FailureCode::BadFileName)
            QCOMPARE(failure.path(), target);
    }
    QCOMPARE(failed, code);
    QCOMPARE(bytesOf(target), before);
    QVERIFY(leftOver(dir.path()).isEmpty());
}

int main(int argc, char** argv)
{
    if (argc == 5 && qstrcmp(argv[1], ChildSwitch) == 0) {
        QCoreApplication app(argc, argv);
        return saveChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                         qstrcmp(argv[4], "stall") == 0);
    }
    QCoreApplication app(argc, argv);
    TestInterruptedSave test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_interruptedsave.moc"
