#include "QtScreen.h"

#include "X11Frames.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace {

// What twips are measured at when there is no screen at all.
constexpr double FallbackDpi = 96.0;

// How long a window manager gets to answer or to frame a window. Its answer ends the wait.
constexpr int FrameWaitMs = 500;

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

void QtScreen::askFrames(const QList<QWidget*>& windows)
{
    askX11Frames(windows);
}

std::optional<QMargins> QtScreen::frameBeforeShowing(const QWidget& window) const
{
    return answeredX11Frame(window, FrameWaitMs);
}

QMargins QtScreen::frameOnceShown(const QWidget& window) const
{
    QMargins frame = frameMargins(window);
    if (!frame.isNull() || !x11WindowManagerRuns())
        return frame;
    // Qt learns the frame from the window manager's events: looked for every few
    // milliseconds while events (no user input) run.
    QEventLoop loop;
    QTimer poll;
    const QDeadlineTimer deadline(FrameWaitMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        frame = frameMargins(window);
        if (!frame.isNull() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(2);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return frame;
}
