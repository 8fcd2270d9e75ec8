// The program's start-up as app/main.cpp runs it, ended once the first game is shown: the
// exit step runs as soon as the event loop has had its first turn (the window's first paint).
// With --print-size it prints the game window's size as "<width>x<height>" (the minimal Qt
// program of the floor shows a window of that size).

#include "AppAboutBox.h"
#include "GameWindow.h"
#include "Platform.h"
#include "QtCuePlayer.h"
#include "QtFileDialog.h"
#include "QtMessageBoxes.h"
#include "QtScreen.h"
#include "RandomSource.h"
#include "RunData.h"
#include "StartUp.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    const bool printSize = argc > 1 && std::strcmp(argv[1], "--print-size") == 0;
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};

    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);

    QtMessageBoxes messages;
    QtCuePlayer cues;
    ClockRandomSource random;
    QtScreen screen;
    AppAboutBox about(screen);
    const Platform platform{messages, cues, random, screen, about, [](QWidget* parent) {
                                return std::unique_ptr<FileDialog>(
                                    std::make_unique<QtFileDialog>(parent));
                            }};

    RunData run;
    StartUp startUp(run, platform);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &startUp,
                     &StartUp::requestExit);

    if (const int failed = startUp.Main())
        return failed;
    if (printSize) {
        const QSize size = startUp.gameWindow()->size();
        std::printf("%dx%d\n", size.width(), size.height());
        std::fflush(stdout);
    }
    QTimer::singleShot(0, &startUp, &StartUp::requestExit);
    QApplication::exec();
    return startUp.exitStatus();
}
