// A pending end of the run stops the long loops where they let events run: the event slices,
// a list's read, the word table's load and a list's save, each leaving its target as it was.

#include "EventSlices.h"
#include "Failure.h"
#include "WordFile.h"
#include "WordTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// What codeWhenExitComesDuring gives when the loop ended before it let any events run, so
// that the request came too late to meet it.
constexpr int EndedFirst = -1;

// Runs loop with an end of the run asked for by an event that comes while it runs (as a
// termination signal's notifier does); the code it fails with, 0, or EndedFirst.
int codeWhenExitComesDuring(const std::function<void()>& loop)
{
    // Comes with the first events the loop lets run; dropped with its context when the loop
    // lets none run.
    bool asked = false;
    QObject context;
    QTimer::singleShot(0, &context, [&asked] {
        asked = true;
        requestLoopExit();
    });
    int code = 0;
    try {
        loop();
    } catch (const Failure& failure) {
        code = failure.code();
    }
    clearLoopExit();
    return asked ? code : EndedFirst;
}

struct CountingBusy : BusyWindow {
    void beginBusy() override { ++begun; }
    void endBusy() override { ++ended; }
    int begun = 0;
    int ended = 0;
};

// A medium that takes a few milliseconds over every read, as a network share does: a load
// from it passes its first slice of time within a few chunks, however fast the machine is.
class SlowMedium : public QIODevice {
public:
    explicit SlowMedium(qint64 lines) : m_left(lines * Line.size())
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        QThread::msleep(2);
        const qint64 n = std::min(maxSize, m_left);
        for (qint64 i = 0; i < n; ++i)
            data[i] = Line[(m_given + i) % Line.size()];
        m_given += n;
        m_left -= n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    static constexpr QByteArrayView Line{"sana\r\n"};
    qint64 m_left;
    qint64 m_given = 0;
};

QByteArray manyWords()
{
    return QByteArray("sana\r\n").repeated(20000000);
}

} // namespace

class TestLoopExit : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { clearLoopExit(); }
    void slicesStopOnlyWhenAsked();
    void readStops();
    void loadLeavesTheTable();
    void saveLeavesTheEarlierFile();
};

void TestLoopExit::slicesStopOnlyWhenAsked()
{
    EventSlices events({}, 1);
    QThread::msleep(5);
    for (int i = 0; i < 1000; ++i)
        events(); // nothing pending: events run, nothing thrown
    QVERIFY(events.ran());

    // Asked for by an event: the slice that runs it throws right after.
    QMetaObject::invokeMethod(
        this, [] { requestLoopExit(); }, Qt::QueuedConnection);
    int code = 0;
    int calls = 0;
    try {
        for (; calls < 1000000; ++calls)
            events();
    } catch (const Failure& failure) {
        code = failure.code();
    }
    QCOMPARE(code, FailureCode::ExitRequested);
    QVERIFY(calls < 1000000);
    // Still pending: every later pass stops at once, without running events.
    QVERIFY(loopExitRequested());
    QVERIFY_THROWS_EXCEPTION(Failure, letEventsRun());
    clearLoopExit();
    QVERIFY(!loopExitRequested());
    letEventsRun();
}

void TestLoopExit::readStops()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("suuri.sto"));
    writeFile(path, manyWords());
    CountingBusy busy;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(codeWhenExitComesDuring([&] { readWordListFile(path, &busy); }),
             FailureCode::ExitRequested);
    QVERIFY2(clock.elapsed() < 1000, QByteArray::number(clock.elapsed()).constData());
    QCOMPARE(busy.begun, 1);
    QCOMPARE(busy.ended, 1); // the window given back on the way out
}

void TestLoopExit::loadLeavesTheTable()
{
    WordTable table;
    table.fill({QStringLiteral("kissa"), QStringLiteral("koira")});
    table.WordIndex = 1;
    // Far more words than the table holds, read slowly enough that the load lets events run
    // within its first chunks.
    SlowMedium medium(1000000);
    QCOMPARE(codeWhenExitComesDuring(
                 [&] { loadWordTableFrom(medium, QStringLiteral("suuri.sto"), table); }),
             FailureCode::ExitRequested);
    QCOMPARE(table.WordCount, 2);
    QCOMPARE(table.WordIndex, 1);
    QCOMPARE(table.entry(0), QStringLiteral("kissa"));
}

void TestLoopExit::saveLeavesTheEarlierFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("oma.sto"));
    writeFile(path, "vanha\r\n");
    const QStringList words(3000000, QStringLiteral("sana"));
    QCOMPARE(codeWhenExitComesDuring([&] { saveWordListFile(path, words); }),
             FailureCode::ExitRequested);
    QCOMPARE(readFile(path), QByteArray("vanha\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"oma.sto"});

    // Asked for once the last word is out, the save is whole: a save either finishes or
    // leaves the earlier file.
    saveWordListFile(path, {QStringLiteral("uusi")}, [] {});
    QCOMPARE(readFile(path), QByteArray("uusi\r\n"));
}

QTEST_GUILESS_MAIN(TestLoopExit)
#include "tst_loopexit.moc"
