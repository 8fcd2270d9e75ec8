#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QString>
#include <QStringList>

#include <vector>

// The editor's word list, kept in Finnish alphabetical order (a-z, then å, ä, ö; a lower-case
// word before the same word capitalised). Items that differ only in case or repeat exactly
// are all kept. Each item carries its collation key, computed once, so an insert is a binary
// search and a move, never a re-sort.
class VocabularyList {
public:
    VocabularyList();

    int size() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    const QString& at(int index) const;

    // The index at which insert would place word: after every item that sorts before it or
    // equal to it.
    int insertPosition(const QString& word) const;
    // Adds word at its sorted place and returns that index.
    int insert(const QString& word);
    void removeAt(int index);
    void clear();

    // Replaces the items with words, sorted once.
    void assign(const QStringList& words);
    // The items in list order.
    QStringList words() const;

    // Whether a sorts before b in the list's order.
    bool lessThan(const QString& a, const QString& b) const;

private:
    struct Item {
        QString word;
        QCollatorSortKey key;
    };
    static bool itemLess(const Item& a, const Item& b);
    Item makeItem(const QString& word) const;

    QCollator m_collator;
    std::vector<Item> m_items;
};
