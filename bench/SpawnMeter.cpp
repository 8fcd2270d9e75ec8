// Runs a program and reports on standard output, in one line:
// "<seconds> <peak KiB> <exit status> <first paint seconds> <first paint peak KiB> <CPU seconds>"
// The first two are the child's whole run, from the fork to its end; the last two are what the
// child itself reported in a "first-paint <monotonic ns> <peak KiB> <CPU µs>" line on its standard
// output (bench/FirstPaint.h), the time taken from the same fork, or "-1 -1 -1" when it reported
// none.
//
// The benchmark cannot measure its children itself: a child's ru_maxrss includes the memory of
// the process it was forked from, up to the exec, and the benchmark process is large. Started
// from this small program instead, the measured child inherits almost nothing.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: jorvaste_spawn_meter <program> [arguments...]\n", stderr);
        return 2;
    }
    int fds[2];
    if (pipe(fds) != 0)
        return 2;
    const long long start = monotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0)
        return 2;
    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 2;
    const double seconds = static_cast<double>(monotonicNs() - start) / 1e9;
    double paintSeconds = -1;
    long paintKib = -1;
    double cpuSeconds = -1;
    const std::size_t at = output.find("first-paint ");
    if (at != std::string::npos) {
        long long paintNs = 0;
        long long cpuUs = 0;
        if (std::sscanf(output.c_str() + at, "first-paint %lld %ld %lld", &paintNs, &paintKib,
                        &cpuUs) == 3) {
            paintSeconds = static_cast<double>(paintNs - start) / 1e9;
            cpuSeconds = static_cast<double>(cpuUs) / 1e6;
        }
    }
    std::printf("%.6f %ld %d %.6f %ld %.6f\n", seconds, usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1, paintSeconds, paintKib, cpuSeconds);
    return 0;
}
