#include "WordTable.h"

#include <algorithm>

WordTable::WordTable() : m_entries(Capacity) {}

const QString& WordTable::entry(int index) const
{
    return m_entries.at(static_cast<std::size_t>(index));
}

int WordTable::fill(const QStringList& words, const std::function<void()>& afterEach)
{
    const int n = static_cast<int>(std::min<qsizetype>(words.size(), Capacity));
    WordIndex = 0;
    for (int i = 0; i < n; ++i) {
        m_entries[static_cast<std::size_t>(WordIndex)] = words.at(i);
        ++WordIndex;
        if (afterEach)
            afterEach();
    }
    WordCount = WordIndex;
    WordIndex = 0;
    return WordCount;
}
