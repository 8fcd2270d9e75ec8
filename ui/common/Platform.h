#pragma once

#include <functional>
#include <memory>

class AboutBox;
class CuePlayer;
class FileDialog;
class MessageBoxes;
class RandomSource;
class Screen;
class QThreadPool;
class QWidget;

// Everything a window needs from outside itself. The program passes the real
// implementations, tests pass scripted fakes.
struct Platform {
    MessageBoxes& messages;
    CuePlayer& cues;
    RandomSource& random;
    Screen& screen;
    AboutBox& about;
    // Where the editor's long list tasks (sorting, freeing) run: not Qt's global pool, whose
    // threads the raster paint engine splits image work over and waits for, so that a sort or a
    // free queued there would hold a repaint as long as it runs. It outlives every window, and
    // waits for the tasks still running when it goes.
    QThreadPool& listTasks;
    // Each window creates its own file dialog instance (the game window once, the editor per
    // opening); parent is the window that owns it.
    std::function<std::unique_ptr<FileDialog>(QWidget* parent)> makeFileDialog;
};
