#pragma once

#include <QString>

#include <functional>

class MessageBoxes;
class QWidget;

// Runs a window's commands so that no exception reaches Qt's event loop. A Failure is
// reported with its message and any other exception as code 51; a cancelled dialog (32755)
// and a pending exit (18) are reported not at all. Before anything is reported, restore
// gives the window back (its busy state ended), so a box never stands over a disabled window.
class CommandGuard {
public:
    CommandGuard(MessageBoxes& messages, QWidget& window, std::function<void()> restore = {});

    // Runs command; true when it ended without an exception.
    bool run(const std::function<void()>& command) const;

private:
    void report(int code, const QString& message) const;

    MessageBoxes& m_messages;
    QWidget& m_window;
    std::function<void()> m_restore;
};
