#include "VocabularyList.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace {

// Below this many words the work takes a few milliseconds, less than starting threads saves.
constexpr qsizetype ThreadsFrom = 4096;
// How often the caller's thread, its own part done, wakes to run afterSlice while it waits for
// the helper thread. EventSlices reads its clock only every 64 calls, so a wake far below a
// millisecond keeps its slices near their length.
constexpr auto WakeEvery = std::chrono::microseconds(150);

QCollator finnishCollator()
{
    QCollator collator(QLocale(QLocale::Finnish, QLocale::Finland));
    // Case-sensitive collation orders "kissa" before "Kissa"; punctuation is kept so that
    // "auto-talli" and "autotalli" from a file stay apart.
    collator.setCaseSensitivity(Qt::CaseSensitive);
    collator.setIgnorePunctuation(false);
    collator.setNumericMode(false);
    return collator;
}

// The list's order: by collation key, and texts the collator holds equal by their characters,
// so that the order is total.
bool less(const QCollatorSortKey& keyA, const QString& a, const QCollatorSortKey& keyB,
          const QString& b)
{
    const int byKey = keyA.compare(keyB);
    return byKey != 0 ? byKey < 0 : a < b;
}

// glibc keeps small freed blocks aside and merges them all at the next big allocation: after
// 100,000 items freed, that one allocation (the list view's, as it shows the new list) took
// 30-45 ms. A big allocation every so many freed items merges them a few at a time.
constexpr std::size_t ConsolidateEvery = 256;
void consolidateFreedBlocks()
{
    void* volatile block = std::malloc(4096);
    std::free(block);
}

// How many items the freeing thread frees between two yields.
constexpr qsizetype FreeChunk = 4096;

// Frees the items from the back a chunk at a time, yielding between chunks: freed in one go,
// a million items keep the allocator and a core busy for long enough that the window's
// thread, allocating for the next command meanwhile, stalls for a hundred milliseconds and
// more. A list still shared elsewhere is only let go, which frees nothing of its items.
template <typename Items> void freeInChunks(Items& items)
{
    if constexpr (std::is_same_v<Items, QStringList>) {
        if (!items.isDetached()) {
            items = Items();
            return;
        }
    }
    while (!items.empty()) {
        const auto size = static_cast<qsizetype>(items.size());
        items.erase(items.end() - std::min(size, FreeChunk), items.end());
        std::this_thread::yield();
    }
    items = Items();
}

// Frees what it is given on a thread of its own when that is big enough for the freeing to be
// felt (a million words take a few hundred milliseconds). The thread is detached: it touches
// nothing but what it owns, and the process may end before it does.
template <typename T> void releaseApart(std::unique_ptr<T> owned, qsizetype items)
{
    if (items < ThreadsFrom)
        return;
    try {
        std::thread([owned = std::move(owned)]() mutable {
            owned->freeInChunks();
            owned.reset();
        }).detach();
    } catch (...) {
        // No thread to be had (nor memory for one): what the thread would have owned has
        // been freed here instead.
    }
}

// Thrown by the helper thread's tick once the work has been called off, to leave its loops.
struct Stopped {};

using Tick = std::function<void()>;

struct Keyed {
    QCollatorSortKey key;
    qsizetype index; // into SortJob::words
};

// One assign's work and everything it holds, so that all of it can be freed in one piece.
// Each half of the words is keyed and sorted by one thread, then the first and the last part
// of the result are merged by one thread each; the two threads of a step share no data. The
// loops call a tick after every item: on the caller's thread it lets events run, on the helper
// thread it stops the work once the caller has called it off.
struct SortJob {
    explicit SortJob(QStringList input) : words(std::move(input)) {}

    const QStringList words;
    std::atomic<bool> stop{false};
    std::array<std::vector<Keyed>, 2> halves;
    QStringList sortedWords;
    std::vector<QCollatorSortKey> sortedKeys;
    QString* sortedWordsData = nullptr;
    std::array<std::vector<Keyed>, 2> scratch;

    qsizetype count() const { return words.size(); }
    bool itemLess(const Keyed& a, const Keyed& b) const
    {
        return less(a.key, words.at(a.index), b.key, words.at(b.index));
    }

    void freeInChunks()
    {
        for (std::size_t half = 0; half < 2; ++half) {
            ::freeInChunks(halves[half]);
            ::freeInChunks(scratch[half]);
        }
        ::freeInChunks(sortedKeys);
        ::freeInChunks(sortedWords);
    }
    void sortHalf(int half, const Tick& tick);
    void makeOutput(const QCollator& collator);
    qsizetype firstHalfSplit(qsizetype outputs) const;
    void merge(qsizetype a, qsizetype aEnd, qsizetype b, qsizetype bEnd, qsizetype out,
               const Tick& tick);
};

// Blocks this small are sorted whole between two ticks (some tens of microseconds each).
constexpr std::size_t Block = 128;

void SortJob::sortHalf(int half, const Tick& tick)
{
    // A collator is not safe to share between threads, so each half has its own; the keys of
    // equally set collators compare alike.
    const QCollator collator = finnishCollator();
    const qsizetype begin = half == 0 ? 0 : count() / 2;
    const qsizetype end = half == 0 ? count() / 2 : count();
    std::vector<Keyed>& keyed = halves[static_cast<std::size_t>(half)];
    keyed.reserve(static_cast<std::size_t>(end - begin));
    for (qsizetype i = begin; i < end; ++i) {
        keyed.push_back({collator.sortKey(words.at(i)), i});
        tick();
    }

    // A merge sort, so that it can stop between any two items: blocks sorted whole, then
    // merged pairwise between keyed and scratch. Items move by swapping their keys, which
    // moves no reference counts.
    const std::size_t n = keyed.size();
    auto itemOrder = [this](const Keyed& a, const Keyed& b) { return itemLess(a, b); };
    for (std::size_t b = 0; b < n; b += Block) {
        std::sort(keyed.begin() + static_cast<std::ptrdiff_t>(b),
                  keyed.begin() + static_cast<std::ptrdiff_t>(std::min(b + Block, n)), itemOrder);
        tick();
    }
    // Filled an item at a time, like everything here of the list's length, and kept with the
    // job, so that it is freed apart from the caller's thread.
    std::vector<Keyed>& scratch = this->scratch[static_cast<std::size_t>(half)];
    scratch.reserve(n);
    const Keyed placeholder{collator.sortKey(QString()), 0};
    for (std::size_t i = 0; i < n; ++i) {
        scratch.push_back(placeholder);
        tick();
    }
    std::vector<Keyed>* from = &keyed;
    std::vector<Keyed>* to = &scratch;
    for (std::size_t width = Block; width < n; width *= 2) {
        for (std::size_t low = 0; low < n; low += 2 * width) {
            const std::size_t middle = std::min(low + width, n);
            const std::size_t high = std::min(low + 2 * width, n);
            std::size_t i = low;
            std::size_t j = middle;
            for (std::size_t k = low; k < high; ++k) {
                Keyed& next = (j == high || (i < middle && !itemLess((*from)[j], (*from)[i])))
                                  ? (*from)[i++]
                                  : (*from)[j++];
                (*to)[k].key.swap(next.key);
                (*to)[k].index = next.index;
                tick();
            }
        }
        std::swap(from, to);
    }
    if (from != &keyed)
        keyed.swap(*from);
    if (half == 1)
        makeOutput(collator);
}

void SortJob::makeOutput(const QCollator& collator)
{
    // Every place holds one shared key until the merge swaps the real one in: a swap moves no
    // reference counts, so the two merging threads never touch the same count.
    const QCollatorSortKey placeholder = collator.sortKey(QString());
    sortedKeys.assign(static_cast<std::size_t>(count()), placeholder);
    sortedWords.resize(count());
    sortedWordsData = sortedWords.data();
}

// How many of the first outputs come from the first half, so that the two parts of the merge
// take every item exactly once.
qsizetype SortJob::firstHalfSplit(qsizetype outputs) const
{
    const std::vector<Keyed>& a = halves[0];
    const std::vector<Keyed>& b = halves[1];
    auto low = std::max<qsizetype>(0, outputs - static_cast<qsizetype>(b.size()));
    auto high = std::min<qsizetype>(outputs, static_cast<qsizetype>(a.size()));
    while (low < high) {
        const qsizetype i = low + (high - low) / 2;
        const qsizetype j = outputs - i;
        if (!itemLess(b[static_cast<std::size_t>(j - 1)], a[static_cast<std::size_t>(i)]))
            low = i + 1;
        else
            high = i;
    }
    return low;
}

void SortJob::merge(qsizetype a, qsizetype aEnd, qsizetype b, qsizetype bEnd, qsizetype out,
                    const Tick& tick)
{
    std::vector<Keyed>& first = halves[0];
    std::vector<Keyed>& second = halves[1];
    while (a < aEnd || b < bEnd) {
        const bool fromFirst =
            b == bEnd || (a < aEnd && !itemLess(second[static_cast<std::size_t>(b)],
                                                first[static_cast<std::size_t>(a)]));
        Keyed& next = fromFirst ? first[static_cast<std::size_t>(a++)]
                                : second[static_cast<std::size_t>(b++)];
        sortedWordsData[out] = words.at(next.index);
        sortedKeys[static_cast<std::size_t>(out)].swap(next.key);
        ++out;
        tick();
    }
}

// Runs one piece of work beside the caller's thread: on a thread of its own, or, when no
// thread is to be had (or the work is small), on the caller's thread when finish is called.
// Destroyed while its thread runs (the caller's part failed), it calls the work off and waits
// for it, which takes microseconds.
class Helper {
public:
    using Work = std::function<void(const Tick& tick)>;

    Helper(SortJob& job, bool useThread) : m_job(job), m_useThread(useThread) {}
    ~Helper()
    {
        if (m_thread.joinable()) {
            m_job.stop = true;
            m_thread.join();
        }
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    void start(Work work)
    {
        m_work = std::move(work);
        m_done = false;
        if (m_useThread) {
            try {
                m_thread = std::thread([this] { run(); });
                return;
            } catch (const std::system_error&) {
                m_useThread = false;
            }
        }
    }

    // Waits for the work, running callerTick meanwhile; passes on the work's failure.
    void finish(const Tick& callerTick)
    {
        if (!m_thread.joinable()) {
            m_work(callerTick);
            return;
        }
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_done) {
                m_ended.wait_for(lock, WakeEvery, [this] { return m_done; });
                if (!m_done) {
                    lock.unlock();
                    callerTick();
                    lock.lock();
                }
            }
        }
        m_thread.join();
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
    }

private:
    void run()
    {
        const Tick stopping = [this] {
            if (m_job.stop.load(std::memory_order_relaxed))
                throw Stopped{};
        };
        try {
            m_work(stopping);
        } catch (const Stopped&) {
        } catch (...) {
            m_failure = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
        m_ended.notify_one();
    }

    SortJob& m_job;
    bool m_useThread;
    Work m_work;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::exception_ptr m_failure;
};

void runSort(SortJob& job, const std::function<void()>& afterSlice)
{
    const Tick callerTick = afterSlice ? afterSlice : [] {};
    Helper helper(job, job.count() >= ThreadsFrom);
    helper.start([&job](const Tick& tick) { job.sortHalf(1, tick); });
    job.sortHalf(0, callerTick);
    helper.finish(callerTick);

    const qsizetype firstOutputs = job.count() / 2;
    const qsizetype split = job.firstHalfSplit(firstOutputs);
    const auto firstSize = static_cast<qsizetype>(job.halves[0].size());
    const auto secondSize = static_cast<qsizetype>(job.halves[1].size());
    helper.start([&](const Tick& tick) {
        job.merge(split, firstSize, firstOutputs - split, secondSize, firstOutputs, tick);
    });
    job.merge(0, split, 0, firstOutputs - split, 0, callerTick);
    helper.finish(callerTick);
}

struct Storage {
    QStringList words;
    std::vector<QCollatorSortKey> keys;

    void freeInChunks()
    {
        ::freeInChunks(keys);
        ::freeInChunks(words);
    }
};

} // namespace

VocabularyList::VocabularyList() : m_collator(finnishCollator()) {}

VocabularyList::~VocabularyList()
{
    clear();
}

int VocabularyList::upperBound(const QString& word, const QCollatorSortKey& key) const
{
    int low = 0;
    int high = size();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const auto i = static_cast<std::size_t>(middle);
        if (less(key, word, m_keys[i], m_words.at(middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

int VocabularyList::insertPosition(const QString& word) const
{
    return upperBound(word, m_collator.sortKey(word));
}

int VocabularyList::insert(const QString& word)
{
    QCollatorSortKey key = m_collator.sortKey(word);
    const int index = upperBound(word, key);
    m_words.insert(index, word);
    m_keys.insert(m_keys.begin() + index, std::move(key));
    return index;
}

void VocabularyList::removeAt(int index)
{
    m_words.removeAt(index);
    m_keys.erase(m_keys.begin() + index);
}

void VocabularyList::clear()
{
    const qsizetype items = m_words.size();
    if (items >= ThreadsFrom) {
        try {
            auto old = std::make_unique<Storage>();
            old->words.swap(m_words);
            old->keys.swap(m_keys);
            releaseApart(std::move(old), items);
            return;
        } catch (const std::bad_alloc&) {
            // Freed here below; clear runs in the destructor, so it must not throw.
        }
    }
    m_words = QStringList();
    m_keys = std::vector<QCollatorSortKey>();
}

void VocabularyList::clear(const std::function<void()>& afterSlice)
{
    // Items shared with another list are only let go, which frees nothing of them.
    if (!m_words.isDetached())
        m_words = QStringList();
    try {
        while (!m_keys.empty()) {
            m_keys.pop_back();
            if (!m_words.isEmpty())
                m_words.removeLast();
            if (m_keys.size() % ConsolidateEvery == 0)
                consolidateFreedBlocks();
            afterSlice();
        }
    } catch (...) {
        clear();
        throw;
    }
    clear();
}

void VocabularyList::swap(VocabularyList& other) noexcept
{
    m_collator.swap(other.m_collator);
    m_words.swap(other.m_words);
    m_keys.swap(other.m_keys);
}

void VocabularyList::assign(QStringList words, const std::function<void()>& afterSlice)
{
    const qsizetype items = words.size();
    auto job = std::make_unique<SortJob>(std::move(words));
    try {
        runSort(*job, afterSlice);
    } catch (...) {
        releaseApart(std::move(job), items);
        throw;
    }
    m_words.swap(job->sortedWords);
    m_keys.swap(job->sortedKeys);
    // The job now holds the old items as well as the sort's own storage.
    const qsizetype oldItems = job->sortedWords.size();
    releaseApart(std::move(job), std::max(items, oldItems));
}

bool VocabularyList::lessThan(const QString& a, const QString& b) const
{
    return less(m_collator.sortKey(a), a, m_collator.sortKey(b), b);
}
