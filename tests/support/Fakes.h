/*
 * Lets window code run with nobody at the screen: a test queues the answers, hands the result of
 * platform() to the code under test and afterwards reads what the fakes recorded. Questions and
 * file dialogs take their answers from the front of a queue, and an empty queue means No or
 * Cancel.
 */
#pragma once

// Scripted stand-ins for the platform seams, shared by the window tests.

#include "AboutBox.h"
#include "FakeFileDialog.h"
#include "MessageBoxes.h"
#include "Platform.h"
#include "Screen.h"
#include "ScriptedRandom.h"
#include "SoundCue.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class FakeMessageBoxes : public MessageBoxes {
public:
    void inform(QWidget*, const QString& text) override { informed << text; }
    bool askToSave(QWidget*) override
    {
        // Counted before the queue is looked at, so a question nobody scripted still shows up in
        // questions.
        ++questions;
        if (saveAnswers.empty())
            return false;
        const bool answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    QStringList informed;
    int questions = 0;
    std::deque<bool> saveAnswers; // true = Yes
};

class FakeCuePlayer : public CuePlayer {
public:
    void play(const QString& path) override { played << path; }
    QStringList played;
};

class FakeScreen : public Screen {
public:
    double logicalDpi() const override { return dpi; }
    QRect geometry() const override { return rect; }
    bool titleBarOnScreen(const QRect& outer) const override
    {
        // One shared pixel of the top 20 rows is enough: with the default rect a window at top -19
        // still counts, one at -20 does not.
        return rect.intersects(QRect(outer.left(), outer.top(), outer.width(), 20));
    }
    double dpi = 96.0;
    QRect rect{0, 0, 1280, 1024};
};

class FakeAboutBox : public AboutBox {
public:
    void showAbout(QWidget* caller, Caller which) override { calls.append({caller, which}); }
    QList<QPair<QWidget*, Caller>> calls;
};

// One set of fakes and the Platform made of them. Every file dialog created through the
// platform answers from dialogAnswers and logs into dialogUses.
struct FakePlatform {
    FakeMessageBoxes messages;
    FakeCuePlayer cues;
    ScriptedRandom random;
    FakeScreen screen;
    FakeAboutBox about;
    QThreadPool listTasks;
    DialogScript dialogAnswers;
    QList<DialogUse> dialogUses;
    int dialogsCreated = 0;

    Platform platform()
    {
        // The factory captures this, and its dialogs keep references to dialogAnswers and
        // dialogUses, so the FakePlatform must outlive both.
        return Platform{messages, cues, random, screen, about, listTasks, [this](QWidget*) {
                            ++dialogsCreated;
                            return std::unique_ptr<FileDialog>(
                                std::make_unique<FakeFileDialog>(dialogAnswers, dialogUses));
                        }};
    }
};
