#pragma once

#include "RunEnd.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class GameWindow;
class SplashWindow;
struct Platform;
struct RunData;

// The program's start: Main's steps from the splash window to the first word. The run's end
// is RunEnd's.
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
    int exitStatus() const { return m_failed ? 1 : m_end.exitStatus(); }
    bool exitStepRan() const { return m_end.exitStepRan(); }

    // A termination signal (RunEnd::requestExit). Asked for during start-up, the vocabulary's
    // load stops and the exit step runs without the game window being shown; a failure of
    // start-up then ends the run without a message.
    void requestExit() { m_end.requestExit(); }
    // The end of the desktop session (RunEnd::commitSessionData).
    void commitSessionData() { m_end.commitSessionData(); }

private:
    void placeSplash();
    void placeGameWindow();
    void showSplash();
    void settings(bool exist);
    void caption();
    void load();
    void setDefaultVocabularyItem();
    void closeSplash();
    void showGameWindow();
    bool fail(const QString& text);

    RunData& m_run;
    const Platform& m_platform;
    RunEnd m_end;
    std::unique_ptr<SplashWindow> m_splash;
    std::unique_ptr<GameWindow> m_window;
    bool m_failed = false;
    // Whether the window manager told the game window's frame before it was shown.
    bool m_frameAnswered = false;
};
