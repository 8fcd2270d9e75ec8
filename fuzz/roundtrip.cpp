// A list of arbitrary words written (wordListBytes, saveWordListFile) and read back
// (readWordListFile, LoadWordTable).
//
// The input: a first byte of flags, then words, each a length byte followed by that many
// bytes or code units. Flag 1 chooses how words are made (off: bytes, each one Windows-1252
// character; on: UTF-16 code units, so characters outside Windows-1252 and lone surrogates
// occur). With the four high bits all set, flag 2 repeats the list until it is written in more
// than one block of the writer and read in more than one chunk of the reader, and flag 4
// repeats it past the table's capacity. Such a list takes half a second in the instrumented
// build, which would cost a fuzz run most of its runs: there the flags are ignored, and the
// tests replay the long seeds (corpus/roundtrip-long) in the plain and the sanitized build.
//
// Invariants:
//  - A list with a character outside Windows-1252 fails with Failure 52 naming the path, and
//    the file already at the path keeps its bytes. Nothing else fails.
//  - Otherwise the bytes are each word's characters, one byte each, followed by CR LF; the
//    file holds exactly these, and no words is 0 bytes.
//  - Read back, the fields are those the file gives under the reading rule (the model), in
//    order. A plain word (no comma, double quote, CR or LF, and no blank or tab at its start)
//    gives itself as one field, so a list of plain words comes back identical, in order, into
//    the editor's read and into the word table, unless its bytes are UTF-8 as well.

#include "FuzzSupport.h"

#include "Failure.h"
#include "WordFile.h"
#include "WordTable.h"

#include <algorithm>

namespace {

constexpr qsizetype BeyondOneChunk = 70 * 1024;
constexpr qsizetype BeyondCapacity = WordTable::Capacity + 100;
constexpr qsizetype MostCharacters = 4 * BeyondOneChunk;

qsizetype charactersOf(const QStringList& words)
{
    qsizetype characters = 0;
    for (const QString& word : words)
        characters += word.size() + 2;
    return characters;
}

QStringList repeated(const QStringList& words, std::uint8_t flags)
{
    const qsizetype once = charactersOf(words);
#ifdef JORVASTE_LIBFUZZER
    constexpr bool longLists = false;
#else
    constexpr bool longLists = true;
#endif
    if (!longLists || words.isEmpty() || (flags & 0xf0) != 0xf0 || !(flags & 6))
        return words;
    qsizetype times = 1;
    if (flags & 2)
        times = std::max(times, BeyondOneChunk / once + 1);
    if (flags & 4)
        times = std::max(times, BeyondCapacity / words.size() + 1);
    times = std::min(times, std::max<qsizetype>(1, MostCharacters / once));
    QStringList all;
    all.reserve(words.size() * times);
    for (qsizetype i = 0; i < times; ++i)
        all += words;
    return all;
}

QStringList wordsOf(InputReader& input)
{
    const std::uint8_t flags = input.byte();
    const bool wide = flags & 1;
    QStringList words;
    while (!input.atEnd()) {
        const std::size_t length = input.byte();
        if (!wide) {
            words << decodeWindows1252(input.bytes(length));
            continue;
        }
        const QByteArray units = input.bytes(2 * length);
        QString word;
        for (qsizetype i = 0; i + 1 < units.size(); i += 2)
            word += QChar(static_cast<char16_t>(static_cast<unsigned char>(units[i]) |
                                                static_cast<unsigned char>(units[i + 1]) << 8));
        words << word;
    }
    return repeated(words, flags);
}

bool isPlain(const QString& word)
{
    if (!word.isEmpty() && (word.front() == u' ' || word.front() == u'\t'))
        return false;
    for (const QChar c : word) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return false;
    }
    return hasWindows1252Form(word);
}

QByteArray lineOf(const QString& word)
{
    const QString& table = windows1252Characters();
    QByteArray line;
    for (const QChar c : word)
        line += static_cast<char>(table.indexOf(c));
    return line + "\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzGuard([&] {
        static const QString path = scratchDir() + QStringLiteral("/omasana.sto");
        static WordTable table;
        // Bytes the file held before this save, which a refused save must leave alone.
        static const QByteArray earlier = [] {
            const QByteArray bytes("vanha\r\nlista\r\n");
            writeWholeFile(path, bytes);
            return bytes;
        }();

        InputReader input(data, size);
        const QStringList words = wordsOf(input);
        const bool writable = std::all_of(words.begin(), words.end(), hasWindows1252Form);

        QByteArray bytes;
        try {
            bytes = wordListBytes(words);
            FUZZ_CHECK(writable, visible(words));
        } catch (const Failure& failure) {
            FUZZ_CHECK(!writable, visible(words));
            FUZZ_CHECK(failure.code() == FailureCode::BadFileName, QString::number(failure.code()));
        }

        int after = 0;
        try {
            saveWordListFile(path, words, [&after] { ++after; });
            FUZZ_CHECK(writable, visible(words));
        } catch (const Failure& failure) {
            FUZZ_CHECK(!writable, visible(words));
            FUZZ_CHECK(failure.code() == FailureCode::BadFileName, QString::number(failure.code()));
            FUZZ_CHECK(failure.path() == path, failure.path());
            FUZZ_CHECK(readWholeFile(path) == earlier, visible(words));
            return;
        }
        FUZZ_CHECK(after == words.size(), QString::number(after));

        QByteArray expectedBytes;
        for (const QString& word : words)
            expectedBytes += lineOf(word);
        const QStringList expected = modelFields(expectedBytes);
        // Written in Windows-1252, the list reads back in it unless its bytes happen to be
        // UTF-8 too (such as "Ã¤" for "ä", or "ï»¿" first, the byte-order mark) or begin with a
        // UTF-16 byte-order mark ("ÿþ" or "þÿ" first).
        const bool asWritten = !modelIsUtf8(expectedBytes) && !modelIsUtf16(expectedBytes);
        FUZZ_CHECK(bytes == expectedBytes, visible(words));
        FUZZ_CHECK(readWholeFile(path) == expectedBytes, visible(words));

        const QStringList read = readWordListFile(path, nullptr, {});
        FUZZ_CHECK(read == expected, visible(read) + QStringLiteral(" vs ") + visible(expected));
        if (asWritten && std::all_of(words.begin(), words.end(), isPlain))
            FUZZ_CHECK(read == words, visible(read) + QStringLiteral(" vs ") + visible(words));

        LoadWordTable(path, table);
        const QStringList played = modelTableFields(expectedBytes);
        const int count = static_cast<int>(std::min<qsizetype>(played.size(), WordTable::Capacity));
        FUZZ_CHECK(table.WordCount == count, QString::number(table.WordCount));
        for (int i = 0; i < count; ++i)
            FUZZ_CHECK(table.entry(i) == played.at(i), QString::number(i));
        if (played.size() > WordTable::Capacity)
            FUZZ_CHECK(count == WordTable::Capacity, QString::number(count));

        // The next refused save must find these same bytes.
        writeWholeFile(path, earlier);
    });
}
