// Windows-1252 of our own against Qt's ICU converter, and which files read as UTF-8.

#include "Failure.h"
#include "TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

class TestTextCodec : public QObject {
    Q_OBJECT

private slots:
    void decodesEveryByteAsIcuDoes();
    void encodesEveryCharacterAsIcuDoes();
    void detectsUtf8_data();
    void detectsUtf8();
    void decodesWholeTexts_data();
    void decodesWholeTexts();
    void turnsUtf16IntoUtf8_data();
    void turnsUtf16IntoUtf8();
    void findsTheLastCharacterBoundary_data();
    void findsTheLastCharacterBoundary();
};

// ICU's table is the reference: byte by byte, and all 256 in one text.
void TestTextCodec::decodesEveryByteAsIcuDoes()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    QStringDecoder icu("windows-1252");
    QVERIFY(icu.isValid());
    const QString reference = icu.decode(all);
    QCOMPARE(reference.size(), 256);
    QCOMPARE(decodeWindows1252(all), reference);
    for (int b = 0; b < 256; ++b)
        QCOMPARE(decodeWindows1252(all.mid(b, 1)), reference.mid(b, 1));
    // Each byte alone among letters, at every place of the eight-byte blocks the decoder looks
    // at and in the short tail after them.
    for (int b = 0x7E; b < 0xA2; ++b) {
        for (int at = 0; at < 19; ++at) {
            QByteArray text(19, 'a');
            text[at] = static_cast<char>(b);
            QString expected(19, u'a');
            expected[at] = reference.at(b);
            QCOMPARE(decodeWindows1252(text), expected);
        }
    }
    QCOMPARE(encodeWindows1252(reference), all);
}

// Every character of the Basic Multilingual Plane (lone surrogates among them) and one
// outside it: the same byte as ICU's where ICU has one, and a refusal (code 52) where not.
void TestTextCodec::encodesEveryCharacterAsIcuDoes()
{
    int encodable = 0;
    for (int c = 0; c <= 0xFFFF; ++c) {
        const QString text(QChar(static_cast<char16_t>(c)));
        QStringEncoder icu("windows-1252");
        const QByteArray reference = icu.encode(text);
        // A lone surrogate is held back by ICU for its pair: no byte, and no error either.
        const bool fits = !icu.hasError() && reference.size() == 1;
        QCOMPARE(fitsWindows1252(text), fits);
        if (fits) {
            ++encodable;
            QCOMPARE(encodeWindows1252(text), reference);
        } else {
            try {
                encodeWindows1252(text);
                QFAIL(qPrintable(QString::number(c, 16)));
            } catch (const Failure& failure) {
                QCOMPARE(failure.code(), FailureCode::BadFileName);
            }
        }
    }
    QCOMPARE(encodable, 256);
    QVERIFY(!fitsWindows1252(QStringLiteral("a\U0001F600")));
}

void TestTextCodec::detectsUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("ASCII only") << QByteArray("kissa\r\nkoira\r\n") << false;
    QTest::newRow("UTF-8 äiti") << QByteArray("\xc3\xa4iti\r\n") << true;
    QTest::newRow("Windows-1252 äiti") << QByteArray("\xe4iti\r\n") << false;
    QTest::newRow("Windows-1252 pöllö") << QByteArray("p\xf6ll\xf6") << false;
    QTest::newRow("Windows-1252 ÄÖ") << QByteArray("\xc4\xd6") << false;
    QTest::newRow("UTF-8 then Windows-1252")
        << QByteArray("\xc3\xa4iti\r\np\xf6ll\xf6\r\n") << false;
    QTest::newRow("byte-order mark alone") << QByteArray("\xef\xbb\xbf") << true;
    QTest::newRow("byte-order mark, ASCII") << QByteArray("\xef\xbb\xbfkissa") << true;
    QTest::newRow("byte-order mark, then invalid") << QByteArray("\xef\xbb\xbf\xe4iti") << true;
    QTest::newRow("byte-order mark later") << QByteArray("a\xef\xbb\xbf") << true;
    QTest::newRow("two-byte lead at the end") << QByteArray("a\xc3") << false;
    QTest::newRow("overlong NUL") << QByteArray("\xc0\x80") << false;
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x9f\xbf") << false;
    QTest::newRow("shortest three bytes") << QByteArray("\xe0\xa0\x80") << true;
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("last before surrogates") << QByteArray("\xed\x9f\xbf") << true;
    QTest::newRow("U+10FFFF") << QByteArray("\xf4\x8f\xbf\xbf") << true;
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("lead F5") << QByteArray("\xf5\x80\x80\x80") << false;
    QTest::newRow("continuation alone") << QByteArray("a\x80") << false;
    // Windows-1252 texts that are valid UTF-8 too, and so now read as UTF-8.
    QTest::newRow("Windows-1252 \"Ã¤\"") << QByteArray("\xc3\xa4") << true;
    QTest::newRow("Windows-1252 \"Ä…\"") << QByteArray("\xc4\x85") << true;
    QTest::newRow("Windows-1252 \"â€™\"") << QByteArray("\xe2\x80\x99") << true;
}

void TestTextCodec::detectsUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    Utf8Detector whole;
    whole.feed(bytes);
    QCOMPARE(whole.isUtf8(), utf8);
    // Fed in pieces of every size, as a reader's chunks fall.
    for (qsizetype piece = 1; piece <= 4; ++piece) {
        Utf8Detector split;
        for (qsizetype i = 0; i < bytes.size(); i += piece)
            split.feed(QByteArrayView(bytes).sliced(i, std::min(piece, bytes.size() - i)));
        QCOMPARE(split.isUtf8(), utf8);
    }
    // Long ASCII runs around the bytes take the detector's fast path.
    Utf8Detector padded;
    const QByteArray ascii(37, 'a');
    padded.feed(bytes.startsWith("\xef\xbb\xbf") ? bytes + ascii : ascii + bytes + ascii);
    QCOMPARE(padded.isUtf8(), utf8);
    // Without the mark, the same as Qt's decoder finding no error and a byte from 0x80 up.
    if (!bytes.startsWith("\xef\xbb\xbf")) {
        QStringDecoder qt(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = qt.decode(bytes);
        const bool high = std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
        QCOMPARE(!qt.hasError() && high, utf8);
    }
}

void TestTextCodec::decodesWholeTexts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("Windows-1252") << QByteArray("\xe4iti \x80") << QStringLiteral("äiti €");
    QTest::newRow("UTF-8") << QByteArray("\xc3\xa4iti \xe2\x82\xac") << QStringLiteral("äiti €");
    QTest::newRow("one mark dropped, a later one kept")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbfx\xef\xbb\xbf") << QStringLiteral("\ufeffx\ufeff");
    QTest::newRow("mark, then a broken sequence")
        << QByteArray("\xef\xbb\xbf\xe4iti") << QStringLiteral("\ufffditi");
    QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfe\xe4\0i\0\xac\x20", 8)
                               << QStringLiteral("äi€");
    QTest::newRow("UTF-16 BE, cut off")
        << QByteArray("\xfe\xff\0\xe4\0", 5) << QStringLiteral("ä\ufffd");
}

// Against Qt's own UTF-8 encoder: every code unit of the Basic Multilingual Plane outside the
// surrogates, and pairs from each end of the planes above it, in both byte orders, fed whole
// and in pieces that cut units and pairs; a surrogate without its partner is U+FFFD.
void TestTextCodec::turnsUtf16IntoUtf8_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<int>("piece");
    for (const bool big : {false, true})
        for (const int piece : {0, 1, 3, 4, 7})
            QTest::addRow("%s, pieces of %d", big ? "BE" : "LE", piece) << big << piece;
}

void TestTextCodec::turnsUtf16IntoUtf8()
{
    QFETCH(bool, bigEndian);
    QFETCH(int, piece);
    QString text;
    for (int c = 1; c <= 0xFFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            text += QChar(static_cast<char16_t>(c));
    for (const char32_t c : {0x10000u, 0x1F600u, 0x10FFFFu})
        text += QString::fromUcs4(&c, 1);
    QString broken = text;
    broken += QChar(0xDC00);
    broken += QStringLiteral("a");
    broken += QChar(0xD800);
    broken += QChar(0xD800);
    broken += QChar(0xDFFF);
    broken += QChar(0xDBFF);
    QString mended = text + QStringLiteral("\ufffda\ufffd") + QString::fromUcs4(U"\U000103FF") +
                     QStringLiteral("\ufffd");
    QByteArray bytes;
    for (const QChar c : broken) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xff);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    Utf16ToUtf8 transcoder(bigEndian ? ByteOrder::BigEndian : ByteOrder::LittleEndian);
    QByteArray out(Utf16ToUtf8::maxOutput(bytes.size()), Qt::Uninitialized);
    qsizetype size = 0;
    const qsizetype step = piece > 0 ? piece : bytes.size();
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        const QByteArrayView part =
            QByteArrayView(bytes).sliced(at).first(std::min(step, bytes.size() - at));
        const qsizetype written = transcoder.feed(part, out.data() + size);
        QVERIFY(written <= Utf16ToUtf8::maxOutput(part.size()));
        size += written;
    }
    size += transcoder.finish(out.data() + size);
    QCOMPARE(QByteArrayView(out).first(size), mended.toUtf8());
    // A lone byte at the end.
    QCOMPARE(transcoder.feed("a", out.data()), 0);
    QCOMPARE(transcoder.finish(out.data()), 3);
    QCOMPARE(QByteArrayView(out).first(3), QByteArrayView("\xef\xbf\xbd"));
}

void TestTextCodec::decodesWholeTexts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeText(bytes), text);
}

void TestTextCodec::findsTheLastCharacterBoundary_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("boundary");
    QTest::newRow("empty") << QByteArray() << qsizetype(0);
    QTest::newRow("ASCII") << QByteArray("abc") << qsizetype(3);
    QTest::newRow("whole ä") << QByteArray("a\xc3\xa4") << qsizetype(3);
    QTest::newRow("half ä") << QByteArray("a\xc3") << qsizetype(1);
    QTest::newRow("two of three") << QByteArray("a\xe2\x82") << qsizetype(1);
    QTest::newRow("three of four") << QByteArray("a\xf0\x9f\x98") << qsizetype(1);
    QTest::newRow("whole four") << QByteArray("a\xf0\x9f\x98\x80") << qsizetype(5);
    QTest::newRow("one of four") << QByteArray("ab\xf0") << qsizetype(2);
    QTest::newRow("broken, not cut") << QByteArray("a\xe0\x80") << qsizetype(3);
    QTest::newRow("stray continuation") << QByteArray("a\x80") << qsizetype(2);
    QTest::newRow("invalid lead") << QByteArray("a\xff") << qsizetype(2);
}

void TestTextCodec::findsTheLastCharacterBoundary()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, boundary);
    QCOMPARE(utf8CharacterBoundary(bytes), boundary);
}

QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
