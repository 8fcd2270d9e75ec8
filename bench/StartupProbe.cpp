// The program's start-up as app/main.cpp runs it, ended once the first game is shown: the
// exit step runs as soon as the event loop has had its first turn (the window's first paint).
// With --print-size it prints the game window's size as "<width>x<height>" (the minimal Qt
// program of the floor shows a window of that size).

#include "GameWindow.h"
#include "Program.h"
#include "StartUp.h"

#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool printSize = argc > 1 && std::strcmp(argv[1], "--print-size") == 0;
    return runProgram(argv[0], [printSize](StartUp& startUp) {
        if (printSize) {
            const QSize size = startUp.gameWindow()->size();
            std::printf("%dx%d\n", size.width(), size.height());
            std::fflush(stdout);
        }
        QTimer::singleShot(0, &startUp, &StartUp::requestExit);
    });
}
