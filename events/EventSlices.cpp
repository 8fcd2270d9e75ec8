#include "EventSlices.h"

#include <QCoreApplication>

#include <utility>

EventSlices::EventSlices(std::function<void()> beforeFirstRun, int sliceMs)
    : m_beforeFirstRun(std::move(beforeFirstRun)), m_sliceMs(sliceMs)
{
    m_clock.start();
}

void EventSlices::operator()()
{
    if (++m_sinceCheck < CheckEvery)
        return;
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
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}
