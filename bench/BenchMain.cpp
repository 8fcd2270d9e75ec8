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

// The editor's rows at one list size (EditorBench.cpp): each command beside its floor (the
// same work done plainly on one thread), then its longest freeze (the longest gap of a 1 ms
// timer while it ran); then the memory the words add once opened (the floor: the plain list
// alone) and what is left of it 2 s after closing, with the freezes of those 2 s (in MiB).
struct EditorSize {
    const char* words; // in the rows' labels
    const char* tag;   // in the benchmarks' names
    double freezeMs;   // the longest freeze any command may have
    double openRatio;  // Open against its floor; 0 = no target
    double wordsMiB;   // the memory the words add; 0 = no target
    double leftMiB;    // what is left 2 s after closing; 0 = no target
};

void addEditorRows(std::vector<SummaryReporter::Row>& rows, const EditorSize& size)
{
    struct Command {
        const char* label;
        const char* name;
        const char* floor;
        double maxRatio;
        double maxMs;
        bool freezeTarget;
    };
    const Command commands[] = {
        {"open", "open", "open", size.openRatio, 0, true},
        {"sorted list", "sorted list", "sorted list", 0, 0, false},
        {"add a new word", "add-new", "add-new", 0, 10.0, true},
        {"first add after an Open", "first add", "first add", 0, 10.0, true},
        {"add a duplicate", "add-duplicate", "add-duplicate", 0, 0, true},
        {"delete", "delete", "delete", 0, 0, true},
        {"save", "save", "save", 0, 0, true},
        {"save as", "save as", "save", 0, 0, true},
        {"closing", "closing", "closing", 0, 0, true},
        {"closing with the hand-over", "closing, hand-over", "closing, hand-over", 0, 0, true},
    };
    const std::string words = std::string(size.words) + " words";
    const std::string tag = std::string(" ") + size.tag;
    for (const Command& c : commands) {
        const std::string label = std::string(c.label) + ", " + words;
        const std::string measured = c.name + tag + "/measured";
        const std::string floor = c.floor + tag + "/floor";
        rows.push_back({label, measured, floor, "", c.maxRatio, c.maxMs, ""});
        rows.push_back({label + ": longest freeze", measured, floor, "freeze_ms", 0,
                        c.freezeTarget ? size.freezeMs : 0, ""});
    }
    const std::string measured = "memory" + tag + "/measured";
    const std::string floor = "memory" + tag + "/floor";
    rows.push_back(
        {"memory, " + words + " opened", measured, floor, "words_kib", 0, size.wordsMiB, ""});
    rows.push_back(
        {"memory, 2 s after closing " + words, measured, floor, "left_kib", 0, size.leftMiB, ""});
    rows.push_back({"the 2 s after closing " + words + ": longest freeze", measured, floor,
                    "freeze_ms", 0, size.freezeMs, ""});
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
    std::vector<SummaryReporter::Row> rows{
        {"load", "load/measured", "load/floor", "", 3.0, 0, ""},
        {"open", "open/measured", "open/floor", "", 3.0, 0, ""},
        {"add, a new word", "add-new/measured", "add-new/floor", "", 0, 50.0, ""},
        {"add, a duplicate", "add-duplicate/measured", "add-duplicate/floor", "", 0, 50.0, ""},
        {"hand-over", "hand-over/measured", "hand-over/floor", "", 2.0, 0, ""},
        {"hand-over: longest freeze", "hand-over/measured", "hand-over/floor", "freeze_ms", 0, 0,
         ""},
    };
    for (const EditorSize& size : {EditorSize{"100,000", "100k", 20.0, 0.0, 0.0, 0.0},
                                   EditorSize{"1,000,000", "1M", 50.0, 0.8, 150.0, 30.0}})
        addEditorRows(rows, size);
    rows.insert(
        rows.end(),
        {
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
        });
    SummaryReporter reporter(std::move(rows), isatty(STDOUT_FILENO)
                                                  ? benchmark::ConsoleReporter::OO_ColorTabular
                                                  : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!resultsFile.empty())
        std::ofstream(resultsFile) << reporter.markdown();
    return 0;
}
