#include "VocabularyList.h"

#include <QLocale>

#include <algorithm>

namespace {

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

} // namespace

VocabularyList::VocabularyList() : m_collator(finnishCollator()) {}

const QString& VocabularyList::at(int index) const
{
    return m_items.at(static_cast<std::size_t>(index)).word;
}

bool VocabularyList::itemLess(const Item& a, const Item& b)
{
    const int byKey = a.key.compare(b.key);
    if (byKey != 0)
        return byKey < 0;
    // Texts the collator holds equal still get one fixed order.
    return a.word < b.word;
}

VocabularyList::Item VocabularyList::makeItem(const QString& word) const
{
    return Item{word, m_collator.sortKey(word)};
}

int VocabularyList::insertPosition(const QString& word) const
{
    const Item probe = makeItem(word);
    const auto it = std::upper_bound(m_items.begin(), m_items.end(), probe, itemLess);
    return static_cast<int>(it - m_items.begin());
}

int VocabularyList::insert(const QString& word)
{
    Item item = makeItem(word);
    const auto it = std::upper_bound(m_items.begin(), m_items.end(), item, itemLess);
    const auto index = it - m_items.begin();
    m_items.insert(it, std::move(item));
    return static_cast<int>(index);
}

void VocabularyList::removeAt(int index)
{
    m_items.erase(m_items.begin() + index);
}

void VocabularyList::clear()
{
    m_items.clear();
}

void VocabularyList::assign(const QStringList& words)
{
    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(words.size()));
    for (const QString& word : words)
        items.push_back(makeItem(word));
    std::stable_sort(items.begin(), items.end(), itemLess);
    m_items = std::move(items);
}

QStringList VocabularyList::words() const
{
    QStringList result;
    result.reserve(static_cast<qsizetype>(m_items.size()));
    for (const Item& item : m_items)
        result.append(item.word);
    return result;
}

bool VocabularyList::lessThan(const QString& a, const QString& b) const
{
    return itemLess(makeItem(a), makeItem(b));
}
