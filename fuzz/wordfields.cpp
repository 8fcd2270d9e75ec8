// The field reader over arbitrary bytes, compared field by field with an independent model of
// its rule, with the device handing the bytes out whole, one at a time and in odd pieces (so
// CR LF, quotes and commas fall on chunk boundaries), and once failing part-way.
//
// Invariants: the fields are exactly the model's; every call of ReadWordField makes progress
// (at most one field per byte, and the field texts together with one delimiter between each
// two never exceed the input: every byte is one character); atEnd() stays true once reached;
// a read error is Failure 57 naming the path, never a hang or a silent end, and the fields
// before it are the model's.

#include "FuzzSupport.h"

#include "Failure.h"
#include "WordFile.h"

#include <QBuffer>

namespace {

const QString Path = QStringLiteral("sanasto.sto");

QStringList readAll(QIODevice& device, qsizetype inputSize)
{
    WordFieldReader reader(device, Path);
    QStringList fields;
    qsizetype characters = 0;
    while (!reader.atEnd()) {
        fields << reader.ReadWordField();
        characters += fields.last().size();
        FUZZ_CHECK(fields.size() <= inputSize, visible(fields));
    }
    FUZZ_CHECK(reader.atEnd(), QString());
    if (!fields.isEmpty())
        FUZZ_CHECK(characters + fields.size() - 1 <= inputSize, visible(fields));
    return fields;
}

void readsLikeTheModel(const QByteArray& bytes, const QStringList& expected, QIODevice& device,
                       const char* how)
{
    const QStringList fields = readAll(device, bytes.size());
    FUZZ_CHECK(fields == expected,
               QStringLiteral("%1: read %2, expected %3")
                   .arg(QLatin1String(how), visible(fields), visible(expected)));
}

void readErrorFails(const QByteArray& bytes, const QStringList& expected, qsizetype pieceSize,
                    qsizetype failAt)
{
    PieceDevice device(bytes, pieceSize, failAt);
    WordFieldReader reader(device, Path);
    QStringList fields;
    try {
        while (!reader.atEnd()) {
            fields << reader.ReadWordField();
            FUZZ_CHECK(fields.size() <= bytes.size(), visible(fields));
        }
        FUZZ_CHECK(false, QStringLiteral("ended without the failure, fields %1 failAt %2")
                              .arg(visible(fields))
                              .arg(failAt));
    } catch (const Failure& failure) {
        FUZZ_CHECK(failure.code() == FailureCode::DeviceIO, QString::number(failure.code()));
        FUZZ_CHECK(failure.path() == Path, failure.path());
    }
    // The fields handed out are the file's own; only the one being read when the device failed
    // may be missing (its end had not been seen).
    FUZZ_CHECK(fields == expected.mid(0, fields.size()),
               visible(fields) + QStringLiteral(" vs ") + visible(expected));
    const qsizetype seen = modelFields(bytes.left(failAt)).size();
    FUZZ_CHECK(fields.size() >= seen - 1,
               visible(fields) + QStringLiteral(" failAt %1").arg(failAt));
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

        // Each read is decoded on its own (opening the codec): one byte per read is kept to
        // short inputs, and longer ones are read in pieces whose size varies with the input.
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
        readErrorFails(bytes, expected, 1 + bytes.size() % 67, failAt);
    });
}
