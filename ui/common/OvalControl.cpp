#include "OvalControl.h"

#include <QPainter>
#include <QPalette>

OvalControl::OvalControl(QWidget* parent, const QRect& bounds, int borderWidth)
    : QWidget(parent), m_border(borderWidth)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(bounds);
}

void OvalControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), m_border));
    painter.setBrush(palette().color(QPalette::Button));
    // The border lies inside the bounding box, as the desktop draws a shape's border.
    const qreal inset = m_border / 2.0;
    painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}
