#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

// What the editor needs of the game window: where it stands (to centre over it), and the
// steps of closing the editor that act on the game window.
class EditorHost {
public:
    virtual ~EditorHost() = default;
    // The game window's outer rectangle in pixels.
    virtual QRect hostFrameGeometry() const = 0;
    // What the window manager's frame adds around the game window; the editor's frame, not
    // there until the editor is shown, is of the same kind.
    virtual QMargins hostFrameMargins() const = 0;
    virtual void hideHost() = 0;
    // The game window's caption, e.g. "omasana.sto  - Jorvaste 95".
    virtual void setHostCaption(const QString& caption) = 0;
    // mnuOletussanasto: enabled, and the tick cleared when clearTick is true.
    virtual void setDefaultVocabularyItem(bool enabled, bool clearTick) = 0;
    // ResetScore and NewWord with everything the game window shows for them.
    virtual void resetScoreAndNewWord() = 0;
    // Shows the game window with the focus on cmdUusiSana.
    virtual void showHostWithFocus() = 0;
};
