#pragma once

#include "Screen.h"

// The desktop's screens as Qt reports them.
class QtScreen : public Screen {
public:
    double logicalDpi() const override;
    QRect geometry() const override;
    bool titleBarOnScreen(const QRect& outer) const override;
    bool tellsWindowPositions() const override;
};
