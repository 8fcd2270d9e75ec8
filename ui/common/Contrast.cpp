/*
 * Channels are linearised and weighted into a luminance, two luminances make a ratio, and
 * comparing ratios decides between black and the palette's own text colour.
 */
#include "Contrast.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double Contrast::luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double Contrast::ratio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so argument order does not matter: black and white give 1.05
    // / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool Contrast::isLight(const QColor& background)
{
    // A tie counts as light; the switch lies at a luminance of about 0.18, well below one half.
    return ratio(Qt::black, background) >= ratio(Qt::white, background);
}

QColor Contrast::blackOnLight(const QPalette& inherited, QPalette::ColorGroup group)
{
    return isLight(inherited.color(group, QPalette::Window))
               ? QColor(Qt::black)
               : inherited.color(group, QPalette::WindowText);
}
