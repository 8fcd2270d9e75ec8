#pragma once

#include "AboutBox.h"

class Screen;

// The About window as the windows open it: made afresh, centred over the caller with the
// caller's title line, shown modal and destroyed when closed.
class AppAboutBox : public AboutBox {
public:
    explicit AppAboutBox(const Screen& screen) : m_screen(screen) {}
    void showAbout(QWidget* caller, Caller which) override;

private:
    const Screen& m_screen;
};
