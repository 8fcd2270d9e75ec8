// The program with a scripted player who opens the game's New vocabulary dialog and cancels it,
// for the dialog-state test. Prints the dialog's view ("view detail" or "view list") when it is
// shown, and "closed" once the dialog is gone.

#include "GameWindow.h"
#include "Program.h"
#include "StartUp.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <cstdio>

namespace {

void say(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

} // namespace

int main(int, char** argv)
{
    return runProgram(argv[0], [](StartUp& startUp) {
        GameWindow* window = startUp.gameWindow();
        auto* action = window->findChild<QAction*>(QStringLiteral("mnuUusiSanasto"));
        if (!action) {
            say("no mnuUusiSanasto");
            return;
        }
        auto* watch = new QTimer(window);
        watch->setInterval(20);
        QObject::connect(watch, &QTimer::timeout, window, [watch] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            watch->stop();
            say(dialog->viewMode() == QFileDialog::Detail ? "view detail" : "view list");
            QObject::connect(dialog, &QObject::destroyed, [] { say("closed"); });
            dialog->reject();
        });
        watch->start();
        QTimer::singleShot(0, action, &QAction::trigger);
    });
}
