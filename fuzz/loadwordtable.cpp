// LoadWordTable and readWordListFile over arbitrary bytes in a real file.
//
// Invariants: the editor's read gives exactly the fields of the model (cut to their bound,
// decoded by the whole file's encoding); the load stores the first min(fields, 32,767) of the
// playable ones (of a UTF-16 file, those without U+0000 or U+FFFD) at 0 .. WordCount - 1, sets
// WordCount to that number and WordIndex to 0, and leaves every entry from WordCount on as it
// was (the table is filled with markers beforehand and checked whole); the busy window is made
// busy once and restored once.

#include "FuzzSupport.h"

#include "WordFile.h"
#include "WordTable.h"

#include <algorithm>

namespace {

class CountingBusy : public BusyWindow {
public:
    void beginBusy() override { ++begun; }
    void endBusy() override { ++ended; }
    int begun = 0;
    int ended = 0;
};

QString marker(int index)
{
    return QStringLiteral("\x01merkki %1").arg(index);
}

struct MarkedTable {
    WordTable table;
    QStringList markers;
    MarkedTable()
    {
        for (int i = 0; i < WordTable::Capacity; ++i)
            markers << marker(i);
        table.fill(markers);
    }

    // The first entry from index on that no longer holds its own marker, or -1.
    FUZZ_NO_COVERAGE int firstOverwritten(int index) const
    {
        for (int i = index; i < WordTable::Capacity; ++i) {
            if (table.entry(i) != markers.at(i))
                return i;
        }
        return -1;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzGuard([&] {
        static MarkedTable marked;
        static const QString path = scratchDir() + QStringLiteral("/sanasto.sto");
        WordTable& table = marked.table;

        const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        writeWholeFile(path, bytes);
        const QStringList expected = modelFields(bytes);

        const QStringList fields = readWordListFile(path, nullptr, {});
        FUZZ_CHECK(fields == expected,
                   visible(fields) + QStringLiteral(" vs ") + visible(expected));

        // A previous fill's values, which the load must replace.
        table.WordCount = 12345;
        table.WordIndex = 321;
        CountingBusy busy;
        LoadWordTable(path, table, &busy);
        FUZZ_CHECK(busy.begun == 1 && busy.ended == 1,
                   QStringLiteral("begun %1 ended %2").arg(busy.begun).arg(busy.ended));

        const QStringList played = modelTableFields(bytes);
        const int count = static_cast<int>(std::min<qsizetype>(played.size(), WordTable::Capacity));
        FUZZ_CHECK(table.WordCount == count, QString::number(table.WordCount));
        FUZZ_CHECK(table.WordIndex == 0, QString::number(table.WordIndex));
        for (int i = 0; i < count; ++i)
            FUZZ_CHECK(table.entry(i) == played.at(i),
                       QStringLiteral("entry %1: %2 vs %3")
                           .arg(i)
                           .arg(visible(table.entry(i)), visible(played.at(i))));
        const int overwritten = marked.firstOverwritten(count);
        FUZZ_CHECK(overwritten < 0, QStringLiteral("entry %1 past WordCount %2 was overwritten: %3")
                                        .arg(overwritten)
                                        .arg(count)
                                        .arg(visible(table.entry(overwritten))));

        // Back to all markers for the next input.
        table.fill(marked.markers.mid(0, count));
    });
}
