/*
 * Collects benchmark results as they are reported and, once the run ends, turns them into a
 * Markdown table with a pass or fail for each target. ReportRuns sorts results into two maps,
 * library medians and individual runs, both keyed by function name. Finalize looks up each row's
 * two benchmarks through find, so it gives a full table only after the last ReportRuns. It then
 * keeps the table and the count of misses for the accessors and prints the table to the reporter's
 * stream.
 */
#include "SummaryReporter.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// The adjusted time is per iteration but in the run's own unit, so rows can be compared only after
// this conversion: 2,500,000 ns becomes 2.5 ms.
double toMs(const benchmark::BenchmarkReporter::Run& run)
{
    const double t = run.GetAdjustedRealTime();
    switch (run.time_unit) {
    case benchmark::kNanosecond:
        return t / 1e6;
    case benchmark::kMicrosecond:
        return t / 1e3;
    case benchmark::kMillisecond:
        return t;
    case benchmark::kSecond:
        return t * 1e3;
    }
    return t;
}

std::string format(double value, const char* fmt)
{
    // fmt must consume exactly one double. Text beyond 63 characters is cut off, not written past
    // the buffer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, fmt, value);
    return buffer;
}

// A counter whose name ends in "_ms" is a time; any other is a memory in KiB.
bool isTime(const std::string& counter)
{
    // The length test keeps the subtraction from wrapping on short names; a counter named just
    // "_ms" counts as a memory.
    return counter.empty() ||
           (counter.size() > 3 && counter.compare(counter.size() - 3, 3, "_ms") == 0);
}

std::string quantity(double value, const std::string& counter)
{
    if (isTime(counter))
        return value < 10 ? format(value, "%.2f ms") : format(value, "%.1f ms");
    return format(value / 1024.0, "%.1f MiB");
}

} // namespace

SummaryReporter::SummaryReporter(std::vector<Row> rows, OutputOptions options)
    : ConsoleReporter(options), m_rows(std::move(rows))
{
}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // A failed run stores nothing, so a benchmark with no other result shows up as not
        // measured.
        if (run.error_occurred)
            continue;
        const std::string name = run.run_name.function_name;
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name != "median")
                continue;
            Value v;
            v.ms = toMs(run);
            for (const auto& [key, counter] : run.counters)
                v.counters[key] = counter.value;
            m_medians[name] = v;
        } else {
            m_single[name].push_back(run);
        }
    }
}

std::optional<SummaryReporter::Value> SummaryReporter::find(const std::string& name) const
{
    // With repetitions the individual runs may be stored as well; the library's median wins.
    const auto it = m_medians.find(name);
    if (it != m_medians.end())
        return it->second;
    // Without repetitions there is no aggregate: take the median of the single runs.
    const auto single = m_single.find(name);
    if (single == m_single.end() || single->second.empty())
        return std::nullopt;
    std::vector<const Run*> sorted;
    for (const Run& r : single->second)
        sorted.push_back(&r);
    std::sort(sorted.begin(), sorted.end(),
              [](const Run* a, const Run* b) { return toMs(*a) < toMs(*b); });
    // For an even number of runs this is the upper middle one: of 1, 2, 3 and 4 ms it takes index
    // 2, 3 ms. The counters come from that same run, so they are not medians of their own.
    const Run& mid = *sorted[sorted.size() / 2];
    Value v;
    v.ms = toMs(mid);
    for (const auto& [key, counter] : mid.counters)
        v.counters[key] = counter.value;
    return v;
}

void SummaryReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::ostringstream md;
    md << "| row | measured | floor | ratio | target | met |\n";
    md << "|---|---:|---:|---:|---|---|\n";
    m_missed = 0;
    for (const Row& row : m_rows) {
        const std::optional<Value> measured = find(row.measured);
        const std::optional<Value> floorValue = find(row.floor);
        const bool hasTarget = row.maxRatio > 0 || row.maxMs > 0;
        std::string target = "-";
        if (row.maxRatio > 0)
            target = "ratio <= " + format(row.maxRatio, "%g") + "x";
        // A memory row's target is in MiB, its counter in KiB.
        const bool memory = !isTime(row.counter);
        // A target of 50 becomes 51200 KiB here, to compare with the raw counter.
        const double limit = memory ? row.maxMs * 1024 : row.maxMs;
        if (row.maxMs > 0)
            target = "<= " + format(row.maxMs, "%g") + (memory ? " MiB" : " ms");
        // ok tells a missing benchmark or counter apart from a measured value of 0.
        auto pick = [&](const std::optional<Value>& v, const std::string& counter, bool& ok) {
            ok = false;
            if (!v)
                return 0.0;
            if (counter.empty()) {
                ok = true;
                return v->ms;
            }
            const auto c = v->counters.find(counter);
            if (c == v->counters.end())
                return 0.0;
            ok = true;
            return c->second;
        };
        bool haveMeasured = false, haveFloor = false;
        const double m = pick(measured, row.counter, haveMeasured);
        const double f =
            pick(floorValue, row.floorCounter.empty() ? row.counter : row.floorCounter, haveFloor);
        // An unmeasured row counts as missed only when it has a target.
        if (!haveMeasured) {
            md << "| " << row.label << " | not measured | | | " << target << " | "
               << (hasTarget ? "no" : "-") << " |\n";
            m_missed += hasTarget ? 1 : 0;
            continue;
        }
        const double ratio = haveFloor && f > 0 ? m / f : 0;
        bool met = true;
        // A ratio target cannot be met without a floor value. With 3 ms over 2 ms the ratio is
        // 1.5, which meets a maximum of 1.5.
        if (row.maxRatio > 0)
            met = haveFloor && ratio <= row.maxRatio;
        if (row.maxMs > 0)
            met = met && m <= limit;
        if (!met)
            ++m_missed;
        md << "| " << row.label << " | " << quantity(m, row.counter) << " | "
           << (haveFloor ? quantity(f, row.counter) : std::string("-")) << " | "
           << (haveFloor ? format(ratio, "%.2fx") : std::string("-")) << " | " << target << " | "
           << (hasTarget ? (met ? "yes" : "no") : "-") << " |\n";
    }
    m_markdown = md.str();
    auto& out = GetOutputStream();
    out << "\nMedians, measured beside their floors:\n\n" << m_markdown << std::flush;
}
