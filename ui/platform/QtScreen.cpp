#include "QtScreen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace {

// What twips are measured at when there is no screen at all.
constexpr double FallbackDpi = 96.0;

} // namespace

double QtScreen::logicalDpi() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : FallbackDpi;
}

QRect QtScreen::geometry() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

bool QtScreen::titleBarOnScreen(const QRect& outer) const
{
    // The strip across the top of the outer frame where the window manager draws the title.
    int height = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    if (height <= 0)
        height = 20;
    const QRect titleBar(outer.left(), outer.top(), outer.width(), height);
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(titleBar))
            return true;
    }
    return false;
}

bool QtScreen::tellsWindowPositions() const
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
