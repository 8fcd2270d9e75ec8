/*
 * Plays word-guessing rounds with no window and no real randomness. A small fixture fills a word
 * table, draws the secret word with a fixed number, then hands each letter to the game along with
 * the same table and score. The tests check both the returned GuessResult and the state left
 * behind in game, table and score. That state carries over from one guess to the next, so expected
 * masks, miss counts and outcomes depend on the order of the calls before them.
 */
#include "Game.h"
#include "RandomSource.h"
#include "Score.h"
#include "WordTable.h"

#include <QTest>

#include <limits>
#include <optional>

Q_DECLARE_METATYPE(std::optional<SoundCue>)

namespace {
class FixedRandom : public RandomSource {
public:
    // The value is handed out unchecked, so a test can also feed the game numbers that lie outside
    // [0, 1) or are not numbers.
    explicit FixedRandom(double value) : m_value(value) {}
    double draw() override { return m_value; }

private:
    double m_value;
};

// A game on a table holding the given words, with the secret word drawn at r.
struct Play {
    WordTable table;
    Game game;
    Score score;

    // The table has to be filled before NewWord, which picks from it. With the default r of 0.0
    // entry 0 is drawn, so one-word tests know their secret word. The random source dies with this
    // constructor, so the game must not hold on to it for later guesses.
    explicit Play(const QStringList& words, double r = 0.0)
    {
        table.fill(words);
        FixedRandom random(r);
        game.NewWord(table, random);
    }
    // The same score object goes into every guess, so a round's totals can be read from the
    // fixture afterwards.
    GuessResult guess(const QString& letter) { return game.EvaluateGuess(letter, table, score); }
};

const QString Won = QStringLiteral("Onneksi olkoon!");
const QString Lost = QStringLiteral("No ehkä ensi kerralla...");
} // namespace

class tst_Game : public QObject {
    Q_OBJECT
private slots:
    void newWordDrawsByIndex_data();
    void newWordDrawsByIndex();
    void kissaToAWin();
    void sevenMissesLose();
    void hitAfterSixMissesGoesOn();
    void repeatedLetterRevealedEverywhere();
    void uncompletableWordOnlyLoses();
    void guessAfterTheEndIsIgnored();
    void emptySecretWord();
    void noWordsPlaysWhatEntryZeroHolds();
    void oneLetterWord();
    void veryLongWord();
    void newWordClearsTheGame();
};

void tst_Game::newWordDrawsByIndex_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("index");
    QTest::newRow("first") << 10 << 0.0 << 0;
    // The expected index is the whole part of r times count: 0.55 * 10 = 5.5 gives 5, and 0.9999 *
    // 10 = 9.999 gives 9.
    QTest::newRow("middle") << 10 << 0.55 << 5;
    QTest::newRow("last") << 10 << 0.9999 << 9;
    QTest::newRow("one word") << 1 << 0.7 << 0;
    // With no words there is no valid range to draw from, and the index still has to be 0.
    QTest::newRow("no words") << 0 << 0.7 << 0;
    // 0.99999999 * 32767 is about 32766.9997, so the draw must be cut down, not rounded up to
    // 32767, which would be one past the last word.
    QTest::newRow("full table") << 32767 << 0.99999999 << 32766;
    // A source outside [0, 1) lands on the nearest end, never on an undefined conversion.
    QTest::newRow("draw of 1") << 10 << 1.0 << 9;
    QTest::newRow("draw far beyond 1") << 32767 << 1e300 << 32766;
    QTest::newRow("draw below 0") << 10 << -0.5 << 0;
    QTest::newRow("draw far below 0") << 10 << -1e300 << 0;
    // NaN fails every ordered comparison, so a plain range check lets it slip through unless the
    // test is written to catch it. It has to end at 0.
    QTest::newRow("draw not a number") << 10 << std::numeric_limits<double>::quiet_NaN() << 0;
}

void tst_Game::newWordDrawsByIndex()
{
    QFETCH(int, count);
    QFETCH(double, r);
    QFETCH(int, index);
    WordTable table;
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QStringLiteral("w%1").arg(i);
    table.fill(words);
    FixedRandom random(r);
    Game game;
    game.NewWord(table, random);
    QCOMPARE(table.WordIndex, index);
    // The length must belong to the entry that was drawn: "w9" has 2 characters and "w32766" has
    // 6. In the row without words entry 0 is empty, so both sides are 0.
    QCOMPARE(game.SecretLength, static_cast<int>(table.entry(index).size()));
}

void tst_Game::kissaToAWin()
{
    Play play({"kissa"});
    QCOMPARE(play.game.SecretLength, 5);
    // Each letter takes two characters in the mask, the letter or an underscore and then a space,
    // so five letters give ten characters, the last one a space.
    QCOMPARE(play.game.Mask, QStringLiteral("_ _ _ _ _ "));

    struct Step {
        const char* letter;
        int hits;
        const char* mask;
        int revealed;
    };
    // The last number is the running sum of the hits: 2, then 2 + 1 = 3, then 3 + 1 = 4. That
    // leaves only the a hidden, so none of these steps may end the game.
    const Step steps[] = {
        {"s", 2, "_ _ s s _ ", 2}, {"k", 1, "k _ s s _ ", 3}, {"i", 1, "k i s s _ ", 4}};
    for (const Step& step : steps) {
        const GuessResult r = play.guess(QString::fromUtf8(step.letter));
        QCOMPARE(r.Hits, step.hits);
        QCOMPARE(r.WordText, QString::fromLatin1(step.mask));
        QCOMPARE(play.game.Mask, QString::fromLatin1(step.mask));
        QCOMPARE(play.game.RevealedCount, step.revealed);
        // Cue is optional, and QCOMPARE wants the same type on both sides, so the expected cue is
        // wrapped as well.
        QCOMPARE(r.Cue, std::optional<SoundCue>(SoundCue::CueHit));
        QCOMPARE(r.Outcome, GameOutcome::Continues);
        QVERIFY(r.Message.isEmpty());
        QVERIFY(!r.FigurePart);
    }
    // The fifth revealed letter completes the word. The winning guess is also a hit, but it
    // carries CueWin in place of CueHit.
    const GuessResult last = play.guess("a");
    QCOMPARE(last.WordText, QStringLiteral("k i s s a "));
    QCOMPARE(last.Outcome, GameOutcome::Won);
    QCOMPARE(last.Message, Won);
    QCOMPARE(last.Cue, std::optional<SoundCue>(SoundCue::CueWin));
    QVERIFY(!last.FigurePart);
    QCOMPARE(play.game.GameOver, 1);
    QCOMPARE(play.score.PlayedCount, 1);
    QCOMPARE(play.score.GuessedCount, 1);
    QCOMPARE(play.score.GuessedPercent, 100);
}

void tst_Game::sevenMissesLose()
{
    Play play({"kissa"});
    play.guess("k"); // one letter revealed, the rest still hidden at the loss
    const char* misses = "bcdefg";
    // Entry i is the part drawn by miss i + 1. The seventh part, RightLeg, is missing here because
    // it comes with the losing guess.
    const GallowsPart order[] = {GallowsPart::Rope,      GallowsPart::Head,
                                 GallowsPart::Body,      GallowsPart::LeftHand,
                                 GallowsPart::RightHand, GallowsPart::LeftLeg};
    // None of the letters b to g occurs in kissa, so each pass adds exactly one miss: b brings
    // Rope with MissCount 1, g brings LeftLeg with MissCount 6.
    for (int i = 0; i < 6; ++i) {
        const GuessResult r = play.guess(QString(QLatin1Char(misses[i])));
        QCOMPARE(r.Hits, 0);
        QCOMPARE(r.Cue, std::optional<SoundCue>(SoundCue::CueMiss));
        QCOMPARE(r.FigurePart, std::optional<GallowsPart>(order[i]));
        QCOMPARE(r.Outcome, GameOutcome::Continues);
        QCOMPARE(play.game.MissCount, i + 1);
    }
    // The seventh miss still delivers its figure part, but its cue is CueLoss instead of CueMiss.
    const GuessResult r = play.guess("h");
    QCOMPARE(r.Cue, std::optional<SoundCue>(SoundCue::CueLoss));
    QCOMPARE(r.FigurePart, std::optional<GallowsPart>(GallowsPart::RightLeg));
    QCOMPARE(r.Outcome, GameOutcome::Lost);
    QCOMPARE(r.Message, Lost);
    QCOMPARE(r.WordText, QStringLiteral("k i s s a "));     // spelled out
    QCOMPARE(play.game.Mask, QStringLiteral("k _ _ _ _ ")); // the mask itself is kept
    QCOMPARE(play.game.GameOver, 1);
    QCOMPARE(play.score.PlayedCount, 1);
    // A lost game counts as played and not as guessed.
    QCOMPARE(play.score.GuessedCount, 0);
}

void tst_Game::hitAfterSixMissesGoesOn()
{
    Play play({"kissa"});
    for (const char* m : {"b", "c", "d", "e", "f", "g"})
        play.guess(m);
    const GuessResult hit = play.guess("s");
    QCOMPARE(hit.Cue, std::optional<SoundCue>(SoundCue::CueHit));
    QCOMPARE(hit.Outcome, GameOutcome::Continues);
    // A hit neither adds to the misses nor takes any back, so the next wrong letter is the seventh
    // and loses.
    QCOMPARE(play.game.MissCount, 6);
    QCOMPARE(play.guess("x").Outcome, GameOutcome::Lost);
}

void tst_Game::repeatedLetterRevealedEverywhere()
{
    Play play({"saippuakauppias"});
    const GuessResult r = play.guess("p");
    // The p stands at positions 3, 4, 10 and 11 counted from 0, and one guess opens all four.
    QCOMPARE(r.Hits, 4);
    QCOMPARE(play.game.RevealedCount, 4);
    QCOMPARE(play.guess("a").Hits, 4);
    // RevealedCount counts positions, not different letters: 4 for p plus 4 for a.
    QCOMPARE(play.game.RevealedCount, 8);
}

void tst_Game::uncompletableWordOnlyLoses()
{
    Play play({"Öljy-2"});
    // "ö" is a miss: the stored letter is a capital.
    for (const char* letter : {"ö", "l", "j", "y"})
        QCOMPARE(play.guess(QString::fromUtf8(letter)).Outcome, GameOutcome::Continues);
    // Three of the six positions are open. The capital, the hyphen and the digit are never matched
    // by the guesses in this test, so the word stays incomplete.
    QCOMPARE(play.game.Mask, QStringLiteral("_ l j y _ _ "));
    QCOMPARE(play.game.MissCount, 1);
    // Only the result of the last guess is kept. The one miss from above plus these six makes
    // seven, so f is the losing letter.
    GuessResult r;
    for (const char* m : {"a", "b", "c", "d", "e", "f"})
        r = play.guess(m);
    QCOMPARE(r.Outcome, GameOutcome::Lost);
    QCOMPARE(r.WordText, QStringLiteral("Ö l j y - 2 "));
}

void tst_Game::guessAfterTheEndIsIgnored()
{
    Play play({"ja"});
    play.guess("j");
    play.guess("a");
    // A copy, so the comparison below is against the totals as they stood right after the win.
    const Score before = play.score;
    const QString mask = play.game.Mask;
    // x is not in the word, so if the guess were evaluated it would show up as a miss.
    const GuessResult r = play.guess("x");
    QVERIFY(r.Ignored);
    QCOMPARE(r.Hits, 0);
    QVERIFY(!r.Cue);
    QVERIFY(!r.FigurePart);
    QVERIFY(r.WordText.isEmpty());
    QVERIFY(r.Message.isEmpty());
    QCOMPARE(play.game.Mask, mask);
    QCOMPARE(play.game.MissCount, 0);
    QCOMPARE(play.score.PlayedCount, before.PlayedCount);
    QCOMPARE(play.score.GuessedCount, before.GuessedCount);
}

void tst_Game::emptySecretWord()
{
    Play play({}); // no words: entry 0, never written, is the empty text
    QCOMPARE(play.game.SecretLength, 0);
    QVERIFY(play.game.Mask.isEmpty());

    const GuessResult first = play.guess("a");
    // With a length of 0 there is nothing left to reveal, so the first guess wins whatever its
    // letter is.
    QCOMPARE(first.Outcome, GameOutcome::Won);
    QCOMPARE(first.Message, Won);
    QCOMPARE(first.Cue, std::optional<SoundCue>(SoundCue::CueWin));
    QVERIFY(first.WordText.isEmpty());
    // Having no hit it also counts as a miss.
    QCOMPARE(first.FigurePart, std::optional<GallowsPart>(GallowsPart::Rope));
    QCOMPARE(play.game.MissCount, 1);
    QCOMPARE(play.score.GuessedCount, 1);
    QVERIFY(play.guess("b").Ignored);
}

void tst_Game::noWordsPlaysWhatEntryZeroHolds()
{
    // A fill of no words after an earlier one: entry 0 keeps its word and is played.
    Play play({"kissa", "koira"}, 0.9);
    // 0.9 * 2 = 1.8, so koira at index 1 is in play before the refill.
    QCOMPARE(play.table.WordIndex, 1);
    play.table.fill({});
    FixedRandom random(0.9);
    play.game.NewWord(play.table, random);
    QCOMPARE(play.table.WordCount, 0);
    // The two words are equally long and each holds one k, so the index is what shows that kissa
    // is now the secret word.
    QCOMPARE(play.table.WordIndex, 0);
    QCOMPARE(play.game.Mask, QStringLiteral("_ _ _ _ _ "));
    QCOMPARE(play.guess("k").Hits, 1);
}

void tst_Game::oneLetterWord()
{
    Play play({"ä"});
    // A letter outside ASCII is still one QChar, so the mask has a single place.
    QCOMPARE(play.game.Mask, QStringLiteral("_ "));
    const GuessResult r = play.guess(QStringLiteral("ä"));
    QCOMPARE(r.Outcome, GameOutcome::Won);
    QCOMPARE(r.Cue, std::optional<SoundCue>(SoundCue::CueWin));
    QCOMPARE(r.WordText, QStringLiteral("ä "));
}

void tst_Game::veryLongWord()
{
    // Longer than a 16-bit mask position could address.
    const QString word = QString(20000, QLatin1Char('a')) + QStringLiteral("b");
    Play play({word});
    QCOMPARE(play.game.SecretLength, 20001);
    // Two mask characters per letter: 2 * 20001 = 40002, which is more than the 32767 a signed
    // 16-bit number can hold.
    QCOMPARE(play.game.Mask.size(), 40002);
    QCOMPARE(play.guess("a").Hits, 20000);
    // The last four characters cover the last two letters: the final a, now open, and the b, still
    // hidden.
    QCOMPARE(play.game.Mask.right(4), QStringLiteral("a _ "));
    QCOMPARE(play.guess("b").Outcome, GameOutcome::Won);
}

void tst_Game::newWordClearsTheGame()
{
    Play play({"kissa", "koira"});
    // Seven misses end the first game, so every field checked below except RevealedCount starts
    // from a value NewWord has to change.
    for (const char* m : {"b", "c", "d", "e", "f", "g", "h"})
        play.guess(m);
    QCOMPARE(play.game.GameOver, 1);
    FixedRandom random(0.5);
    play.game.NewWord(play.table, random);
    // 0.5 * 2 = 1.0 lands exactly on index 1.
    QCOMPARE(play.table.WordIndex, 1);
    QCOMPARE(play.game.GameOver, 0);
    QCOMPARE(play.game.MissCount, 0);
    QCOMPARE(play.game.RevealedCount, 0);
    QCOMPARE(play.game.Mask, QStringLiteral("_ _ _ _ _ "));
    QCOMPARE(play.score.PlayedCount, 1); // NewWord leaves the score alone
}

QTEST_APPLESS_MAIN(tst_Game)
#include "tst_game.moc"
