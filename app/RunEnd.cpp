#include "RunEnd.h"

#include "EventSlices.h"
#include "Failure.h"
#include "GameWindow.h"
#include "MessageBoxes.h"
#include "MessageTexts.h"
#include "Platform.h"
#include "RunData.h"
#include "SettingsSteps.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

RunEnd::RunEnd(RunData& run, const Platform& platform, QObject* parent)
    : QObject(parent), m_run(run), m_platform(platform)
{
    // Connected from the start: the session may end while the vocabulary still loads.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, &RunEnd::commitSessionData);
        connect(app, &QCoreApplication::aboutToQuit, this, &RunEnd::quitting);
    }
}

RunEnd::~RunEnd()
{
    // The run this object ended is over, and with it any exit it asked the loops for.
    clearLoopExit();
}

void RunEnd::requestExit()
{
    m_terminationRequested = true;
    // A load or a save under way stops at its next slice of events.
    requestLoopExit();
    if (m_reportingFailure) {
        // Told to end while a failure is on the screen: the message box gives way and the
        // run ends as failed.
        QCoreApplication::exit(1);
        return;
    }
    if (!m_started)
        return;
    // Queued, so that a loop that let the request in unwinds first and the exit step runs
    // after it, from the event loop.
    QMetaObject::invokeMethod(this, &RunEnd::closeForExit, Qt::QueuedConnection);
}

void RunEnd::closeForExit()
{
    if (!m_exitRan)
        m_window->close();
}

void RunEnd::commitSessionData()
{
    if (!m_started) {
        requestExit();
        return;
    }
    if (m_exitRan)
        return;
    m_terminationRequested = true;
    // The run may go on (the user can cancel the logout): the vocabulary in play stays what
    // it was, even though the file may name the default one.
    const QString inPlay = m_run.VocabularyPath;
    const QString path = exitSettingsPath(m_run);
    const SettingsValues values = exitSettingsValues(m_run, *m_window);
    m_committed.reset();
    if (writeSettings() == 0) {
        m_committed.emplace(path, values);
        m_run.VocabularyPath = inPlay;
        return;
    }
    // Reported on standard error: the session ends without the settings, and so does the run.
    m_exitRan = true;
    m_exitStatus = 1;
    requestLoopExit();
    QCoreApplication::exit(m_exitStatus);
}

void RunEnd::exitStep()
{
    if (m_exitRan)
        return;
    m_exitRan = true;
    // The run ends: a loop still under way (the window closed while it loaded) stops too.
    requestLoopExit();
    m_exitStatus = writeOnce();
    QCoreApplication::exit(m_exitStatus);
}

void RunEnd::quitting()
{
    // The run ends without the window having closed (told so from outside): the settings
    // still go to disk, and nobody waits for a message. Before the first word the exit step
    // of start-up has that part.
    if (m_exitRan || !m_started)
        return;
    m_exitRan = true;
    m_terminationRequested = true;
    m_exitStatus = writeOnce();
}

void RunEnd::report(QWidget* parent, const QString& text)
{
    if (m_terminationRequested) {
        std::fputs(standardErrorLine(text).toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        return;
    }
    m_reportingFailure = true;
    m_platform.messages.inform(parent, text);
    m_reportingFailure = false;
}

int RunEnd::writeOnce()
{
    if (m_committed && m_committed->first == exitSettingsPath(m_run)) {
        const SettingsValues now = exitSettingsValues(m_run, *m_window);
        const SettingsValues& then = m_committed->second;
        if (now.Top == then.Top && now.Left == then.Left && now.Sanasto == then.Sanasto &&
            now.ExeDir == then.ExeDir)
            return 0;
    }
    return writeSettings();
}

int RunEnd::writeSettings()
{
    std::optional<Failure> failed;
    try {
        WriteSettings(m_run, *m_window);
        return 0;
    } catch (const Failure& failure) {
        failed = failure;
    } catch (...) {
        failed = Failure(FailureCode::InternalError, exitSettingsPath(m_run));
    }
    const QString text = exitFailureText(*failed, exitSettingsPath(m_run));
    // The exit step holds the hourglass; the message wants an answer, so over it the pointer
    // is the ordinary one.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    report(m_window, text);
    QGuiApplication::restoreOverrideCursor();
    return 1;
}
