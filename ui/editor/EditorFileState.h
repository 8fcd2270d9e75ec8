#pragma once

#include <QString>

class FileDialog;

// What the editor knows of its file: whether the list counts as named, the file's title and
// path as the dialog reported them, and the caption that names the file, from which the
// commands read the name back. Each command's change to them is one call here; the window
// shows caption() as its title.
class EditorFileState {
public:
    static const QString UnnamedCaption; // "omasana.sto - Sanastoeditori"

    int EditorNamed = 0;
    QString EditorFileTitle;
    QString EditorFilePath;

    const QString& caption() const { return m_caption; }
    // The caption's text before its first "-": for a caption built here, the name and the
    // blank before the dash.
    QString CaptionHead() const;

    // Window creation and New: unnamed, shown as "omasana.sto".
    void startUnnamed();
    // The name the dialog reports; a cancelled dialog never gets here.
    void takeName(const FileDialog& dialog);
    // Whether Save asks for a name: while the list is unnamed, or while no file has been
    // chosen in this window's dialog yet, so that Save never ends without writing or asking.
    bool saveAsksForName(const FileDialog& dialog) const;
    // The caption after a save of a non-empty list: the title in lower case.
    void showSavedName();
    // The caption after an open, and after the save on closing: the title in its own case.
    void showOwnName();
    // The name OpenFile remembers before it reads, and shows again when the read fails:
    // CaptionHead without its blanks.
    QString rememberedName() const;
    void showName(const QString& name);
    // The game window's caption after a hand-over: CaptionHead unstripped, so a caption built
    // here gives two blanks before the dash.
    QString gameCaption() const;

private:
    QString m_caption = UnnamedCaption;
};
