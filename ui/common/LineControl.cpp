/*
 * Two end points in the parent's coordinates become a child widget just large enough for the
 * stroke; painting subtracts the widget's position to map them back.
 */
#include "LineControl.h"

#include <QPainter>
#include <QPalette>
#include <QRect>

LineControl::LineControl(QWidget* parent, QPoint from, QPoint to, int width,
                         std::optional<QColor> colour)
    : QWidget(parent), m_from(from), m_to(to), m_width(width), m_colour(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Leaves room for the round ends and smoothed edges: a width of 5 gives 3 pixels on each side.
    const int margin = width / 2 + 1;
    setGeometry(QRect(m_from, m_to).normalized().adjusted(-margin, -margin, margin, margin));
}

QColor LineControl::lineColour() const
{
    return m_colour.value_or(palette().color(QPalette::WindowText));
}

void LineControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, m_width > 1);
    painter.setPen(QPen(lineColour(), m_width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(m_from - pos(), m_to - pos());
}
