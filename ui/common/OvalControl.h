#pragma once

#include <QWidget>

// A filled oval inside its own rectangle: the border in the window-text colour, the inside in
// the button-face colour of the palette.
class OvalControl : public QWidget {
    Q_OBJECT
public:
    OvalControl(QWidget* parent, const QRect& bounds, int borderWidth);

    int borderWidth() const { return m_border; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_border;
};
