#pragma once

// What the editor's rules need from the window that shows them: the one question, and the
// busy convention while a long loop lets events run.
class EditorFrontEnd {
public:
    virtual ~EditorFrontEnd() = default;
    // UnsavedPrompt, "Sanasto ei ole tallennettu, haluatko tallentaa sen nyt?"; true for Yes.
    virtual bool askToSave() = 0;
    // The window disabled under the hourglass, or given back.
    virtual void setBusy(bool busy) = 0;
    // While a file is read: the empty stand-in list shown in the list's place, or the list again.
    virtual void setReading(bool reading) = 0;
};
