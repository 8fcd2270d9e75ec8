#pragma once

// Games played and won since the last reset, and the share won in whole percent.
class Score {
public:
    void ResetScore();
    void CountWin();
    void CountPlayed();

    // GuessedCount * 100 / PlayedCount rounded to the nearest integer, a tie to the even
    // neighbour. Formed in int, so it stays right past 327 guessed words.
    static int percentage(int guessed, int played);

    int PlayedCount = 0;
    int GuessedCount = 0;
    int GuessedPercent = 0;
};
