#pragma once

#include "Screen.h"

// The desktop's screens as Qt reports them.
class QtScreen : public Screen {
public:
    double logicalDpi() const override;
    QRect geometry() const override;
    bool titleBarOnScreen(const QRect& outer) const override;
    bool tellsWindowPositions() const override;
    // On X11 the window manager is asked through _NET_REQUEST_FRAME_EXTENTS on the windows'
    // own X windows, made before they are mapped.
    void askFrames(const QList<QWidget*>& windows) override;
    std::optional<QMargins> frameBeforeShowing(const QWidget& window) const override;
    QMargins frameOnceShown(const QWidget& window) const override;
};
