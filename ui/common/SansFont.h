#pragma once

#include <QFont>

// The one place that picks the face for the layout's "MS Sans Serif" texts. Linux has no such
// face; Liberation Sans (Arial's metrics) is the nearest sans face that keeps every text of the
// layout inside its control at the same point size and weight. Without it the default sans
// face of the system stands in.
class SansFont {
public:
    static QFont make(double points, bool bold = false);
};
