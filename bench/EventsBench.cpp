// What letting pending events run costs per item, for the ways a long loop can do it. These
// rows are not in the summary; they show where the per-item time of the big loops goes.

#include "Benchmarks.h"

#include "BenchData.h"
#include "WordFile.h"
#include "WordTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// Polls the event sources at the first item and then whenever Interval has passed, reading
// the clock every CheckEvery items; optionally delivers Qt's posted events after every item.
template <bool PostedEveryItem, int CheckEvery> class GatedPump {
public:
    void operator()()
    {
        if (PostedEveryItem)
            QCoreApplication::sendPostedEvents();
        if (m_clock.isValid() && ++m_sinceCheck < CheckEvery)
            return;
        m_sinceCheck = 0;
        if (!m_clock.isValid() || m_clock.hasExpired(IntervalMs)) {
            QCoreApplication::processEvents();
            m_clock.start();
        }
    }

private:
    static constexpr qint64 IntervalMs = 10;
    QElapsedTimer m_clock;
    int m_sinceCheck = 0;
};

template <typename Pump> void perItem(benchmark::State& state)
{
    QLabel window(QStringLiteral("Odota hetki, luetaan sanastoa..."));
    window.show();
    QCoreApplication::processEvents();
    Pump pump;
    for (auto _ : state)
        pump();
}

void fullPoll()
{
    QCoreApplication::processEvents();
}

struct FullPoll {
    void operator()() { fullPoll(); }
};
struct PostedOnly {
    void operator()() { QCoreApplication::sendPostedEvents(); }
};

// The hand-over's loop (WordTable::fill) with each pump after every word.
template <typename Pump> void fillWith(benchmark::State& state)
{
    QLabel window(QStringLiteral("Sanastoeditori"));
    window.show();
    QCoreApplication::processEvents();
    WordTable table;
    const QStringList& words = BenchData::get().words;
    for (auto _ : state) {
        table.fill(words, Pump());
        benchmark::DoNotOptimize(table.WordCount);
    }
}

} // namespace

void registerEventsBenchmarks()
{
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("events per item/letEventsRun", perItem<FullPoll>)
        ->Unit(benchmark::kNanosecond);
    RegisterBenchmark("events per item/sendPostedEvents", perItem<PostedOnly>)
        ->Unit(benchmark::kNanosecond);
    RegisterBenchmark("events per item/posted + clock each item", perItem<GatedPump<true, 1>>)
        ->Unit(benchmark::kNanosecond);
    RegisterBenchmark("events per item/clock each item", perItem<GatedPump<false, 1>>)
        ->Unit(benchmark::kNanosecond);
    RegisterBenchmark("events per item/clock every 32nd item", perItem<GatedPump<false, 32>>)
        ->Unit(benchmark::kNanosecond);
    RegisterBenchmark("fill 32,767/no events", fillWith<std::function<void()>>)
        ->Unit(benchmark::kMillisecond);
    RegisterBenchmark("fill 32,767/letEventsRun", fillWith<FullPoll>)
        ->Unit(benchmark::kMillisecond);
    RegisterBenchmark("fill 32,767/posted + clock each item", fillWith<GatedPump<true, 1>>)
        ->Unit(benchmark::kMillisecond);
    RegisterBenchmark("fill 32,767/clock every 32nd item", fillWith<GatedPump<false, 32>>)
        ->Unit(benchmark::kMillisecond);
}
