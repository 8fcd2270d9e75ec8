// The editor's sorted word list: Finnish order, case, repeats, and sorted inserts that agree
// with a sort of the whole list.

#include "VocabularyList.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>

// Checks the sorted word list by filling it in two ways, with assign, which sorts a whole list,
// and with insert, which places one word at a time, and requiring the same order from both. Small
// tables fix the Finnish order by hand, a generated list compares the two ways on many words, and
// the last case compares their times. No window is needed, so it runs without a GUI.
class TestVocabularyList : public QObject {
    Q_OBJECT
private slots:
    void finnishOrder_data();
    void finnishOrder();
    void insertKeepsOrderAndRepeats();
    void insertAgreesWithAssign();
    void removeAndClear();
    void largeListStaysQuick();
};

void TestVocabularyList::finnishOrder_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("å ä ö after z") << QStringList{"öljy", "äiti", "åke", "zeta", "auto"}
                                   << QStringList{"auto", "zeta", "åke", "äiti", "öljy"};
    // Case counts only between words that are otherwise equal: Kissa follows kissa but still comes
    // before the longer kissat.
    QTest::newRow("lower case before capitalised")
        << QStringList{"Kissa", "kissat", "kissa", "Auto", "auto"}
        << QStringList{"auto", "Auto", "kissa", "Kissa", "kissat"};
    QTest::newRow("capital Ä and Ö with their letters")
        << QStringList{"Öljy", "Äiti", "äiti", "ovi", "öljy", "Zeta"}
        << QStringList{"ovi", "Zeta", "äiti", "Äiti", "öljy", "Öljy"};
    // If v and w were sorted as one letter, wc would come first, since c is before e and u.
    QTest::newRow("v and w apart")
        << QStringList{"wc", "vuori", "vesi"} << QStringList{"vesi", "vuori", "wc"};
    QTest::newRow("empty word first, prefix before longer")
        << QStringList{"talot", "talo", ""} << QStringList{"", "talo", "talot"};
    // Were the hyphen ignored, the two words would compare as equal. It counts as a character that
    // sorts before the t.
    QTest::newRow("hyphen is not ignored")
        << QStringList{"autotalli", "auto-talli"} << QStringList{"auto-talli", "autotalli"};
}

void TestVocabularyList::finnishOrder()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, sorted);
    VocabularyList byAssign;
    byAssign.assign(words);
    QCOMPARE(byAssign.words(), sorted);
    VocabularyList byInsert;
    for (const QString& word : words)
        byInsert.insert(word);
    QCOMPARE(byInsert.words(), sorted);
}

void TestVocabularyList::insertKeepsOrderAndRepeats()
{
    VocabularyList list;
    QCOMPARE(list.insert(QStringLiteral("kissa")), 0);
    QCOMPARE(list.insert(QStringLiteral("auto")), 0);
    // insert returns the index where the word landed. An equal word goes behind those already
    // there: after auto and kissa, the second kissa gets 2.
    QCOMPARE(list.insert(QStringLiteral("kissa")), 2);
    QCOMPARE(list.insert(QStringLiteral("Kissa")), 3);
    // insertPosition only asks: koira would go last, at 4, but the list still has four words
    // below.
    QCOMPARE(list.insertPosition(QStringLiteral("koira")), 4);
    QCOMPARE(list.words(), (QStringList{"auto", "kissa", "kissa", "Kissa"}));
    QCOMPARE(list.size(), 4);
    QCOMPARE(list.at(3), QStringLiteral("Kissa"));
}

void TestVocabularyList::insertAgreesWithAssign()
{
    // Mixed case, Finnish letters and repeats, in a scrambled order.
    const QStringList alphabet{"a", "B", "k", "K", "v", "w", "z", "å", "ä", "Ä", "ö", "-", "é"};
    QStringList words;
    for (int i = 0; i < 3000; ++i) {
        QString word;
        // Unsigned multiplication wraps without harm and scatters i; the remainder is then read as
        // base 13 digits, one for each letter of the alphabet. For i = 1 it is 427799, whose
        // lowest digits 8 and 4 give the word äv.
        for (int n = i * 2654435761u % 1000003, k = 0; k < 1 + i % 4; ++k, n /= 13)
            word += alphabet.at(n % alphabet.size());
        words << word;
    }
    VocabularyList byAssign;
    byAssign.assign(words);
    VocabularyList byInsert;
    for (const QString& word : words)
        byInsert.insert(word);
    QCOMPARE(byInsert.words(), byAssign.words());
    const QStringList sorted = byAssign.words();
    // Two equal lists could still both be wrong, so neighbours are checked too. The test is that
    // none is less than the one before it, because repeats are allowed.
    for (int i = 1; i < sorted.size(); ++i)
        QVERIFY2(!byAssign.lessThan(sorted.at(i), sorted.at(i - 1)), qPrintable(sorted.at(i)));
}

void TestVocabularyList::removeAndClear()
{
    VocabularyList list;
    list.assign({"c", "a", "b"});
    // assign has sorted the words, so index 1 is b and not the a that was given second.
    list.removeAt(1);
    QCOMPARE(list.words(), (QStringList{"a", "c"}));
    list.clear();
    QVERIFY(list.isEmpty());
    QCOMPARE(list.insert(QStringLiteral("x")), 0);
}

void TestVocabularyList::largeListStaysQuick()
{
    // A full table's worth of words, then one more word inserted in the middle: the insert
    // is a search and a move, so it stays far below the time of sorting the list again.
    QStringList words;
    // 7919 shares no factor with 32767, so every number below 32767 comes up exactly once, in
    // scrambled order, and the words are all different.
    for (int i = 0; i < 32767; ++i)
        words << QString::number(i * 7919 % 32767, 26).replace(QLatin1Char('0'), QChar(u'ä'));
    VocabularyList list;
    QElapsedTimer sortTimer;
    sortTimer.start();
    list.assign(words);
    const qint64 sortNs = sortTimer.nsecsElapsed();
    QElapsedTimer insertTimer;
    insertTimer.start();
    // A single insert is too short to time well, so a hundred are timed and averaged.
    for (int i = 0; i < 100; ++i)
        list.insert(QStringLiteral("kkk") + QString::number(i, 26));
    const qint64 insertNs = insertTimer.nsecsElapsed() / 100;
    qInfo("assign of 32767: %.1f ms; one insert: %.1f us", sortNs / 1e6, insertNs / 1e3);
    // Compares the two times with each other, not with a fixed limit, so the speed of the machine
    // matters little: one insert must take less than a twentieth of the sort.
    QVERIFY(insertNs * 20 < sortNs);
    QCOMPARE(list.size(), 32867);
}

QTEST_GUILESS_MAIN(TestVocabularyList)
#include "tst_vocabularylist.moc"
