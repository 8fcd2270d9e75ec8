/*
 * Measures or guesses a window's frame; a size from outerSize can go to centredOver, and the
 * corner that gives to moveOuter.
 */
#include "OuterFrame.h"

#include <QStyle>
#include <QWidget>

QMargins frameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

QMargins frameEstimate(const QWidget& window)
{
    const int border = 1;
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QMargins(border, title + border, border, border);
}

QSize outerSize(const QWidget& window, const QMargins& assumed)
{
    const QMargins known = frameMargins(window);
    // isNull needs all four margins zero, so a title bar alone already counts as known.
    return window.size().grownBy(known.isNull() ? assumed : known);
}

void moveOuter(QWidget& window, const QPoint& outerTopLeft, const QMargins& frame)
{
    // setGeometry places the client area, move the frame: corner (100, 100) with left 1 and top 30
    // puts the client at (101, 130).
    if (window.testAttribute(Qt::WA_WState_Created) && !window.isVisible() && !frame.isNull())
        window.setGeometry(QRect(outerTopLeft + QPoint(frame.left(), frame.top()), window.size()));
    else
        window.move(outerTopLeft);
}

QPoint centredOver(const QRect& over, const QSize& outer)
{
    // Nothing is clamped: an outer width of 600 over a width of 400 at left 0 gives -100.
    return QPoint(over.left() + over.width() / 2 - outer.width() / 2,
                  over.top() + over.height() / 2 - outer.height() / 2);
}
