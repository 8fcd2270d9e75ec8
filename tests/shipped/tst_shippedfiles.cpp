// Checks of the files the program ships: the default vocabulary, the five sound
// cues and the embedded icon.

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QThreadPool>
#include <QtEndian>
#include <QtTest>

#include "VocabularyList.h"

namespace {

// Opens in binary mode, so CR LF pairs reach the checks unchanged. A file that cannot be opened
// gives the same empty array as a file of no bytes; vocabularyWords then fails on its word count.
QByteArray readSourceFile(const QString& relativePath)
{
    QFile file(QStringLiteral(JORVASTE_SOURCE_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The vocabulary's words as Windows-1252 bytes decode to Latin-1 code points
// for every byte the file may hold (a–z, 0xE4 ä, 0xF6 ö).
QStringList splitWords(const QByteArray& bytes)
{
    QStringList words;
    for (const QByteArray& line : bytes.split('\n'))
        words << QString::fromLatin1(line.chopped(line.endsWith('\r') ? 1 : 0));
    // Splitting "kissa\r\nkoira\r\n" gives "kissa\r", "koira\r" and "". Even empty bytes split
    // into one piece, so there is always a last one to remove.
    words.removeLast(); // the text after the last line end, empty in a well-formed file
    return words;
}

// The numbers can be relied on only when complete is true; until then some may still be 0.
struct WavInfo {
    quint16 format = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 bitsPerSample = 0;
    quint32 dataBytes = 0;
    bool complete = false;
};

// Walks the chunks after the 12-byte header and stops at the first data chunk. complete becomes
// true only there, and only if a format chunk of at least 16 bytes came earlier.
WavInfo parseWav(const QByteArray& bytes)
{
    WavInfo info;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return info;
    // Neither reader checks its offset; the loop condition and the size checks below keep the
    // reads inside bytes.
    const auto u16 = [&](qsizetype at) {
        return qFromLittleEndian<quint16>(bytes.constData() + at);
    };
    const auto u32 = [&](qsizetype at) {
        return qFromLittleEndian<quint32>(bytes.constData() + at);
    };
    bool haveFormat = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = u32(at + 4);
        const qsizetype body = at + 8;
        // A chunk that claims more bytes than are left ends the walk with complete still false, so
        // a truncated file does not pass.
        if (body + qsizetype(size) > bytes.size())
            return info;
        if (id == "fmt " && size >= 16) {
            info.format = u16(body);
            info.channels = u16(body + 2);
            info.sampleRate = u32(body + 4);
            info.bitsPerSample = u16(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            info.dataBytes = size;
            info.complete = haveFormat;
            return info;
        }
        // Chunk bodies are padded to an even length, and size leaves the pad byte out: a body of 5
        // bytes at offset 20 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return info;
}

} // namespace

class tst_ShippedFiles : public QObject {
    Q_OBJECT

private slots:
    void vocabularyBytes();
    void vocabularyWords();
    void soundCue_data();
    void soundCue();
    void icon();
};

void tst_ShippedFiles::vocabularyBytes()
{
    const QByteArray bytes = readSourceFile(QStringLiteral("data/jorva95.dic"));
    QVERIFY2(!bytes.isEmpty(), "data/jorva95.dic is missing or empty");
    QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), "byte-order mark");
    QVERIFY2(bytes.endsWith("\r\n"), "the last word must end with CR LF");

    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed; 0xE4 would then be negative and match no letter.
        const auto c = static_cast<unsigned char>(bytes.at(i));
        // A CR counts only directly before an LF, and an LF only directly after a CR. Empty lines
        // pass here; the length check in vocabularyWords catches them.
        const bool crlf = (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') ||
                          (c == '\n' && i > 0 && bytes.at(i - 1) == '\r');
        const bool letter = (c >= 'a' && c <= 'z') || c == 0xE4 || c == 0xF6;
        if (!crlf && !letter)
            QFAIL(qPrintable(QStringLiteral("unexpected byte 0x%1 at offset %2")
                                 .arg(c, 2, 16, QLatin1Char('0'))
                                 .arg(i)));
    }
}

void tst_ShippedFiles::vocabularyWords()
{
    const QStringList words = splitWords(readSourceFile(QStringLiteral("data/jorva95.dic")));
    QVERIFY2(words.size() >= 2500, qPrintable(QString::number(words.size())));

    QSet<QString> seen;
    for (const QString& word : words) {
        QVERIFY2(word.size() >= 4 && word.size() <= 14, qPrintable(word));
        QVERIFY2(!seen.contains(word), qPrintable("duplicate: " + word));
        seen.insert(word);
    }

    // The editor keeps its list in Finnish collation order; the file must already be in it, so
    // that opening it in the editor and saving it again changes nothing.
    QThreadPool listTasks;
    VocabularyList editorList(listTasks);
    editorList.assign(words);
    const QStringList sorted = editorList.words();
    // splitWords keeps empty lines, so i + 1 is the word's line in the file.
    for (qsizetype i = 0; i < words.size(); ++i)
        QVERIFY2(sorted.at(i) == words.at(i),
                 qPrintable(QStringLiteral("line %1 holds %2, the editor's order puts %3 there")
                                .arg(i + 1)
                                .arg(words.at(i), sorted.at(i))));
}

void tst_ShippedFiles::soundCue_data()
{
    QTest::addColumn<QString>("name");
    for (int cue = 1; cue <= 5; ++cue) {
        // Each file gets its own row, so one failing cue does not keep the others from being
        // checked.
        const QString name = QStringLiteral("jrvasnd%1.wav").arg(cue);
        QTest::newRow(qPrintable(name)) << name;
    }
}

void tst_ShippedFiles::soundCue()
{
    QFETCH(QString, name);
    const QByteArray bytes = readSourceFile(QStringLiteral("data/sounds/") + name);
    QVERIFY2(!bytes.isEmpty(), "missing");

    const WavInfo wav = parseWav(bytes);
    QVERIFY2(wav.complete, "not a RIFF WAVE file with a format and a data chunk");
    QCOMPARE(wav.format, quint16(1)); // PCM
    QCOMPARE(wav.channels, quint16(1));
    QCOMPARE(wav.bitsPerSample, quint16(16));
    QVERIFY(wav.sampleRate > 0);

    // The checks above settle 2 bytes a sample and a nonzero rate. At 22050 Hz, 22050 data bytes
    // last 0.5 s.
    const double seconds = double(wav.dataBytes) / (2.0 * wav.sampleRate);
    QVERIFY2(seconds >= 0.1 && seconds <= 0.8, qPrintable(QString::number(seconds)));
}

void tst_ShippedFiles::icon()
{
    // The resource comes with the windows' common library; a missing link shows
    // here as an icon without pixels.
    const QIcon icon(QStringLiteral(":/icons/jorvaste95.png"));
    QVERIFY2(!icon.pixmap(32, 32).isNull(), "the icon resource is not linked in");

    // QImage gives the stored size and pixels, while QIcon may hand out a scaled pixmap.
    const QImage image(QStringLiteral(":/icons/jorvaste95.png"));
    QCOMPARE(image.size(), QSize(32, 32));

    // pixel() includes alpha, so one colour at two opacities counts twice.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
}

QTEST_MAIN(tst_ShippedFiles)
#include "tst_shippedfiles.moc"
