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
class VocabularyList {
public:
    VocabularyList();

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
    void clear();

    // Replaces the items with words, sorted once. afterSlice is for a sort that lets events
    // run between its slices; this one sorts in one go and never calls it.
    void assign(QStringList words, const std::function<void()>& afterSlice = {});

    // Whether a sorts before b in the list's order.
    bool lessThan(const QString& a, const QString& b) const;

private:
    int upperBound(const QString& word, const QCollatorSortKey& key) const;

    QCollator m_collator;
    QStringList m_words;
    std::vector<QCollatorSortKey> m_keys; // m_keys[i] belongs to m_words[i]
};
