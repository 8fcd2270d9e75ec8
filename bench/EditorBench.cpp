#include "Benchmarks.h"

#include "BenchData.h"
#include "BenchHost.h"
#include "EditorWindow.h"
#include "EventSlices.h"

#include "Fakes.h"
#include "Floors.h"
#include "RunData.h"
#include "VocabularyList.h"
#include "VocabularyModel.h"
#include "WordFile.h"
#include "WordGenerator.h"

#include <QAction>
#include <QCheckBox>
#include <QCollator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QThreadPool>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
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
    // Selects the item at row, as a click on it does.
    void selectRow(int row)
    {
        child<QListView>("lstSanasto")
            ->selectionModel()
            ->select(window->model().index(row), QItemSelectionModel::ClearAndSelect);
    }
};

// The editor's collation done plainly: Qt's Finnish collator with the editor's options.
QCollator finnishQCollator()
{
    QCollator collator(QLocale(QLocale::Finnish, QLocale::Finland));
    collator.setCaseSensitivity(Qt::CaseSensitive);
    collator.setIgnorePunctuation(false);
    collator.setNumericMode(false);
    return collator;
}

// The process's resident memory now, in KiB.
double residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() < 2 ? 0 : fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024;
}

// The longest time the event loop went without serving a 1 ms timer between start and stop:
// the longest freeze a user could feel while the work ran.
class FreezeMeter {
public:
    FreezeMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_last = Clock::now();
        m_timer.start();
    }
    void stop()
    {
        tick();
        m_timer.stop();
    }
    void report(benchmark::State& state) const
    {
        state.counters["freeze_ms"] = std::chrono::duration<double, std::milli>(m_longest).count();
    }

private:
    void tick()
    {
        const auto now = Clock::now();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    Clock::time_point m_last;
    Clock::duration m_longest{};
};

// Ends a floor's iteration. A floor runs no events, so its longest freeze is its longest
// iteration; every editor row reports one, and the rows print as one table.
void floorIterationDone(benchmark::State& state, Clock::time_point start, double& longestMs)
{
    const double seconds = secondsSince(start);
    state.SetIterationTime(seconds);
    longestMs = std::max(longestMs, seconds * 1000);
    state.counters["freeze_ms"] = longestMs;
}

// A whole word list's worth of words beyond the table's capacity, as a word-list file, made
// once per run and size.
struct BigList {
    QStringList words;
    QStringList sorted;
    QString filePath;
    QString otherWord; // not among the words

    static const BigList& get(int count)
    {
        static std::map<int, BigList> made;
        auto found = made.find(count);
        if (found == made.end())
            found = made.emplace(count, BigList(count)).first;
        return found->second;
    }

private:
    explicit BigList(int count)
    {
        WordGenerator generator(2026);
        words = generator.words(count);
        otherWord = generator.words(1).first();
        sorted = floorSortFinnish(words);
        filePath = BenchData::get().dirPath + QStringLiteral("/sanat-%1.sto").arg(count);
        QFile file(filePath);
        if (!file.open(QIODevice::WriteOnly) || file.write(WordGenerator::fileBytes(words)) < 0)
            std::abort();
    }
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
    FreezeMeter freeze;
    for (auto _ : state) {
        settle();
        const auto start = Clock::now();
        freeze.start();
        editor.open(data.filePath);
        freeze.stop();
        state.SetIterationTime(secondsSince(start));
    }
    freeze.report(state);
    if (editor.size() != BenchData::WordCount || !editor.fake.messages.informed.isEmpty())
        state.SkipWithError("OpenFile did not give the file's words");
}

void openFloor(benchmark::State& state)
{
    const BenchData& data = BenchData::get();
    QStringList sorted;
    double longestMs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        sorted = floorSortFinnish(floorReadWords(data.filePath));
        floorIterationDone(state, start, longestMs);
    }
    if (sorted.size() != BenchData::WordCount)
        state.SkipWithError("the floor did not give the file's words");
}

// Times one Add of a word the editor's list does not hold. False, with the benchmark's error
// set, when the list did not grow by it.
bool timedNewAdd(benchmark::State& state, FreezeMeter& freeze, Editor& editor, const QString& word)
{
    const int before = editor.size();
    const auto start = Clock::now();
    freeze.start();
    editor.add(word);
    freeze.stop();
    state.SetIterationTime(secondsSince(start));
    if (editor.size() == before + 1)
        return true;
    state.SkipWithError("Add did not add the new word");
    return false;
}

// A word that is not in the list; the 16 spare words take turns.
void addNewMeasured(benchmark::State& state)
{
    const BenchData& data = BenchData::get();
    Editor editor;
    editor.open(data.filePath);
    settle();
    int turn = 0;
    FreezeMeter freeze;
    for (auto _ : state) {
        const QString& word = data.otherWords.at(turn++ % data.otherWords.size());
        if (!timedNewAdd(state, freeze, editor, word))
            break;
        editor.removeWord(word);
        settle();
    }
    freeze.report(state);
}

// Add of the item at index (-1: the last) of the list in path, which the editor refuses as a
// duplicate.
void measureDuplicateAdd(benchmark::State& state, const QString& path, int index)
{
    Editor editor;
    editor.open(path);
    settle();
    const QString word = editor.window->core().list().at(index < 0 ? editor.size() - 1 : index);
    FreezeMeter freeze;
    for (auto _ : state) {
        editor.fake.messages.informed.clear();
        settle();
        const auto start = Clock::now();
        freeze.start();
        editor.add(word);
        freeze.stop();
        state.SetIterationTime(secondsSince(start));
        if (editor.fake.messages.informed.size() != 1) {
            state.SkipWithError("Add did not find the duplicate");
            break;
        }
    }
    freeze.report(state);
}

// The last word of the sorted list: the search runs over every item before it finds it.
void addDuplicateMeasured(benchmark::State& state)
{
    measureDuplicateAdd(state, BenchData::get().filePath, -1);
}

// The plain Add into a sorted list: a binary search with Qt's collator, then, for a new word,
// the insert (taken out again untimed); for a duplicate the search and the one comparison.
void plainAddFloor(benchmark::State& state, const QStringList& sorted, const QString& word,
                   bool duplicate)
{
    const QCollator collator = finnishQCollator();
    QStringList list = sorted;
    list.detach();
    const auto less = [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    };
    bool wrong = false;
    double longestMs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto at = std::upper_bound(list.cbegin(), list.cend(), word, less) - list.cbegin();
        if (duplicate)
            wrong = wrong || at == 0 || list.at(at - 1) != word;
        else
            list.insert(at, word);
        floorIterationDone(state, start, longestMs);
        if (!duplicate)
            list.removeAt(at);
    }
    if (wrong)
        state.SkipWithError("the floor's search went wrong");
}

void addFloor(benchmark::State& state, bool duplicate)
{
    const BenchData& data = BenchData::get();
    const QStringList list = floorSortFinnish(data.words);
    plainAddFloor(state, list, duplicate ? list.last() : data.otherWords.first(), duplicate);
}

// Closing an editor that holds the 32,767 words with chkLataa ticked and nothing unsaved, up
// to the editor's deletion.
void handOverMeasured(benchmark::State& state)
{
    const BenchData& data = BenchData::get();
    FreezeMeter freeze;
    int stored = 0;
    for (auto _ : state) {
        auto editor = std::make_unique<Editor>();
        editor->open(data.filePath);
        editor->child<QCheckBox>("chkLataa")->setChecked(true);
        settle();
        const auto start = Clock::now();
        freeze.start();
        const bool closed = editor->window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        freeze.stop();
        state.SetIterationTime(secondsSince(start));
        stored = editor->run.table.WordCount;
        if (!closed || editor->window)
            break;
    }
    freeze.report(state);
    if (stored != BenchData::WordCount)
        state.SkipWithError("the hand-over did not fill the table, or the editor stayed");
}

// The same editor, opened and settled the same way, so its words stand in memory as they do for
// the hand-over; the copy into a table and the editor's deletion are timed.
void handOverFloor(benchmark::State& state)
{
    const BenchData& data = BenchData::get();
    double longestMs = 0;
    for (auto _ : state) {
        // A table never filled, as the hand-over's is in these runs.
        std::vector<QString> table(static_cast<std::size_t>(BenchData::WordCount));
        Editor editor;
        editor.open(data.filePath);
        settle();
        const VocabularyList& list = editor.window->core().list();
        const auto start = Clock::now();
        const int n = std::min(list.size(), BenchData::WordCount);
        for (int i = 0; i < n; ++i)
            table[static_cast<std::size_t>(i)] = list.at(i);
        benchmark::DoNotOptimize(table.data());
        delete editor.window.data();
        floorIterationDone(state, start, longestMs);
    }
}

// Opening a file of count words, and the list view's layout that follows before the next
// command; the time is the command's, the freeze is over both.
void openBigMeasured(benchmark::State& state, int count)
{
    const BigList& data = BigList::get(count);
    Editor editor;
    FreezeMeter freeze;
    for (auto _ : state) {
        settle();
        const auto start = Clock::now();
        freeze.start();
        editor.open(data.filePath);
        state.SetIterationTime(secondsSince(start));
        settle();
        freeze.stop();
    }
    freeze.report(state);
    if (editor.size() != count || !editor.fake.messages.informed.isEmpty())
        state.SkipWithError("OpenFile did not give the file's words");
}

// The least work that gives a sorted list of count words: from the file (fromFile) or from
// the words already in memory.
void sortedFloor(benchmark::State& state, int count, bool fromFile)
{
    const BigList& data = BigList::get(count);
    QStringList sorted;
    double longestMs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        sorted = floorSortFinnish(fromFile ? floorReadWords(data.filePath) : data.words);
        floorIterationDone(state, start, longestMs);
    }
    if (sorted.size() != count)
        state.SkipWithError("the floor did not give the file's words");
}

void openBigFloor(benchmark::State& state, int count)
{
    sortedFloor(state, count, true);
}

// Adding a word that is not among count words; the list is then put back as it was.
void addBigMeasured(benchmark::State& state, int count)
{
    const BigList& data = BigList::get(count);
    Editor editor;
    editor.open(data.filePath);
    settle();
    FreezeMeter freeze;
    for (auto _ : state) {
        if (!timedNewAdd(state, freeze, editor, data.otherWord))
            break;
        editor.removeWord(data.otherWord);
        settle();
    }
    freeze.report(state);
}

void addBigFloor(benchmark::State& state, int count)
{
    const BigList& data = BigList::get(count);
    plainAddFloor(state, data.sorted, data.otherWord, false);
}

// The first Add after an Open, each time into a freshly opened list.
void firstAddMeasured(benchmark::State& state, int count)
{
    const BigList& data = BigList::get(count);
    FreezeMeter freeze;
    for (auto _ : state) {
        Editor editor;
        editor.open(data.filePath);
        settle();
        if (!timedNewAdd(state, freeze, editor, data.otherWord))
            break;
    }
    freeze.report(state);
}

// A duplicate: the middle word of the sorted list.
void addBigDuplicateMeasured(benchmark::State& state, int count)
{
    measureDuplicateAdd(state, BigList::get(count).filePath, count / 2);
}

void addBigDuplicateFloor(benchmark::State& state, int count)
{
    const BigList& data = BigList::get(count);
    plainAddFloor(state, data.sorted, data.sorted.at(count / 2), true);
}

// Delete of the middle item; the word is then added back.
void deleteBigMeasured(benchmark::State& state, int count)
{
    Editor editor;
    editor.open(BigList::get(count).filePath);
    settle();
    FreezeMeter freeze;
    for (auto _ : state) {
        const QString word = editor.window->core().list().at(count / 2);
        editor.selectRow(count / 2);
        settle();
        const auto start = Clock::now();
        freeze.start();
        editor.child<QPushButton>("cmdPoista")->click();
        freeze.stop();
        state.SetIterationTime(secondsSince(start));
        if (editor.size() != count - 1) {
            state.SkipWithError("Delete did not remove the word");
            break;
        }
        editor.add(word);
        settle();
    }
    freeze.report(state);
}

void deleteBigFloor(benchmark::State& state, int count)
{
    QStringList list = BigList::get(count).sorted;
    list.detach();
    double longestMs = 0;
    for (auto _ : state) {
        const QString word = list.at(count / 2);
        const auto start = Clock::now();
        list.removeAt(count / 2);
        floorIterationDone(state, start, longestMs);
        list.insert(count / 2, word);
    }
}

// Save as (the dialog answered with a new file's name), or Save of a list already saved there.
void saveBigMeasured(benchmark::State& state, int count, bool saveAs)
{
    const BigList& data = BigList::get(count);
    const QString path = BenchData::get().dirPath + QStringLiteral("/tallennus-%1.sto").arg(count);
    Editor editor;
    editor.open(data.filePath);
    editor.fake.dialogAnswers.push_back(path);
    editor.child<QAction>("mnuTiedostoNimella")->trigger();
    settle();
    FreezeMeter freeze;
    for (auto _ : state) {
        if (saveAs)
            editor.fake.dialogAnswers.push_back(path);
        const auto start = Clock::now();
        freeze.start();
        editor.child<QAction>(saveAs ? "mnuTiedostoNimella" : "mnuTiedostoTallenna")->trigger();
        freeze.stop();
        state.SetIterationTime(secondsSince(start));
        settle();
    }
    freeze.report(state);
    if (QFileInfo(path).size() != QFileInfo(data.filePath).size() ||
        !editor.fake.messages.informed.isEmpty())
        state.SkipWithError("the save did not write the list");
}

// The plain save: the whole list encoded at once and written to a file replaced atomically.
void saveBigFloor(benchmark::State& state, int count)
{
    const BigList& data = BigList::get(count);
    const QString path = BenchData::get().dirPath + QStringLiteral("/floor-%1.sto").arg(count);
    double longestMs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(wordListBytes(data.sorted)) < 0 ||
            !file.commit()) {
            state.SkipWithError("the floor could not write");
            break;
        }
        floorIterationDone(state, start, longestMs);
    }
}

// Closing an editor of count words with nothing unsaved, chkLataa ticked (handOver) or not, up
// to the editor's deletion.
void closingMeasured(benchmark::State& state, int count, bool handOver)
{
    FreezeMeter freeze;
    for (auto _ : state) {
        Editor editor;
        editor.open(BigList::get(count).filePath);
        editor.child<QCheckBox>("chkLataa")->setChecked(handOver);
        settle();
        const auto start = Clock::now();
        freeze.start();
        const bool closed = editor.window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        freeze.stop();
        state.SetIterationTime(secondsSince(start));
        if (!closed || editor.window) {
            state.SkipWithError("the editor did not close and go");
            break;
        }
    }
    freeze.report(state);
}

// The plain closing: an editor with no words closed and deleted, then a list of count words
// (as a plain read makes it) freed on the window's thread; with handOver, its first 32,767
// words copied into a table before.
void closingFloor(benchmark::State& state, int count, bool handOver)
{
    const BigList& data = BigList::get(count);
    double longestMs = 0;
    for (auto _ : state) {
        QStringList words = floorReadWords(data.filePath);
        std::vector<QString> table(static_cast<std::size_t>(BenchData::WordCount));
        Editor editor;
        settle();
        const auto start = Clock::now();
        if (handOver) {
            const int n = std::min<int>(static_cast<int>(words.size()), BenchData::WordCount);
            for (int i = 0; i < n; ++i)
                table[static_cast<std::size_t>(i)] = words.at(i);
            benchmark::DoNotOptimize(table.data());
        }
        editor.window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        words = QStringList();
        floorIterationDone(state, start, longestMs);
    }
}

// Lets events run for ms milliseconds, as the window's thread does while the user waits.
void runEventsFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// What the words add to the process once opened (words_kib), and what is left of it 2 s after
// the editor has closed (left_kib), with the longest freeze of those 2 s.
void memoryMeasured(benchmark::State& state, int count)
{
    const BigList& data = BigList::get(count);
    double words = 0;
    double left = 0;
    FreezeMeter freeze;
    for (auto _ : state) {
        runEventsFor(2000);
        const double before = residentKiB();
        const auto start = Clock::now();
        auto editor = std::make_unique<Editor>();
        editor->open(data.filePath);
        settle();
        state.SetIterationTime(secondsSince(start));
        words = residentKiB() - before;
        freeze.start();
        editor->window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        editor.reset();
        runEventsFor(2000);
        freeze.stop();
        left = residentKiB() - before;
    }
    state.counters["words_kib"] = words;
    state.counters["left_kib"] = left;
    freeze.report(state);
}

// The same for the plain list alone: read into a QStringList, then freed on this thread.
void memoryFloor(benchmark::State& state, int count)
{
    const BigList& data = BigList::get(count);
    double words = 0;
    double left = 0;
    for (auto _ : state) {
        runEventsFor(2000);
        const double before = residentKiB();
        const auto start = Clock::now();
        QStringList list = floorReadWords(data.filePath);
        state.SetIterationTime(secondsSince(start));
        words = residentKiB() - before;
        list = QStringList();
        runEventsFor(2000);
        left = residentKiB() - before;
    }
    state.counters["words_kib"] = words;
    state.counters["left_kib"] = left;
    state.counters["freeze_ms"] = 0;
}

// The editor's sorted list alone, as Open fills it: the words sorted while events run in
// slices. The floor is the plain sort of the same words on one thread.
void assignMeasured(benchmark::State& state, int count)
{
    const BigList& data = BigList::get(count);
    QThreadPool listTasks;
    VocabularyList list(listTasks);
    FreezeMeter freeze;
    for (auto _ : state) {
        const auto start = Clock::now();
        freeze.start();
        EventSlices events;
        list.assign(data.words, [&events] { events.afterChunk(); });
        freeze.stop();
        state.SetIterationTime(secondsSince(start));
    }
    freeze.report(state);
    if (list.words() != data.sorted)
        state.SkipWithError("assign did not give the floor's order");
}

void assignFloor(benchmark::State& state, int count)
{
    sortedFloor(state, count, false);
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
    for (const auto& [name, count] : {std::pair{"100k", 100000}, std::pair{"1M", 1000000}}) {
        const std::string size = name;
        const int closings = count > 100000 ? 3 : 8;
        timed(benchmark::RegisterBenchmark(("open " + size + "/measured").c_str(), openBigMeasured,
                                           count));
        timed(
            benchmark::RegisterBenchmark(("open " + size + "/floor").c_str(), openBigFloor, count));
        timed(benchmark::RegisterBenchmark(("sorted list " + size + "/measured").c_str(),
                                           assignMeasured, count));
        timed(benchmark::RegisterBenchmark(("sorted list " + size + "/floor").c_str(), assignFloor,
                                           count));
        timed(benchmark::RegisterBenchmark(("add-new " + size + "/measured").c_str(),
                                           addBigMeasured, count));
        timed(benchmark::RegisterBenchmark(("add-new " + size + "/floor").c_str(), addBigFloor,
                                           count));
        timed(benchmark::RegisterBenchmark(("first add " + size + "/measured").c_str(),
                                           firstAddMeasured, count))
            ->Iterations(closings);
        timed(benchmark::RegisterBenchmark(("first add " + size + "/floor").c_str(), addBigFloor,
                                           count));
        timed(benchmark::RegisterBenchmark(("add-duplicate " + size + "/measured").c_str(),
                                           addBigDuplicateMeasured, count));
        timed(benchmark::RegisterBenchmark(("add-duplicate " + size + "/floor").c_str(),
                                           addBigDuplicateFloor, count));
        timed(benchmark::RegisterBenchmark(("delete " + size + "/measured").c_str(),
                                           deleteBigMeasured, count));
        timed(benchmark::RegisterBenchmark(("delete " + size + "/floor").c_str(), deleteBigFloor,
                                           count));
        timed(benchmark::RegisterBenchmark(("save " + size + "/measured").c_str(), saveBigMeasured,
                                           count, false))
            ->Iterations(closings);
        timed(benchmark::RegisterBenchmark(("save as " + size + "/measured").c_str(),
                                           saveBigMeasured, count, true))
            ->Iterations(closings);
        timed(
            benchmark::RegisterBenchmark(("save " + size + "/floor").c_str(), saveBigFloor, count))
            ->Iterations(closings);
        for (const bool handOver : {false, true}) {
            const std::string name = handOver ? "closing, hand-over " : "closing ";
            timed(benchmark::RegisterBenchmark((name + size + "/measured").c_str(), closingMeasured,
                                               count, handOver))
                ->Iterations(closings);
            timed(benchmark::RegisterBenchmark((name + size + "/floor").c_str(), closingFloor,
                                               count, handOver))
                ->Iterations(closings);
        }
        timed(benchmark::RegisterBenchmark(("memory " + size + "/measured").c_str(), memoryMeasured,
                                           count))
            ->Iterations(1);
        timed(
            benchmark::RegisterBenchmark(("memory " + size + "/floor").c_str(), memoryFloor, count))
            ->Iterations(1);
    }
}
