#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The editor's word list, kept in Finnish alphabetical order (a-z, then å, ä, ö; a lower-case
// word before the same word capitalised). Items that differ only in case or repeat exactly
// are all kept. Each item's collation key is computed once, so an insert is a binary search
// and a move, never a re-sort; the words are held as one list, so handing them on is free.
//
// A list of a million words takes seconds to sort and a good part of a second to free, so
// assign sorts on two threads of its own while the caller's thread lets events run, and clear
// and the destructor free big storage on a thread of its own.
class VocabularyList {
public:
    VocabularyList();
    ~VocabularyList();
    VocabularyList(const VocabularyList&) = delete;
    VocabularyList& operator=(const VocabularyList&) = delete;

    int size() const { return static_cast<int>(m_words.size()); }
    bool isEmpty() const { return m_words.isEmpty(); }
    const QString& at(int index) const { return m_words.at(index); }
    // The items in list order.
    const QStringList& words() const { return m_words; }

    // The index at which insert would place word: after every item that sorts before it or
    // equal to it.
    int insertPosition(const QString& word) const;
    // Adds word at its sorted place and returns that index.
    int insert(const QString& word);
    void removeAt(int index);
    // Empties the list at once; big storage is freed apart from the caller's thread.
    void clear();
    // Empties the list here, an item at a time with afterSlice between items, so that its
    // freeing contends with no other thread for the allocator. When afterSlice throws, the
    // rest goes as clear() frees it and the exception passes on.
    void clear(const std::function<void()>& afterSlice);
    // Exchanges the items with other's at once: a list filled aside takes the place of the
    // one a view shows, between the view's begin and end of a reset.
    void swap(VocabularyList& other) noexcept;

    // Replaces the items with words, sorted once. While the work goes on, afterSlice runs on
    // the caller's thread every fraction of a millisecond (an EventSlices lets events run).
    // When afterSlice throws, the work stops, the list keeps its old items and the exception
    // passes on; a failure of the work itself (out of memory) passes on the same way.
    void assign(QStringList words, const std::function<void()>& afterSlice = {});

    // Whether a sorts before b in the list's order.
    bool lessThan(const QString& a, const QString& b) const;

private:
    int upperBound(const QString& word, const QCollatorSortKey& key) const;

    QCollator m_collator;
    QStringList m_words;
    std::vector<QCollatorSortKey> m_keys; // m_keys[i] belongs to m_words[i]
};
