// The program's start-up as app/main.cpp runs it, ended once the first game is shown.
//
// Without arguments the exit step runs as soon as the event loop has had its first turn.
// --first-paint: the exit step runs once the game window's first frame is painted and the
// window system has it; that moment and the peak memory until then go to standard output
// (see FirstPaint.h).
// --print-size: prints the game window's size as "<width>x<height>" (the blank floor's size).
// --census: prints what the splash window (each line beginning "splash ") and the game window
// show (see windowCensus), for the same-result floors.

#include "FirstPaint.h"
#include "GameWindow.h"
#include "Program.h"
#include "StartUp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

StartUp* g_startUp = nullptr;
bool g_firstPaint = false;
bool g_census = false;

// The splash window's census, taken as it is shown (it is gone once start-up is over).
class SplashCensus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Show && widget && widget->isWindow() &&
            widget->objectName() == QLatin1String("Form4") && lines.isEmpty())
            lines = windowCensus(*widget);
        return false;
    }
    QStringList lines;
};
SplashCensus* g_splashCensus = nullptr;

// Watches from the moment the application exists, so that a paint during start-up counts too.
void watchFirstPaint()
{
    if (g_census) {
        g_splashCensus = new SplashCensus(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(g_splashCensus);
    }
    if (!g_firstPaint)
        return;
    auto* watch = new FirstPaint(QStringLiteral("Form1"), [] {
        if (g_startUp)
            g_startUp->requestExit();
    });
    watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    g_firstPaint = std::strcmp(mode, "--first-paint") == 0;
    g_census = std::strcmp(mode, "--census") == 0;
    return runProgram(argv[0], [mode](StartUp& startUp) {
        g_startUp = &startUp;
        if (std::strcmp(mode, "--print-size") == 0) {
            const QSize size = startUp.gameWindow()->size();
            std::printf("%dx%d\n", size.width(), size.height());
        } else if (g_census) {
            for (const QString& line : g_splashCensus->lines)
                std::printf("splash %s\n", qPrintable(line));
            for (const QString& line : windowCensus(*startUp.gameWindow()))
                std::printf("%s\n", qPrintable(line));
        }
        std::fflush(stdout);
        if (!g_firstPaint)
            QTimer::singleShot(0, &startUp, &StartUp::requestExit);
    });
}
