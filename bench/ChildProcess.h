#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a program as a child process: its wall time from the fork to its end, and what it wrote.
struct ChildRun {
    double seconds = 0;
    long peakRssKib = 0; // only from measureChild
    int exitCode = -1;   // -1 when the child did not exit normally
    QByteArray output;   // its standard output
    QByteArray errors;   // its standard error
};

// The child runs in directory dir with QT_QPA_PLATFORM=offscreen added to this environment.
ChildRun runChild(const QString& program, const QStringList& arguments, const QString& dir);

// Runs the program through jorvaste_spawn_meter, which reports the child's wall time and its own
// peak resident memory (ru_maxrss of a child of the benchmark would include the benchmark's).
ChildRun measureChild(const QString& program, const QStringList& arguments, const QString& dir);
