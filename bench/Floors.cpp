/*
 * Computes reference results for the benchmarks with plain single-threaded code: a file's words,
 * and words in Finnish order. Reading passes the file's bytes through the decoder and then splits
 * the text; sorting is a separate step, so callers can time either alone. The functions share only
 * a constant table.
 */
#include "Floors.h"

#include "BenchData.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// 0x80-0x9F are the code page's own letters and signs; every other byte is its Latin-1 code.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString floorDecode(const QByteArray& bytes)
{
    // Left uninitialised because the loop fills every position, one character per byte: 0x80
    // becomes High[0], 0x20AC, while 0xE4 stays 0x00E4.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b <= 0x9F ? High[b - 0x80] : char16_t(b));
    }
    return text;
}

QStringList floorReadWords(const QString& path)
{
    // Skipping empty parts keeps a final line end from adding an empty word.
    return floorDecode(readWholeFile(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QStringList floorSortFinnish(const QStringList& words)
{
    QCollator collator(QLocale(QLocale::Finnish, QLocale::Finland));
    collator.setCaseSensitivity(Qt::CaseSensitive);
    collator.setIgnorePunctuation(false);
    collator.setNumericMode(false);
    struct Keyed {
        QCollatorSortKey key;
        const QString* word;
    };
    // The pointers refer into words, which stays unchanged until the copy below.
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(words.size()));
    for (const QString& w : words)
        keyed.push_back({collator.sortKey(w), &w});
    std::sort(keyed.begin(), keyed.end(),
              [](const Keyed& a, const Keyed& b) { return a.key.compare(b.key) < 0; });
    QStringList sorted;
    sorted.reserve(words.size());
    for (const Keyed& k : keyed)
        sorted.append(*k.word);
    return sorted;
}
