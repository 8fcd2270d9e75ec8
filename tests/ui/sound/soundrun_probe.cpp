// The program as app/main.cpp runs it, with a player who presses the new-word button (which
// plays a cue each time) once the first word is shown, and then waits to be ended.
// For each press it prints "press <ms>": how long the button's handler held the window.
// JORVASTE_PROBE_PRESSES says how many presses (default 3), 200 ms apart; "input" presses once
// for each line read on standard input instead, after printing "ready".

#include "GameWindow.h"
#include "Program.h"
#include "StartUp.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

namespace {

void press(QPushButton* button)
{
    QElapsedTimer held;
    held.start();
    button->click();
    std::printf("press %lld\n", static_cast<long long>(held.elapsed()));
    std::fflush(stdout);
}

// One press for each line of standard input.
void pressOnInput(QPushButton* button)
{
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, button);
    QObject::connect(input, &QSocketNotifier::activated, button, [button, input] {
        char bytes[64];
        const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (n <= 0) {
            input->setEnabled(false);
            return;
        }
        for (ssize_t i = 0; i < n; ++i)
            if (bytes[i] == '\n')
                press(button);
    });
    std::printf("ready\n");
    std::fflush(stdout);
}

void pressLater(QPushButton* button, int left)
{
    if (left <= 0) {
        std::printf("pressed\n");
        std::fflush(stdout);
        return;
    }
    QTimer::singleShot(200, button, [button, left] {
        press(button);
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
        if (qEnvironmentVariable("JORVASTE_PROBE_PRESSES") == QLatin1String("input")) {
            pressOnInput(button);
            return;
        }
        bool ok = false;
        const int presses = qEnvironmentVariableIntValue("JORVASTE_PROBE_PRESSES", &ok);
        pressLater(button, ok ? presses : 3);
    });
}
