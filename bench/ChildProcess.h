#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a program as a child process and measures it: wall time from the fork to its end, and
// its peak resident memory as the kernel reports it for that child alone (wait4's ru_maxrss).
struct ChildRun {
    double seconds = 0;
    long peakRssKib = 0;
    int exitCode = -1; // -1 when the child did not exit normally
    QByteArray output; // its standard output
    QByteArray errors; // its standard error
};

// The child runs in directory dir with QT_QPA_PLATFORM=offscreen added to this environment.
ChildRun runChild(const QString& program, const QStringList& arguments, const QString& dir);
