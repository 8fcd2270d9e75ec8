#pragma once

#include <QMargins>
#include <QSize>

class QWidget;

// The window manager's frame around a top-level window's client area, as far as it is known.
QMargins frameMargins(const QWidget& window);

// A window's outer size in pixels. Before the window manager has framed it the frame is not
// known yet; then the client size plus the estimate is used (the margins of a window that is
// already framed, or frameEstimate()).
QSize outerSize(const QWidget& window, const QMargins& estimate);

// A guess of the frame for a window whose decoration nothing tells yet: a title bar of the
// style's height and thin borders.
QMargins frameEstimate(const QWidget& window);
