#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <random>

// Deterministic Finnish-looking words for the benchmarks: lower-case a-z, ä and ö, 4 to 14
// letters, no two alike. The same seed gives the same words in the same order on every machine
// (std::mt19937 is fully specified; the distribution classes are not, so none is used).
class WordGenerator {
public:
    explicit WordGenerator(std::uint32_t seed = 1995) : m_random(seed) {}

    // The next count words, none repeating a word given before by this generator.
    QStringList words(int count);

    // A list as a word-list file: Windows-1252, every word followed by CR LF.
    static QByteArray fileBytes(const QStringList& words);

private:
    QString word();
    int below(int n);

    std::mt19937 m_random;
    QSet<QString> m_given;
};
