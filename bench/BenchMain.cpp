// The benchmarks of the big lists and of start-up. Every row is measured beside its floor, the
// least work giving the same result; the summary at the end sets their medians side by side.
//
// Without arguments each benchmark is repeated 5 times and only the aggregates are printed;
// any Google Benchmark flag given overrides that (e.g. --benchmark_filter=load).

#include "Benchmarks.h"
#include "SummaryReporter.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

bool hasFlag(const std::vector<char*>& args, const char* flag)
{
    for (const char* a : args) {
        if (std::strncmp(a, flag, std::strlen(flag)) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    if (!hasFlag(args, "--benchmark_repetitions"))
        args.push_back(repetitions);
    if (!hasFlag(args, "--benchmark_report_aggregates_only") &&
        !hasFlag(args, "--benchmark_display_aggregates_only"))
        args.push_back(aggregatesOnly);
    // --results=<file> writes the summary table there as Markdown.
    std::string resultsFile;
    for (auto it = args.begin(); it != args.end();) {
        if (std::strncmp(*it, "--results=", 10) == 0) {
            resultsFile = *it + 10;
            it = args.erase(it);
        } else {
            ++it;
        }
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    QApplication app(count, args.data());

    registerLoadBenchmarks();
    registerEditorBenchmarks();
    registerStartupBenchmarks();
    registerEventsBenchmarks();

    const char* onX = "start-up on X";
    const char* onX100 = "start-up on X, 100 words";
    const char* offscreen = "start-up offscreen";
    const char* rss = "peak_rss_kib";
    SummaryReporter reporter(
        {
            {"load", "load/measured", "load/floor", "", 3.0, 0, ""},
            {"open", "open/measured", "open/floor", "", 3.0, 0, ""},
            {"add, a new word", "add-new/measured", "add-new/floor", "", 0, 50.0, ""},
            {"add, a duplicate", "add-duplicate/measured", "add-duplicate/floor", "", 0, 50.0, ""},
            {"hand-over", "hand-over/measured", "hand-over/floor", "", 2.0, 0, ""},
            {"hand-over: longest freeze", "hand-over/measured", "hand-over/floor", "freeze_ms", 0,
             0, ""},
            // The editor at 100,000 and 1,000,000 words (EditorBench.cpp): each command beside
            // its floor (the same work done plainly on one thread), then its longest freeze (the
            // longest gap of a 1 ms timer while it ran): at most 20 ms at 100,000 words and
            // 50 ms at 1,000,000.
            {"open, 100,000 words", "open 100k/measured", "open 100k/floor", "", 0.0, 0.0, ""},
            {"open, 100,000 words: longest freeze", "open 100k/measured", "open 100k/floor",
             "freeze_ms", 0, 20.0, ""},
            {"sorted list, 100,000 words", "sorted list 100k/measured", "sorted list 100k/floor",
             "", 0.0, 0.0, ""},
            {"sorted list, 100,000 words: longest freeze", "sorted list 100k/measured",
             "sorted list 100k/floor", "freeze_ms", 0, 0.0, ""},
            {"add a new word, 100,000 words", "add-new 100k/measured", "add-new 100k/floor", "",
             0.0, 10.0, ""},
            {"add a new word, 100,000 words: longest freeze", "add-new 100k/measured",
             "add-new 100k/floor", "freeze_ms", 0, 20.0, ""},
            {"first add after an Open, 100,000 words", "first add 100k/measured",
             "first add 100k/floor", "", 0.0, 10.0, ""},
            {"first add after an Open, 100,000 words: longest freeze", "first add 100k/measured",
             "first add 100k/floor", "freeze_ms", 0, 20.0, ""},
            {"add a duplicate, 100,000 words", "add-duplicate 100k/measured",
             "add-duplicate 100k/floor", "", 0.0, 0.0, ""},
            {"add a duplicate, 100,000 words: longest freeze", "add-duplicate 100k/measured",
             "add-duplicate 100k/floor", "freeze_ms", 0, 20.0, ""},
            {"delete, 100,000 words", "delete 100k/measured", "delete 100k/floor", "", 0.0, 0.0,
             ""},
            {"delete, 100,000 words: longest freeze", "delete 100k/measured", "delete 100k/floor",
             "freeze_ms", 0, 20.0, ""},
            {"save, 100,000 words", "save 100k/measured", "save 100k/floor", "", 0, 0, ""},
            {"save, 100,000 words: longest freeze", "save 100k/measured", "save 100k/floor",
             "freeze_ms", 0, 20.0, ""},
            {"save as, 100,000 words", "save as 100k/measured", "save 100k/floor", "", 0, 0, ""},
            {"save as, 100,000 words: longest freeze", "save as 100k/measured", "save 100k/floor",
             "freeze_ms", 0, 20.0, ""},
            {"closing, 100,000 words", "closing 100k/measured", "closing 100k/floor", "", 0.0, 0.0,
             ""},
            {"closing, 100,000 words: longest freeze", "closing 100k/measured",
             "closing 100k/floor", "freeze_ms", 0, 20.0, ""},
            {"closing with the hand-over, 100,000 words", "closing, hand-over 100k/measured",
             "closing, hand-over 100k/floor", "", 0.0, 0.0, ""},
            {"closing with the hand-over, 100,000 words: longest freeze",
             "closing, hand-over 100k/measured", "closing, hand-over 100k/floor", "freeze_ms", 0,
             20.0, ""},
            {"memory, 100,000 words opened", "memory 100k/measured", "memory 100k/floor",
             "words_kib", 0, 0, ""},
            {"memory, 2 s after closing 100,000 words", "memory 100k/measured", "memory 100k/floor",
             "left_kib", 0, 0, ""},
            {"the 2 s after closing 100,000 words: longest freeze", "memory 100k/measured",
             "memory 100k/floor", "freeze_ms", 0, 20.0, ""},
            {"open, 1,000,000 words", "open 1M/measured", "open 1M/floor", "", 0.8, 0.0, ""},
            {"open, 1,000,000 words: longest freeze", "open 1M/measured", "open 1M/floor",
             "freeze_ms", 0, 50.0, ""},
            {"sorted list, 1,000,000 words", "sorted list 1M/measured", "sorted list 1M/floor", "",
             0.0, 0.0, ""},
            {"sorted list, 1,000,000 words: longest freeze", "sorted list 1M/measured",
             "sorted list 1M/floor", "freeze_ms", 0, 0.0, ""},
            {"add a new word, 1,000,000 words", "add-new 1M/measured", "add-new 1M/floor", "", 0.0,
             10.0, ""},
            {"add a new word, 1,000,000 words: longest freeze", "add-new 1M/measured",
             "add-new 1M/floor", "freeze_ms", 0, 50.0, ""},
            {"first add after an Open, 1,000,000 words", "first add 1M/measured",
             "first add 1M/floor", "", 0.0, 10.0, ""},
            {"first add after an Open, 1,000,000 words: longest freeze", "first add 1M/measured",
             "first add 1M/floor", "freeze_ms", 0, 50.0, ""},
            {"add a duplicate, 1,000,000 words", "add-duplicate 1M/measured",
             "add-duplicate 1M/floor", "", 0.0, 0.0, ""},
            {"add a duplicate, 1,000,000 words: longest freeze", "add-duplicate 1M/measured",
             "add-duplicate 1M/floor", "freeze_ms", 0, 50.0, ""},
            {"delete, 1,000,000 words", "delete 1M/measured", "delete 1M/floor", "", 0.0, 0.0, ""},
            {"delete, 1,000,000 words: longest freeze", "delete 1M/measured", "delete 1M/floor",
             "freeze_ms", 0, 50.0, ""},
            {"save, 1,000,000 words", "save 1M/measured", "save 1M/floor", "", 0, 0, ""},
            {"save, 1,000,000 words: longest freeze", "save 1M/measured", "save 1M/floor",
             "freeze_ms", 0, 50.0, ""},
            {"save as, 1,000,000 words", "save as 1M/measured", "save 1M/floor", "", 0, 0, ""},
            {"save as, 1,000,000 words: longest freeze", "save as 1M/measured", "save 1M/floor",
             "freeze_ms", 0, 50.0, ""},
            {"closing, 1,000,000 words", "closing 1M/measured", "closing 1M/floor", "", 0.0, 0.0,
             ""},
            {"closing, 1,000,000 words: longest freeze", "closing 1M/measured", "closing 1M/floor",
             "freeze_ms", 0, 50.0, ""},
            {"closing with the hand-over, 1,000,000 words", "closing, hand-over 1M/measured",
             "closing, hand-over 1M/floor", "", 0.0, 0.0, ""},
            {"closing with the hand-over, 1,000,000 words: longest freeze",
             "closing, hand-over 1M/measured", "closing, hand-over 1M/floor", "freeze_ms", 0, 50.0,
             ""},
            // Memory in MiB: what the words add once opened (the floor: the plain list alone),
            // and what is left of it 2 s after closing, with the freezes of those 2 s.
            {"memory, 1,000,000 words opened", "memory 1M/measured", "memory 1M/floor", "words_kib",
             0, 150.0, ""},
            {"memory, 2 s after closing 1,000,000 words", "memory 1M/measured", "memory 1M/floor",
             "left_kib", 0, 30.0, ""},
            {"the 2 s after closing 1,000,000 words: longest freeze", "memory 1M/measured",
             "memory 1M/floor", "freeze_ms", 0, 50.0, ""},
            // On X the floor runs in turns with the program, inside the same benchmark.
            {"start-up on X, to the painted game window", onX, onX, "", 1.10, 0, "floor_ms"},
            {"memory on X, peak to the painted game window", onX, onX, rss, 1.05, 0,
             "floor_peak_rss_kib"},
            // Against the floor that first shows the splash window, as the program does.
            {"start-up on X, against the splash-first floor", onX, onX, "", 1.05, 0,
             "splash_floor_ms"},
            {"memory on X, against the splash-first floor", onX, onX, rss, 1.03, 0,
             "splash_floor_peak_rss_kib"},
            // For reference: the CPU time of the process until then (all its threads), which
            // a busy machine moves much less than the time to the painted window.
            {"CPU time on X until the painted game window", onX, onX, "cpu_ms", 0, 0,
             "floor_cpu_ms"},
            // For reference: the program with a vocabulary of 100 words, which tells the words'
            // share of the gap from the rest of start-up (the splash window, the settings).
            {"start-up on X, 100-word vocabulary", onX100, onX100, "", 0, 0, "floor_ms"},
            {"CPU time on X, 100-word vocabulary", onX100, onX100, "cpu_ms", 0, 0, "floor_cpu_ms"},
            {"memory on X, 100-word vocabulary", onX100, onX100, rss, 0, 0, "floor_peak_rss_kib"},
            // Headless, the rows of the round before: no worse than they stood then (1.97x and
            // 1.43x of the blank window); the targets proper are the rows on X.
            {"start-up offscreen, exit step included", offscreen, offscreen, "", 1.97, 0,
             "floor_ms"},
            {"memory offscreen (peak RSS of that start-up)", offscreen, offscreen, rss, 1.43, 0,
             "floor_peak_rss_kib"},
            // For reference: how much of that gap is text, which the program's windows need and
            // the blank window does not.
            {"floor with text, beside the floor", offscreen, offscreen, "text_ms", 0, 0,
             "floor_ms"},
            {"start-up, beside the floor with text", offscreen, offscreen, "", 0, 0, "text_ms"},
            {"memory: floor with text, beside the floor", offscreen, offscreen, "text_peak_rss_kib",
             0, 0, "floor_peak_rss_kib"},
            {"memory: start-up, beside the floor with text", offscreen, offscreen, rss, 0, 0,
             "text_peak_rss_kib"},
        },
        isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                              : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!resultsFile.empty())
        std::ofstream(resultsFile) << reporter.markdown();
    return 0;
}
