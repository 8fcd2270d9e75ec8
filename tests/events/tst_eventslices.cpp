/*
 * Calls an EventSlices object once per loop item and checks when it lets queued events run. Each
 * 64th call reads the clock; if the slice has passed, the callback given at construction is
 * called, once in the object's life, and pending events run. ran() then tells that this happened.
 * Queued calls and zero timers serve as probes, since they fire only when events are processed.
 */
#include "EventSlices.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QTimer>

class tst_EventSlices : public QObject {
    Q_OBJECT
private slots:
    void runsPendingEventsOnceASliceHasPassed();
    void aShortLoopRunsNone();
    void slicesRunEventsOnceASliceHasPassed();
    void loopWithinASliceRunsNoEvents();
};

void tst_EventSlices::runsPendingEventsOnceASliceHasPassed()
{
    int busy = 0;
    bool delivered = false;
    EventSlices events([&] { ++busy; }, 5);
    QMetaObject::invokeMethod(
        this,
        [&] {
            delivered = true;
            QCOMPARE(busy, 1);
        },
        Qt::QueuedConnection);
    // Longer than the 5 ms slice, so the next reading of the clock finds it passed.
    QThread::msleep(10);
    // The clock is read every few items, so a whole batch of calls may pass first.
    for (int i = 0; i < 200 && !delivered; ++i)
        events();
    QVERIFY(delivered);
    QVERIFY(events.ran());
    QCOMPARE(busy, 1); // the window is made busy once, before events first run

    delivered = false;
    QMetaObject::invokeMethod(
        this, [&] { delivered = true; }, Qt::QueuedConnection);
    QThread::msleep(10);
    for (int i = 0; i < 200 && !delivered; ++i)
        events();
    QVERIFY(delivered);
    QCOMPARE(busy, 1);
}

void tst_EventSlices::aShortLoopRunsNone()
{
    int busy = 0;
    bool delivered = false;
    EventSlices events([&] { ++busy; }, 60000);
    QMetaObject::invokeMethod(
        this, [&] { delivered = true; }, Qt::QueuedConnection);
    for (int i = 0; i < 1000; ++i)
        events();
    QVERIFY(!delivered);
    QVERIFY(!events.ran());
    QCOMPARE(busy, 0);
    QCoreApplication::processEvents(); // leave nothing queued behind
}

void tst_EventSlices::slicesRunEventsOnceASliceHasPassed()
{
    int busy = 0;
    bool timerRan = false;
    bool busyWhenRan = false;
    QTimer::singleShot(0, this, [&] {
        timerRan = true;
        busyWhenRan = busy == 1;
    });
    EventSlices events([&] { ++busy; }, 0);
    // 63 calls stay one short of the first reading; the next call makes it, and with a slice of 0
    // events run at once.
    for (int i = 0; i < 63; ++i)
        events();
    QVERIFY(!timerRan); // the clock is read every 64 items only
    events();
    QVERIFY(timerRan);
    QVERIFY(busyWhenRan);
    for (int i = 0; i < 1000; ++i)
        events();
    QCOMPARE(busy, 1);
    QVERIFY(events.ran());
}

void tst_EventSlices::loopWithinASliceRunsNoEvents()
{
    bool timerRan = false;
    QTimer::singleShot(0, this, [&] { timerRan = true; });
    int busy = 0;
    EventSlices events([&] { ++busy; }, 60 * 60 * 1000);
    for (int i = 0; i < 100000; ++i)
        events();
    QVERIFY(!timerRan);
    QCOMPARE(busy, 0);
    QVERIFY(!events.ran());
    // Lets the timer fire while the variable its lambda refers to still exists.
    QTRY_VERIFY(timerRan);
}

QTEST_GUILESS_MAIN(tst_EventSlices)
#include "tst_eventslices.moc"
