/*
 * Runs a program as a child process and collects its output, errors, exit code and wall time.
 * runChild() does the work with fork and execve; measureChild() uses it to start a separate meter
 * program, which runs the real target and prints the measurements that are parsed here.
 */
#include "ChildProcess.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

bool haveXServer()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return false;
    // A local display ":N" (the benchmark's own session) has its socket here.
    const int colon = display.indexOf(':');
    // A display with a host part, such as "localhost:10", has no socket to look for and is taken
    // as present.
    if (colon != 0)
        return true;
    QByteArray number = display.mid(1);
    // The screen number is cut off: ":1.0" leaves "1" and so the socket X1.
    number.truncate(number.indexOf('.') < 0 ? number.size() : number.indexOf('.'));
    return QFile::exists(QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(number));
}

ChildRun runChild(const QString& program, const QStringList& arguments, const QString& dir,
                  ChildScreen screen)
{
    ChildRun result;
    const QByteArray path = QFile::encodeName(program);
    const QByteArray workDir = QFile::encodeName(dir);
    std::vector<QByteArray> argStore{path};
    for (const QString& a : arguments)
        argStore.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        // An inherited platform setting is left out, so the one added below is the only one the
        // child sees.
        if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0)
            envStore.emplace_back(*e);
    }
    envStore.emplace_back(screen == ChildScreen::X ? "QT_QPA_PLATFORM=xcb"
                                                   : "QT_QPA_PLATFORM=offscreen");
    // Pointers are taken only once envStore is complete, since growing it could move short strings
    // and leave the pointers dangling.
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // Its standard error goes to a file, shown only when the child fails: Qt's warnings about
    // the headless session would otherwise fill the benchmark's output.
    FILE* errors = std::tmpfile();
    int pipeFds[2];
    if (!errors || pipe(pipeFds) != 0)
        return result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(fileno(errors), STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // The directory changes before execve, so a relative program path is resolved from dir,
        // and PATH is not searched.
        if (chdir(workDir.constData()) != 0)
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and stream buffers copied
        // from the parent, which would otherwise run or be written twice.
        _exit(127);
    }
    // The parent's copy of the write end must go, or the read loop below would never see the end
    // of the output.
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        std::fclose(errors);
        return result;
    }
    char buffer[4096];
    // The pipe is emptied before waiting for the child; the other way round, a child blocked on a
    // full pipe would never exit.
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        result.output.append(buffer, n);
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return result;
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child ended by a signal has no exit status and is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The child wrote through a duplicate of this descriptor, which shares the file position, so
    // reading must go back to the start.
    std::rewind(errors);
    int c;
    while ((c = std::fgetc(errors)) != EOF)
        result.errors.append(static_cast<char>(c));
    std::fclose(errors);
    return result;
}

ChildRun measureChild(const QString& program, const QStringList& arguments, const QString& dir,
                      ChildScreen screen)
{
    ChildRun meter = runChild(QStringLiteral(JORVASTE_SPAWN_METER),
                              QStringList{program} + arguments, dir, screen);
    ChildRun result;
    result.errors = meter.errors;
    const QList<QByteArray> fields = meter.output.trimmed().split(' ');
    // If the meter itself fails or does not print six fields, only its error text is passed on.
    if (meter.exitCode != 0 || fields.size() != 6)
        return result;
    result.seconds = fields[0].toDouble();
    result.peakRssKib = fields[1].toLong();
    // This is the measured program's exit code as the meter printed it, not the meter's own, which
    // was 0 to get here.
    result.exitCode = fields[2].toInt();
    result.firstPaintSeconds = fields[3].toDouble();
    result.firstPaintPeakKib = fields[4].toLong();
    result.firstPaintCpuSeconds = fields[5].toDouble();
    return result;
}
