#pragma once

#include <QElapsedTimer>

#include <functional>

// Lets pending window events run once (called from inside a long loop).
void letEventsRun();

// Lets pending window events run from inside a long loop, called after every item, without
// paying for an event-loop pass per item (about a microsecond each, more than the item itself
// in the loops that load or hand over a whole word list): events run once a slice of time has
// passed since the loop began or since they last ran, so windows still repaint and take input
// within a frame. The clock is read every few items, being dearer than an item. A loop that
// ends within one slice runs no events, so no input can reach its window; beforeFirstRun
// (making a window busy) is called just before events first run.
class EventSlices {
public:
    explicit EventSlices(std::function<void()> beforeFirstRun = {}, int sliceMs = 10);
    void operator()();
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
