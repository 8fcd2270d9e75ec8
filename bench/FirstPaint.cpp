#include "FirstPaint.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <sys/resource.h>

namespace {

// VmHWM of /proc/self/status: the most resident memory this process has had so far.
long peakResidentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

} // namespace

FirstPaint::FirstPaint(QString windowName, std::function<void()> done)
    : m_windowName(std::move(windowName)), m_done(std::move(done))
{
}

bool FirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        if (window->objectName() == m_windowName) {
            m_seen = true;
            // The paint being delivered is the first of the window's sync; the flush to the
            // server follows it in the same sync, so the report waits for the next turn.
            QTimer::singleShot(0, this, &FirstPaint::report);
        }
    }
    return false;
}

void FirstPaint::report()
{
    // The server has drawn what was flushed once it has answered a request sent after it.
    QGuiApplication::sync();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    // The CPU time of all the process's threads so far, for telling work from waiting.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long long cpuUs =
        (static_cast<long long>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000LL +
        usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    std::printf("first-paint %lld %ld %lld\n", ns, peakResidentKib(), cpuUs);
    std::fflush(stdout);
    if (m_done)
        m_done();
}

namespace {

// The Qt class a widget is made of, for widgets of the program's own classes too.
QString kind(const QWidget& w)
{
    for (const char* name : {"QMenuBar", "QMenu", "QPushButton", "QGroupBox", "QLabel", "QFrame"}) {
        if (w.inherits(name))
            return QString::fromLatin1(name);
    }
    return w.isWindow() ? QStringLiteral("QMainWindow") : QStringLiteral("QWidget");
}

QString text(const QWidget& w)
{
    for (const char* property : {"text", "title"}) {
        const QVariant value = w.property(property);
        if (value.isValid())
            return value.toString();
    }
    return {};
}

// The word on show is drawn at random: a masked word is told by its length alone.
QString masked(const QString& text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char('_') && c != QLatin1Char(' '))
            return text;
    }
    return text.isEmpty() ? text : QStringLiteral("<masked>");
}

} // namespace

QStringList windowCensus(const QWidget& window)
{
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(&window));
    QStringList lines;
    int actions = 0;
    for (const QWidget* w : widgets) {
        const bool menu = w->inherits("QMenu");
        QString line = kind(*w);
        if (!menu) {
            const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
            line += QStringLiteral(" %1,%2 %3x%4 %5")
                        .arg(r.x())
                        .arg(r.y())
                        .arg(r.width())
                        .arg(r.height())
                        .arg(w == &window || w->isVisibleTo(&window) ? QStringLiteral("shown")
                                                                     : QStringLiteral("hidden"));
        }
        const QFont f = w->font();
        line += QStringLiteral(" [%1 %2pt%3] \"%4\"")
                    .arg(f.family())
                    .arg(f.pointSizeF())
                    .arg(f.bold() ? QStringLiteral(" bold") : QString())
                    .arg(menu            ? w->property("title").toString()
                         : w->isWindow() ? w->windowTitle()
                                         : masked(text(*w)));
        if (menu) {
            // A menu's items in their order, on its own line (the lines are sorted).
            for (const QAction* a : w->actions()) {
                line += a->isSeparator()
                            ? QStringLiteral(" |-")
                            : QStringLiteral(" |\"%1\"%2")
                                  .arg(a->text(),
                                       a->isCheckable() ? QStringLiteral(" checkable") : QString());
                ++actions;
            }
        }
        lines << line;
    }
    std::sort(lines.begin(), lines.end());
    // The icon's pictures go to the window manager with the window, so they are part of it.
    QStringList sizes;
    for (const QSize& size : window.windowIcon().availableSizes())
        sizes << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    std::sort(sizes.begin(), sizes.end());
    lines.prepend(QStringLiteral("icon %1").arg(sizes.join(QLatin1Char(' '))));
    lines.prepend(QStringLiteral("widgets %1 menu items %2").arg(widgets.size()).arg(actions));
    return lines;
}
