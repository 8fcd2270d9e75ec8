#include "VocabularyList.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrentRun>

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace {

// Below this many items, storage is freed where it is let go: a few milliseconds at most.
constexpr qsizetype FreeApartFrom = 4096;
// After freeing or sorting this many items, the task gives the freed memory back to the
// system: glibc keeps it otherwise (a million words leave over 100 MiB resident, and a sort
// leaves its input and its entries, about 60 MiB), and trimming takes a couple of hundred
// milliseconds, which the window's thread must not be held for. At the end of a sort the
// window's thread waits for it while events run.
constexpr qsizetype TrimFrom = 100000;
// Room left after a sort for the Adds that follow, so that the first ones move no key.
std::size_t spareFor(std::size_t items)
{
    return items / 16 + 64;
}

// A task's start and end, as ThreadSanitizer should see them. QThreadPool hands a task to a
// thread that may already run, and QSemaphore tells its end, inside QtCore; Debian's QtCore is
// not built with ThreadSanitizer, which so cannot see that what one side wrote before the
// hand-over happens before the other side reads it. In a ThreadSanitizer build the two sides
// tell it so, keyed by an address both share; in any other build these do nothing.
#ifdef __SANITIZE_THREAD__
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
void handingOver(void* key)
{
    __tsan_release(key);
}
void takingOver(void* key)
{
    __tsan_acquire(key);
}
#else
void handingOver(void*) {}
void takingOver(void*) {}
#endif

// A key's place in the buffer is 32-bit, so a buffer holds at most 4 GiB of keys.
std::uint32_t placeOf(std::size_t at)
{
    if (at > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    return static_cast<std::uint32_t>(at);
}

// Frees storage, in a task of tasks when it is big: freeing a million words on the window's
// thread would freeze it for a good part of a second. store is empty afterwards. With
// deferred, on the pool's own thread, the task starts once the event being handled is done
// (a start the pool goes before is dropped, and what it holds freed, with the pool).
void release(VocabularyList::Storage& store, QThreadPool& tasks, bool deferred = false) noexcept
{
    const qsizetype items = std::max<qsizetype>(store.words.size(), store.keyAt.size());
    if (items >= FreeApartFrom) {
        try {
            auto owned = std::make_shared<VocabularyList::Storage>(std::move(store));
            store = VocabularyList::Storage();
            // Nothing waits for the task but the pool, as it is destroyed.
            auto start = [&tasks, owned = std::move(owned), trim = items >= TrimFrom]() mutable {
                handingOver(owned.get());
                static_cast<void>(
                    QtConcurrent::run(&tasks, [owned = std::move(owned), trim]() mutable {
                        takingOver(owned.get());
                        owned.reset();
                        if (trim)
                            malloc_trim(0);
                    }));
            };
            if (deferred && QCoreApplication::instance() &&
                tasks.thread() == QThread::currentThread())
                QMetaObject::invokeMethod(&tasks, std::move(start), Qt::QueuedConnection);
            else
                start();
            return;
        } catch (...) {
            // No memory or no task to be had: whatever is left is freed here.
        }
    }
    store = VocabularyList::Storage();
}

// One item in the sort: the first eight bytes of its key, big-endian, so that most
// comparisons need neither the buffer nor the text; the key's place; the item's index.
struct Entry {
    std::uint64_t head;
    std::uint32_t key;
    std::uint32_t index;
};

std::uint64_t headOf(const char* key)
{
    std::uint64_t head = 0;
    int i = 0;
    for (; i < 8 && key[i] != 0; ++i)
        head = head << 8 | static_cast<unsigned char>(key[i]);
    return i == 0 ? 0 : head << 8 * (8 - i);
}

// Thrown inside the sort once it has been called off, to leave it.
struct Stopped {};

// The sorted storage of words; throws Stopped once the promise's future is cancelled.
VocabularyList::Storage sortedStorage(QStringList words,
                                      const QPromise<VocabularyList::Storage>& promise)
{
    const FinnishCollator collator;
    const auto n = static_cast<std::size_t>(words.size());
    std::vector<char> keys;
    std::vector<Entry> entries;
    entries.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 1024 == 0 && promise.isCanceled())
            throw Stopped{};
        const std::uint32_t at = placeOf(keys.size());
        collator.appendKey(words.at(static_cast<qsizetype>(i)), keys);
        entries.push_back({headOf(keys.data() + at), at, static_cast<std::uint32_t>(i)});
    }

    unsigned calls = 0;
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (++calls % 4096 == 0 && promise.isCanceled())
            throw Stopped{};
        if (a.head != b.head)
            return a.head < b.head;
        const int byKey = std::strcmp(keys.data() + a.key, keys.data() + b.key);
        if (byKey != 0)
            return byKey < 0;
        return words.at(a.index) < words.at(b.index);
    });

    VocabularyList::Storage sorted;
    const std::size_t room = n + spareFor(n);
    sorted.words.reserve(static_cast<qsizetype>(room));
    sorted.keyAt.reserve(room);
    // Moved out when the input is the task's alone; taken out of a shared one, they would
    // copy it whole first.
    const bool own = words.isDetached();
    for (const Entry& entry : entries) {
        const auto i = static_cast<qsizetype>(entry.index);
        sorted.words.append(own ? std::move(words[i]) : words.at(i));
        sorted.keyAt.push_back(entry.key);
    }
    keys.reserve(keys.size() + spareFor(n) * 32);
    sorted.keys = std::move(keys);
    return sorted;
}

// Waits until the task releases ended, calling afterSlice about every millisecond meanwhile;
// what afterSlice throws ends the wait and passes on.
void waitRunning(QSemaphore& ended, const std::function<void()>& afterSlice)
{
    while (!ended.tryAcquire(1, afterSlice ? 1 : -1))
        afterSlice();
}

} // namespace

VocabularyList::VocabularyList(QThreadPool& tasks) : m_tasks(tasks) {}

VocabularyList::~VocabularyList()
{
    // A closing editor deletes its window right after its list: the big blocks the window
    // frees would make this thread sort out the words' small ones as the task frees them, so
    // the task waits for the deletion to end.
    release(m_store, m_tasks, true);
}

int VocabularyList::bound(const char* key, const QString& word, bool after) const
{
    int low = 0;
    int high = size();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        int order = std::strcmp(key, keyOf(middle));
        if (order == 0)
            order = word.compare(m_store.words.at(middle));
        if (order > 0 || (after && order == 0))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int VocabularyList::insertPosition(const QString& word) const
{
    return bound(m_collator.key(word).constData(), word, true);
}

int VocabularyList::indexOf(const QString& word) const
{
    const int index = bound(m_collator.key(word).constData(), word, false);
    return index < size() && m_store.words.at(index) == word ? index : -1;
}

int VocabularyList::insert(const QString& word)
{
    // The key goes to the end of the buffer, which a sort left room in.
    std::vector<char>& keys = m_store.keys;
    const std::uint32_t at = placeOf(keys.size());
    m_collator.appendKey(word, keys);
    try {
        const int index = bound(keys.data() + at, word, true);
        m_store.keyAt.insert(m_store.keyAt.begin() + index, at);
        try {
            m_store.words.insert(index, word);
        } catch (...) {
            m_store.keyAt.erase(m_store.keyAt.begin() + index);
            throw;
        }
        return index;
    } catch (...) {
        keys.resize(at);
        throw;
    }
}

void VocabularyList::removeAt(int index)
{
    m_store.words.removeAt(index);
    m_store.keyAt.erase(m_store.keyAt.begin() + index);
}

void VocabularyList::clear()
{
    release(m_store, m_tasks);
}

void VocabularyList::clear(const std::function<void()>& afterSlice)
{
    Storage old = std::exchange(m_store, Storage());
    // Items shared with another list are only let go, which frees nothing of them.
    if (!old.words.isDetached())
        old.words = QStringList();
    try {
        for (auto left = old.keyAt.size(); left > 0; --left) {
            if (!old.words.isEmpty())
                old.words.removeLast();
            afterSlice();
        }
    } catch (...) {
        release(old, m_tasks);
        throw;
    }
}

void VocabularyList::swap(VocabularyList& other) noexcept
{
    m_store.words.swap(other.m_store.words);
    m_store.keys.swap(other.m_store.keys);
    m_store.keyAt.swap(other.m_store.keyAt);
}

void VocabularyList::assign(QStringList words, const std::function<void()>& afterSlice)
{
    assignMade([&words] { return std::move(words); }, afterSlice);
}

void VocabularyList::assignMade(const std::function<QStringList()>& makeWords,
                                const std::function<void()>& afterSlice)
{
    // The task is always waited for before this returns, so it may use ended.
    QSemaphore ended;
    handingOver(&ended);
    QFuture<Storage> task = QtConcurrent::run(
        &m_tasks,
        [&ended](QPromise<Storage>& promise, const std::function<QStringList()>& make) {
            takingOver(&ended);
            try {
                VocabularyList::Storage sorted = sortedStorage(make(), promise);
                const bool big = sorted.words.size() >= TrimFrom;
                promise.addResult(std::move(sorted));
                if (big)
                    malloc_trim(0);
            } catch (const Stopped&) {
            } catch (...) {
                promise.setException(std::current_exception());
            }
            handingOver(&ended);
            ended.release();
        },
        makeWords);
    try {
        waitRunning(ended, afterSlice);
    } catch (...) {
        task.cancel();
        task.waitForFinished();
        takingOver(&ended);
        throw;
    }
    takingOver(&ended);
    // Throws what the task failed with; the list keeps its items then.
    task.waitForFinished();
    Storage old = std::exchange(m_store, task.takeResult());
    release(old, m_tasks);
}

bool VocabularyList::lessThan(const QString& a, const QString& b) const
{
    const int byKey = std::strcmp(m_collator.key(a).constData(), m_collator.key(b).constData());
    return byKey != 0 ? byKey < 0 : a < b;
}
