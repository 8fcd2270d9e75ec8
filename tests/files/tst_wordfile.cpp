// The word-list format: the field reader, the encodings, the writing rule and the loader.

#include "Failure.h"
#include "FileSizeLimit.h"
#include "WordFile.h"
#include "WordTable.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// Runs the bytes through readTextFields() without a file. The buffer gets its data before it is
// opened, because QBuffer ignores setData() while it is open.
QStringList fieldsOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readTextFields(buffer);
}

// The data directory comes from the build as a string literal, so the compiler joins it with
// "/words/"; only the file name is added at run time.
QString fixture(const char* name)
{
    return QStringLiteral(JORVASTE_TEST_DATA "/words/") + QLatin1String(name);
}

// WriteOnly truncates, so an existing file is replaced. A failed check here returns from this
// helper only and the calling test goes on. The file is closed on return, so the bytes can be read
// back at once.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened from looking like an empty one;
    // emptyListIsZeroBytes() compares with an empty array and would otherwise pass without a file.
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// Each word ends in its own index (w0, w1, ...), so a test can tell from the text alone whether an
// entry sits at the right place.
QStringList numberedWords(int count, const QString& prefix = QStringLiteral("w"))
{
    QStringList words;
    words.reserve(count);
    for (int i = 0; i < count; ++i)
        words << prefix + QString::number(i);
    return words;
}

// Hands out bytes, then fails as a broken disk would.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(QByteArray good) : m_good(std::move(good)) {}

protected:
    // Serves m_good from the front, in pieces no larger than asked for. Once it is used up, every
    // further read fails.
    qint64 readData(char* data, qint64 size) override
    {
        // QIODevice takes -1 as "nothing more can be read", whereas 0 would mean only that no
        // bytes are there at the moment.
        if (m_good.isEmpty())
            return -1;
        const qint64 n = std::min<qint64>(size, m_good.size());
        memcpy(data, m_good.constData(), static_cast<size_t>(n));
        // The bytes go only after they have been copied out; what is left is what the next call
        // hands out.
        m_good.remove(0, static_cast<qsizetype>(n));
        return n;
    }
    // Pure virtual in QIODevice, so it has to be defined even though the device is only read.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_good;
};

// Keeps the calls in order, so one comparison with {"begin", "end"} shows that each came once, in
// the right order, and that the end came even when loading threw.
class RecordingBusy : public BusyWindow {
public:
    void beginBusy() override { events << QStringLiteral("begin"); }
    void endBusy() override { events << QStringLiteral("end"); }
    QStringList events;
};

} // namespace

// Qt Test calls the private slots itself: init() before each run of a test, and a slot ending in
// _data to supply the rows of the test it is named after. The tests share no members; those that
// write files use their own temporary directory.
class TestWordFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void readsFields_data();
    void readsFields();
    void longFieldsKeepTheirBound_data();
    void longFieldsKeepTheirBound();
    void readsBothEncodings_data();
    void readsBothEncodings();
    void readErrorNamesThePath();
    void everyByteIsOneCharacterAndRoundTrips();
    void wordsOutsideWindows1252AreRefused();
    void writesBytesExactly();
    void savedListReadsBackTheSame();
    void emptyListIsZeroBytes();
    void failedSaveLeavesOldFileWhole();
    void loadFills_data();
    void loadFills();
    void loadKeepsTheTableOnFailure();
    void missingFileFailsBeforeTheWindowIsTouched();
    void eventsRunAfterEachWord();
};

// Nothing here may print to the console (Qt warns, for instance, about an empty file name).
void TestWordFile::init()
{
    // Qt Test drops this setting after each test function, so it belongs in init(), which runs
    // again before the next one. The pattern matches any message.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestWordFile::readsFields_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fields");
    const QString boundWord(FieldBound, u'y');
    // With 65,535 letters, CR is byte 65,536 and LF is the first byte after the first 64 KiB. A
    // reader that forgot the CR at that point would report an empty field between the two words.
    const QString chunkWord(64 * 1024 - 1, u'x');

    QTest::newRow("one word a line")
        << QByteArray("kissa\r\nkoira\r\n") << QStringList{"kissa", "koira"};
    QTest::newRow("last line without CR LF")
        << QByteArray("kissa\r\nkoira") << QStringList{"kissa", "koira"};
    // The second CR LF ends an empty field, but the end of the file after it does not begin
    // another: two fields, not three.
    QTest::newRow("extra empty line") << QByteArray("kissa\r\n\r\n") << QStringList{"kissa", ""};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("commas") << QByteArray("yksi,kaksi,kolme\r\nnelj\xe4\r\n")
                            << QStringList{"yksi", "kaksi", "kolme", "neljä"};
    QTest::newRow("nothing between commas") << QByteArray("a,,b") << QStringList{"a", "", "b"};
    // Unlike the empty field between two commas, nothing is added when the file ends right after a
    // comma.
    QTest::newRow("comma at the end of the file") << QByteArray("a,") << QStringList{"a"};
    QTest::newRow("quoted field keeps its comma")
        << QByteArray("\"a,b\",c\r\n") << QStringList{"a,b", "c"};
    QTest::newRow("empty quotes") << QByteArray("\"\",x") << QStringList{"", "x"};
    QTest::newRow("blanks before")
        << QByteArray("   kissa\r\n  \"koira\"") << QStringList{"kissa", "koira"};
    QTest::newRow("tabs before") << QByteArray("\t \tkissa\r\n") << QStringList{"kissa"};
    QTest::newRow("blanks after stay") << QByteArray("kissa  ,x") << QStringList{"kissa  ", "x"};
    // The leading blanks are skipped and the line end then closes a field with nothing in it, so a
    // blank line counts as an empty word.
    QTest::newRow("blank line") << QByteArray("   \r\nx") << QStringList{"", "x"};
    QTest::newRow("CR alone") << QByteArray("a\rb\rc") << QStringList{"a", "b", "c"};
    QTest::newRow("LF alone") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    // The first CR ends "a"; the second pairs with the LF and ends an empty field.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
    // Only CR followed by LF makes a pair. Here LF ends "a" and the CR ends an empty field of its
    // own.
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    // The open quote protects the comma but not the line end, so a forgotten quote spoils one line
    // and not the rest of the file.
    QTest::newRow("unclosed quote ends at line end")
        << QByteArray("\"ab,c\r\nkoira\r\n") << QStringList{"ab,c", "koira"};
    QTest::newRow("unclosed quote at the end") << QByteArray("\"ab") << QStringList{"ab"};
    // After the closing quote everything up to the next separator is dropped: "cd" up to the
    // comma, " x" up to the line end. The fields "ef" and "y" that follow are whole.
    QTest::newRow("text after closing quote dropped")
        << QByteArray("\"ab\"cd,ef\r\n\"gh\" x\r\ny") << QStringList{"ab", "ef", "gh", "y"};
    // A quote has its special meaning only as the first character of a field; later ones are
    // ordinary letters.
    QTest::newRow("quote inside unquoted field")
        << QByteArray("ab\"c\"d") << QStringList{"ab\"c\"d"};
    // Octal escapes: Ctrl+Z is \032.
    QTest::newRow("Ctrl+Z is a character")
        << QByteArray("ab\032cd\r\n\032") << QStringList{"ab\032cd", "\032"};
    QTest::newRow("Windows-1252 letters")
        << QByteArray("\xe4\xf6\xc4\xd6\x80") << QStringList{"äöÄÖ€"};
    QTest::newRow("CR LF split between chunks")
        << (chunkWord.toLatin1() + "\r\nb") << QStringList{chunkWord, "b"};
    // The word starts at byte 3 and is exactly FieldBound long, so it runs over the 64 KiB mark
    // and must still arrive uncut.
    QTest::newRow("field across chunks")
        << ("a\r\n" + boundWord.toLatin1() + "\r\nz") << QStringList{"a", boundWord, "z"};
}

void TestWordFile::readsFields()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fields);
    QCOMPARE(fieldsOf(bytes), fields);
}

// A field keeps its first 65,536 bytes; the rest is skipped, and the next field is whole.
void TestWordFile::longFieldsKeepTheirBound_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fields");
    const QByteArray y(70000, 'y');
    const QString keptY(FieldBound, u'y');
    // Repeats whole characters, which QString(count, QChar) cannot do for U+1F600, as it takes two
    // UTF-16 units. In the four-byte row "ab" takes 2 bytes and 16,383 characters take 65,532,
    // making 65,534; one more would pass 65,536.
    const auto repeated = [](const char* utf8, qsizetype times) {
        return QString::fromUtf8(utf8).repeated(times);
    };
    QTest::newRow("Windows-1252, cut") << ("a\r\n" + y + "\r\nz") << QStringList{"a", keptY, "z"};
    QTest::newRow("Windows-1252 letters, cut")
        << QByteArray(70000, '\xe4') << QStringList{QString(FieldBound, u'ä')};
    // The skipping must still notice the closing quote: the surplus letters, the quote and the "x"
    // are all dropped, and the comma then starts "b".
    QTest::newRow("quoted, cut") << ("\"" + y + "\"x,b") << QStringList{keptY, "b"};
    QTest::newRow("unquoted after a comma, cut")
        << ("a," + y + ",b") << QStringList{"a", keptY, "b"};
    QTest::newRow("exactly the bound") << QByteArray(FieldBound, 'y') << QStringList{keptY};
    // UTF-8: whole characters only. 40,000 "ä" are 80,000 bytes, of which 32,768 fit; after
    // one "a", the bound cuts the 32,768th "ä" in two and it is left out.
    QTest::newRow("UTF-8 ä, cut at a boundary") << QString::fromUtf8("ä").repeated(40000).toUtf8()
                                                << QStringList{repeated("ä", FieldBound / 2)};
    QTest::newRow("UTF-8 ä, cut inside one")
        << ("a" + QString::fromUtf8("ä").repeated(40000).toUtf8() + "\nb")
        << QStringList{"a" + repeated("ä", FieldBound / 2 - 1), "b"};
    // Four-byte characters: 16,384 of them, the fewest a field can hold.
    QTest::newRow("UTF-8 four-byte characters")
        << ("ab" + QString::fromUtf8("\U0001F600").repeated(20000).toUtf8())
        << QStringList{"ab" + repeated("\U0001F600", FieldBound / 4 - 1)};
    // The mark's three bytes come on top of a full field, so counting them would cost the word its
    // last three letters.
    QTest::newRow("byte-order mark not counted")
        << ("\xef\xbb\xbf" + QByteArray(FieldBound, 'y')) << QStringList{keptY};
    // A NUL is a character like any other: it neither ends the field nor the text, and the bound
    // applies to it as usual.
    QTest::newRow("NUL bytes") << (QByteArray(200000, '\0') + "\nx")
                               << QStringList{QString(FieldBound, QChar(0)), "x"};
}

void TestWordFile::longFieldsKeepTheirBound()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fields);
    QCOMPARE(fieldsOf(bytes), fields);

    // The same bytes go through a real file to the editor's reader and the game's loader, which
    // must cut at the same places as the reader in memory.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pitka.sto"));
    writeBytes(path, bytes);
    QCOMPARE(readWordListFile(path, nullptr, {}), fields);
    WordTable table;
    LoadWordTable(path, table);
    QCOMPARE(table.WordCount, fields.size());
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(table.entry(i), fields.at(i));
}

// The same words, written by a Linux text editor (UTF-8) and by the game (Windows-1252), made
// by iconv (tests/data/words/README.md): all read the same, by the editor and by the game.
void TestWordFile::readsBothEncodings_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("words");
    const QStringList words{"äiti", "öljy", "sää", "kissa", "hyönteinen", "ÄÖ"};
    QTest::newRow("UTF-8") << fixture("sanat-utf8.sto") << words;
    QTest::newRow("Windows-1252") << fixture("sanat-cp1252.sto") << words;
    QTest::newRow("UTF-8 with byte-order mark") << fixture("sanat-utf8-bom.sto") << words;
    QTest::newRow("UTF-8, LF only") << fixture("sanat-utf8-lf.sto") << words;
    QTest::newRow("Windows-1252, LF only") << fixture("sanat-cp1252-lf.sto") << words;
    QTest::newRow("ASCII only") << fixture("sanat-ascii.sto") << QStringList{"kissa", "koira"};
    // Not valid UTF-8 as a whole, so all of it is Windows-1252: the UTF-8 "ä" shows as "Ã¤".
    QTest::newRow("mixed") << fixture("sanat-mixed.sto") << QStringList{"Ã¤iti", "pöllö"};
}

void TestWordFile::readsBothEncodings()
{
    QFETCH(QString, path);
    QFETCH(QStringList, words);
    QCOMPARE(readWordListFile(path, nullptr, {}), words);
    WordTable table;
    LoadWordTable(path, table);
    QCOMPARE(table.WordCount, words.size());
    for (int i = 0; i < words.size(); ++i)
        QCOMPARE(table.entry(i), words.at(i));
    // The game's word is five letters long again, and saved it is Windows-1252.
    QCOMPARE(table.entry(0).size(), words.at(0).size());
    // Reading back works for the "mixed" row too: "Ã¤" is saved as bytes that alone would be valid
    // UTF-8, but the "ö" of "pöllö" is saved as 0xF6, which is not, so the whole file is taken as
    // Windows-1252 again.
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("tallennettu.sto"));
    saveWordListFile(saved, words);
    QCOMPARE(bytesOf(saved), wordListBytes(words));
    QCOMPARE(readWordListFile(saved, nullptr, {}), words);
}

void TestWordFile::readErrorNamesThePath()
{
    FailingDevice device("kissa\r\nkoira\r\n");
    device.open(QIODevice::ReadOnly);
    // A QIODevice has no path, so the reader is given one to put in its failures.
    WordFieldReader reader(device, QStringLiteral("/levy/sanat.sto"));
    try {
        while (!reader.atEnd())
            reader.ReadWordField();
        // Reached only if the loop ends quietly, that is, if the reader took the failed read for
        // the end of the file.
        QFAIL("no failure");
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), FailureCode::DeviceIO);
        QCOMPARE(failure.path(), QStringLiteral("/levy/sanat.sto"));
    }
}

void TestWordFile::everyByteIsOneCharacterAndRoundTrips()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // 256 characters that encode back to the same 256 bytes mean that no two bytes share a
    // character.
    const QString text = decodeWindows1252(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(encodeWindows1252(text), all);
    // The five bytes without a Windows-1252 letter still have a character of their own.
    for (const int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        QCOMPARE(text.at(b).unicode(), b);

    // Every byte that can stand inside a word, read from a file and written again.
    QByteArray file;
    for (int b = 0; b < 256; ++b) {
        // Six bytes are left out, blanks, separators and the quote, which leaves the 250 words
        // counted below.
        if (QByteArray(" \t,\"\r\n").contains(static_cast<char>(b)))
            continue;
        // The "x" and "y" keep the byte inside the word. A byte above 0x7F followed by "y" is also
        // never valid UTF-8, so the file is read as Windows-1252.
        file += 'x' + QByteArray(1, static_cast<char>(b)) + "y\r\n";
    }
    const QStringList words = fieldsOf(file);
    QCOMPARE(words.size(), 250);
    QCOMPARE(wordListBytes(words), file);
}

void TestWordFile::wordsOutsideWindows1252AreRefused()
{
    for (const QString& text :
         {QStringLiteral("\u0100"), QStringLiteral("a\U0001F600"), QStringLiteral("\u4e00")}) {
        QVERIFY_THROWS_EXCEPTION(Failure, encodeWindows1252(text));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sanat.sto"));
    try {
        // The first word could be written, the second cannot. The refusal must come without
        // leaving a file that holds only "kissa", and the failure must name the path, which
        // encodeWindows1252() is never given.
        saveWordListFile(path, {QStringLiteral("kissa"), QStringLiteral("\u0100")});
        QFAIL("no failure");
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), FailureCode::BadFileName);
        QCOMPARE(failure.path(), path);
    }
    QVERIFY(!QFile::exists(path));
}

void TestWordFile::writesBytesExactly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sanat.sto"));
    saveWordListFile(path,
                     {QStringLiteral("kissa"), QStringLiteral("äiti"), QStringLiteral("pöllö")});
    // The hex escapes end where they should only because "i", "l" and the backslash are not hex
    // digits; a letter from a to f straight after one would become part of it.
    QCOMPARE(bytesOf(path), QByteArray("kissa\r\n\xe4iti\r\np\xf6ll\xf6\r\n"));
}

void TestWordFile::savedListReadsBackTheSame()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sanat.sto"));
    // Enough words for several write blocks.
    QStringList words = numberedWords(20000, QStringLiteral("sää"));
    // The extra word in front moves the others up by one: 20,001 words, with "sää19999" at index
    // 20,000.
    words.prepend(QStringLiteral("öljy"));
    saveWordListFile(path, words);
    QCOMPARE(readWordListFile(path), words);

    WordTable table;
    LoadWordTable(path, table);
    QCOMPARE(table.WordCount, words.size());
    QCOMPARE(table.WordIndex, 0);
    QCOMPARE(table.entry(0), QStringLiteral("öljy"));
    QCOMPARE(table.entry(20000), QStringLiteral("sää19999"));
}

void TestWordFile::emptyListIsZeroBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sanat.sto"));
    // The old contents show that saving an empty list empties an existing file and does not just
    // skip the write.
    writeBytes(path, "vanha\r\n");
    saveWordListFile(path, {});
    QVERIFY(QFile::exists(path));
    QCOMPARE(bytesOf(path), QByteArray());
}

void TestWordFile::failedSaveLeavesOldFileWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sanat.sto"));
    const QByteArray old("vanha\r\nlista\r\n");
    writeBytes(path, old);
    // The new lists do not fit under the limit, so the write fails part way: a small one
    // (which Qt would otherwise only write when the file is closed) and a large one.
    for (const int count : {50, 20000}) {
        int code = 0;
        bool lowered = false;
        {
            // The limit holds only inside this block, so its result is copied to a variable that
            // outlives it. Fifty words make 240 bytes (10 of 4 and 40 of 5, CR LF included), so
            // even the small list is over 64.
            const FileSizeLimit limit(64);
            lowered = limit.lowered();
            try {
                saveWordListFile(path, numberedWords(count));
            } catch (const Failure& failure) {
                code = failure.code();
            }
        }
        QVERIFY(lowered);
        QCOMPARE(code, FailureCode::DeviceIO);
        QVERIFY(FileSizeLimit::signalAtDefault());
        QCOMPARE(bytesOf(path), old);
    }
    // A failed save must not leave a half-written file beside the old one either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"sanat.sto"});

    try {
        // A missing directory has a code of its own, apart from the DeviceIO of a write that
        // fails.
        saveWordListFile(dir.filePath(QStringLiteral("puuttuu/sanat.sto")), {"a"});
        QFAIL("no failure");
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), FailureCode::PathNotFound);
    }
}

void TestWordFile::loadFills_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("count");
    QTest::newRow("no words") << 1 << 0 << 0;
    QTest::newRow("3 after 10") << 10 << 3 << 3;
    QTest::newRow("exactly 32,767") << 0 << 32767 << 32767;
    // The 33 words beyond 32,767 are dropped without a failure.
    QTest::newRow("more than 32,767") << 0 << 32800 << 32767;
}

void TestWordFile::loadFills()
{
    QFETCH(int, before);
    QFETCH(int, fields);
    QFETCH(int, count);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sanat.sto"));
    WordTable table;
    table.fill(numberedWords(before, QStringLiteral("vanha")));
    writeBytes(path, wordListBytes(numberedWords(fields)));

    RecordingBusy busy;
    LoadWordTable(path, table, &busy);
    QCOMPARE(busy.events, (QStringList{"begin", "end"}));
    QCOMPARE(table.WordCount, count);
    QCOMPARE(table.WordIndex, 0);
    // With no words there is no last entry, and count - 1 would be -1.
    if (count > 0) {
        QCOMPARE(table.entry(0), QStringLiteral("w0"));
        QCOMPARE(table.entry(count - 1), QStringLiteral("w%1").arg(count - 1));
    }
    // Loading overwrites only as many entries as it reads. With 3 words after 10, entries 3 to 9
    // still hold "vanha3" to "vanha9", though WordCount is 3.
    for (int i = count; i < before; ++i)
        QCOMPARE(table.entry(i), QStringLiteral("vanha%1").arg(i));
}

void TestWordFile::loadKeepsTheTableOnFailure()
{
    WordTable table;
    table.fill({QStringLiteral("kissa"), QStringLiteral("koira")});
    // A successful load sets WordIndex to 0, so it starts at 1 here to show that a failed one
    // leaves it alone.
    table.WordIndex = 1;
    RecordingBusy busy;
    // Reading this file fails with an I/O error at its first byte.
    try {
        LoadWordTable(QStringLiteral("/proc/self/mem"), table, &busy);
        QFAIL("no failure");
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), FailureCode::DeviceIO);
        QCOMPARE(failure.path(), QStringLiteral("/proc/self/mem"));
    }
    // The file could be opened, so the window was made busy; the failure while reading must still
    // end that.
    QCOMPARE(busy.events, (QStringList{"begin", "end"}));
    QCOMPARE(table.WordCount, 2);
    QCOMPARE(table.WordIndex, 1);
    QCOMPARE(table.entry(0), QStringLiteral("kissa"));
}

void TestWordFile::missingFileFailsBeforeTheWindowIsTouched()
{
    QTemporaryDir dir;
    WordTable table;
    RecordingBusy busy;
    // A missing file, a missing directory and an empty path all give FileNotFound when loading,
    // whereas saving reports a missing directory as PathNotFound. The empty path must also fail
    // without Qt's warning, which init() turns into a test failure.
    for (const QString& path : {dir.filePath(QStringLiteral("puuttuu.sto")),
                                dir.filePath(QStringLiteral("kansio/puuttuu.sto")), QString()}) {
        try {
            LoadWordTable(path, table, &busy);
            QFAIL("no failure");
        } catch (const Failure& failure) {
            QCOMPARE(failure.code(), FailureCode::FileNotFound);
            QCOMPARE(failure.path(), path);
            QCOMPARE(failure.message(), QStringLiteral("Tiedostoa %1 ei löydy.").arg(path));
        }
    }
    QVERIFY(busy.events.isEmpty());
}

void TestWordFile::eventsRunAfterEachWord()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sanat.sto"));
    int saved = 0;
    saveWordListFile(path, numberedWords(7), [&] { ++saved; });
    QCOMPARE(saved, 7);
    int read = 0;
    // Decoding is a pass of its own because one invalid byte anywhere decides the encoding of the
    // whole file, so no word can be decoded before the last one is read.
    readWordListFile(path, nullptr, [&] { ++read; });
    // Once as each word is read and once as it is decoded.
    QCOMPARE(read, 14);
}

// Runs the tests with a QCoreApplication, so they need no display. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestWordFile)
#include "tst_wordfile.moc"
