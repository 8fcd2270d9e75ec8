/*
 * Checks the rounding of the percentage and how the played and guessed counts move together. Each
 * data row goes through the static function and then through a Score that counts the same games
 * one by one, so both ways must agree. A further test checks that a reset clears all three figures
 * and that counting starts afresh after it.
 */
#include "Score.h"

#include <QTest>

class tst_Score : public QObject {
    Q_OBJECT
private slots:
    void percentage_data();
    void percentage();
    void countsAfterReset();
};

void tst_Score::percentage_data()
{
    QTest::addColumn<int>("guessed");
    QTest::addColumn<int>("played");
    QTest::addColumn<int>("percent");
    // Ties go to the even neighbour.
    QTest::newRow("1 of 8") << 1 << 8 << 12;
    // 3 of 8 is 37.5 and goes up to 38, while 5 of 8 is 62.5 and goes down to 62. Rounding halves
    // always upwards would break the second.
    QTest::newRow("3 of 8") << 3 << 8 << 38;
    QTest::newRow("5 of 8") << 5 << 8 << 62;
    QTest::newRow("7 of 8") << 7 << 8 << 88;
    QTest::newRow("1 of 3") << 1 << 3 << 33;
    QTest::newRow("2 of 3") << 2 << 3 << 67;
    QTest::newRow("1 of 6") << 1 << 6 << 17;
    QTest::newRow("none") << 0 << 5 << 0;
    QTest::newRow("all") << 4 << 4 << 100;
    // Past 327 guessed words the product no longer fits 16 bits; the figure must stay right.
    QTest::newRow("328 of 400") << 328 << 400 << 82;
    // 30000000 * 100 is 3000000000, above the 2147483647 a 32-bit int can hold.
    QTest::newRow("beyond an int's hundredth") << 30000000 << 40000000 << 75;
    QTest::newRow("1000 of 1000") << 1000 << 1000 << 100;
    QTest::newRow("32767 of 32767") << 32767 << 32767 << 100;
    QTest::newRow("16384 of 32767") << 16384 << 32767 << 50;
}

void tst_Score::percentage()
{
    QFETCH(int, guessed);
    QFETCH(int, played);
    QFETCH(int, percent);
    QCOMPARE(Score::percentage(guessed, played), percent);

    // The same figure reached by counting games one by one.
    Score score;
    score.ResetScore();
    // CountWin raises both counts, so only the games not won are added with CountPlayed. Calling
    // both for a won game would count it twice.
    for (int i = 0; i < guessed; ++i)
        score.CountWin();
    for (int i = guessed; i < played; ++i)
        score.CountPlayed();
    QCOMPARE(score.PlayedCount, played);
    QCOMPARE(score.GuessedCount, guessed);
    QCOMPARE(score.GuessedPercent, percent);
}

void tst_Score::countsAfterReset()
{
    Score score;
    score.CountWin();
    score.CountPlayed();
    score.ResetScore();
    QCOMPARE(score.PlayedCount, 0);
    QCOMPARE(score.GuessedCount, 0);
    QCOMPARE(score.GuessedPercent, 0);

    score.CountPlayed(); // a lost or abandoned game
    QCOMPARE(score.PlayedCount, 1);
    QCOMPARE(score.GuessedCount, 0);
    QCOMPARE(score.GuessedPercent, 0);

    score.ResetScore();
    score.CountWin();
    // One CountWin alone gives 1 played and 1 guessed, hence 100 percent.
    QCOMPARE(score.PlayedCount, 1);
    QCOMPARE(score.GuessedCount, 1);
    QCOMPARE(score.GuessedPercent, 100);
}

QTEST_APPLESS_MAIN(tst_Score)
#include "tst_score.moc"
