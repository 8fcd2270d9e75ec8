#pragma once

#include <QPoint>
#include <QRect>
#include <QSizeF>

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
