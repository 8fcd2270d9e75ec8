/*
 * Both catch branches lead to one report step, which gives the window back first and only then
 * decides whether a message is due.
 */
#include "CommandGuard.h"

#include "Failure.h"
#include "MessageBoxes.h"

#include <utility>

CommandGuard::CommandGuard(MessageBoxes& messages, QWidget& window, std::function<void()> restore)
    : m_messages(messages), m_window(window), m_restore(std::move(restore))
{
}

bool CommandGuard::run(const std::function<void()>& command) const
{
    try {
        command();
        return true;
    } catch (const Failure& failure) {
        report(failure.code(), failure.message());
    } catch (...) {
        // Not one of ours (out of memory and the like).
        report(FailureCode::InternalError, Failure(FailureCode::InternalError).message());
    }
    return false;
}

void CommandGuard::report(int code, const QString& message) const
{
    // This runs for the two silent codes as well, since a cancelled dialog can also leave a busy
    // state behind; an empty restore is skipped.
    if (m_restore)
        m_restore();
    if (code == FailureCode::DialogCancelled || code == FailureCode::ExitRequested)
        return;
    m_messages.inform(&m_window, message);
}
