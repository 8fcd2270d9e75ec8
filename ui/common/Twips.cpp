#include "Screen.h"

#include <cmath>

int Twips::px(double twips) const
{
    return static_cast<int>(std::lround(twips * m_dpi / 1440.0));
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
