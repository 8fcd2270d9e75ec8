// The field reader over arbitrary bytes, compared field by field with an independent model of
// its rule, with the device handing the bytes out whole, one at a time and in odd pieces (so
// CR LF, quotes and commas fall on chunk boundaries), and once failing part-way.
//
// Invariants: the fields' bytes are exactly the model's, and decoded once the end is reached
// (by the whole file's encoding) so are their texts; every call of ReadWordField makes progress
// (at most one field per byte, and the fields' bytes together with one delimiter between each
// two never exceed the input); atEnd() stays true once reached; a read error is Failure 57
// naming the path, never a hang or a silent end, and the fields' bytes before it are the
// model's.

#include "FuzzSupport.h"

#include "Failure.h"
#include "WordFile.h"

#include <QBuffer>

namespace {

const QString Path = QStringLiteral("sanasto.sto");

QStringList readAll(QIODevice& device, const QByteArray& bytes)
{
    // Fields are cut from the text after a byte-order mark, a UTF-16 file's as UTF-8.
    const qsizetype inputSize = modelText(bytes).size();
    WordFieldReader reader(device, Path);
    QList<QByteArray> fields;
    qsizetype taken = 0;
    while (!reader.atEnd()) {
        fields << reader.ReadWordField();
        taken += fields.last().size();
        FUZZ_CHECK(fields.size() <= inputSize, QString::number(fields.size()));
    }
    FUZZ_CHECK(reader.atEnd(), QString());
    if (!fields.isEmpty())
        FUZZ_CHECK(taken + fields.size() - 1 <= inputSize, QString::number(taken));
    FUZZ_CHECK(fields == modelFieldBytes(bytes), QString::number(fields.size()));
    FUZZ_CHECK((reader.encoding() == TextEncoding::Utf8) ==
                   (modelIsUtf8(bytes) || modelIsUtf16(bytes)),
               QString());
    FUZZ_CHECK(reader.isUtf16() == modelIsUtf16(bytes), QString());
    QStringList texts;
    for (const QByteArray& field : fields)
        texts << reader.decode(field);
    return texts;
}

void readsLikeTheModel(const QByteArray& bytes, const QStringList& expected, QIODevice& device,
                       const char* how)
{
    const QStringList fields = readAll(device, bytes);
    FUZZ_CHECK(fields == expected,
               QStringLiteral("%1: read %2, expected %3")
                   .arg(QLatin1String(how), visible(fields), visible(expected)));
}

// The bytes before failAt as far as a reader can have turned them into text: of a UTF-16 file,
// whole units, less a high surrogate at the end, which waits for its partner.
QByteArray readableBefore(const QByteArray& bytes, qsizetype failAt)
{
    QByteArray before = bytes.left(failAt);
    if (!modelIsUtf16(bytes) || before.size() < 2)
        return before;
    before.chop(before.size() % 2);
    if (before.size() >= 4) {
        const auto first = static_cast<unsigned char>(before[before.size() - 2]);
        const auto second = static_cast<unsigned char>(before[before.size() - 1]);
        const char16_t unit =
            bytes.startsWith("\xfe\xff") ? (first << 8 | second) : (second << 8 | first);
        if (QChar::isHighSurrogate(unit))
            before.chop(2);
    }
    return before;
}

void readErrorFails(const QByteArray& bytes, qsizetype pieceSize, qsizetype failAt)
{
    PieceDevice device(bytes, pieceSize, failAt);
    WordFieldReader reader(device, Path);
    QList<QByteArray> fields;
    try {
        while (!reader.atEnd()) {
            fields << reader.ReadWordField();
            FUZZ_CHECK(fields.size() <= bytes.size(), QString::number(fields.size()));
        }
        FUZZ_CHECK(false, QStringLiteral("ended without the failure, %1 fields, failAt %2")
                              .arg(fields.size())
                              .arg(failAt));
    } catch (const Failure& failure) {
        FUZZ_CHECK(failure.code() == FailureCode::DeviceIO, QString::number(failure.code()));
        FUZZ_CHECK(failure.path() == Path, failure.path());
    }
    // The fields handed out are the file's own; only the one being read when the device failed
    // may be missing (its end had not been seen).
    const QList<QByteArray> expected = modelFieldBytes(bytes);
    FUZZ_CHECK(fields == expected.mid(0, fields.size()), QString::number(fields.size()));
    const qsizetype seen = modelFieldBytes(readableBefore(bytes, failAt)).size();
    FUZZ_CHECK(fields.size() >= seen - 1,
               QStringLiteral("%1 fields, failAt %2").arg(fields.size()).arg(failAt));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzGuard([&] {
        const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        const QStringList expected = modelFields(bytes);

        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        readsLikeTheModel(bytes, expected, buffer, "whole");

        // One byte per read is kept to short inputs, and longer ones are read in pieces whose
        // size varies with the input (so the byte-order mark, CR LF and quotes fall across
        // reads).
        if (bytes.size() <= 256) {
            PieceDevice single(bytes, 1);
            readsLikeTheModel(bytes, expected, single, "byte by byte");
        }
        PieceDevice pieces(bytes, 2 + bytes.size() % 251);
        readsLikeTheModel(bytes, expected, pieces, "in pieces");

        // The first byte chooses where the device fails, anywhere from the start to the end.
        const qsizetype failAt =
            bytes.isEmpty() ? 0
                            : static_cast<unsigned char>(bytes.at(0)) * (bytes.size() + 1) / 256;
        readErrorFails(bytes, 1 + bytes.size() % 67, failAt);
    });
}
