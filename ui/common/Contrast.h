#pragma once

#include <QColor>
#include <QPalette>

// Legibility of a text colour on a background, by the WCAG definitions (relative luminance of
// the sRGB channels; a contrast ratio from 1:1 to 21:1, of which 4.5:1 suits body text).
class Contrast {
public:
    static double luminance(const QColor& colour);
    static double ratio(const QColor& a, const QColor& b);
    // Whether black reads better than white on the colour: the light backgrounds.
    static bool isLight(const QColor& background);
    // The layout's black for a text on the palette's window background where that background
    // is light; on a dark one the palette's own window-text colour, which the scheme made for it.
    static QColor blackOnLight(const QPalette& inherited, QPalette::ColorGroup group);
};
