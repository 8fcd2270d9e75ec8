// Linked with WidgetLeakCheck.cpp into the test programs and the game of the sanitized build.
//
// With GCC, UndefinedBehaviorSanitizer writes its reports on stderr whatever log_path says. A
// finding in a program that a test starts without looking at its exit status (the
// installation checks end the game with a signal) would then go unseen. Every sanitizer ends
// a report with a one-line summary through this hook: the line goes on stderr, and, when
// scripts/test names a folder in JORVASTE_SANITIZER_REPORTS, into summary.<program>.<pid>
// there, where scripts/test finds it beside the reports that log_path collects.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// In the middle of a report: plain system calls, nothing that allocates.
void writeLine(int fd, const char* text)
{
    const size_t size = std::strlen(text);
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, text + done, size - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
    (void)!::write(fd, "\n", 1);
}

} // namespace

extern "C" void __sanitizer_report_error_summary(const char* summary)
{
    writeLine(STDERR_FILENO, summary);
    const char* const folder = std::getenv("JORVASTE_SANITIZER_REPORTS");
    if (!folder || !*folder)
        return;
    char path[4096];
    const int length = std::snprintf(path, sizeof path, "%s/summary.%s.%d", folder,
                                     program_invocation_short_name, int(::getpid()));
    if (length <= 0 || size_t(length) >= sizeof path)
        return;
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    writeLine(fd, summary);
    ::close(fd);
}
