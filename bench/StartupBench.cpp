#include "Benchmarks.h"

#include "BenchData.h"
#include "ChildProcess.h"
#include "WordGenerator.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A start directory as a player's: the default vocabulary with the first count of the 32,767
// words, and the sounds.
QString makeStartDirectory(const QString& name, int count)
{
    const BenchData& data = BenchData::get();
    const QString path = data.dirPath + QLatin1Char('/') + name;
    QDir().mkpath(path);
    QFile vocabulary(path + QStringLiteral("/jorva95.dic"));
    if (vocabulary.open(QIODevice::WriteOnly))
        vocabulary.write(WordGenerator::fileBytes(data.words.mid(0, count)));
    for (int i = 1; i <= 5; ++i) {
        const QString sound = QStringLiteral("jrvasnd%1.wav").arg(i);
        QFile::copy(QStringLiteral(JORVASTE_SOURCE_DIR "/data/sounds/") + sound,
                    path + QLatin1Char('/') + sound);
    }
    return path;
}

QString startDirectory()
{
    static const QString dir = makeStartDirectory(QStringLiteral("start"), BenchData::WordCount);
    return dir;
}

// The same with 100 words: beside the full one, it tells what the words cost at start-up.
QString smallStartDirectory()
{
    static const QString dir = makeStartDirectory(QStringLiteral("start-100"), 100);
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

// Starts per repetition of each start-up benchmark. One iteration holds them all and reports
// their median, so one start held up by the machine moves nothing.
constexpr int StartsPerRepetition = 7;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Headless, the whole run to the end of its exit step: the program, the blank floor (a window of
// the game window's size) and the floor with one line of text, in turns (the order rotates), so
// that all three meet the same moments of a shared machine. The time is the program's; the
// floors' times and all peaks are counters.
void startupOffscreen(benchmark::State& state)
{
    const QString size = gameWindowSize();
    if (size.isEmpty()) {
        state.SkipWithError("the start-up probe does not run");
        return;
    }
    struct Child {
        QString program;
        QStringList arguments;
        std::vector<double> seconds;
        std::vector<double> kib;
    };
    Child children[] = {
        {QStringLiteral(JORVASTE_STARTUP_PROBE), {}, {}, {}},
        {QStringLiteral(JORVASTE_MINIMAL_QT), {size}, {}, {}},
        {QStringLiteral(JORVASTE_MINIMAL_QT), {size, QStringLiteral("--text")}, {}, {}}};
    for (auto _ : state) {
        for (Child& child : children) {
            child.seconds.clear();
            child.kib.clear();
        }
        for (int round = 0; round < StartsPerRepetition; ++round) {
            for (int k = 0; k < 3; ++k) {
                Child& child = children[(round + k) % 3];
                const ChildRun run = measureChild(child.program, child.arguments, startDirectory());
                if (run.exitCode != 0) {
                    std::fprintf(stderr, "bench: %s failed (exit %d)\n%s\n",
                                 qPrintable(child.program), run.exitCode, run.errors.constData());
                    state.SkipWithError("the child process failed");
                    return;
                }
                child.seconds.push_back(run.seconds);
                child.kib.push_back(static_cast<double>(run.peakRssKib));
            }
        }
        state.SetIterationTime(median(children[0].seconds));
    }
    state.counters["peak_rss_kib"] = median(children[0].kib);
    state.counters["floor_ms"] = median(children[1].seconds) * 1000.0;
    state.counters["floor_peak_rss_kib"] = median(children[1].kib);
    state.counters["text_ms"] = median(children[2].seconds) * 1000.0;
    state.counters["text_peak_rss_kib"] = median(children[2].kib);
}

// The lines of one census that the other lacks, each way.
QString differingLines(const QStringList& program, const QStringList& floor)
{
    QString differing;
    for (const QString& line : program) {
        if (!floor.contains(line))
            differing += QStringLiteral("program only: ") + line + QLatin1Char('\n');
    }
    for (const QString& line : floor) {
        if (!program.contains(line))
            differing += QStringLiteral("floor only:   ") + line + QLatin1Char('\n');
    }
    return differing;
}

// On X: the floors must show what the program shows (see windowCensus): the plain floor the
// game window, the splash-first floor the splash window too. Checked once; an empty answer
// means they do, otherwise the censuses' differing lines.
QString censusMismatch()
{
    static const QString mismatch = [] {
        const ChildRun probe =
            runChild(QStringLiteral(JORVASTE_STARTUP_PROBE), {QStringLiteral("--census")},
                     startDirectory(), ChildScreen::X);
        const ChildRun floor =
            runChild(QStringLiteral(JORVASTE_SAME_RESULT_FLOOR), {QStringLiteral("--census")},
                     startDirectory(), ChildScreen::X);
        const ChildRun splashFloor =
            runChild(QStringLiteral(JORVASTE_SAME_RESULT_FLOOR),
                     {QStringLiteral("--census"), QStringLiteral("--splash")}, startDirectory(),
                     ChildScreen::X);
        if (probe.exitCode != 0 || floor.exitCode != 0 || splashFloor.exitCode != 0)
            return QStringLiteral("the census did not run:\n") +
                   QString::fromLocal8Bit(probe.errors + floor.errors + splashFloor.errors);
        const QStringList program = QString::fromUtf8(probe.output).split(QLatin1Char('\n'));
        QStringList gameWindow = program;
        gameWindow.removeIf([](const QString& line) { return line.startsWith("splash "); });
        const QString differing =
            differingLines(gameWindow, QString::fromUtf8(floor.output).split(QLatin1Char('\n'))) +
            differingLines(program, QString::fromUtf8(splashFloor.output).split(QLatin1Char('\n')));
        if (differing.isEmpty())
            std::fprintf(stderr, "bench: on X the floors show what the program shows (%s)\n",
                         qPrintable(gameWindow.first()));
        return differing;
    }();
    return mismatch;
}

// One run to the first painted frame on X: the time from the fork and the peak memory until
// then. False when the child failed.
struct PaintRun {
    double seconds = 0;
    double cpuSeconds = 0;
    long kib = 0;
};

bool firstPaint(const QString& program, const QStringList& arguments, const QString& dir,
                PaintRun& result)
{
    const ChildRun run = measureChild(program, arguments, dir, ChildScreen::X);
    if (run.exitCode != 0 || run.firstPaintSeconds < 0) {
        std::fprintf(stderr, "bench: %s failed on X (exit %d, first paint %s)\n%s\n",
                     qPrintable(program), run.exitCode,
                     run.firstPaintSeconds < 0 ? "not seen" : "seen", run.errors.constData());
        return false;
    }
    result = {run.firstPaintSeconds, run.firstPaintCpuSeconds, run.firstPaintPeakKib};
    return true;
}

// The program and its same-result floors (the game window alone, and the splash window first),
// run in turns (the order rotates), so that all three meet the same moments of a shared
// machine. The time is the program's; the floors' times, the CPU times and the peaks are
// counters.
void startupOnX(benchmark::State& state, QString (*directory)())
{
    if (!haveXServer()) {
        state.SkipWithError("no X server (DISPLAY); scripts/bench starts one");
        return;
    }
    if (const QString differing = censusMismatch(); !differing.isEmpty()) {
        std::fprintf(stderr, "bench: the floors' windows are not the program's:\n%s",
                     qPrintable(differing));
        state.SkipWithError("the floors do not show what the program shows");
        return;
    }
    struct Child {
        QString program;
        QStringList arguments;
        std::vector<double> seconds, cpu, kib;
    };
    const QString floor = QStringLiteral(JORVASTE_SAME_RESULT_FLOOR);
    Child children[] = {
        {QStringLiteral(JORVASTE_STARTUP_PROBE), {QStringLiteral("--first-paint")}, {}, {}, {}},
        {floor, {}, {}, {}, {}},
        {floor, {QStringLiteral("--splash")}, {}, {}, {}}};
    const QString dir = directory();
    PaintRun run;
    // Untimed: the first start writes the settings file, which the later ones read.
    for (const Child& child : children) {
        if (!firstPaint(child.program, child.arguments, dir, run)) {
            state.SkipWithError("the child process failed on X");
            return;
        }
    }
    for (auto _ : state) {
        for (int round = 0; round < StartsPerRepetition; ++round) {
            for (int k = 0; k < 3; ++k) {
                Child& child = children[(round + k) % 3];
                if (!firstPaint(child.program, child.arguments, dir, run)) {
                    state.SkipWithError("the child process failed on X");
                    return;
                }
                child.seconds.push_back(run.seconds);
                child.cpu.push_back(run.cpuSeconds);
                child.kib.push_back(static_cast<double>(run.kib));
            }
        }
        state.SetIterationTime(median(children[0].seconds));
    }
    state.counters["cpu_ms"] = median(children[0].cpu) * 1000.0;
    state.counters["peak_rss_kib"] = median(children[0].kib);
    state.counters["floor_ms"] = median(children[1].seconds) * 1000.0;
    state.counters["floor_cpu_ms"] = median(children[1].cpu) * 1000.0;
    state.counters["floor_peak_rss_kib"] = median(children[1].kib);
    state.counters["splash_floor_ms"] = median(children[2].seconds) * 1000.0;
    state.counters["splash_floor_cpu_ms"] = median(children[2].cpu) * 1000.0;
    state.counters["splash_floor_peak_rss_kib"] = median(children[2].kib);
}

} // namespace

void registerStartupBenchmarks()
{
    // On a real X server with a window manager, to the game window's first painted frame.
    benchmark::RegisterBenchmark("start-up on X", startupOnX, startDirectory)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("start-up on X, 100 words", startupOnX, smallStartDirectory)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    // Headless, the whole run to the end of the exit step.
    benchmark::RegisterBenchmark("start-up offscreen", startupOffscreen)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
}
