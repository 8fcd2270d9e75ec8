#pragma once

#include <QString>

class QWidget;

// The program's message boxes, passed to the windows so tests can answer them.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A plain box titled "Jorvaste 95" with an OK button and no icon.
    virtual void inform(QWidget* parent, const QString& text) = 0;
    // The editor's one question, "Sanasto ei ole tallennettu, haluatko tallentaa sen nyt?":
    // titled "Sanastoeditori", Yes and No with Yes the default, the exclamation icon.
    // True for Yes.
    virtual bool askToSave(QWidget* parent) = 0;
};
