#pragma once

#include <QElapsedTimer>

#include <functional>

// Lets pending window events run once (called from inside a long loop). Throws
// Failure(ExitRequested) when the run is to end (requestLoopExit below).
void letEventsRun();

// Lets pending window events run from inside a long loop, called after every item, without
// paying for an event-loop pass per item (about a microsecond each, more than the item itself
// in the loops that load or hand over a whole word list): events run once a slice of time has
// passed since the loop began or since they last ran, so windows still repaint and take input
// within a frame. The clock is read every few items, being dearer than an item. A loop that
// ends within one slice runs no events, so no input can reach its window; beforeFirstRun
// (making a window busy) is called just before events first run.
// When the run is to end (requestLoopExit), the events the loop lets run throw
// Failure(ExitRequested), so the loop unwinds and the exit step can follow at once.
class EventSlices {
public:
    explicit EventSlices(std::function<void()> beforeFirstRun = {}, int sliceMs = 10);
    void operator()();
    // The same after a step that costs far more than reading the clock (a chunk of a file read,
    // which a slow medium can take a large part of a second over): the clock is read every
    // time, so events run, and a pending exit stops the loop, at the first such step past the
    // slice, wherever the loop is.
    void afterChunk();
    // Whether events have run, so beforeFirstRun has been called.
    bool ran() const { return m_ran; }

private:
    static constexpr int CheckEvery = 64;
    std::function<void()> m_beforeFirstRun;
    int m_sliceMs;
    int m_sinceCheck = 0;
    bool m_ran = false;
    QElapsedTimer m_clock;
};

// The end of the run, asked for while a long loop may be letting events run: a termination
// signal, the session's end, or the exit step itself. The flag is kept on the application
// object, like the event loop it concerns: every loop of the run sees it without a global of
// its own, and a new application object (a test's) starts without it. Without an application
// object nothing is pending.
void requestLoopExit();
bool loopExitRequested();
// Takes the request back, when the run it was made for is over (a test starts the next).
void clearLoopExit();
// Throws Failure(FailureCode::ExitRequested) when an end of the run is pending.
void stopIfExitRequested();
