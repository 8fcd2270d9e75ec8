#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The run's one store of candidate secret words: exactly 32,767 entries, never resized and
// never cleared. A fill overwrites entries from index 0 upward; entries past the last one it
// wrote keep what an earlier fill left there.
class WordTable {
public:
    static constexpr int Capacity = 32767;

    WordTable();

    // The entry at index (0 .. Capacity - 1); an entry never written reads as "".
    const QString& entry(int index) const;

    // The fill contract: WordIndex runs from 0 as the cursor, each word is stored at WordIndex
    // and the cursor advances; afterEach runs after every stored word (windows let pending
    // events run there). At most Capacity words are stored, the rest are left out. At the end
    // WordCount is the number stored and WordIndex is 0. Returns the number stored.
    int fill(const QStringList& words, const std::function<void()>& afterEach = {});

    // Number of words stored by the last fill; entries 0 .. WordCount - 1 are the candidates.
    int WordCount = 0;
    // During a fill the cursor, otherwise the index of the current secret word.
    int WordIndex = 0;

private:
    std::vector<QString> m_entries;
};
