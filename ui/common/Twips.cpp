#include "Screen.h"

#include <algorithm>
#include <cmath>

int Twips::px(double twips) const
{
    // A hand-edited position may be any float: far beyond every screen it stays beyond them,
    // without leaving the range of a pixel coordinate.
    constexpr double Limit = 1 << 24;
    if (std::isnan(twips))
        return 0;
    return static_cast<int>(std::lround(std::clamp(twips * m_dpi / 1440.0, -Limit, Limit)));
}

double Twips::twips(int pixels) const
{
    return pixels * 1440.0 / m_dpi;
}

QRect Twips::rect(int left, int top, int width, int height) const
{
    const int x = px(left);
    const int y = px(top);
    // Right and bottom edges are rounded on their own so neighbours never overlap or gap.
    return QRect(x, y, px(left + width) - x, px(top + height) - y);
}

QPoint Twips::point(int x, int y) const
{
    return QPoint(px(x), px(y));
}
