#pragma once

#include "OuterFrame.h"

#include <QList>
#include <QMargins>
#include <QSize>

#include <optional>

class QWidget;

// The frames the window manager will give these windows, asked for before any of them is
// shown, so that each can be placed on its true outer size from the start. On X11 the window
// manager is asked through _NET_REQUEST_FRAME_EXTENTS for a hidden twin of each window (same
// flags and size limits, so the same decoration) and answers in _NET_FRAME_EXTENTS; the wait
// for the answer runs events (no user input) and ends after at most timeoutMs. Without a
// window manager every frame is empty. An entry is nullopt where nothing can tell: another
// platform, a window manager that does not offer the request, or no answer in time.
QList<std::optional<QMargins>> frameExtents(const QList<const QWidget*>& windows,
                                            int timeoutMs = 500);

// Whether the display is X11 with a window manager, which frames every window it is shown.
bool x11WindowManagerRuns();

// The frame of a window just shown, once the window manager has put it on: waits while
// events (no user input) run, at most timeoutMs. Empty when no frame comes in that time.
QMargins waitForFrame(const QWidget& window, int timeoutMs);
