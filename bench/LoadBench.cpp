/*
 * Times loading the word file into a table against merely reading and splitting the same file.
 * Both rows take their path and expected words from the shared BenchData, and check the result
 * after the timed loop, so checking costs no measured time.
 */
#include "Benchmarks.h"

#include "BenchData.h"
#include "Floors.h"
#include "WordFile.h"
#include "WordTable.h"

#include <QApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

// The start-up load: a visible window (the splash stands during it) keeps the event loop honest.
void loadMeasured(benchmark::State& state)
{
    const BenchData& data = BenchData::get();
    QLabel splash(QStringLiteral("Odota hetki, luetaan sanastoa..."));
    splash.resize(360, 120);
    splash.show();
    QCoreApplication::processEvents();
    WordTable table;
    for (auto _ : state) {
        // The same table is loaded again each time, so later iterations start from a filled one.
        LoadWordTable(data.filePath, table);
        benchmark::DoNotOptimize(table.WordCount);
    }
    if (table.WordCount != BenchData::WordCount || table.entry(0) != data.words.first())
        state.SkipWithError("LoadWordTable did not give the file's words");
}

void loadFloor(benchmark::State& state)
{
    const BenchData& data = BenchData::get();
    QStringList words;
    for (auto _ : state) {
        words = floorReadWords(data.filePath);
        benchmark::DoNotOptimize(words.data());
    }
    // Compares the whole list in file order, as nothing here sorts.
    if (words != data.words)
        state.SkipWithError("the floor did not give the file's words");
}

} // namespace

void registerLoadBenchmarks()
{
    // Wall time, so waiting on the file counts as well as CPU work.
    benchmark::RegisterBenchmark("load/measured", loadMeasured)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("load/floor", loadFloor)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}
