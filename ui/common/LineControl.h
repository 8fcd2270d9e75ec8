#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

#include <optional>

// A straight line between two end points of its parent, drawn with round ends like a thick
// pen on the desktop. The widget covers only the line's bounding box and lets clicks through.
// Without a colour of its own the line takes the window-text colour of the palette.
class LineControl : public QWidget {
    Q_OBJECT
public:
    // from and to in the parent's pixels; width in pixels.
    LineControl(QWidget* parent, QPoint from, QPoint to, int width,
                std::optional<QColor> colour = std::nullopt);

    QPoint from() const { return m_from; }
    QPoint to() const { return m_to; }
    int lineWidth() const { return m_width; }
    QColor lineColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_from;
    QPoint m_to;
    int m_width;
    std::optional<QColor> m_colour;
};
