// The program as app/main.cpp runs it, with a player who, once the first word is shown, opens
// the editor and in it the list named by JORVASTE_PROBE_LIST through the file dialog. With
// JORVASTE_PROBE_SAVE=1 the list, once read, is saved over its own file (Tallenna).
// It prints "reading" while the editor reads the list and "saving" while it saves it, each
// seen from the events the editor's long loop lets run, then waits to be ended.

#include "GameWindow.h"
#include "Program.h"
#include "StartUp.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

namespace {

void say(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

QMainWindow* editorWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<QMainWindow*>(top);
        if (window && window->findChild<QAction*>(QStringLiteral("mnuTiedostoAvaa")))
            return window;
    }
    return nullptr;
}

// Answers the file dialog with path, as soon as it is up.
void answerDialog(const QString& path)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, path] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(top);
            if (dialog && dialog->isVisible()) {
                poll->deleteLater();
                dialog->selectFile(path);
                QMetaObject::invokeMethod(dialog, "accept");
                return;
            }
        }
    });
    poll->start(5);
}

// Says what once the editor is disabled by its long loop (seen from the loop's events).
void sayWhileBusy(const char* what)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, what] {
        QMainWindow* editor = editorWindow();
        if (editor && !editor->isEnabled()) {
            poll->deleteLater();
            say(what);
        }
    });
    poll->start(1);
}

void trigger(QWidget* window, const char* name)
{
    if (QAction* action = window ? window->findChild<QAction*>(QLatin1String(name)) : nullptr)
        action->trigger();
    else
        std::printf("no command %s\n", name);
}

} // namespace

int main(int, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    return runProgram(argv[0], [](StartUp& startUp) {
        GameWindow* game = startUp.gameWindow();
        const QString list = qEnvironmentVariable("JORVASTE_PROBE_LIST");
        const bool save = qEnvironmentVariableIntValue("JORVASTE_PROBE_SAVE") == 1;
        QTimer::singleShot(0, game, [game, list, save] {
            trigger(game, "mnuEditori");
            QTimer::singleShot(0, qApp, [list, save] {
                answerDialog(list);
                if (!save)
                    sayWhileBusy("reading");
                trigger(editorWindow(), "mnuTiedostoAvaa");
                if (!save)
                    return;
                say("read");
                sayWhileBusy("saving");
                trigger(editorWindow(), "mnuTiedostoTallenna");
                say("saved");
            });
        });
    });
}
