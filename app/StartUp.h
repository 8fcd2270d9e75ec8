#pragma once

#include "Settings.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class GameWindow;
class SplashWindow;
struct Platform;
struct RunData;

// The program's start and end: Main's steps from the splash window to the first word, and
// the exit step that writes the settings and ends the run, for every way of closing.
class StartUp : public QObject {
    Q_OBJECT
public:
    StartUp(RunData& run, const Platform& platform, QObject* parent = nullptr);
    ~StartUp() override;

    // Runs start-up. true: the game window shows the first word and the program runs on
    // events. false: the run is over and exitStatus() is the status to end it with; either a
    // failure has been reported (status 1) and the game window was never shown, or an exit was
    // asked for while the vocabulary loaded, and the exit step has run.
    bool Main();

    GameWindow* gameWindow() const { return m_window.get(); }
    SplashWindow* splashWindow() const { return m_splash.get(); }

    // The status to end the program with once the exit step has run: 0, or 1 when the
    // settings could not be written (or start-up failed).
    int exitStatus() const { return m_exitStatus; }
    bool exitStepRan() const { return m_exitRan; }

    // Ends the run as closing the game window does (a termination signal). A long loop under
    // way (a load or a save) stops first, leaving what it worked on as it was, and the exit
    // step follows. Asked for during start-up, the vocabulary's load stops and the exit step
    // runs without the game window being shown; a failure of start-up then ends the run
    // without a message. While a failure of start-up or of the exit step is on the screen,
    // it closes the message and ends the run.
    void requestExit();

    // The end of the desktop session: the settings are written now, since the session may
    // end the process without closing any window. The run goes on until it is told to end;
    // an exit that follows writes again only what has changed since, so a session's end
    // writes the file once. During start-up the session's end ends the run (requestExit).
    void commitSessionData();

private:
    void placeWindows();
    void setDefaultVocabularyItem();
    bool fail(const QString& text);
    void reportStartUpFailure(const QString& text);
    void closeForExit();
    void exitStep();
    void quitting();
    int writeOnce(); // the exit's write, unless the session's write already holds the same
    int writeSettings(bool report);

    RunData& m_run;
    const Platform& m_platform;
    std::unique_ptr<SplashWindow> m_splash;
    std::unique_ptr<GameWindow> m_window;
    bool m_started = false;
    bool m_exitRequested = false;
    bool m_reportingFailure = false;
    bool m_exitRan = false;
    // Where and what the end of the session wrote, while the file holds it.
    std::optional<std::pair<QString, SettingsValues>> m_committed;
    int m_exitStatus = 0;
};
