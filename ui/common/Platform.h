#pragma once

#include <functional>
#include <memory>

class AboutBox;
class CuePlayer;
class FileDialog;
class MessageBoxes;
class RandomSource;
class Screen;
class QWidget;

// Everything a window needs from outside itself. The program passes the real
// implementations, tests pass scripted fakes.
struct Platform {
    MessageBoxes& messages;
    CuePlayer& cues;
    RandomSource& random;
    Screen& screen;
    AboutBox& about;
    // Each window creates its own file dialog instance (the game window once, the editor per
    // opening); parent is the window that owns it.
    std::function<std::unique_ptr<FileDialog>(QWidget* parent)> makeFileDialog;
};
