#pragma once

#include "EditorFileState.h"
#include "EditorLayout.h"
#include "Platform.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class EditorHost;
class FileDialog;
class VocabularyModel;
struct RunData;

// The vocabulary editor, Form2: words typed into a sorted list, saved to and opened from
// word-list files, and on closing optionally handed to the game as its word table.
class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    // Creating the window is its load step: the start values.
    EditorWindow(RunData& run, const Platform& platform, EditorHost& host,
                 QWidget* parent = nullptr);
    ~EditorWindow() override;

    // The game window's Editor command: creates a new editor window over the host, hides the
    // host and shows the editor. The window deletes itself when it closes.
    static EditorWindow* openOver(RunData& run, const Platform& platform, EditorHost& host);

    // Reads EditorFilePath into the list; reports its own failures.
    void OpenFile();
    // Writes the list to EditorFilePath (atomically); throws Failure, shows nothing.
    void SaveFile();
    // The caption's text before its first "-".
    QString CaptionHead() const;

    int addedCount() const { return AddedCount; }
    int deletedCount() const { return DeletedCount; }
    int editorNamed() const { return m_file.EditorNamed; }
    const QString& editorFileTitle() const { return m_file.EditorFileTitle; }
    const QString& editorFilePath() const { return m_file.EditorFilePath; }
    const VocabularyModel& model() const { return *m_model; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void add();
    void remove();
    void newList();
    void open();
    void save();
    void saveAs();

    bool closingSteps();
    void handOver();
    // UnsavedPrompt, offered only when the list holds words and EditorDirty is set.
    bool offerToSave();
    // The save New and Open offer: the Save dialog where it last was, saved when named.
    void saveOffered();
    // The end of Save and Save as: the dialog's name taken, the list saved under it.
    void saveUnderChosenName();
    void prepareDialog(bool setInitDir);
    void showCaption();
    void showCounters();
    void selectRow(int row);
    int selectedRow() const;
    void setBusy(bool busy);
    void report(const QString& text);

    RunData& m_run;
    Platform m_platform;
    EditorHost& m_host;
    EditorLayout m_ui;
    VocabularyModel* m_model;
    std::unique_ptr<FileDialog> m_dialog;
    bool m_busy = false;

    int AddedCount = 0;
    int DeletedCount = 0;
    EditorFileState m_file;
};
