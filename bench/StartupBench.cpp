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

} // namespace

void registerStartupBenchmarks()
{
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
