#include "Score.h"

#include <cmath>

void Score::ResetScore()
{
    PlayedCount = 0;
    GuessedCount = 0;
    GuessedPercent = 0;
}

void Score::CountWin()
{
    ++PlayedCount;
    ++GuessedCount;
    GuessedPercent = percentage(GuessedCount, PlayedCount);
}

void Score::CountPlayed()
{
    ++PlayedCount;
    GuessedPercent = percentage(GuessedCount, PlayedCount);
}

int Score::percentage(int guessed, int played)
{
    if (played <= 0)
        return 0;
    // nearbyint rounds half to even under the default rounding mode. The product is taken in
    // double, which holds it exactly, so it cannot overflow however many games were won.
    return static_cast<int>(std::nearbyint(static_cast<double>(guessed) * 100 / played));
}
