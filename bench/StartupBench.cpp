#include "Benchmarks.h"

#include "BenchData.h"
#include "ChildProcess.h"
#include "WordGenerator.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// A start directory as a player's: the default vocabulary with 32,767 words and the sounds.
QString startDirectory()
{
    static const QString dir = [] {
        const BenchData& data = BenchData::get();
        const QString path = data.dirPath + QStringLiteral("/start");
        QDir().mkpath(path);
        QFile vocabulary(path + QStringLiteral("/jorva95.dic"));
        if (vocabulary.open(QIODevice::WriteOnly))
            vocabulary.write(WordGenerator::fileBytes(data.words));
        for (int i = 1; i <= 5; ++i) {
            const QString name = QStringLiteral("jrvasnd%1.wav").arg(i);
            QFile::copy(QStringLiteral(JORVASTE_SOURCE_DIR "/data/sounds/") + name,
                        path + QLatin1Char('/') + name);
        }
        return path;
    }();
    return dir;
}

// The game window's size as the probe reports it on its first run (which also creates the
// settings file, so the timed runs all read it as a player's later starts do).
QString gameWindowSize()
{
    static const QString size = [] {
        const ChildRun run = runChild(QStringLiteral(JORVASTE_STARTUP_PROBE),
                                      {QStringLiteral("--print-size")}, startDirectory());
        const QString text = QString::fromLocal8Bit(run.output).trimmed();
        if (run.exitCode != 0 || text.isEmpty()) {
            std::fprintf(stderr, "bench: the start-up probe failed (exit %d)\n%s\n", run.exitCode,
                         run.errors.constData());
            return QString();
        }
        return text;
    }();
    return size;
}

void timeChild(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    double peakSum = 0;
    long count = 0;
    for (auto _ : state) {
        const ChildRun run = measureChild(program, arguments, startDirectory());
        if (run.exitCode != 0) {
            std::fprintf(stderr, "bench: %s failed (exit %d)\n%s\n", qPrintable(program),
                         run.exitCode, run.errors.constData());
            state.SkipWithError("the child process failed");
            break;
        }
        state.SetIterationTime(run.seconds);
        peakSum += static_cast<double>(run.peakRssKib);
        ++count;
    }
    if (count > 0)
        state.counters["peak_rss_kib"] = peakSum / static_cast<double>(count);
}

void startupMeasured(benchmark::State& state)
{
    if (gameWindowSize().isEmpty()) {
        state.SkipWithError("the start-up probe does not run");
        return;
    }
    timeChild(state, QStringLiteral(JORVASTE_STARTUP_PROBE), {});
}

void startupFloor(benchmark::State& state)
{
    const QString size = gameWindowSize();
    timeChild(state, QStringLiteral(JORVASTE_MINIMAL_QT),
              {size.isEmpty() ? QStringLiteral("640x480") : size});
}

// The floor with a line of text: a reference row, telling how much of the gap to the floor is the
// fonts and the text shaping that any window with text needs.
void startupVariant(benchmark::State& state, const char* program)
{
    const QString size = gameWindowSize();
    timeChild(state, QString::fromLocal8Bit(program),
              {size.isEmpty() ? QStringLiteral("640x480") : size, QStringLiteral("--text")});
}

// On X: the floor must show what the game window shows (see windowCensus). Checked once; an
// empty answer means it does, otherwise the two censuses' differing lines.
QString censusMismatch()
{
    static const QString mismatch = [] {
        const ChildRun probe = runChild(QStringLiteral(JORVASTE_STARTUP_PROBE),
                                        {QStringLiteral("--census")}, startDirectory(),
                                        ChildScreen::X);
        const ChildRun floor = runChild(QStringLiteral(JORVASTE_SAME_RESULT_FLOOR),
                                        {QStringLiteral("--census")}, startDirectory(),
                                        ChildScreen::X);
        if (probe.exitCode != 0 || floor.exitCode != 0)
            return QStringLiteral("the census did not run:\n") +
                   QString::fromLocal8Bit(probe.errors + floor.errors);
        const QStringList a = QString::fromUtf8(probe.output).split(QLatin1Char('\n'));
        const QStringList b = QString::fromUtf8(floor.output).split(QLatin1Char('\n'));
        QString differing;
        for (const QString& line : a) {
            if (!b.contains(line))
                differing += QStringLiteral("program only: ") + line + QLatin1Char('\n');
        }
        for (const QString& line : b) {
            if (!a.contains(line))
                differing += QStringLiteral("floor only:   ") + line + QLatin1Char('\n');
        }
        if (differing.isEmpty())
            std::fprintf(stderr, "bench: on X the floor shows what the game window shows (%s)\n",
                         qPrintable(a.first()));
        return differing;
    }();
    return mismatch;
}

// One run to the first painted frame on X: the time from the fork and the peak memory until
// then. False when the child failed.
bool firstPaint(const QString& program, const QStringList& arguments, double& seconds, long& kib)
{
    const ChildRun run = measureChild(program, arguments, startDirectory(), ChildScreen::X);
    if (run.exitCode != 0 || run.firstPaintSeconds < 0) {
        std::fprintf(stderr, "bench: %s failed on X (exit %d, first paint %s)\n%s\n",
                     qPrintable(program), run.exitCode,
                     run.firstPaintSeconds < 0 ? "not seen" : "seen", run.errors.constData());
        return false;
    }
    seconds = run.firstPaintSeconds;
    kib = run.firstPaintPeakKib;
    return true;
}

// The program and its same-result floor, run in turns (which goes first alternates), so that
// both meet the same moments of a shared machine. The iteration time is the program's; the
// floor's time and both peaks are counters.
void startupOnX(benchmark::State& state)
{
    if (!haveXServer()) {
        state.SkipWithError("no X server (DISPLAY); scripts/bench starts one");
        return;
    }
    if (const QString differing = censusMismatch(); !differing.isEmpty()) {
        std::fprintf(stderr, "bench: the floor's window is not the game window's:\n%s",
                     qPrintable(differing));
        state.SkipWithError("the floor does not show what the game window shows");
        return;
    }
    const QString probe = QStringLiteral(JORVASTE_STARTUP_PROBE);
    const QString floor = QStringLiteral(JORVASTE_SAME_RESULT_FLOOR);
    const QStringList probeArgs{QStringLiteral("--first-paint")};
    double floorSeconds = 0, peak = 0, floorPeak = 0;
    long count = 0;
    for (auto _ : state) {
        double s = 0, fs = 0;
        long kib = 0, fkib = 0;
        const bool ok = (count % 2 == 0)
                            ? firstPaint(probe, probeArgs, s, kib) && firstPaint(floor, {}, fs, fkib)
                            : firstPaint(floor, {}, fs, fkib) && firstPaint(probe, probeArgs, s, kib);
        if (!ok) {
            state.SkipWithError("the child process failed on X");
            break;
        }
        state.SetIterationTime(s);
        floorSeconds += fs;
        peak += static_cast<double>(kib);
        floorPeak += static_cast<double>(fkib);
        ++count;
    }
    if (count > 0) {
        const double n = static_cast<double>(count);
        state.counters["floor_ms"] = floorSeconds * 1000.0 / n;
        state.counters["peak_rss_kib"] = peak / n;
        state.counters["floor_peak_rss_kib"] = floorPeak / n;
    }
}

} // namespace

void registerStartupBenchmarks()
{
    // On a real X server with a window manager, to the game window's first painted frame.
    benchmark::RegisterBenchmark("start-up on X", startupOnX)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(6);
    // Headless, the whole run to the end of the exit step.
    benchmark::RegisterBenchmark("start-up/measured", startupMeasured)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(4);
    benchmark::RegisterBenchmark("start-up/floor", startupFloor)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(4);
    benchmark::RegisterBenchmark("start-up variants/floor with text", startupVariant,
                                 JORVASTE_MINIMAL_QT)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(4);
}
