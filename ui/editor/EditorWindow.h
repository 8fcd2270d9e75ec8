#pragma once

#include <QMainWindow>

class EditorHost;
struct Platform;
struct RunData;

// The vocabulary editor, Form2. Placeholder until the editor lands.
class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    EditorWindow(RunData& run, const Platform& platform, EditorHost& host,
                 QWidget* parent = nullptr);

    // The game window's Editor command: creates a new editor window over the host, hides the
    // host and shows the editor. The window deletes itself when it closes.
    static EditorWindow* openOver(RunData& run, const Platform& platform, EditorHost& host);
};
