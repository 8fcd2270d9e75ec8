#include "Game.h"

#include "RandomSource.h"
#include "Score.h"
#include "WordTable.h"

#include <algorithm>

void Game::clear()
{
    Mask.clear();
    SecretLength = 0;
    RevealedCount = 0;
    MissCount = 0;
    GameOver = 0;
}

void Game::NewWord(WordTable& table, RandomSource& random)
{
    clear();
    // The draw is meant to lie in [0, 1). One outside it (or not a number) is brought to the
    // nearest end first: converting a product beyond int's range would be undefined.
    double r = random.draw();
    if (!(r >= 0.0))
        r = 0.0;
    int index = static_cast<int>(table.WordCount * std::min(r, 1.0));
    // Guards a source that returns 1.0 or more.
    if (index >= table.WordCount)
        index = table.WordCount > 0 ? table.WordCount - 1 : 0;
    table.WordIndex = index < 0 ? 0 : index;
    SecretLength = static_cast<int>(table.entry(table.WordIndex).size());
    Mask = QStringLiteral("_ ").repeated(SecretLength);
}

GuessResult Game::EvaluateGuess(const QString& letter, const WordTable& table, Score& score)
{
    GuessResult result;
    if (GameOver != 0) {
        result.Ignored = true;
        return result;
    }

    // Read in place: the table is not filled while a game reads it.
    const QStringView secret = table.entry(table.WordIndex);
    const int length = SecretLength;
    // The letter is one character; one of any other length matches no position.
    const bool single = letter.size() == 1;
    QString mask;
    mask.reserve(2 * static_cast<qsizetype>(length));
    for (qsizetype i = 0; i < length; ++i) {
        if (single && i < secret.size() && secret.at(i) == letter.front()) {
            mask += letter;
            mask += QLatin1Char(' ');
            ++RevealedCount;
            ++result.Hits;
        } else {
            mask += QStringView(Mask).mid(2 * i, 2);
        }
    }

    if (!(result.Hits == 0 && MissCount == 6) && RevealedCount != SecretLength)
        result.Cue = result.Hits > 0 ? SoundCue::CueHit : SoundCue::CueMiss;

    Mask = mask;
    result.WordText = Mask;

    if (RevealedCount == SecretLength) {
        score.CountWin();
        GameOver = 1;
        result.Outcome = GameOutcome::Won;
        result.Message = QStringLiteral("Onneksi olkoon!");
        result.Cue = SoundCue::CueWin;
    }

    if (result.Hits > 0)
        return result;

    ++MissCount;
    if (MissCount >= 1 && MissCount <= 7)
        result.FigurePart = static_cast<GallowsPart>(MissCount);
    if (MissCount == 7) {
        score.CountPlayed();
        GameOver = 1;
        result.Outcome = GameOutcome::Lost;
        result.Message = QStringLiteral("No ehkä ensi kerralla...");
        result.Cue = SoundCue::CueLoss;
        QString spelled;
        spelled.reserve(2 * secret.size());
        for (const QChar c : secret) {
            spelled += c;
            spelled += QLatin1Char(' ');
        }
        result.WordText = spelled;
    }
    return result;
}
