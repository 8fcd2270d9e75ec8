#include "Program.h"

#include "AppAboutBox.h"
#include "AppIcon.h"
#include "Platform.h"
#include "QtCuePlayer.h"
#include "QtFileDialog.h"
#include "QtFinnishTexts.h"
#include "QtMessageBoxes.h"
#include "QtScreen.h"
#include "RandomSource.h"
#include "RunData.h"
#include "StartUp.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QThreadPool>

#include <cstdio>
#include <memory>
#include <unistd.h>

// The sanitized build's exit checks (tests/sanitizer/WidgetLeakCheck.cpp), when linked in.
extern "C" __attribute__((weak)) void jorvaste_sanitizer_exit_checks();

namespace {

// Ends the process at once with status, without the destructors and exit handlers that would
// wait for a thread held up in the audio back end or free what it still uses. (So the sanitized
// build's exit checks do not run here either: taken in the middle of the run, they would count
// what the other threads still hold as lost.)
[[noreturn]] void endNow(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

// Ends a run that has used the audio back end, once everything of the run is destroyed. Qt 6.4's
// PulseAudio back end drops its connection to the sound server in its exit-time destructor
// without holding the lock of its own thread, which may be reading a message from the server
// in that moment (the sink changing state as the game's stream leaves it): the ending process
// would crash. The library's exit-time destructors are therefore skipped; the sanitized build's
// exit checks run here instead.
[[noreturn]] void endAfterSound(int status)
{
    if (jorvaste_sanitizer_exit_checks)
        jorvaste_sanitizer_exit_checks();
    endNow(status);
}

int runGame(char* programName, const std::function<void(StartUp&)>& afterStart, bool& usedSound)
{
    // First of all: from here on a termination signal waits for the exit step instead of
    // ending the process (before this line it is the kernel's, and ends it at once).
    TerminationSignals termination;

    // The program takes no arguments: Qt gets the program name alone.
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};

    // Before any thread starts: the environment is read by the sound server's client library.
    QtCuePlayer::nameSoundStream();
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(qtArgc, qtArgv);
    // The exit step alone ends the run, with its own status.
    QApplication::setQuitOnLastWindowClosed(false);
    // Lets docks and task bars match the windows with the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(JORVASTE_APP_ID));
    // The program's icon also on the windows that set none (splash window, message boxes).
    QApplication::setWindowIcon(appIcon());
    // Qt's own texts inside the file dialog (column headers, tooltips) in Finnish too.
    const QtFinnishTexts qtTexts;

    QtMessageBoxes messages;
    QtCuePlayer cues;
    ClockRandomSource random;
    QtScreen screen;
    AppAboutBox about(screen);
    QThreadPool listTasks;
    const Platform platform{messages, cues, random, screen, about, listTasks, [](QWidget* parent) {
                                return std::unique_ptr<FileDialog>(
                                    std::make_unique<QtFileDialog>(parent));
                            }};

    RunData run;
    StartUp startUp(run, platform);
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &startUp,
                     &StartUp::requestExit);
    termination.listen();

    if (!startUp.Main())
        return startUp.exitStatus();
    if (afterStart)
        afterStart(startUp);
    QApplication::exec();
    // The exit step has written the settings; a sound thread held up by a sound server that does
    // not answer must not hold up the end of the run.
    if (!cues.finish())
        endNow(startUp.exitStatus());
    usedSound = cues.loadedModule();
    return startUp.exitStatus();
}

} // namespace

int runProgram(char* programName, const std::function<void(StartUp&)>& afterStart)
{
    bool usedSound = false;
    const int status = runGame(programName, afterStart, usedSound);
    if (usedSound)
        endAfterSound(status);
    return status;
}
