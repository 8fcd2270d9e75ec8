#pragma once

#include "OuterFrame.h"

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSizeF>

#include <optional>

class QWidget;

// The screen as the windows see it: its logical DPI (for twips) and its size.
class Screen {
public:
    virtual ~Screen() = default;
    virtual double logicalDpi() const = 0;
    // The whole primary screen in pixels (device-independent).
    virtual QRect geometry() const = 0;
    // Whether a window's title bar at this outer rectangle would stand on some screen.
    virtual bool titleBarOnScreen(const QRect& outer) const = 0;
    // Whether the windowing system tells a program where its windows stand. A Wayland
    // compositor tells no client: a window's position there is only the one it was put at.
    virtual bool tellsWindowPositions() const { return true; }

    // The window manager's frames, so that a window can be placed on its outer size before
    // it is shown. askFrames asks which frames these windows (none of them shown yet) will
    // get; frameBeforeShowing gives the answer for one of them, waiting no longer than the
    // answer takes (at most a moment), or nullopt where nothing can tell. frameOnceShown is
    // the frame of a window just shown, once the window manager has put it on (waiting at
    // most a moment); empty where windows get no frame.
    virtual void askFrames(const QList<QWidget*>& windows) { Q_UNUSED(windows); }
    virtual std::optional<QMargins> frameBeforeShowing(const QWidget& window) const
    {
        Q_UNUSED(window);
        return std::nullopt;
    }
    virtual QMargins frameOnceShown(const QWidget& window) const { return frameMargins(window); }
};

// Twips (1/1440 inch) to device-independent pixels at the screen's logical DPI, and back.
class Twips {
public:
    explicit Twips(double dpi) : m_dpi(dpi) {}
    int px(double twips) const; // rounded to the nearest pixel, within ±2^24
    double twips(int pixels) const;
    QRect rect(int left, int top, int width, int height) const;
    QPoint point(int x, int y) const;
    double dpi() const { return m_dpi; }

private:
    double m_dpi;
};
