#pragma once

#include "BusyWindow.h"
#include "CommandGuard.h"
#include "EditorHost.h"
#include "Platform.h"
#include "SoundCue.h"

#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QSizeF>

#include <functional>
#include <memory>

class EditorWindow;
class FileDialog;
class GameCore;
class GameWindowLayout;
struct GuessResult;
struct NewWordResult;
struct RunData;

// The game window, Form1. Its public face towards start-up (Main); the controls and the letter
// pad live inside. The rules of its commands are the game core's; the window draws what they
// give and what the game and the score then hold.
class GameWindow : public QMainWindow, public EditorHost, public BusyWindow {
    Q_OBJECT
public:
    // Creating the window is its load step: it fixes the sound-cue paths from the current
    // directory.
    GameWindow(RunData& run, const Platform& platform, QWidget* parent = nullptr);
    ~GameWindow() override;

    // Outer (frame) size and position in twips, as start-up and the settings use them.
    // Until the window manager has framed the window, its outer size is the window plus the
    // assumed frame (none unless set).
    QSizeF outerSizeTwips() const;
    void setAssumedFrame(const QMargins& frame);
    void moveOuterTwips(double left, double top);
    double outerLeftTwips() const; // the normal position, also while minimised
    double outerTopTwips() const;

    // mnuOletussanasto: its tick, and its state at start-up for the vocabulary path.
    bool defaultVocabularyTicked() const;
    void setDefaultVocabularyTicked(bool ticked);
    void setStartUpDefaultItem(const QString& vocabularyPath);

    // Start-up's last steps: clear the game, ResetScore, NewWord, with the display.
    void startFirstGame();

    // The exit step's middle: write the settings and end the run. Main sets it; the window
    // runs it for every way of closing, between disabling itself and restoring the pointer.
    void setExitStep(std::function<void()> step);

    // EditorHost
    QRect hostFrameGeometry() const override;
    QMargins hostFrameMargins() const override;
    void hideHost() override;
    void setHostCaption(const QString& caption) override;
    void setDefaultVocabularyItem(bool enabled, bool clearTick) override;
    void resetScoreAndNewWord() override;
    void showHostWithFocus() override;

    // BusyWindow (a New vocabulary load)
    void beginBusy() override;
    void endBusy() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void letterClicked(int index);
    void newWordFromButton();
    void newWordFromMenu();
    void newVocabulary();
    void toggleDefaultVocabulary();
    void openEditor();
    void showAbout();
    void quit();

    void showNewWord(const NewWordResult& result);
    void showNewGame(); // the score and the new word
    void showWord();    // a word just drawn: the pad enabled, no figure, no message, the mask
    void showDefaultItem();
    void showGuess(const GuessResult& result);
    void showScore();
    void setMessage(const QString& text);
    void describeFigure();
    void describeWord();
    QPoint outerTopLeft() const;
    void setHourglass();
    void restorePointer();

    RunData& m_run;
    Platform m_platform;
    // Every command runs through it; a failure that escapes one is reported, never passed to Qt.
    CommandGuard m_guard;
    std::unique_ptr<GameWindowLayout> m_controls;
    std::unique_ptr<FileDialog> m_dialog; // CommonDialog1, one for the window's life
    std::unique_ptr<GameCore> m_core;
    // The editor opened over this window while it is open; it deletes itself when it closes.
    QPointer<EditorWindow> m_editor;
    SoundCues m_cues; // fixed by the load step
    std::function<void()> m_exitStep;
    QString GuessLetter;
    QMargins m_assumedFrame;
    bool m_hourglass = false;
};
