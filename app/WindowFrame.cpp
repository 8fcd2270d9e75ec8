#include "WindowFrame.h"

#include <QStyle>
#include <QWidget>

QMargins frameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

QSize outerSize(const QWidget& window, const QMargins& estimate)
{
    const QMargins known = frameMargins(window);
    const QMargins margins = known.isNull() ? estimate : known;
    return window.size().grownBy(margins);
}

QMargins frameEstimate(const QWidget& window)
{
    const int border = 1;
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QMargins(border, title + border, border, border);
}
