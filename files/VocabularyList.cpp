#include "VocabularyList.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// Below this many words the work takes a few milliseconds, less than starting threads saves.
constexpr qsizetype ThreadsFrom = 4096;
// How often the caller's thread wakes to run afterSlice while the threads work. EventSlices
// reads its clock only every 64 calls, so a wake far below a millisecond keeps its slices near
// their length.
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

// Frees what it is given on a thread of its own when that is big enough for the freeing to be
// felt (a million words take a few hundred milliseconds). The thread is detached: it touches
// nothing but what it owns, and the process may end before it does.
template <typename T> void releaseApart(std::unique_ptr<T> owned, qsizetype items)
{
    if (items < ThreadsFrom)
        return;
    try {
        std::thread([owned = std::move(owned)]() mutable { owned.reset(); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: freed here instead, as it would have been without one.
    }
}

// Thrown from inside a sort that has been called off: the standard sort cannot be stopped
// otherwise, and it leaves its range whole when its comparison throws.
struct Stopped {};

struct Keyed {
    QCollatorSortKey key;
    qsizetype index; // into SortJob::words
};

// One assign's work and everything it holds, so that all of it can be freed in one piece.
// Each half of the words is keyed and sorted on a thread, then the first and the last half of
// the result are merged on a thread each; the two halves of each step share no data.
struct SortJob {
    explicit SortJob(QStringList input) : words(std::move(input)) {}

    const QStringList words;
    std::atomic<bool> stop{false};
    std::array<std::vector<Keyed>, 2> halves;
    QStringList sortedWords;
    std::vector<QCollatorSortKey> sortedKeys;
    QString* sortedWordsData = nullptr;

    qsizetype count() const { return words.size(); }
    bool itemLess(const Keyed& a, const Keyed& b) const
    {
        return less(a.key, words.at(a.index), b.key, words.at(b.index));
    }
    bool stopped() const { return stop.load(std::memory_order_relaxed); }

    void keyAndSort(int half);
    void makeOutput(const QCollator& collator);
    qsizetype firstHalfSplit(qsizetype outputs) const;
    void merge(qsizetype a, qsizetype aEnd, qsizetype b, qsizetype bEnd, qsizetype out);
};

void SortJob::keyAndSort(int half)
{
    // A collator is not safe to share between threads, so each thread has its own; the keys
    // of equally set collators compare alike.
    const QCollator collator = finnishCollator();
    const qsizetype begin = half == 0 ? 0 : count() / 2;
    const qsizetype end = half == 0 ? count() / 2 : count();
    std::vector<Keyed>& keyed = halves[static_cast<std::size_t>(half)];
    keyed.reserve(static_cast<std::size_t>(end - begin));
    for (qsizetype i = begin; i < end; ++i) {
        if (stopped())
            return;
        keyed.push_back({collator.sortKey(words.at(i)), i});
    }
    std::sort(keyed.begin(), keyed.end(), [this](const Keyed& a, const Keyed& b) {
        if (stopped())
            throw Stopped{};
        return itemLess(a, b);
    });
    if (half == 0)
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

// How many of the first outputs come from the first half: the merge is stable (of equal
// items, the first half's go first), so both threads agree on every item's place.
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

void SortJob::merge(qsizetype a, qsizetype aEnd, qsizetype b, qsizetype bEnd, qsizetype out)
{
    std::vector<Keyed>& first = halves[0];
    std::vector<Keyed>& second = halves[1];
    while (a < aEnd || b < bEnd) {
        if (stopped())
            return;
        const bool fromFirst =
            b == bEnd || (a < aEnd && !itemLess(second[static_cast<std::size_t>(b)],
                                                first[static_cast<std::size_t>(a)]));
        Keyed& next = fromFirst ? first[static_cast<std::size_t>(a++)]
                                : second[static_cast<std::size_t>(b++)];
        sortedWordsData[out] = words.at(next.index);
        sortedKeys[static_cast<std::size_t>(out)].swap(next.key);
        ++out;
    }
}

// Runs the two pieces of work at once, on two threads when useThreads (else one after the
// other here), and runs afterSlice here while they go on. When afterSlice throws, the pieces
// are told to stop and are waited for (they stop within microseconds), and the exception
// passes on; a piece's own failure passes on once both have ended.
void runTwo(SortJob& job, const std::array<std::function<void()>, 2>& work, bool useThreads,
            const std::function<void()>& afterSlice)
{
    std::array<std::exception_ptr, 2> failures;
    std::mutex mutex;
    std::condition_variable ended;
    int done = 0;
    auto run = [&](std::size_t k) {
        try {
            work[k]();
        } catch (const Stopped&) {
        } catch (...) {
            failures[k] = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        ++done;
        ended.notify_one();
    };
    std::vector<std::thread> threads;
    threads.reserve(2);
    for (std::size_t k = 0; k < 2; ++k) {
        if (useThreads) {
            try {
                threads.emplace_back(run, k);
                continue;
            } catch (const std::system_error&) {
                // No thread to be had: the piece runs here.
            }
        }
        run(k);
    }
    auto joinAll = [&threads] {
        for (std::thread& thread : threads)
            thread.join();
    };
    try {
        std::unique_lock<std::mutex> lock(mutex);
        while (done < 2) {
            ended.wait_for(lock, WakeEvery, [&done] { return done == 2; });
            if (done < 2 && afterSlice) {
                lock.unlock();
                afterSlice();
                lock.lock();
            }
        }
    } catch (...) {
        job.stop = true;
        joinAll();
        throw;
    }
    joinAll();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

void runSort(SortJob& job, const std::function<void()>& afterSlice)
{
    const bool useThreads = job.count() >= ThreadsFrom;
    runTwo(job, {[&job] { job.keyAndSort(0); }, [&job] { job.keyAndSort(1); }}, useThreads,
           afterSlice);
    const qsizetype firstOutputs = job.count() / 2;
    const qsizetype split = job.firstHalfSplit(firstOutputs);
    const auto firstSize = static_cast<qsizetype>(job.halves[0].size());
    const auto secondSize = static_cast<qsizetype>(job.halves[1].size());
    runTwo(job,
           {[&] { job.merge(0, split, 0, firstOutputs - split, 0); },
            [&] { job.merge(split, firstSize, firstOutputs - split, secondSize, firstOutputs); }},
           useThreads, afterSlice);
}

struct Storage {
    QStringList words;
    std::vector<QCollatorSortKey> keys;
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
