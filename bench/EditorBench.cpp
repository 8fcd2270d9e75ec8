#include "Benchmarks.h"

#include "BenchData.h"
#include "BenchHost.h"
#include "EditorWindow.h"
#include "Fakes.h"
#include "Floors.h"
#include "RunData.h"
#include "VocabularyList.h"
#include "VocabularyModel.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One editor window, shown offscreen over a host that does nothing, with the scripted fakes.
struct Editor {
    FakePlatform fake;
    RunData run;
    BenchHost host;
    QPointer<EditorWindow> window;

    Editor() { window = EditorWindow::openOver(run, fake.platform(), host); }
    ~Editor() { delete window.data(); }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    template <typename T> T* child(const char* name) const
    {
        return window->findChild<T*>(QString::fromUtf8(name));
    }
    // The Open command, its dialog answered with path.
    void open(const QString& path)
    {
        fake.dialogAnswers.push_back(path);
        child<QAction>("mnuTiedostoAvaa")->trigger();
    }
    void add(const QString& text)
    {
        child<QLineEdit>("txtSana")->setText(text);
        child<QPushButton>("cmdLisää")->click();
    }
    void removeWord(const QString& word)
    {
        const int row = static_cast<int>(window->core().list().words().indexOf(word));
        QListView* list = child<QListView>("lstSanasto");
        list->selectionModel()->select(window->model().index(row),
                                       QItemSelectionModel::ClearAndSelect);
        child<QPushButton>("cmdPoista")->click();
    }
    int size() const { return window->core().list().size(); }
};

// Lets the work an opening leaves pending (the list view's delayed layout, paints) happen, as
// the event loop does before the user's next command.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void openMeasured(benchmark::State& state)
{
    const BenchData& data = BenchData::get();
    Editor editor;
    for (auto _ : state) {
        settle();
        const auto start = Clock::now();
        editor.open(data.filePath);
        state.SetIterationTime(secondsSince(start));
    }
    if (editor.size() != BenchData::WordCount || !editor.fake.messages.informed.isEmpty())
        state.SkipWithError("OpenFile did not give the file's words");
}

void openFloor(benchmark::State& state)
{
    const BenchData& data = BenchData::get();
    QStringList sorted;
    for (auto _ : state) {
        const auto start = Clock::now();
        sorted = floorSortFinnish(floorReadWords(data.filePath));
        state.SetIterationTime(secondsSince(start));
    }
    if (sorted.size() != BenchData::WordCount)
        state.SkipWithError("the floor did not give the file's words");
}

// A word that is not in the list; the 16 spare words take turns.
void addNewMeasured(benchmark::State& state)
{
    const BenchData& data = BenchData::get();
    Editor editor;
    editor.open(data.filePath);
    settle();
    int turn = 0;
    for (auto _ : state) {
        const QString& word = data.otherWords.at(turn++ % data.otherWords.size());
        const int before = editor.size();
        const auto start = Clock::now();
        editor.add(word);
        state.SetIterationTime(secondsSince(start));
        if (editor.size() != before + 1) {
            state.SkipWithError("Add did not add the new word");
            break;
        }
        editor.removeWord(word);
        settle();
    }
}

// The last word of the sorted list: the search runs over every item before it finds it.
void addDuplicateMeasured(benchmark::State& state)
{
    Editor editor;
    editor.open(BenchData::get().filePath);
    settle();
    const QString word = editor.window->core().list().at(editor.size() - 1);
    for (auto _ : state) {
        editor.fake.messages.informed.clear();
        settle();
        const auto start = Clock::now();
        editor.add(word);
        state.SetIterationTime(secondsSince(start));
        if (editor.fake.messages.informed.size() != 1) {
            state.SkipWithError("Add did not find the duplicate");
            break;
        }
    }
}

void addFloor(benchmark::State& state, bool duplicate)
{
    const BenchData& data = BenchData::get();
    const QStringList list = floorSortFinnish(data.words);
    const QString word = duplicate ? list.last() : data.otherWords.first();
    qsizetype found = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        found = list.indexOf(word);
        benchmark::DoNotOptimize(found);
        state.SetIterationTime(secondsSince(start));
    }
    if ((found >= 0) != duplicate)
        state.SkipWithError("the floor's search went wrong");
}

// Closing an editor that holds the 32,767 words with chkLataa ticked and nothing unsaved.
void handOverMeasured(benchmark::State& state)
{
    const BenchData& data = BenchData::get();
    int stored = 0;
    for (auto _ : state) {
        auto editor = std::make_unique<Editor>();
        editor->open(data.filePath);
        editor->child<QCheckBox>("chkLataa")->setChecked(true);
        settle();
        const auto start = Clock::now();
        const bool closed = editor->window->close();
        state.SetIterationTime(secondsSince(start));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stored = editor->run.table.WordCount;
        if (!closed)
            break;
    }
    if (stored != BenchData::WordCount)
        state.SkipWithError("the hand-over did not fill the table");
}

// The same editor, opened and settled the same way, so its words stand in memory as they do for
// the hand-over; only the copy into a table is timed.
void handOverFloor(benchmark::State& state)
{
    const BenchData& data = BenchData::get();
    for (auto _ : state) {
        // A table never filled, as the hand-over's is in these runs.
        std::vector<QString> table(static_cast<std::size_t>(BenchData::WordCount));
        Editor editor;
        editor.open(data.filePath);
        settle();
        const VocabularyList& list = editor.window->core().list();
        const auto start = Clock::now();
        const int n = list.size();
        for (int i = 0; i < n; ++i)
            table[static_cast<std::size_t>(i)] = list.at(i);
        benchmark::DoNotOptimize(table.data());
        state.SetIterationTime(secondsSince(start));
    }
}

} // namespace

void registerEditorBenchmarks()
{
    auto timed = [](benchmark::internal::Benchmark* b) {
        return b->Unit(benchmark::kMillisecond)->UseManualTime();
    };
    timed(benchmark::RegisterBenchmark("open/measured", openMeasured));
    timed(benchmark::RegisterBenchmark("open/floor", openFloor));
    timed(benchmark::RegisterBenchmark("add-new/measured", addNewMeasured));
    timed(benchmark::RegisterBenchmark("add-new/floor", addFloor, false));
    timed(benchmark::RegisterBenchmark("add-duplicate/measured", addDuplicateMeasured));
    timed(benchmark::RegisterBenchmark("add-duplicate/floor", addFloor, true));
    timed(benchmark::RegisterBenchmark("hand-over/measured", handOverMeasured))->Iterations(12);
    timed(benchmark::RegisterBenchmark("hand-over/floor", handOverFloor))->Iterations(12);
}
