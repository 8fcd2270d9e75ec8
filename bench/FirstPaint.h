#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QEvent;

// Reports the first painted frame of one top-level window to the benchmark: once the window's
// first paint has been drawn and flushed and the window system has taken it (a round trip to
// the server), it writes "first-paint <monotonic ns> <peak resident KiB so far>" to standard
// output, then calls done; "<CPU µs>" follows, the process's CPU time until then. Installed on the
// application, it finds the window by objectName, so it also sees a window that is painted before
// its maker returns.
class FirstPaint : public QObject {
public:
    FirstPaint(QString windowName, std::function<void()> done);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report();

    QString m_windowName;
    std::function<void()> m_done;
    bool m_seen = false;
};

class QWidget;

// What a window shows, to hold the floor to the same result: a first line
// "widgets <n> menu items <n>" (the window, its menu bar and menus included; separators are
// items), then one sorted line per widget with its Qt class, place and size in the window,
// whether it is shown, its font and its text, and one per menu item.
QStringList windowCensus(const QWidget& window);
