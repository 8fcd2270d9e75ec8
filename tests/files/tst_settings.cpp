// The settings file: number texts, the leading-number rule, reading field by field, writing.

#include "Failure.h"
#include "FileSizeLimit.h"
#include "Settings.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

// Exercises the settings code in both directions, from text to float and from file bytes to
// SettingsValues and back, together with the failures thrown on the way. Most slots come in pairs:
// the _data slot fills a table and its partner runs once for each row. readsFile,
// readsEitherEncoding and pathsReadBackWhole read on top of the marker values of before(), so a
// field that was not set shows up unchanged. The tests of writing compare raw bytes, with fixture
// files or with literals, and write only into temporary folders. The declaration here lets
// SettingsValues be a column type in the tables.
Q_DECLARE_METATYPE(SettingsValues)

namespace {

// JORVASTE_TEST_DATA has to be a macro for a string literal, because it is joined to "/files/" by
// literal concatenation. The name is taken as Latin-1, so a fixture's file name should stay within
// ASCII.
QString fixture(const char* name)
{
    return QStringLiteral(JORVASTE_TEST_DATA "/files/") + QLatin1String(name);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // A marker text instead of an empty array, so that a file that cannot be opened is not
    // mistaken for an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// What start-up holds before the file is read: a missing key must leave these.
SettingsValues before()
{
    // In the rows of readsFile_data, an expected 11, 22, "vanha.sto" or "/vanha/" stands for a
    // field that the file does not set. New rows should avoid these values in the file itself, or
    // a read field could not be told from an untouched one.
    return {11, 22, QStringLiteral("vanha.sto"), QStringLiteral("/vanha/")};
}

SettingsValues values(float top, float left, const QString& sanasto, const QString& exeDir)
{
    return {top, left, sanasto, exeDir};
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void numberText_data();
    void numberText();
    void numberTextReadsBackExactly();
    void leadingNumber_data();
    void leadingNumber();
    void leadingNumberIsTheNearestFloat_data();
    void leadingNumberIsTheNearestFloat();
    void usablePosition_data();
    void usablePosition();
    void readsFile_data();
    void readsFile();
    void writesTheFiveLines_data();
    void writesTheFiveLines();
    void anyRunLeavesExactlyFiveLines();
    void pathsReadBackWhole_data();
    void pathsReadBackWhole();
    void readsEitherEncoding_data();
    void readsEitherEncoding();
    void unstorablePathIsRefused_data();
    void unstorablePathIsRefused();
    void failedWriteLeavesOldFileWhole();
    void failures();
};

void TestSettings::numberText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QChar>("point");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 1200.0f << QChar(u'.') << "1200";
    QTest::newRow("whole, comma locale") << 1200.0f << QChar(u',') << "1200";
    QTest::newRow("zero") << 0.0f << QChar(u'.') << "0";
    // The sign of negative zero must be dropped, since formatting the float directly could give
    // "-0".
    QTest::newRow("negative zero") << -0.0f << QChar(u'.') << "0";
    QTest::newRow("negative") << -120.0f << QChar(u'.') << "-120";
    QTest::newRow("half with point") << 2340.5f << QChar(u'.') << "2340.5";
    QTest::newRow("half with comma") << 2340.5f << QChar(u',') << "2340,5";
    QTest::newRow("negative fraction") << -0.5f << QChar(u',') << "-0,5";
    // The float nearest to 0.1 is about 0.10000000149. The text is the shortest one that still
    // leads back to that float, not its full expansion.
    QTest::newRow("shortest for a float") << 0.1f << QChar(u'.') << "0.1";
    QTest::newRow("seven digits") << 123.456f << QChar(u'.') << "123.456";
    QTest::newRow("large whole") << 16777216.0f << QChar(u'.') << "16777216";
}

void TestSettings::numberText()
{
    QFETCH(float, value);
    QFETCH(QChar, point);
    QFETCH(QString, text);
    QCOMPARE(twipsNumberText(value, point), text);
}

void TestSettings::numberTextReadsBackExactly()
{
    // The thirds have no finite decimal form, and 1e-3 and 1e20 have sizes at which a general
    // number format may switch to an exponent. The text has to stay in plain digits and still
    // carry enough of them to give the value back.
    for (const float value : {1.0f / 3.0f, -2.0f / 3.0f, 7654.321f, 1e-3f, 98765.43f, 1e20f}) {
        const QString text = twipsNumberText(value, QLatin1Char('.'));
        QVERIFY2(!text.contains(u'e') && !text.contains(u'E'), qPrintable(text));
        // The leading :: is needed: inside this class the bare name finds the test slot
        // leadingNumber, which hides the free function.
        QCOMPARE(::leadingNumber(text), value);
    }
}

void TestSettings::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("number");
    QTest::newRow("digits") << "1200" << 1200.0f;
    // Blanks are skipped inside the number as well as around it, so 12 and 34 join into 1234.
    QTest::newRow("blanks between digits") << " 12 34 " << 1234.0f;
    QTest::newRow("tabs and sign") << "\t-\t5" << -5.0f;
    QTest::newRow("plus") << "+7" << 7.0f;
    QTest::newRow("point") << "2340.5" << 2340.5f;
    // Only the point is a decimal mark here. The comma stops the reading, which leaves 2340 and
    // drops the 5.
    QTest::newRow("comma ends it") << "2340,5" << 2340.0f;
    QTest::newRow("only a fraction") << ".5" << 0.5f;
    QTest::newRow("point without digits after") << "5." << 5.0f;
    QTest::newRow("second point ends it") << "1.2.3" << 1.2f;
    QTest::newRow("text after") << "12px" << 12.0f;
    QTest::newRow("exponent") << "1e3" << 1000.0f;
    // With the blanks skipped this is 15E-1, so 15 divided by 10 gives 1.5.
    QTest::newRow("exponent with sign and blanks") << "15 E- 1" << 1.5f;
    // An exponent mark without digits is left out together with its sign, and the 4 before it
    // still counts.
    QTest::newRow("exponent without digits") << "4e+" << 4.0f;
    QTest::newRow("not a number") << "keskellä" << 0.0f;
    QTest::newRow("empty") << "" << 0.0f;
    QTest::newRow("sign alone") << "-" << 0.0f;
    QTest::newRow("point alone") << "." << 0.0f;
    // These are Arabic-Indic digits. QChar::isDigit() accepts them, so a reader built on it would
    // not give 0 here.
    QTest::newRow("digits of another script") << "\u0661\u0662" << 0.0f;
    QTest::newRow("beyond a float") << "1e39" << std::numeric_limits<float>::infinity();
    QTest::newRow("beyond a float, negative") << "-1e39" << -std::numeric_limits<float>::infinity();
    QTest::newRow("beyond a double") << "1e999" << std::numeric_limits<float>::infinity();
    // The 400 nines are close to 1e400, and e-10 brings them only to about 1e390, still past the
    // largest double, near 1.8e308. The negative exponent must not make the result finite.
    QTest::newRow("beyond a double, many digits")
        << QString(400, u'9') + QStringLiteral("e-10") << std::numeric_limits<float>::infinity();
    // The exponent does not fit a signed 64-bit integer either, so collecting its digits must not
    // wrap round to a small or negative number.
    QTest::newRow("huge exponent")
        << "2e99999999999999999999" << std::numeric_limits<float>::infinity();
    QTest::newRow("below a double") << "1e-999" << 0.0f;
    // The value is 1e-6 times 1e-400, that is 1e-406, which is below the smallest double and comes
    // out as 0.
    QTest::newRow("below a double, zeros first") << "0.000001e-400" << 0.0f;
    QTest::newRow("twenty digits") << "99999999999999999999" << 1e20f;
    // Qt's own number parsing accepts "nan" and "inf" as numbers. By the rule tested here they
    // hold no leading digits and so give 0.
    QTest::newRow("nan is text") << "nan" << 0.0f;
    QTest::newRow("inf is text") << "inf" << 0.0f;
}

void TestSettings::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(float, number);
    QCOMPARE(::leadingNumber(text), number);
}

// Exact comparisons (QCOMPARE of floats forgives an ulp): a number is rounded once, straight
// to the nearest float, not to a double first.
void TestSettings::leadingNumberIsTheNearestFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("number");
    // The text is slightly more than the largest float, which is about 3.40282347e38. It has to
    // round down to that float and not overflow to infinity.
    QTest::newRow("largest float, its shortest text")
        << "3.4028235e38" << std::numeric_limits<float>::max();
    // The tie is 1 + 2^-24 = 1.000000059604644775390625, halfway between 1 and the next float. The
    // text lies a hair above it, so the upper float is nearest. Rounding to a double first would
    // lose that hair, and the tie would then go to the even neighbour, 1.
    QTest::newRow("just past a tie")
        << "1.00000005960464477539062500001" << std::nextafter(1.0f, 2.0f);
    QTest::newRow("just below a tie") << "1.00000005960464477539062499999" << 1.0f;
    // From 16777216 (2^24) on, floats are 2 apart, so 16777217 is a tie that goes to 16777216. The
    // tiny fraction has to tip it up to 16777218, and a double cannot hold that fraction.
    QTest::newRow("just past a tie, whole") << "16777217.000000000000000000001" << 16777218.0f;
    // The smallest positive float is about 1.4013e-45. The text is a little below it but much
    // nearer to it than to 0, so it must not become zero.
    QTest::newRow("smallest subnormal") << "1.4e-45" << std::numeric_limits<float>::denorm_min();
}

void TestSettings::leadingNumberIsTheNearestFloat()
{
    QFETCH(QString, text);
    QFETCH(float, number);
    const float read = ::leadingNumber(text);
    // Nine significant digits are enough to tell any two different floats apart in the message.
    QVERIFY2(read == number, qPrintable(QStringLiteral("%1 read as %2, nearest float %3")
                                            .arg(text)
                                            .arg(double(read), 0, 'g', 9)
                                            .arg(double(number), 0, 'g', 9)));
}

void TestSettings::usablePosition_data()
{
    QTest::addColumn<float>("stored");
    QTest::addColumn<float>("used");
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("on screen") << 2340.5f << 2340.5f;
    QTest::newRow("negative") << -1500.0f << -1500.0f;
    QTest::newRow("at the limit") << PositionLimitTwips << PositionLimitTwips;
    // Values past the limit, the infinities included, are pulled back to the limit on their own
    // side. NaN needs a case of its own, because every ordered comparison with it is false and a
    // plain clamp could let it through; it becomes 0.
    QTest::newRow("past the limit") << 1e20f << PositionLimitTwips;
    QTest::newRow("infinite") << inf << PositionLimitTwips;
    QTest::newRow("minus infinite") << -inf << -PositionLimitTwips;
    QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN() << 0.0f;
}

void TestSettings::usablePosition()
{
    QFETCH(float, stored);
    QFETCH(float, used);
    QCOMPARE(::usablePosition(stored), used);
}

void TestSettings::readsFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<SettingsValues>("expected");
    QTest::newRow("as written") << fixture("written-point.ini")
                                << values(1500, 2340.5f, "/home/pelaaja/jorva95.dic",
                                          "/home/pelaaja/");
    QTest::newRow("duplicate keys: the last counts")
        << fixture("duplicate-keys.ini") << values(200, 300, "/b/toka.sto", "/a/");
    // Only Left changes, from 22 to 9. The other three fields keep the markers of before().
    QTest::newRow("other case or blank before = is ignored")
        << fixture("other-case.ini") << values(11, 9, "vanha.sto", "/vanha/");
    QTest::newRow("Sanasto= holding =")
        << fixture("sanasto-equals.ini") << values(11, 22, "/home/a=b/c=d.sto", "/vanha/");
    // An unquoted value ends at its first comma. That is why the paths with a comma in
    // pathsReadBackWhole_data are expected in quotes.
    QTest::newRow("comma in a path cuts it")
        << fixture("comma-path.ini") << values(11, 22, "/home/a", "/e/");
    QTest::newRow("fraction with point")
        << fixture("fraction-point.ini") << values(1234.5f, -60.25f, "vanha.sto", "/vanha/");
    QTest::newRow("fraction with comma")
        << fixture("fraction-comma.ini") << values(1234, 99, "vanha.sto", "/vanha/");
    QTest::newRow("no Top, Left, ExeDir")
        << fixture("no-top-left-exedir.ini") << values(11, 22, "/v/jorva95.dic", "/vanha/");
    // The folder is taken as it stands: reading adds no closing slash.
    QTest::newRow("ExeDir without /")
        << fixture("exedir-no-slash.ini") << values(11, 22, "vanha.sto", "/home/pelaaja");
    QTest::newRow("hand-edited numbers, ä in a path")
        << fixture("hand-edited.ini") << values(0, 123, "/home/pää/sanasto.sto", "/vanha/");
    // A key with nothing after = clears its field, whereas a missing key leaves it. Here Sanasto
    // becomes empty while ExeDir keeps "/vanha/".
    QTest::newRow("LF lines, empty Sanasto=")
        << fixture("lf-lines.ini") << values(5, 6, "", "/vanha/");
}

void TestSettings::readsFile()
{
    QFETCH(QString, file);
    QFETCH(SettingsValues, expected);
    SettingsValues read = before();
    readSettingsFile(file, read);
    QCOMPARE(read.Top, expected.Top);
    QCOMPARE(read.Left, expected.Left);
    QCOMPARE(read.Sanasto, expected.Sanasto);
    QCOMPARE(read.ExeDir, expected.ExeDir);
}

void TestSettings::writesTheFiveLines_data()
{
    QTest::addColumn<QChar>("point");
    QTest::addColumn<QString>("file");
    QTest::newRow("point") << QChar(u'.') << fixture("written-point.ini");
    QTest::newRow("comma") << QChar(u',') << fixture("written-comma.ini");
}

void TestSettings::writesTheFiveLines()
{
    QFETCH(QChar, point);
    QFETCH(QString, file);
    // Left has a fraction and Top has none, so the decimal mark under test can show only in the
    // Left line.
    const SettingsValues written =
        values(1500, 2340.5f, "/home/pelaaja/jorva95.dic", "/home/pelaaja/");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jorva95.ini"));
    writeSettingsFile(path, written, point);
    QCOMPARE(bytesOf(path), bytesOf(file));
    // settingsBytes alone must give the same bytes, so the file writer may add nothing of its own,
    // such as a translation of line ends.
    QCOMPARE(settingsBytes(written, point), bytesOf(file));
}

void TestSettings::anyRunLeavesExactlyFiveLines()
{
    SettingsValues read;
    // By its row in readsFile_data this file sets all four fields, so nothing of the default
    // SettingsValues remains. Repeated keys are gone once the values are written back, one line
    // for each key.
    readSettingsFile(fixture("duplicate-keys.ini"), read);
    QCOMPARE(settingsBytes(read, QLatin1Char('.')),
             QByteArray("[Main]\r\nTop=200\r\nLeft=300\r\nSanasto=/b/toka.sto\r\nExeDir=/a/\r\n"));

    // Empty paths still get their lines, "Sanasto=" and "ExeDir=", which keeps the count at five.
    const SettingsValues empty = values(-15, 0, "", "");
    QCOMPARE(settingsBytes(empty, QLatin1Char(',')),
             QByteArray("[Main]\r\nTop=-15\r\nLeft=0\r\nSanasto=\r\nExeDir=\r\n"));
    // Both paths fit Windows-1252, so each ä is the single byte E4 and not the UTF-8 pair C3 A4.
    const SettingsValues finnish = values(0, 0, "/home/pää/jorva95.dic", "/home/pää/");
    QCOMPARE(settingsBytes(finnish, QLatin1Char('.')),
             QByteArray("[Main]\r\nTop=0\r\nLeft=0\r\nSanasto=/home/p\xe4\xe4/jorva95.dic\r\n"
                        "ExeDir=/home/p\xe4\xe4/\r\n"));
}

void TestSettings::pathsReadBackWhole_data()
{
    QTest::addColumn<QString>("sanasto");
    QTest::addColumn<QString>("exeDir");
    QTest::addColumn<QByteArray>("sanastoLine"); // as written, without CR LF
    QTest::addColumn<QByteArray>("exeDirLine");

    QTest::newRow("Windows-1252, plain")
        << "/home/pelaaja/jorva95.dic"
        << "/home/pelaaja/" << QByteArray("Sanasto=/home/pelaaja/jorva95.dic")
        << QByteArray("ExeDir=/home/pelaaja/");
    // The euro sign is byte 80 in Windows-1252 but does not exist in Latin-1, so a conversion
    // through Latin-1 would lose it.
    QTest::newRow("Windows-1252, a and o with dots, euro")
        << QStringLiteral("/home/pää/€.sto") << QStringLiteral("/home/pää/")
        << QByteArray("Sanasto=/home/p\xe4\xe4/\x80.sto") << QByteArray("ExeDir=/home/p\xe4\xe4/");
    // One path beyond Windows-1252 makes the whole file UTF-8, the other path's ä included.
    QTest::newRow("Polish letter")
        << QStringLiteral("/home/\u0141ukasz/jorva95.dic") << QStringLiteral("/home/pää/")
        << QByteArray("Sanasto=/home/\xc5\x81ukasz/jorva95.dic")
        << QByteArray("ExeDir=/home/p\xc3\xa4\xc3\xa4/");
    QTest::newRow("Cyrillic folder")
        << QStringLiteral("/tmp/jv-Иван/jorva95.dic") << QStringLiteral("/tmp/jv-Иван/")
        << QByteArray("Sanasto=/tmp/jv-\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd/jorva95.dic")
        << QByteArray("ExeDir=/tmp/jv-\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd/");
    // U+1F600 is a surrogate pair in a QString. It has to become one four-byte sequence, not two
    // sequences of three bytes.
    QTest::newRow("emoji in ExeDir only")
        << "/a.sto" << QStringLiteral("/home/\U0001F600/") << QByteArray("Sanasto=/a.sto")
        << QByteArray("ExeDir=/home/\xf0\x9f\x98\x80/");
    // Windows-1252 bytes that would read back as UTF-8 ("Ã¤" is C3 A4, UTF-8's ä).
    QTest::newRow("Windows-1252 that looks like UTF-8")
        << QStringLiteral("/home/Ã¤/x.sto") << "/e/"
        << QByteArray("Sanasto=/home/\xc3\x83\xc2\xa4/x.sto") << QByteArray("ExeDir=/e/");
    // The quotes enclose the whole line, key included, and not just the value. A reader therefore
    // meets the quote before it meets the key.
    QTest::newRow("comma in both")
        << "/home/pelit,2026/jorva95.dic"
        << "/home/pelit,2026/" << QByteArray("\"Sanasto=/home/pelit,2026/jorva95.dic\"")
        << QByteArray("\"ExeDir=/home/pelit,2026/\"");
    // A blank at the start of a path calls for quotes, but one at the end does not. The second
    // path must still come back whole, so reading may not trim the end of an unquoted value.
    QTest::newRow("leading blank, trailing blank")
        << " alku.sto"
        << "/loppu / " << QByteArray("\"Sanasto= alku.sto\"") << QByteArray("ExeDir=/loppu / ");
    // Quoting is decided line by line, the encoding for the whole file. Only Sanasto holds a comma
    // and gets quotes, while its Ж makes the file UTF-8.
    QTest::newRow("comma and Cyrillic")
        << QStringLiteral("/a,Ж/s.sto") << "/a/" << QByteArray("\"Sanasto=/a,\xd0\x96/s.sto\"")
        << QByteArray("ExeDir=/a/");
    QTest::newRow("empty paths") << ""
                                 << "" << QByteArray("Sanasto=") << QByteArray("ExeDir=");
}

void TestSettings::pathsReadBackWhole()
{
    QFETCH(QString, sanasto);
    QFETCH(QString, exeDir);
    QFETCH(QByteArray, sanastoLine);
    QFETCH(QByteArray, exeDirLine);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jorva95.ini"));
    writeSettingsFile(path, values(1500, 2340.5f, sanasto, exeDir), QLatin1Char('.'));
    QCOMPARE(bytesOf(path),
             "[Main]\r\nTop=1500\r\nLeft=2340.5\r\n" + sanastoLine + "\r\n" + exeDirLine + "\r\n");
    // Starting from the markers means that a path which was not read back shows as "vanha.sto" or
    // "/vanha/", even in the row with empty paths.
    SettingsValues read = before();
    readSettingsFile(path, read);
    QCOMPARE(read.Sanasto, sanasto);
    QCOMPARE(read.ExeDir, exeDir);
    QCOMPARE(read.Top, 1500.0f);
    QCOMPARE(read.Left, 2340.5f);
}

void TestSettings::readsEitherEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("sanasto");

    QTest::newRow("UTF-8 without a byte-order mark")
        << QByteArray("[Main]\r\nSanasto=/home/jv-\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd/x.sto\r\n")
        << QStringLiteral("/home/jv-Иван/x.sto");
    // The mark has to go before keys are looked for, or the first key would begin with U+FEFF and
    // match nothing. There is no [Main] line here, and the key must be found all the same.
    QTest::newRow("UTF-8 with a byte-order mark, LF lines")
        << QByteArray("\xef\xbb\xbfSanasto=/home/p\xc3\xa4\xc3\xa4/x.sto\n")
        << QStringLiteral("/home/pää/x.sto");
    QTest::newRow("byte-order mark before the key itself")
        << QByteArray("\xef\xbb\xbf\"Sanasto=/a,b/\"\r\n") << QStringLiteral("/a,b/");
    QTest::newRow("Windows-1252 between ASCII letters")
        << QByteArray("Sanasto=/home/p\xe4\xe4/x.sto\r\n") << QStringLiteral("/home/pää/x.sto");
    // One encoding holds for the whole input. The lone E4 in the second line is not valid UTF-8,
    // so the C3 A4 in the first line is read as two Windows-1252 characters.
    QTest::newRow("valid UTF-8, then a Windows-1252 byte")
        << QByteArray("Sanasto=/\xc3\xa4/\r\nExeDir=/\xe4/\r\n") << QStringLiteral("/Ã¤/");
    // The last line counts even without a line end.
    QTest::newRow("ASCII only") << QByteArray("Sanasto=/a/b.sto") << QStringLiteral("/a/b.sto");
}

void TestSettings::readsEitherEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, sanasto);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    SettingsValues read = before();
    applySettings(buffer, read);
    QCOMPARE(read.Sanasto, sanasto);
}

void TestSettings::unstorablePathIsRefused_data()
{
    QTest::addColumn<QString>("sanasto");
    QTest::addColumn<QString>("exeDir");
    QTest::newRow("LF in Sanasto") << "/home/a\nb/jorva95.dic"
                                   << "/home/";
    QTest::newRow("CR in ExeDir") << "/a.sto"
                                  << "/home/a\rb/";
    QTest::newRow("quote inside") << "/home/\"x\"/s.sto"
                                  << "/home/";
    QTest::newRow("quote first") << "\"s.sto"
                                 << "/home/";
}

void TestSettings::unstorablePathIsRefused()
{
    QFETCH(QString, sanasto);
    QFETCH(QString, exeDir);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jorva95.ini"));
    // An earlier settings file is put in place so that the comparison at the end can show that the
    // refusal came before any byte of it changed.
    QFile::copy(fixture("written-point.ini"), path);
    try {
        writeSettingsFile(path, values(0, 0, sanasto, exeDir), QLatin1Char('.'));
        QFAIL("no failure");
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), FailureCode::BadFileName);
        // The failure names the path that cannot be stored, not the settings file. With "/a.sto"
        // and "/home/a\rb/" the first is storable, so exeDir is expected; in the other rows it is
        // sanasto.
        QCOMPARE(failure.path(), storableInSettings(sanasto) ? exeDir : sanasto);
    }
    QCOMPARE(bytesOf(path), bytesOf(fixture("written-point.ini")));
}

void TestSettings::failedWriteLeavesOldFileWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jorva95.ini"));
    QFile::copy(fixture("duplicate-keys.ini"), path);
    // The 200 letters alone take the text well past the limit of 64 bytes set below, so the write
    // has to break off.
    const SettingsValues longer = values(1, 2, QString(200, u'p'), QStringLiteral("/e/"));
    int code = 0;
    bool lowered = false;
    {
        // The limit is confined to this block. The outcome is carried out in code and lowered and
        // is compared only after the limit object is gone.
        const FileSizeLimit limit(64);
        lowered = limit.lowered();
        try {
            writeSettingsFile(path, longer, QLatin1Char('.'));
        } catch (const Failure& failure) {
            code = failure.code();
        }
    }
    // Had the limit not been lowered, the write could simply succeed, so this is checked before
    // the failure code.
    QVERIFY(lowered);
    QCOMPARE(code, FailureCode::DeviceIO);
    QVERIFY(FileSizeLimit::signalAtDefault());
    QCOMPARE(bytesOf(path), bytesOf(fixture("duplicate-keys.ini")));
    // No half-written or temporary file may be left beside the old one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"jorva95.ini"});
}

void TestSettings::failures()
{
    QTemporaryDir dir;
    SettingsValues read = before();
    const QString missing = dir.filePath(QStringLiteral("jorva95.ini"));
    try {
        readSettingsFile(missing, read);
        QFAIL("no failure");
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), FailureCode::FileNotFound);
        QCOMPARE(failure.path(), missing);
    }
    // "ExeDir=" naming a folder that is not there.
    const QString nowhere = dir.filePath(QStringLiteral("poistettu/jorva95.ini"));
    try {
        // The file's folder is missing here, not just the file, so the expected code differs from
        // the one above. Writing must not create the folder.
        writeSettingsFile(nowhere, read, QLatin1Char('.'));
        QFAIL("no failure");
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), FailureCode::PathNotFound);
        QCOMPARE(failure.path(), nowhere);
        QCOMPARE(failure.message(), QStringLiteral("Tapahtui virhe. Virhekoodi on 76"));
    }
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
