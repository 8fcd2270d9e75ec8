/*
 * Builds pronounceable random words from syllable tables and turns word lists into file bytes.
 * words() keeps asking word() for candidates and drops repeats, and word() makes each choice
 * through below(), which advances the one random engine. The output therefore depends on the seed,
 * the tables' contents and order, and the sequence of draws.
 */
#include "WordGenerator.h"

#include <array>

namespace {

// Syllables follow vowel harmony: a word takes its vowels either from the back set (a, o, u)
// or from the front set (ä, ö, y); e and i go with both.
constexpr std::array<const char*, 12> Onsets = {"",  "k", "t", "p", "s", "h",
                                                "l", "m", "n", "r", "v", "j"};
// An entry listed twice is drawn twice as often: "a" has 2 chances in 20, "u" has 1.
const std::array<QString, 20> BackNuclei = {
    QStringLiteral("a"),  QStringLiteral("o"),  QStringLiteral("u"),  QStringLiteral("e"),
    QStringLiteral("i"),  QStringLiteral("a"),  QStringLiteral("o"),  QStringLiteral("aa"),
    QStringLiteral("oo"), QStringLiteral("uu"), QStringLiteral("ai"), QStringLiteral("oi"),
    QStringLiteral("ui"), QStringLiteral("au"), QStringLiteral("ou"), QStringLiteral("uo"),
    QStringLiteral("ei"), QStringLiteral("ie"), QStringLiteral("ee"), QStringLiteral("ii")};
const std::array<QString, 20> FrontNuclei = {
    QStringLiteral("ä"),  QStringLiteral("ö"),  QStringLiteral("y"),  QStringLiteral("e"),
    QStringLiteral("i"),  QStringLiteral("ä"),  QStringLiteral("ö"),  QStringLiteral("ää"),
    QStringLiteral("öö"), QStringLiteral("yy"), QStringLiteral("äi"), QStringLiteral("öi"),
    QStringLiteral("yi"), QStringLiteral("äy"), QStringLiteral("öy"), QStringLiteral("yö"),
    QStringLiteral("ei"), QStringLiteral("ie"), QStringLiteral("ee"), QStringLiteral("ey")};
// Three of the nine entries are empty, so a third of inner syllables end in their vowel.
constexpr std::array<const char*, 9> InnerCodas = {"", "", "", "n", "s", "t", "l", "r", "k"};
constexpr std::array<const char*, 5> FinalCodas = {"", "", "n", "t", "s"};

} // namespace

int WordGenerator::below(int n)
{
    // n must be above zero; the result runs from 0 to n - 1.
    return static_cast<int>(m_random() % static_cast<std::uint32_t>(n));
}

QString WordGenerator::word()
{
    for (;;) {
        const bool front = below(2) == 1;
        const auto& nuclei = front ? FrontNuclei : BackNuclei;
        const int syllables = 2 + below(4);
        QString w;
        for (int s = 0; s < syllables; ++s) {
            // Onset, nucleus and coda are drawn in separate statements, which fixes the order of
            // the draws; C++ leaves the order open within one expression.
            w += QLatin1String(Onsets[static_cast<std::size_t>(below(Onsets.size()))]);
            w += nuclei[static_cast<std::size_t>(below(nuclei.size()))];
            const bool last = s == syllables - 1;
            w += QLatin1String(
                last ? FinalCodas[static_cast<std::size_t>(below(FinalCodas.size()))]
                     : InnerCodas[static_cast<std::size_t>(below(InnerCodas.size()))]);
        }
        // Two to five syllables can give 2 to 20 letters, so a misfit is dropped whole and drawn
        // again, vowel set included.
        if (w.size() >= 4 && w.size() <= 14)
            return w;
    }
}

QStringList WordGenerator::words(int count)
{
    QStringList result;
    result.reserve(count);
    while (result.size() < count) {
        QString w = word();
        if (m_given.contains(w))
            continue;
        // The set outlives the call, so later calls skip these words too.
        m_given.insert(w);
        result.append(w);
    }
    return result;
}

QByteArray WordGenerator::fileBytes(const QStringList& words)
{
    QByteArray bytes;
    for (const QString& w : words) {
        // Every character is a-z, ä or ö, whose Latin-1 bytes are their Windows-1252 bytes.
        bytes += w.toLatin1();
        bytes += "\r\n";
    }
    return bytes;
}
