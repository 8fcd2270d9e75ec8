#pragma once

#include <signal.h>
#include <sys/resource.h>

// Keeps the files this process writes below limit bytes while it lives, as a nearly full
// disk or a user's file-size limit would. SIGXFSZ is set to its default, which ends the
// process: the code under test has to survive a write past the limit on its own.
// Check the outcome after the limit is gone, so that a failure report can still be written.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        signal(SIGXFSZ, SIG_DFL);
        if (getrlimit(RLIMIT_FSIZE, &m_old) != 0)
            return;
        rlimit lowered = m_old;
        lowered.rlim_cur = limit < m_old.rlim_max ? limit : m_old.rlim_max;
        m_lowered = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_lowered)
            setrlimit(RLIMIT_FSIZE, &m_old);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit is in force (lowering one's own soft limit never needs privileges).
    bool lowered() const { return m_lowered; }

    // Whether SIGXFSZ has its default disposition again.
    static bool signalAtDefault()
    {
        struct sigaction now {};
        return sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL;
    }

private:
    rlimit m_old{};
    bool m_lowered = false;
};
