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
    const char* startup = "start-up/measured";
    const char* minimal = "start-up/floor";
    const char* withText = "start-up variants/floor with text";
    const char* rss = "peak_rss_kib";
    SummaryReporter reporter(
        {
            {"load", "load/measured", "load/floor", "", 3.0, 0, ""},
            {"open", "open/measured", "open/floor", "", 3.0, 0, ""},
            {"add, a new word", "add-new/measured", "add-new/floor", "", 0, 50.0, ""},
            {"add, a duplicate", "add-duplicate/measured", "add-duplicate/floor", "", 0, 50.0, ""},
            {"hand-over", "hand-over/measured", "hand-over/floor", "", 2.0, 0, ""},
            // The editor rows at 100,000 and 1,000,000 words (Open, Add, closing, each with its
            // longest freeze) go here, from EditorBench.cpp.
            // On X the floor runs in turns with the program, inside the same benchmark.
            {"start-up on X, to the painted game window", onX, onX, "", 1.10, 0, "floor_ms"},
            {"memory on X, peak to the painted game window", onX, onX, rss, 1.05, 0,
             "floor_peak_rss_kib"},
            {"start-up offscreen, exit step included", startup, minimal, "", 1.3, 0, ""},
            {"memory offscreen (peak RSS of that start-up)", startup, minimal, rss, 1.3, 0, ""},
            // For reference: how much of start-up's gap is text, which the program's windows need
            // and the floor's blank window does not.
            {"floor with text, beside the floor", withText, minimal, "", 0, 0, ""},
            {"start-up, beside the floor with text", startup, withText, "", 0, 0, ""},
            {"memory: floor with text, beside the floor", withText, minimal, rss, 0, 0, ""},
            {"memory: start-up, beside the floor with text", startup, withText, rss, 0, 0, ""},
        },
        isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                              : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!resultsFile.empty())
        std::ofstream(resultsFile) << reporter.markdown();
    return 0;
}
