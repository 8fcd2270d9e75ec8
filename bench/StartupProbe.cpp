// The program's start-up as app/main.cpp runs it, ended once the first game is shown.
//
// Without arguments the exit step runs as soon as the event loop has had its first turn.
// --first-paint: the exit step runs once the game window's first frame is painted and the
// window system has it; that moment and the peak memory until then go to standard output
// (see FirstPaint.h).
// --print-size: prints the game window's size as "<width>x<height>" (the blank floor's size).
// --census: prints what the game window shows (see windowCensus), for the same-result floor.

#include "FirstPaint.h"
#include "GameWindow.h"
#include "Program.h"
#include "StartUp.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

StartUp* g_startUp = nullptr;
bool g_firstPaint = false;

// Watches from the moment the application exists, so that a paint during start-up counts too.
void watchFirstPaint()
{
    if (!g_firstPaint)
        return;
    auto* watch = new FirstPaint(QStringLiteral("Form1"), [] {
        if (g_startUp)
            g_startUp->requestExit();
    });
    watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    g_firstPaint = std::strcmp(mode, "--first-paint") == 0;
    return runProgram(argv[0], [mode](StartUp& startUp) {
        g_startUp = &startUp;
        if (std::strcmp(mode, "--print-size") == 0) {
            const QSize size = startUp.gameWindow()->size();
            std::printf("%dx%d\n", size.width(), size.height());
        } else if (std::strcmp(mode, "--census") == 0) {
            for (const QString& line : windowCensus(*startUp.gameWindow()))
                std::printf("%s\n", qPrintable(line));
        }
        std::fflush(stdout);
        if (!g_firstPaint)
            QTimer::singleShot(0, &startUp, &StartUp::requestExit);
    });
}
