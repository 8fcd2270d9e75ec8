// The editor's sorted word list: Finnish order, case, repeats, sorted inserts that agree
// with a sort of the whole list, and big lists sorted and freed beside the caller's thread.

#include "Failure.h"
#include "FailureCodeOf.h"
#include "FinnishCollator.h"
#include "VocabularyList.h"

#include <QCollator>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Words of one to four characters from an alphabet of case pairs, å, ä, ö, a hyphen and an
// accented letter, in a scrambled order; short words over a small alphabet repeat often.
QStringList scrambledWords(int count)
{
    const QStringList alphabet{"a", "B", "k", "K", "v", "w", "z", "å", "ä", "Ä", "ö", "-", "é"};
    QStringList words;
    for (int i = 0; i < count; ++i) {
        QString word;
        for (int n = i * 2654435761u % 1000003, k = 0; k < 1 + i % 4; ++k, n /= 13)
            word += alphabet.at(n % alphabet.size());
        words << word;
    }
    return words;
}

// Distinct words, as a big word list holds them.
QStringList distinctWords(int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QString::number(i * 7919 % count, 26).replace(QLatin1Char('0'), QChar(u'ä'));
    return words;
}

} // namespace

class TestVocabularyList : public QObject {
    Q_OBJECT
private slots:
    void finnishOrder_data();
    void finnishOrder();
    void keysCompareAsQCollator_data();
    void keysCompareAsQCollator();
    void insertKeepsOrderAndRepeats();
    void insertAgreesWithAssign_data();
    void insertAgreesWithAssign();
    void removeAndClear();
    void largeListStaysQuick();
    void throwingAfterSliceKeepsTheList_data();
    void throwingAfterSliceKeepsTheList();
    void afterSliceRunsOnTheCallersThread();
    void wordsMadeInTheTask();
    void bigListClearedAndDestroyed();
    void swapExchangesWholeLists();
    void clearBetweenSlices_data();
    void clearBetweenSlices();

private:
    // Where the lists' tasks run; every list of a test is gone before it.
    QThreadPool tasks;
};

void TestVocabularyList::finnishOrder_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("å ä ö after z") << QStringList{"öljy", "äiti", "åke", "zeta", "auto"}
                                   << QStringList{"auto", "zeta", "åke", "äiti", "öljy"};
    QTest::newRow("lower case before capitalised")
        << QStringList{"Kissa", "kissat", "kissa", "Auto", "auto"}
        << QStringList{"auto", "Auto", "kissa", "Kissa", "kissat"};
    QTest::newRow("capital Ä and Ö with their letters")
        << QStringList{"Öljy", "Äiti", "äiti", "ovi", "öljy", "Zeta"}
        << QStringList{"ovi", "Zeta", "äiti", "Äiti", "öljy", "Öljy"};
    QTest::newRow("v and w apart")
        << QStringList{"wc", "vuori", "vesi"} << QStringList{"vesi", "vuori", "wc"};
    QTest::newRow("empty word first, prefix before longer")
        << QStringList{"talot", "talo", ""} << QStringList{"", "talo", "talot"};
    QTest::newRow("hyphen is not ignored")
        << QStringList{"autotalli", "auto-talli"} << QStringList{"auto-talli", "autotalli"};
    QTest::newRow("repeats all kept")
        << QStringList{"öljy", "kissa", "Kissa", "kissa", "öljy", "kissa"}
        << QStringList{"kissa", "kissa", "kissa", "Kissa", "öljy", "öljy"};
    QTest::newRow("one word") << QStringList{"ä"} << QStringList{"ä"};
    QTest::newRow("no words") << QStringList{} << QStringList{};
}

void TestVocabularyList::finnishOrder()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, sorted);
    VocabularyList byAssign(tasks);
    byAssign.assign(words);
    QCOMPARE(byAssign.words(), sorted);
    VocabularyList byInsert(tasks);
    for (const QString& word : words)
        byInsert.insert(word);
    QCOMPARE(byInsert.words(), sorted);
}

void TestVocabularyList::keysCompareAsQCollator_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::newRow("å, ä, ö and their neighbours")
        << QStringList{"a", "z", "å", "ä", "ö", "o", "u", "y", "ü", "æ", "ø", "w", "v"};
    QTest::newRow("case") << QStringList{"kissa", "Kissa", "KISSA", "kIssa", "äiti", "Äiti",
                                         "ÄITI",  "öljy",  "Öljy",  "auto",  "Auto"};
    QTest::newRow("blanks") << QStringList{
        "", " ", "  ", "hyvä sana", "hyväsana", "hyvä  sana", " hyvä", "hyvä ", "\t", "a b", "ab"};
    QTest::newRow("digits") << QStringList{"1",    "2",   "10", "9",  "abc1", "abc10",
                                           "abc2", "abc", "0",  "a0", "1a"};
    QTest::newRow("letters a typed word may not hold")
        << QStringList{"auto-talli", "autotalli", "auto_talli", "åke", "ake", "äke", "éclair",
                       "eclair",     "èclair",    "ñ",          "n",   "ß",   "ss",  "ǆ",
                       "€",          "'",         "\"",         "-",   ","};
    QTest::newRow("composed and decomposed") << QStringList{
        QStringLiteral("\u00e4"),  QStringLiteral("a\u0308"), QStringLiteral("\u00c4"),
        QStringLiteral("A\u0308"), QStringLiteral("\u00e5"),  QStringLiteral("a\u030a")};
    QTest::newRow("controls and the replacement character")
        << QStringList{QStringLiteral("a\u0000b"), QStringLiteral("\u001a"),
                       QStringLiteral("\ufffd"), QStringLiteral("\u0081"), QStringLiteral("ab")};
}

void TestVocabularyList::keysCompareAsQCollator()
{
    // The packed keys must order every pair as Qt's Finnish collator does; the list breaks a
    // tie by the characters.
    QFETCH(QStringList, words);
    QCollator qt(QLocale(QLocale::Finnish, QLocale::Finland));
    qt.setCaseSensitivity(Qt::CaseSensitive);
    qt.setIgnorePunctuation(false);
    qt.setNumericMode(false);
    const FinnishCollator ours;
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const QString& a : words) {
        for (const QString& b : words) {
            const int byQt = sign(qt.compare(a, b));
            const int byKey = sign(std::strcmp(ours.key(a).constData(), ours.key(b).constData()));
            QVERIFY2(byKey == byQt, qPrintable(QStringLiteral("%1 against %2: %3, QCollator %4")
                                                   .arg(a, b)
                                                   .arg(byKey)
                                                   .arg(byQt)));
        }
    }
    QStringList expected = words;
    std::sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
        const int byQt = qt.compare(a, b);
        return byQt != 0 ? byQt < 0 : a < b;
    });
    VocabularyList list(tasks);
    list.assign(words);
    QCOMPARE(list.words(), expected);
}

void TestVocabularyList::insertKeepsOrderAndRepeats()
{
    VocabularyList list(tasks);
    QCOMPARE(list.insert(QStringLiteral("kissa")), 0);
    QCOMPARE(list.insert(QStringLiteral("auto")), 0);
    QCOMPARE(list.insert(QStringLiteral("kissa")), 2);
    QCOMPARE(list.insert(QStringLiteral("Kissa")), 3);
    QCOMPARE(list.insertPosition(QStringLiteral("koira")), 4);
    QCOMPARE(list.words(), (QStringList{"auto", "kissa", "kissa", "Kissa"}));
    QCOMPARE(list.size(), 4);
    QCOMPARE(list.at(3), QStringLiteral("Kissa"));
}

void TestVocabularyList::insertAgreesWithAssign_data()
{
    // Small lists are sorted on the caller's thread, big ones on two threads whose halves are
    // merged apart: the order must not tell them apart.
    QTest::addColumn<QStringList>("words");
    QTest::newRow("scrambled, one thread") << scrambledWords(3000);
    QTest::newRow("scrambled, two threads") << scrambledWords(20001);
    QStringList repeats;
    for (int i = 0; i < 6000; ++i)
        repeats << (i % 3 == 0 ? "Kissa" : i % 3 == 1 ? "kissa" : "äiti");
    QTest::newRow("three words repeated, two threads") << repeats;
    QStringList sorted = distinctWords(9000);
    VocabularyList order(tasks);
    order.assign(sorted);
    sorted = order.words();
    QTest::newRow("already sorted") << sorted;
    QStringList reversed(sorted.crbegin(), sorted.crend());
    QTest::newRow("reversed") << reversed;
}

void TestVocabularyList::insertAgreesWithAssign()
{
    QFETCH(QStringList, words);
    VocabularyList byAssign(tasks);
    byAssign.assign(words);
    VocabularyList byInsert(tasks);
    for (const QString& word : words)
        byInsert.insert(word);
    QCOMPARE(byInsert.words(), byAssign.words());
    const QStringList sorted = byAssign.words();
    for (int i = 1; i < sorted.size(); ++i)
        QVERIFY2(!byAssign.lessThan(sorted.at(i), sorted.at(i - 1)), qPrintable(sorted.at(i)));
}

void TestVocabularyList::removeAndClear()
{
    VocabularyList list(tasks);
    list.assign({"c", "a", "b"});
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
    for (int i = 0; i < 32767; ++i)
        words << QString::number(i * 7919 % 32767, 26).replace(QLatin1Char('0'), QChar(u'ä'));
    VocabularyList list(tasks);
    QElapsedTimer sortTimer;
    sortTimer.start();
    list.assign(words);
    const qint64 sortNs = sortTimer.nsecsElapsed();
    QElapsedTimer insertTimer;
    insertTimer.start();
    for (int i = 0; i < 100; ++i)
        list.insert(QStringLiteral("kkk") + QString::number(i, 26));
    const qint64 insertNs = insertTimer.nsecsElapsed() / 100;
    qInfo("assign of 32767: %.1f ms; one insert: %.1f us", sortNs / 1e6, insertNs / 1e3);
    QVERIFY(insertNs * 20 < sortNs);
    QCOMPARE(list.size(), 32867);
}

void TestVocabularyList::throwingAfterSliceKeepsTheList_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("throwAtCall"); // the call of afterSlice that throws
    QTest::newRow("empty list, first call") << QStringList{} << 1;
    QTest::newRow("small list, first call") << QStringList{"öljy", "auto", "Auto"} << 1;
    QTest::newRow("big list, later call") << distinctWords(30000) << 40;
}

void TestVocabularyList::throwingAfterSliceKeepsTheList()
{
    // A pending exit stops the work; the list keeps what it held and takes work again.
    QFETCH(QStringList, before);
    QFETCH(int, throwAtCall);
    VocabularyList list(tasks);
    list.assign(before);
    const QStringList held = list.words();
    const QStringList words = distinctWords(200000);
    int calls = 0;
    auto throwing = [&] {
        if (++calls == throwAtCall)
            throw Failure(FailureCode::ExitRequested);
    };
    const int code = codeOf([&] { list.assign(words, throwing); });
    if (calls < throwAtCall)
        QSKIP("the sort ended before afterSlice was called often enough");
    QCOMPARE(code, FailureCode::ExitRequested);
    QCOMPARE(list.words(), held);
    QCOMPARE(list.size(), held.size());
    const int at = list.insert(QStringLiteral("kissa"));
    QCOMPARE(list.at(at), QStringLiteral("kissa"));
    list.removeAt(at);
    QCOMPARE(list.words(), held);

    list.assign(scrambledWords(5000));
    VocabularyList byInsert(tasks);
    for (const QString& word : scrambledWords(5000))
        byInsert.insert(word);
    QCOMPARE(list.words(), byInsert.words());
}

void TestVocabularyList::afterSliceRunsOnTheCallersThread()
{
    // afterSlice lets the caller's events run, so it must never run on a thread of the sort.
    VocabularyList list(tasks);
    QThread* const caller = QThread::currentThread();
    int calls = 0;
    int elsewhere = 0;
    list.assign(distinctWords(100000), [&] {
        ++calls;
        if (QThread::currentThread() != caller)
            ++elsewhere;
    });
    QCOMPARE(elsewhere, 0);
    QVERIFY(calls > 0);
    QCOMPARE(list.size(), 100000);
    for (int i = 1; i < list.size(); i += 997)
        QVERIFY(!list.lessThan(list.at(i), list.at(i - 1)));
}

void TestVocabularyList::wordsMadeInTheTask()
{
    // The words are made on the task's thread, and sorted as assign sorts them; a failure
    // there passes on to the caller and leaves the list as it was.
    VocabularyList list(tasks);
    const QStringList held = {"öljy", "auto"};
    list.assign(held);
    QThread* const caller = QThread::currentThread();
    QThread* madeOn = caller;
    const int code = codeOf([&] {
        list.assignMade([&]() -> QStringList {
            madeOn = QThread::currentThread();
            throw Failure(FailureCode::DeviceIO);
        });
    });
    QCOMPARE(code, FailureCode::DeviceIO);
    QVERIFY(madeOn != caller);
    QCOMPARE(list.words(), (QStringList{"auto", "öljy"}));

    const QStringList words = scrambledWords(5000);
    list.assignMade([&words] { return words; });
    VocabularyList byAssign(tasks);
    byAssign.assign(words);
    QCOMPARE(list.words(), byAssign.words());
}

void TestVocabularyList::bigListClearedAndDestroyed()
{
    // Big storage is freed apart from the caller: what the caller still shares must survive it,
    // and the list must be empty and whole at once.
    const QStringList words = distinctWords(60000);
    QStringList shared;
    {
        VocabularyList list(tasks);
        list.assign(words);
        shared = list.words();
        list.clear();
        QVERIFY(list.isEmpty());
        QCOMPARE(list.size(), 0);
        QVERIFY(list.words().isEmpty());
        QCOMPARE(list.insertPosition(QStringLiteral("kissa")), 0);
        QCOMPARE(list.insert(QStringLiteral("kissa")), 0);
        list.assign(words);
        list.assign(scrambledWords(100));
        QCOMPARE(list.size(), 100);
        list.assign(words);
        QCOMPARE(list.size(), words.size());
    }
    QCOMPARE(shared.size(), words.size());
    QStringList given = words;
    std::sort(given.begin(), given.end());
    QStringList kept = shared;
    std::sort(kept.begin(), kept.end());
    QCOMPARE(kept, given);

    auto owned = std::make_unique<VocabularyList>(tasks);
    owned->assign(words);
    const QString first = owned->at(0);
    const QString last = owned->at(owned->size() - 1);
    owned.reset();
    QCOMPARE(first, shared.first());
    QCOMPARE(last, shared.last());
}

void TestVocabularyList::swapExchangesWholeLists()
{
    // A list filled aside and swapped in keeps working as the one it replaced: keys and words
    // go together.
    VocabularyList shown(tasks);
    shown.assign({"öljy", "auto"});
    VocabularyList aside(tasks);
    aside.assign(distinctWords(20000));
    const QStringList filled = aside.words();
    shown.swap(aside);
    QCOMPARE(shown.words(), filled);
    QCOMPARE(aside.words(), (QStringList{"auto", "öljy"}));
    QCOMPARE(aside.insert(QStringLiteral("kissa")), 1);
    const int at = shown.insert(QStringLiteral("kissa"));
    QVERIFY(at > 0 && at < shown.size() - 1);
    QVERIFY(!shown.lessThan(shown.at(at), shown.at(at - 1)));
    QVERIFY(!shown.lessThan(shown.at(at + 1), shown.at(at)));
    QCOMPARE(shown.insertPosition(QStringLiteral("kissa")), at + 1);
}

void TestVocabularyList::clearBetweenSlices_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<int>("throwAt"); // 0: never
    QTest::newRow("small") << 3 << false << 0;
    QTest::newRow("big") << 30000 << false << 0;
    QTest::newRow("big, its words shared") << 30000 << true << 0;
    QTest::newRow("throwing part-way") << 30000 << false << 40;
    QTest::newRow("shared, throwing part-way") << 30000 << true << 40;
}

void TestVocabularyList::clearBetweenSlices()
{
    // Emptied on the caller's thread with afterSlice between items; a throw passes on and
    // still leaves the list empty and usable, and words shared elsewhere survive either way.
    QFETCH(int, items);
    QFETCH(bool, shared);
    QFETCH(int, throwAt);
    VocabularyList list(tasks);
    list.assign(distinctWords(items));
    const QStringList sorted = shared ? list.words() : QStringList();
    int calls = 0;
    const auto afterSlice = [&] {
        if (++calls == throwAt)
            throw Failure(FailureCode::ExitRequested);
    };
    if (throwAt > 0)
        QCOMPARE(codeOf([&] { list.clear(afterSlice); }), FailureCode::ExitRequested);
    else
        list.clear(afterSlice);
    QCOMPARE(calls, throwAt > 0 ? throwAt : items);
    QVERIFY(list.isEmpty());
    QVERIFY(list.words().isEmpty());
    QCOMPARE(list.insert(QStringLiteral("kissa")), 0);
    QCOMPARE(list.size(), 1);
    if (shared) {
        QCOMPARE(sorted.size(), items);
        QVERIFY(
            std::is_sorted(sorted.begin(), sorted.end(), [&](const QString& a, const QString& b) {
                return list.lessThan(a, b);
            }));
    }
}

QTEST_GUILESS_MAIN(TestVocabularyList)
#include "tst_vocabularylist.moc"
