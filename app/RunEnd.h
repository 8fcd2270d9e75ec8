#pragma once

#include "Settings.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class GameWindow;
struct Platform;
struct RunData;

// The run's end: the exit step that writes the settings for every way of closing the game
// window, the end of the desktop session, and a termination signal.
//
// A quit by the player reports a failed write in a message box, which waits for an answer.
// After a termination request (a signal, the session's end, or the application told to quit
// from outside) nobody may be there to answer: a failed write is then reported on standard
// error instead, and the run ends at once with status 1.
class RunEnd : public QObject {
    Q_OBJECT
public:
    RunEnd(RunData& run, const Platform& platform, QObject* parent = nullptr);
    ~RunEnd() override;

    // The window whose position the exit step writes; set as soon as it exists.
    void setWindow(GameWindow* window) { m_window = window; }
    // The first word is shown: from now on an exit closes the game window.
    void started() { m_started = true; }

    // A termination signal. A long loop under way (a load or a save) stops first, leaving what
    // it worked on as it was, and the exit step follows by closing the game window. Before the
    // first word it is only noted (terminationRequested()): start-up stops its load and runs
    // the exit step itself. While a failure is on the screen, it closes the message and ends
    // the run.
    void requestExit();

    // The end of the desktop session: the settings are written now, since the session may
    // end the process without closing any window. The run goes on until it is told to end;
    // an exit that follows writes again only what has changed since, so a session's end
    // writes the file once. A write that fails ends the run. Before the first word the
    // session's end ends the run (requestExit).
    void commitSessionData();

    // Writes the settings and ends the run with the status. Runs once.
    void exitStep();

    // Shows text in a message box unless the run is being ended from outside, in which case
    // nobody is there to answer it; a termination request closes the box and ends the run.
    void report(QWidget* parent, const QString& text);

    bool terminationRequested() const { return m_terminationRequested; }
    int exitStatus() const { return m_exitStatus; }
    bool exitStepRan() const { return m_exitRan; }

private:
    void closeForExit();
    void quitting();
    int writeOnce();     // the exit's write, unless the session's write already holds the same
    int writeSettings(); // reports a failure

    RunData& m_run;
    const Platform& m_platform;
    GameWindow* m_window = nullptr;
    bool m_started = false;
    bool m_terminationRequested = false;
    bool m_reportingFailure = false;
    bool m_exitRan = false;
    // Where and what the end of the session wrote, while the file holds it.
    std::optional<std::pair<QString, SettingsValues>> m_committed;
    int m_exitStatus = 0;
};
