#pragma once

// Games played and won since the last reset, and the share won in whole percent.
class Score {
public:
    void ResetScore();
    void CountWin();
    void CountPlayed();

    // GuessedCount * 100 / PlayedCount rounded to the nearest integer, a tie to the even
    // neighbour. The product is formed in double, so the share stays right however many
    // games were won (a 16-bit product would leave its range from 328 won games on).
    static int percentage(int guessed, int played);

    int PlayedCount = 0;
    int GuessedCount = 0;
    int GuessedPercent = 0;
};
