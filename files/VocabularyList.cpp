#include "VocabularyList.h"

#include <QLocale>

#include <algorithm>
#include <numeric>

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

// The list's order: by collation key, and texts the collator holds equal by their characters,
// so that the order is total.
bool less(const QCollatorSortKey& keyA, const QString& a, const QCollatorSortKey& keyB,
          const QString& b)
{
    const int byKey = keyA.compare(keyB);
    return byKey != 0 ? byKey < 0 : a < b;
}

} // namespace

VocabularyList::VocabularyList() : m_collator(finnishCollator()) {}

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
    m_words.clear();
    m_keys.clear();
}

void VocabularyList::assign(QStringList words,
                            [[maybe_unused]] const std::function<void()>& afterSlice)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<std::size_t>(words.size()));
    for (const QString& word : words)
        keys.push_back(m_collator.sortKey(word));

    std::vector<int> order(static_cast<std::size_t>(words.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return less(keys[static_cast<std::size_t>(a)], words.at(a),
                    keys[static_cast<std::size_t>(b)], words.at(b));
    });

    QStringList sortedWords;
    sortedWords.reserve(words.size());
    std::vector<QCollatorSortKey> sortedKeys;
    sortedKeys.reserve(keys.size());
    for (int i : order) {
        sortedWords.append(words.at(i));
        sortedKeys.push_back(std::move(keys[static_cast<std::size_t>(i)]));
    }
    m_words = std::move(sortedWords);
    m_keys = std::move(sortedKeys);
}

bool VocabularyList::lessThan(const QString& a, const QString& b) const
{
    return less(m_collator.sortKey(a), a, m_collator.sortKey(b), b);
}
