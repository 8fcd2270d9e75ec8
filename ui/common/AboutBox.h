#pragma once

class QWidget;

// Shows the About window modal and centred over its caller; the caller decides the title
// line and its position.
class AboutBox {
public:
    enum class Caller { GameWindow, Editor };
    virtual ~AboutBox() = default;
    virtual void showAbout(QWidget* caller, Caller which) = 0;
};
