#pragma once

#include <QList>
#include <QMargins>

#include <optional>

class QWidget;

// The window manager's frames on X11, for QtScreen.

// Asks the window manager, through _NET_REQUEST_FRAME_EXTENTS, which frame it will give each
// window once shown. The windows must not be shown yet: each gets its X window now (the one it
// is shown in later) and the answer comes as its _NET_FRAME_EXTENTS. Nothing is asked elsewhere
// than on X11 or of a window manager that does not offer the request.
void askX11Frames(const QList<QWidget*>& windows);

// The frame the window manager answered for window (askX11Frames). The wait for the answer
// runs events (no user input), ends as soon as the answer is in, and after at most timeoutMs.
// Without a window manager the frame is empty. nullopt where nothing can tell: another
// platform, a window manager that does not offer the request, or no answer in time.
std::optional<QMargins> answeredX11Frame(const QWidget& window, int timeoutMs);

// Whether the display is X11 with a window manager, which frames every window it is shown.
bool x11WindowManagerRuns();
