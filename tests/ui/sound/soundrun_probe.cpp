// The program as app/main.cpp runs it, with a player who presses the new-word button (which
// plays a cue each time) once the first word is shown, and then waits to be ended.
// For each press it prints "press <ms>": how long the button's handler held the window.
// JORVASTE_PROBE_PRESSES says how many presses (default 3), 200 ms apart.

#include "GameWindow.h"
#include "Program.h"
#include "StartUp.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

void pressLater(QPushButton* button, int left)
{
    if (left <= 0) {
        std::printf("pressed\n");
        std::fflush(stdout);
        return;
    }
    QTimer::singleShot(200, button, [button, left] {
        QElapsedTimer held;
        held.start();
        button->click();
        std::printf("press %lld\n", static_cast<long long>(held.elapsed()));
        std::fflush(stdout);
        pressLater(button, left - 1);
    });
}

} // namespace

int main(int, char** argv)
{
    return runProgram(argv[0], [](StartUp& startUp) {
        auto* button = startUp.gameWindow()->findChild<QPushButton*>(QStringLiteral("cmdUusiSana"));
        if (!button) {
            std::printf("no cmdUusiSana\n");
            std::fflush(stdout);
            return;
        }
        bool ok = false;
        const int presses = qEnvironmentVariableIntValue("JORVASTE_PROBE_PRESSES", &ok);
        pressLater(button, ok ? presses : 3);
    });
}
