#pragma once

#include "FinnishCollator.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QThreadPool;

// The editor's word list, kept in Finnish alphabetical order (a-z, then å, ä, ö; a lower-case
// word before the same word capitalised; FinnishCollator). Items that differ only in case or
// repeat exactly are all kept, an insert goes after the items equal to it, and texts that the
// collation holds equal are ordered by their characters, so the order is total and equal
// words stand together.
//
// Each item's collation key is made once and kept packed in one byte buffer, with the key's
// place per item: an insert or a search is a binary search on the keys, never a re-sort. A
// removed item's key stays in the buffer until the list is emptied or replaced.
//
// A million words take most of a second to sort and a good part of one to free: assign sorts
// in a Qt Concurrent task while the caller's thread lets events run, and clear and the
// destructor free big storage in a task. The tasks run in the thread pool the list is given,
// which must outlive it; the pool waits for them when it is destroyed.
class VocabularyList {
public:
    explicit VocabularyList(QThreadPool& tasks);
    ~VocabularyList();
    VocabularyList(const VocabularyList&) = delete;
    VocabularyList& operator=(const VocabularyList&) = delete;

    int size() const { return static_cast<int>(m_store.words.size()); }
    bool isEmpty() const { return m_store.words.isEmpty(); }
    const QString& at(int index) const { return m_store.words.at(index); }
    // The items in list order.
    const QStringList& words() const { return m_store.words; }
    // The pool the list's tasks run in; a list that takes this one's place shares it.
    QThreadPool& tasks() const { return m_tasks; }

    // The index at which insert would place word: after every item that sorts before it or
    // equal to it.
    int insertPosition(const QString& word) const;
    // Adds word at its sorted place and returns that index.
    int insert(const QString& word);
    // The index of the first item equal to word character for character, or -1.
    int indexOf(const QString& word) const;
    void removeAt(int index);
    // Empties the list at once; big storage is freed in a background task.
    void clear();
    // Empties the list here, an item at a time with afterSlice between items. When afterSlice
    // throws, the rest goes as clear() frees it and the exception passes on.
    void clear(const std::function<void()>& afterSlice);
    // Exchanges the items with other's at once: a list filled aside takes the place of the
    // one a view shows, between the view's begin and end of a reset.
    void swap(VocabularyList& other) noexcept;

    // Replaces the items with words, sorted once in a background task. Meanwhile afterSlice
    // runs on the caller's thread about every millisecond (an EventSlices' afterChunk lets
    // events run). When afterSlice throws, the task is called off and waited for, the list keeps
    // its old items and the exception passes on; a failure of the task itself (out of memory)
    // passes on the same way.
    void assign(QStringList words, const std::function<void()>& afterSlice = {});
    // The same with the words that makeWords makes, called in the background task: a big list's
    // strings are then made, and later freed, beside the caller's thread.
    void assignMade(const std::function<QStringList()>& makeWords,
                    const std::function<void()>& afterSlice = {});

    // Whether a sorts before b in the list's order.
    bool lessThan(const QString& a, const QString& b) const;

    // The storage of a list: the words, every key packed in one buffer and where each starts.
    struct Storage {
        QStringList words;
        std::vector<char> keys;
        std::vector<std::uint32_t> keyAt; // keyAt[i]: item i's key in keys
    };

private:
    const char* keyOf(int index) const { return m_store.keys.data() + m_store.keyAt[index]; }
    // The first index whose item does not sort before (key, word), or, with after, the first
    // whose item sorts after it.
    int bound(const char* key, const QString& word, bool after) const;

    QThreadPool& m_tasks;
    FinnishCollator m_collator;
    Storage m_store;
};
