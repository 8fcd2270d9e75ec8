#include "EventSlices.h"

#include "Failure.h"

#include <QCoreApplication>
#include <QVariant>

#include <utility>

namespace {

constexpr char ExitProperty[] = "jorvasteExitRequested";

} // namespace

EventSlices::EventSlices(std::function<void()> beforeFirstRun, int sliceMs)
    : m_beforeFirstRun(std::move(beforeFirstRun)), m_sliceMs(sliceMs)
{
    m_clock.start();
}

void EventSlices::operator()()
{
    if (++m_sinceCheck < CheckEvery)
        return;
    afterChunk();
}

void EventSlices::afterChunk()
{
    m_sinceCheck = 0;
    if (m_clock.elapsed() < m_sliceMs)
        return;
    if (!m_ran) {
        m_ran = true;
        if (m_beforeFirstRun)
            m_beforeFirstRun();
    }
    letEventsRun();
    m_clock.start();
}

void letEventsRun()
{
    if (!QCoreApplication::instance())
        return;
    // A termination that the events bring (or one already pending) stops the loop here: it
    // unwinds, leaving what it was filling or writing as it was, and the exit step follows.
    stopIfExitRequested();
    QCoreApplication::processEvents();
    stopIfExitRequested();
}

void requestLoopExit()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(ExitProperty, true);
}

void clearLoopExit()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(ExitProperty, QVariant());
}

bool loopExitRequested()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->property(ExitProperty).toBool();
}

void stopIfExitRequested()
{
    if (loopExitRequested())
        throw Failure(FailureCode::ExitRequested);
}
