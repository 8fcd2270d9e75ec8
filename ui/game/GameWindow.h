#pragma once

#include "EditorHost.h"
#include "WordFile.h"

#include <QMainWindow>
#include <QSizeF>

#include <functional>

struct Platform;
struct RunData;

// The game window, Form1. Its public face towards start-up (Main); the controls, the letter
// pad and the commands live inside.
class GameWindow : public QMainWindow, public EditorHost, public BusyWindow {
    Q_OBJECT
public:
    // Creating the window is its load step: it fixes the sound-cue paths from the current
    // directory.
    GameWindow(RunData& run, const Platform& platform, QWidget* parent = nullptr);

    // Outer (frame) size and position in twips, as start-up and the settings use them.
    QSizeF outerSizeTwips() const;
    void moveOuterTwips(double left, double top);
    double outerLeftTwips() const; // the normal position, also while minimised
    double outerTopTwips() const;

    bool defaultVocabularyTicked() const;
    void setDefaultVocabularyTicked(bool ticked);

    // Start-up's last steps: clear the game, ResetScore, NewWord, with the display.
    void startFirstGame();

    // The exit step's middle: write the settings and end the run. Main sets it; the window
    // runs it for every way of closing, between disabling itself and restoring the pointer.
    void setExitStep(std::function<void()> step);

    // EditorHost
    QRect hostFrameGeometry() const override;
    void hideHost() override;
    void setHostCaption(const QString& caption) override;
    void setDefaultVocabularyItem(bool enabled, bool clearTick) override;
    void resetScoreAndNewWord() override;
    void showHostWithFocus() override;

    // BusyWindow (a New vocabulary load)
    void beginBusy() override;
    void endBusy() override;
};
