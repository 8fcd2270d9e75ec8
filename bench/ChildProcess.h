#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a program as a child process: its wall time from the fork to its end, and what it wrote.
struct ChildRun {
    double seconds = 0;
    long peakRssKib = 0; // only from measureChild
    // Only from measureChild, when the child reported its first painted frame (FirstPaint.h):
    // the time from the fork to it and the peak memory until then; otherwise negative.
    double firstPaintSeconds = -1;
    long firstPaintPeakKib = -1;
    double firstPaintCpuSeconds = -1; // the child's CPU time until then
    int exitCode = -1;                // -1 when the child did not exit normally
    QByteArray output;                // its standard output
    QByteArray errors;                // its standard error
};

// Where a child's windows go: headless, or the X server of this environment's DISPLAY.
enum class ChildScreen { Offscreen, X };

// Whether this environment names an X server that accepts clients.
bool haveXServer();

// The child runs in directory dir with QT_QPA_PLATFORM set for screen in this environment.
ChildRun runChild(const QString& program, const QStringList& arguments, const QString& dir,
                  ChildScreen screen = ChildScreen::Offscreen);

// Runs the program through jorvaste_spawn_meter, which reports the child's wall time and its own
// peak resident memory (ru_maxrss of a child of the benchmark would include the benchmark's).
ChildRun measureChild(const QString& program, const QStringList& arguments, const QString& dir,
                      ChildScreen screen = ChildScreen::Offscreen);
