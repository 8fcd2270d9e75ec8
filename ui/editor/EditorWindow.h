#pragma once

#include "CommandGuard.h"
#include "EditorCore.h"
#include "EditorFrontEnd.h"
#include "EditorLayout.h"
#include "Platform.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class EditorHost;
class FileDialog;
class VocabularyModel;
struct RunData;

// The vocabulary editor, Form2: lays out its controls, passes each click to the editor core
// through the command guard and shows what the core did. On closing it tells the game window
// what the core decided.
class EditorWindow : public QMainWindow, private EditorFrontEnd {
    Q_OBJECT
public:
    // Creating the window is its load step: the start values. Long loops let events run
    // sliceMs apart.
    EditorWindow(RunData& run, const Platform& platform, EditorHost& host,
                 int sliceMs = EditorCore::SliceMs, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // The game window's Editor command: creates a new editor window over the host, hides the
    // host and shows the editor. The window deletes itself when it closes.
    static EditorWindow* openOver(RunData& run, const Platform& platform, EditorHost& host,
                                  int sliceMs = EditorCore::SliceMs);

    const EditorCore& core() const { return m_core; }
    const VocabularyModel& model() const { return *m_model; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs one command through the guard, then shows the core's caption and counters.
    bool command(const std::function<void()>& action);
    void add();
    void remove();
    void newList();
    void open();
    void save();
    void saveAs();
    void showClosing(const ClosingResult& result);

    void showState();
    void selectRow(int row);
    int selectedRow() const;
    void report(const QString& text);

    // EditorFrontEnd
    bool askToSave() override;
    void setBusy(bool busy) override;
    void setReading(bool reading) override;

    RunData& m_run;
    Platform m_platform;
    EditorHost& m_host;
    EditorLayout m_ui;
    std::unique_ptr<FileDialog> m_dialog; // CommonDialog1, the editor's own instance
    EditorCore m_core;
    // Declared after the core, so it goes first: the view never sees the list gone.
    std::unique_ptr<VocabularyModel> m_model;
    CommandGuard m_guard;
    bool m_busy = false;
};
