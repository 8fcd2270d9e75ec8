#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The outer frame of a top-level window: its client area and the window manager's frame
// around it, in pixels. Every window that places itself or another by its outer size uses
// these.

// The window manager's frame around the window's client area, as far as it is known; empty
// before the window manager has framed it (and on a platform without frames).
QMargins frameMargins(const QWidget& window);

// A guess of the frame for a window whose decoration nothing tells yet: a title bar of the
// style's height and thin borders.
QMargins frameEstimate(const QWidget& window);

// The window's outer size: its client size and its frame, or, before the window manager has
// framed it, the client size and assumed.
QSize outerSize(const QWidget& window, const QMargins& assumed);

// Puts window so that its outer frame's top-left corner stands at outerTopLeft. A window that
// has its own native window but is not shown yet gets its client area put inside frame, the
// frame the window manager told for it: Qt's own count of that frame is taken in from window
// events, which may still be on their way when the window manager's answer is read. Any other
// window, or one with no frame told, is moved by Qt, which places a window not made yet by the
// frame it has once it is shown.
void moveOuter(QWidget& window, const QPoint& outerTopLeft, const QMargins& frame);

// The outer top-left corner that centres an outer size over the rectangle over.
QPoint centredOver(const QRect& over, const QSize& outer);
