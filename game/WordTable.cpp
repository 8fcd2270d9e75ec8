#include "WordTable.h"

#include <algorithm>
#include <utility>

WordTable::WordTable() : m_starts(Capacity + 1, 0) {}

QStringView WordTable::entry(int index) const
{
    const auto i = static_cast<std::size_t>(index);
    const qsizetype start = m_starts.at(i);
    return QStringView(m_text).sliced(start, m_starts.at(i + 1) - start);
}

int WordTable::fill(const QStringList& words, const std::function<void()>& afterEach)
{
    const int oldIndex = WordIndex;
    Words built;
    try {
        WordIndex = 0;
        const int n = static_cast<int>(std::min<qsizetype>(words.size(), Capacity));
        built.ends.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const QString& word = words.at(i);
            if (built.text.size() + word.size() > TextBudget)
                break;
            built.append(word);
            ++WordIndex;
            if (afterEach)
                afterEach();
        }
    } catch (...) {
        WordIndex = oldIndex;
        throw;
    }
    return fillPacked(std::move(built));
}

int WordTable::fillPacked(Words&& words)
{
    const int n = std::min(words.count(), Capacity);
    const qsizetype length = n > 0 ? words.ends[static_cast<std::size_t>(n - 1)] : 0;
    words.text.truncate(length);

    // Entries from n on keep their text, as far as the budget leaves room for it: those
    // that end beyond it read as "" (they all lie past the ones kept).
    const auto first = static_cast<std::size_t>(n);
    const qsizetype tailStart = m_starts[first];
    qsizetype tailEnd = m_starts[Capacity];
    const qsizetype room = std::max<qsizetype>(0, TextBudget - length);
    if (tailEnd - tailStart > room)
        tailEnd = *(std::upper_bound(m_starts.begin() + n, m_starts.end(), tailStart + room) - 1);
    // The only step that can fail (out of memory), taken while the table is still whole.
    words.text.append(QStringView(m_text).sliced(tailStart, tailEnd - tailStart));

    // The offsets are rewritten in place: an entry past n moves by what its own offset and
    // the tail's start say, so the tail goes first, before the entries up to n overwrite
    // theirs.
    for (std::size_t i = first + 1; i <= Capacity; ++i)
        m_starts[i] =
            static_cast<Offset>(length + (std::min<qsizetype>(m_starts[i], tailEnd) - tailStart));
    for (std::size_t i = 1; i <= first; ++i)
        m_starts[i] = words.ends[i - 1];
    m_text = std::move(words.text);
    WordCount = n;
    WordIndex = 0;
    return n;
}
