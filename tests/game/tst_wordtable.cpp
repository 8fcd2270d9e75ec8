/*
 * Checks how a word table is filled, refilled and cut to its limits. The recurring rule is that
 * WordCount bounds the current words, while entries beyond it may still hold text from an earlier
 * fill. WordIndex serves two ends: it moves along during a fill and otherwise marks the secret
 * word, so a finished fill leaves it at 0. A fill that throws must leave count, index and entries
 * as they were.
 */
#include "WordTable.h"

#include <QTest>

#include <stdexcept>

namespace {
QStringList numberedWords(int count, const QString& prefix)
{
    QStringList words;
    words.reserve(count);
    for (int i = 0; i < count; ++i)
        words << prefix + QString::number(i);
    return words;
}
} // namespace

class tst_WordTable : public QObject {
    Q_OBJECT
private slots:
    void startsEmpty();
    void fillOfNothingKeepsEntries();
    void shorterFillKeepsOldEntriesBeyondCount();
    void fullTable();
    void moreThanCapacityStoresTheFirst();
    void afterEachRunsPerStoredWord();
    void failedFillLeavesTheTableWhole();
    void budgetBoundsTheText();
};

void tst_WordTable::startsEmpty()
{
    WordTable table;
    QCOMPARE(table.WordCount, 0);
    QCOMPARE(table.WordIndex, 0);
    QCOMPARE(table.entry(0), QString());
    // Every slot up to the capacity can be read even when WordCount is 0.
    QCOMPARE(table.entry(WordTable::Capacity - 1), QString());
}

void tst_WordTable::fillOfNothingKeepsEntries()
{
    WordTable table;
    table.fill({"kissa", "koira"});
    QCOMPARE(table.fill({}), 0);
    QCOMPARE(table.WordCount, 0);
    QCOMPARE(table.WordIndex, 0);
    QCOMPARE(table.entry(0), QStringLiteral("kissa"));
    QCOMPARE(table.entry(1), QStringLiteral("koira"));
}

void tst_WordTable::shorterFillKeepsOldEntriesBeyondCount()
{
    WordTable table;
    table.fill(numberedWords(10, "vanha"));
    // Set to something other than 0 so that the reset by the next fill can be seen.
    table.WordIndex = 7; // a secret word in play
    table.fill({"a", "b", "c"});
    QCOMPARE(table.WordCount, 3);
    QCOMPARE(table.WordIndex, 0);
    QCOMPARE(table.entry(2), QStringLiteral("c"));
    for (int i = 3; i < 10; ++i)
        QCOMPARE(table.entry(i), QStringLiteral("vanha") + QString::number(i));
}

void tst_WordTable::fullTable()
{
    WordTable table;
    const QStringList words = numberedWords(WordTable::Capacity, "w");
    QCOMPARE(table.fill(words), WordTable::Capacity);
    QCOMPARE(table.WordCount, 32767);
    QCOMPARE(table.entry(0), QStringLiteral("w0"));
    // Indexes start at 0, so the last of 32767 words sits at 32766.
    QCOMPARE(table.entry(32766), QStringLiteral("w32766"));
}

void tst_WordTable::moreThanCapacityStoresTheFirst()
{
    WordTable table;
    const QStringList words = numberedWords(WordTable::Capacity + 5, "w");
    // The five surplus words, w32767 to w32771, are dropped without an error. The return value
    // tells how many were stored.
    QCOMPARE(table.fill(words), WordTable::Capacity);
    QCOMPARE(table.WordCount, WordTable::Capacity);
    QCOMPARE(table.entry(32766), QStringLiteral("w32766"));
}

void tst_WordTable::afterEachRunsPerStoredWord()
{
    WordTable table;
    QList<int> cursors;
    table.fill({"yksi", "kaksi", "kolme"}, [&] { cursors << table.WordIndex; });
    // The cursor has moved past each word when the callback runs.
    QCOMPARE(cursors, (QList<int>{1, 2, 3}));
}

void tst_WordTable::failedFillLeavesTheTableWhole()
{
    WordTable table;
    table.fill({"kissa", "koira"});
    // Not 0, so the check below can tell a restored index from one that was merely reset.
    table.WordIndex = 1;
    int calls = 0;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, table.fill({"a", "b", "c"}, [&] {
        // The exception comes after two of the three words have been taken in, when a fill writing
        // straight into the table would already have replaced both old ones.
        if (++calls == 2)
            throw std::runtime_error("ended");
    }));
    QCOMPARE(table.WordCount, 2);
    QCOMPARE(table.WordIndex, 1);
    QCOMPARE(table.entry(0), QStringLiteral("kissa"));
    QCOMPARE(table.entry(1), QStringLiteral("koira"));
}

// The words of one fill never pass the budget; of an earlier fill's entries past the count,
// those that no longer fit read as "" (never drawn).
void tst_WordTable::budgetBoundsTheText()
{
    const QString quarter(WordTable::TextBudget / 4, u'q');
    const QString threeEighths(WordTable::TextBudget / 8 * 3, u't');
    WordTable table;
    // Four quarters use up the budget exactly and are all stored, so the fill stops before
    // "pieni", short as it is.
    QCOMPARE(table.fill({quarter, quarter, quarter, quarter, QStringLiteral("pieni")}), 4);
    QCOMPARE(table.entry(3), quarter);
    QCOMPARE(table.entry(4), QString());

    // 6/8 of the budget new, room for one of the two old quarters past the count.
    QCOMPARE(table.fill({threeEighths, threeEighths}), 2);
    QCOMPARE(table.entry(1), threeEighths);
    // The old quarter in entry 2 brings the total from 6/8 to exactly 8/8 and stays. The one in
    // entry 3 would make it 10/8, so it reads as empty.
    QCOMPARE(table.entry(2), quarter);
    QCOMPARE(table.entry(3), QString());
}

QTEST_APPLESS_MAIN(tst_WordTable)
#include "tst_wordtable.moc"
