#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <vector>

// The run's one store of candidate secret words: exactly 32,767 entries, never resized and
// never cleared. A fill overwrites entries from index 0 upward; entries past the last one it
// wrote keep what an earlier fill left there.
//
// The entries lie end to end in one text with an offset per entry, rather than as 32,767
// strings: a fill is one buffer built aside and swapped in whole, so a fill that fails part
// way (a read error, the run asked to end) leaves the table as it was, and the drawn word is
// read in place. The text is UTF-16 whatever the files were, so entries of earlier fills,
// which may have come from a Windows-1252 file, a UTF-8 file or the editor, read alike.
class WordTable {
public:
    static constexpr int Capacity = 32767;
    // The most characters all entries hold together (8 Mi, 16 MiB). No list meant for play
    // comes near it (32,767 words of 256 characters); it bounds the table's memory when every
    // field of a hostile file is as long as the reader lets one be. A fill stores no word
    // that would pass it; of the entries past its count, those beyond it read as "" again
    // (they are never drawn).
    static constexpr qsizetype TextBudget = 8 * 1024 * 1024;
    // An offset into the words' text: within TextBudget, so 32 bits hold it (half the memory
    // of 32,768 qsizetype offsets).
    using Offset = std::uint32_t;

    // Words laid end to end, as a fill builds them: word i is text[ends[i - 1], ends[i])
    // (from 0 for the first).
    struct Words {
        QString text;
        std::vector<Offset> ends;
        int count() const { return static_cast<int>(ends.size()); }
        void append(QStringView word)
        {
            text += word;
            ends.push_back(static_cast<Offset>(text.size()));
        }
    };

    WordTable();

    // The entry at index (0 .. Capacity - 1); an entry never written reads as "". The view is
    // valid until the next fill.
    QStringView entry(int index) const;

    // The fill contract: WordIndex runs from 0 as the cursor, each word is counted at WordIndex
    // and the cursor advances; afterEach runs after every word (windows let pending events
    // run there). At most Capacity words are stored, and no word that would take the words
    // past TextBudget characters; the rest are left out. At the end the words replace entries
    // 0 .. n - 1 at once, WordCount is n and WordIndex is 0. Returns n. Should afterEach
    // throw, the table, WordCount and WordIndex are as they were.
    int fill(const QStringList& words, const std::function<void()>& afterEach = {});
    // The same for words already laid end to end (at most Capacity of them, within
    // TextBudget), taken over without a copy.
    int fillPacked(Words&& words);

    // Number of words stored by the last fill; entries 0 .. WordCount - 1 are the candidates.
    int WordCount = 0;
    // During a fill the cursor, otherwise the index of the current secret word.
    int WordIndex = 0;

private:
    QString m_text;
    // Capacity + 1 offsets into m_text: entry i is [m_starts[i], m_starts[i + 1]). A fill
    // rewrites them in place once nothing can fail any more.
    std::vector<Offset> m_starts;
};
