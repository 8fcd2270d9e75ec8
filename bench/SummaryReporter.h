#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// The console output of Google Benchmark, followed by one table that sets each row's measured
// median beside its floor's median with their ratio and the row's target.
//
// A row names its two benchmarks (by convention "<row>/measured" and "<row>/floor"). A row is
// either a time (real time per iteration) or a user counter of the two benchmarks (the memory
// row reads the start-up benchmarks' "peak_rss_kib"). Rows without a target are for reference.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    struct Row {
        std::string label;    // shown in the table
        std::string measured; // benchmark names, without the /real_time or /manual_time suffix
        std::string floor;
        // Empty: the benchmarks' times in ms; otherwise the counter to compare (a time in ms
        // when its name ends in "_ms", a memory in KiB otherwise).
        std::string counter;
        double maxRatio = 0; // target on measured / floor; 0 = none
        double maxMs = 0; // target on the measured value itself (ms, or MiB for a memory); 0 = none
        // When set, the floor's value is this counter of the floor benchmark, in the unit of
        // counter (ms for a time row): for rows whose floor is run within the measured
        // benchmark, turn about with it.
        std::string floorCounter;
    };

    SummaryReporter(std::vector<Row> rows, OutputOptions options);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // Markdown table of the last summary, for RESULTS.md.
    std::string markdown() const { return m_markdown; }
    // Rows whose target was missed (or that were not measured).
    int missed() const { return m_missed; }

private:
    struct Value {
        double ms = 0;
        std::map<std::string, double> counters;
    };
    std::optional<Value> find(const std::string& name) const;

    std::vector<Row> m_rows;
    std::map<std::string, Value> m_medians;           // by benchmark name (without /real_time etc.)
    std::map<std::string, std::vector<Run>> m_single; // runs of benchmarks without repetitions
    std::string m_markdown;
    int m_missed = 0;
};
