// Vocabularies and settings files that were hand-edited, cut off, binary, huge or not files
// at all: each is read to a defined result or fails with a code, never hangs or crashes.

#include "Failure.h"
#include "FailureCodeOf.h"
#include "Settings.h"
#include "WordFile.h"
#include "WordTable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray randomBytes(qsizetype size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xff);
    return bytes;
}

// A device that hands out size bytes of pattern repeated, made as they are read: gigabytes
// of input without holding them.
class StreamDevice : public QIODevice {
public:
    StreamDevice(const QByteArray& pattern, qint64 size)
        : m_pattern(pattern.repeated(64 * 1024 / pattern.size() + 1)), m_size(size)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min(maxSize, m_size - m_pos);
        const auto period = static_cast<qint64>(m_pattern.size());
        for (qint64 done = 0; done < n;) {
            const qint64 offset = (m_pos + done) % period;
            const qint64 piece = std::min(n - done, period - offset);
            std::memcpy(data + done, m_pattern.constData() + offset, static_cast<size_t>(piece));
            done += piece;
        }
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_pattern;
    qint64 m_size;
    qint64 m_pos = 0;
};

// The process's peak resident memory so far, in MiB.
double peakMemoryMiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A sparse file: size bytes of holes, with tail written at the end.
void writeSparse(const QString& path, qint64 size, const QByteArray& tail = {})
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size - tail.size()));
    QVERIFY(file.seek(size - tail.size()));
    QCOMPARE(file.write(tail), tail.size());
}

// While a test opens a FIFO (path; none when empty), this keeps trying to open its writing end
// after a grace time. A reader that blocked in open() is freed that way, and the test fails instead
// of hanging.
class FifoRescue {
public:
    explicit FifoRescue(const QByteArray& path)
        : m_thread([this, path] {
              if (path.isEmpty())
                  return;
              for (int i = 0; i < 500 && !m_done; ++i) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
                  if (i < 200)
                      continue; // 2 s of grace
                  const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      m_rescued = true;
                      ::close(fd);
                      return;
                  }
              }
          })
    {
    }
    ~FifoRescue()
    {
        m_done = true;
        m_thread.join();
    }
    bool rescued() const { return m_rescued; }

private:
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_rescued{false};
    std::thread m_thread;
};

} // namespace

class TestHostileFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void loadsOddVocabularies_data();
    void loadsOddVocabularies();
    void randomBytesLoadWithoutHarm();
    void hugeInputsStayBounded_data();
    void hugeInputsStayBounded();
    void hugeStreamsStayBounded_data();
    void hugeStreamsStayBounded();
    void fieldsPastTheBudgetAreLeftOut();
    void utf16StaysBounded_data();
    void utf16StaysBounded();
    void manyFieldsFillTheTableOnly();
    void notAFileFails_data();
    void notAFileFails();
    void settingsNumbers_data();
    void settingsNumbers();
    void hugeSettingsFile();
    void settingsNotAFileFails_data();
    void settingsNotAFileFails();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void TestHostileFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestHostileFiles::loadsOddVocabularies_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("0 bytes") << QByteArray() << QStringList{};
    QTest::newRow("NUL bytes are characters")
        << QByteArray("ki\0ssa\r\n\0\r\n", 11)
        << QStringList{QString("ki") + QChar(0) + "ssa", QString(QChar(0))};
    QTest::newRow("a stray quote at the start")
        << QByteArray("\"kissa\r\nkoira\r\n") << QStringList{"kissa", "koira"};
    QTest::newRow("a lone quote") << QByteArray("\"") << QStringList{""};
    QTest::newRow("only line ends") << QByteArray("\r\n\n\r") << QStringList{"", "", ""};
    QTest::newRow("only commas") << QByteArray(",,,") << QStringList{"", "", ""};
    QTest::newRow("only blanks") << QByteArray("   \t ") << QStringList{""};
}

void TestHostileFiles::loadsOddVocabularies()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, words);
    const QString file = path(QStringLiteral("odd.sto"));
    writeBytes(file, bytes);

    QCOMPARE(readWordListFile(file, nullptr, {}), words);
    WordTable table;
    table.fill({"vanha1", "vanha2", "vanha3", "vanha4"});
    LoadWordTable(file, table);
    QCOMPARE(table.WordCount, words.size());
    QCOMPARE(table.WordIndex, 0);
    for (int i = 0; i < words.size(); ++i)
        QCOMPARE(table.entry(i), words.at(i));
    for (int i = static_cast<int>(words.size()); i < 4; ++i)
        QCOMPARE(table.entry(i), QStringLiteral("vanha%1").arg(i + 1));
}

void TestHostileFiles::randomBytesLoadWithoutHarm()
{
    // Binary files, every byte value among them: each byte is one character, so the words
    // together never hold more characters than the file has bytes.
    QByteArray every(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        every[b] = static_cast<char>(b);
    const QList<QByteArray> files{every, randomBytes(100000, 1), randomBytes(3, 2),
                                  randomBytes(65537, 3)};
    for (const QByteArray& bytes : files) {
        const QString file = path(QStringLiteral("binary.sto"));
        writeBytes(file, bytes);
        const QStringList words = readWordListFile(file, nullptr, {});
        qsizetype characters = 0;
        for (const QString& word : words)
            characters += word.size();
        QVERIFY(characters <= bytes.size());
        WordTable table;
        LoadWordTable(file, table);
        QCOMPARE(table.WordCount, std::min<qsizetype>(words.size(), WordTable::Capacity));
        QCOMPARE(table.WordIndex, 0);
    }
}

// Each reaches its words fast, keeping one field's bound of a line without an end; the holes
// of a sparse file are passed over, not read.
void TestHostileFiles::hugeInputsStayBounded_data()
{
    constexpr qint64 GiB = 1024LL * 1024 * 1024;
    QTest::addColumn<qint64>("holes"); // a sparse file of this size, else 10 MB of "a"
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QStringList>("words");
    const QString nuls(FieldBound, QChar(0));
    QTest::newRow("one line of 10 MB")
        << qint64(0) << QByteArray() << QStringList{QString(FieldBound, u'a')};
    QTest::newRow("64 GB sparse") << 64 * GiB << QByteArray() << QStringList{nuls};
    QTest::newRow("1 GB sparse, no line end") << GiB << QByteArray("x") << QStringList{nuls};
    QTest::newRow("1 GB sparse, then words")
        << GiB << QByteArray("\r\nkissa\r\n\xe4iti") << QStringList{nuls, "kissa", "äiti"};
}

void TestHostileFiles::hugeInputsStayBounded()
{
    QFETCH(qint64, holes);
    QFETCH(QByteArray, tail);
    QFETCH(QStringList, words);
    const QString file = path(QStringLiteral("iso.sto"));
    if (holes > 0)
        writeSparse(file, holes, tail);
    else
        writeBytes(file, QByteArray(10 * 1024 * 1024, 'a'));

    QElapsedTimer timer;
    timer.start();
    WordTable table;
    LoadWordTable(file, table);
    QCOMPARE(table.WordCount, words.size());
    for (int i = 0; i < words.size(); ++i)
        QCOMPARE(table.entry(i), words.at(i));
    QCOMPARE(readWordListFile(file, nullptr, {}), words);
    // Well under a second here; the bound is for a busy machine and the sanitized build.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
}

// A gigabyte, streamed: the table gets the first 32,767 fields or one field's bound, and the
// rest is read without being held.
void TestHostileFiles::hugeStreamsStayBounded_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    QTest::newRow("1 GB of short lines")
        << QByteArray("kissa\r\n") << WordTable::Capacity << "kissa";
    QTest::newRow("1 GB without a line end") << QByteArray("a") << 1 << QString(FieldBound, u'a');
}

void TestHostileFiles::hugeStreamsStayBounded()
{
    QFETCH(QByteArray, pattern);
    QFETCH(int, count);
    QFETCH(QString, last);
    const double before = peakMemoryMiB();
    StreamDevice device(pattern, 1024LL * 1024 * 1024);
    WordTable table;
    loadWordTableFrom(device, QStringLiteral("virta.sto"), table);
    QCOMPARE(table.WordCount, count);
    QCOMPARE(table.entry(count - 1), last);
    QVERIFY(device.atEnd());
    // The table's text and one chunk at most, far from the gigabyte.
    const double grown = peakMemoryMiB() - before;
    QVERIFY2(grown < 64, qPrintable(QString::number(grown)));
}

// 200 fields of 65,536 NUL bytes would be 12.5 MiB: the load stops storing at the field that
// would take it past 8 MiB, and leaves that one and the rest out.
void TestHostileFiles::fieldsPastTheBudgetAreLeftOut()
{
    const QString file = path(QStringLiteral("budjetti.sto"));
    {
        QFile sparse(file);
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        for (qint64 i = 1; i <= 200; ++i) {
            QVERIFY(sparse.seek(i * (FieldBound + 1) - 1));
            QVERIFY(sparse.putChar('\n'));
        }
    }
    WordTable table;
    table.fill({"vanha"});
    LoadWordTable(file, table);
    const int fit = static_cast<int>(WordTable::TextBudget / FieldBound);
    QCOMPARE(table.WordCount, fit);
    QCOMPARE(table.entry(fit - 1), QString(FieldBound, QChar(0)));
    QCOMPARE(table.entry(fit), QString());
    // The editor holds every field.
    QCOMPARE(readWordListFile(file, nullptr, {}).size(), 200);
}

// text in UTF-16 LE, after a byte-order mark when asked for.
QByteArray utf16le(const QString& text, bool mark = true)
{
    QByteArray bytes = mark ? QByteArray("\xff\xfe") : QByteArray();
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xff);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

// A UTF-16 file keeps the bounds of any other: its fields are held as UTF-8 (at most 65,536
// bytes), the table's budget is of characters, and its holes are passed over. A field of NUL
// characters (from a hole, say) is no word to play; the editor lists it, cut to its bound.
void TestHostileFiles::utf16StaysBounded_data()
{
    constexpr qint64 GiB = 1024LL * 1024 * 1024;
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qint64>("holes"); // NUL bytes after the head
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<int>("read");           // by the editor
    QTest::addColumn<QStringList>("listed"); // by the editor, from the first

    const QString longField(FieldBound, u'a');
    const QString nuls(FieldBound, QChar(0));
    QTest::newRow("one line of 10 MB")
        << utf16le(QString(5 * 1024 * 1024, u'a')) << qint64(0) << QByteArray() << 1
        << QStringList{longField} << 1 << QStringList{longField};
    QTest::newRow("1 GB sparse, then words") << utf16le(QStringLiteral("kissa\r\n")) << GiB
                                             << utf16le(QStringLiteral("\r\nkoira\r\näiti"), false)
                                             << 3 << QStringList{"kissa", "koira", "äiti"} << 4
                                             << QStringList{"kissa", nuls, "koira", "äiti"};
    QTest::newRow("a hole after an odd byte")
        << (utf16le(QStringLiteral("kissa\r\n")) + 'x') << GiB - 1
        << utf16le(QStringLiteral("\r\nkoira"), false) << 2 << QStringList{"kissa", "koira"} << 3
        << QStringList{"kissa", "x" + nuls.first(FieldBound - 1), "koira"};
    // 200 fields of 65,536 letters: 8 MiB hold 128 of them, the editor takes all.
    QTest::newRow("fields past the budget")
        << utf16le((longField + QStringLiteral("\r\n")).repeated(200)) << qint64(0) << QByteArray()
        << static_cast<int>(WordTable::TextBudget / FieldBound) << QStringList{longField} << 200
        << QStringList{longField};
}

void TestHostileFiles::utf16StaysBounded()
{
    QFETCH(QByteArray, head);
    QFETCH(qint64, holes);
    QFETCH(QByteArray, tail);
    QFETCH(int, loaded);
    QFETCH(QStringList, first);
    QFETCH(int, read);
    QFETCH(QStringList, listed);
    const QString file = path(QStringLiteral("unicode.sto"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(head), head.size());
        QVERIFY(out.resize(head.size() + holes));
        QVERIFY(out.seek(head.size() + holes));
        QCOMPARE(out.write(tail), tail.size());
    }
    QElapsedTimer timer;
    timer.start();
    WordTable table;
    LoadWordTable(file, table);
    QCOMPARE(table.WordCount, loaded);
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(table.entry(i), first.at(i));
    const QStringList words = readWordListFile(file, nullptr, {});
    QCOMPARE(words.size(), read);
    QCOMPARE(words.mid(0, listed.size()), listed);
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
}

void TestHostileFiles::manyFieldsFillTheTableOnly()
{
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += 'w' + QByteArray::number(i) + (i % 3 == 0 ? "\r\n" : ",");
    const QString file = path(QStringLiteral("many.sto"));
    writeBytes(file, bytes);

    WordTable table;
    LoadWordTable(file, table);
    QCOMPARE(table.WordCount, WordTable::Capacity);
    QCOMPARE(table.entry(0), QStringLiteral("w0"));
    QCOMPARE(table.entry(WordTable::Capacity - 1), QStringLiteral("w32766"));
    // The editor takes every field.
    const QStringList words = readWordListFile(file, nullptr, {});
    QCOMPARE(words.size(), 100000);
    QCOMPARE(words.last(), QStringLiteral("w99999"));
}

void TestHostileFiles::notAFileFails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("FIFO without a writer") << "fifo";
    QTest::newRow("/dev/zero") << "/dev/zero";
    QTest::newRow("/dev/null") << "/dev/null";
}

void TestHostileFiles::notAFileFails()
{
    QFETCH(QString, kind);
    QString file = kind;
    if (kind == QLatin1String("folder")) {
        file = path(QStringLiteral("kansio.sto"));
        QVERIFY(QDir().mkdir(file));
    } else if (kind == QLatin1String("fifo")) {
        file = path(QStringLiteral("putki.sto"));
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    }
    const FifoRescue rescue(kind == QLatin1String("fifo") ? QFile::encodeName(file) : QByteArray());

    WordTable table;
    table.fill({"vanha"});
    QCOMPARE(codeOf([&] { LoadWordTable(file, table); }), FailureCode::PathFileAccess);
    QCOMPARE(table.WordCount, 1);
    QCOMPARE(table.entry(0), QStringLiteral("vanha"));
    QCOMPARE(codeOf([&] { readWordListFile(file, nullptr, {}); }), FailureCode::PathFileAccess);
    QVERIFY2(!rescue.rescued(), "the open waited for a writer");

    // A link counts as what it names.
    const QString link = path(QStringLiteral("linkki.sto"));
    QVERIFY(QFile::link(file, link));
    QCOMPARE(codeOf([&] { readWordListFile(link, nullptr, {}); }), FailureCode::PathFileAccess);
}

void TestHostileFiles::settingsNumbers_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<float>("top");  // as read
    QTest::addColumn<float>("used"); // after the clamp
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("Top=1e39") << QByteArray("Top=1e39") << inf << PositionLimitTwips;
    QTest::newRow("Top=-1e39") << QByteArray("Top=-1e39") << -inf << -PositionLimitTwips;
    QTest::newRow("Top=nan") << QByteArray("Top=nan") << 0.0f << 0.0f;
    QTest::newRow("Top=99999999999999999999")
        << QByteArray("Top=99999999999999999999") << 1e20f << PositionLimitTwips;
    QTest::newRow("Top=1e-50") << QByteArray("Top=1e-50") << 0.0f << 0.0f;
    QTest::newRow("Top=0x10") << QByteArray("Top=0x10") << 0.0f << 0.0f;
    QTest::newRow("NUL in the number") << QByteArray("Top=12") + '\0' + "34" << 12.0f << 12.0f;
}

void TestHostileFiles::settingsNumbers()
{
    QFETCH(QByteArray, line);
    QFETCH(float, top);
    QFETCH(float, used);
    const QString file = path(QStringLiteral("jorva95.ini"));
    writeBytes(file, "[Main]\r\n" + line + "\r\nLeft=nan\r\n");
    SettingsValues values;
    values.Top = 123;
    values.Left = 456;
    readSettingsFile(file, values);
    QCOMPARE(values.Top, top);
    QCOMPARE(values.Left, 0.0f);
    QCOMPARE(usablePosition(values.Top), used);
}

void TestHostileFiles::hugeSettingsFile()
{
    // 5 MB of lines that are no settings, one of 1 MB among them, with the keys at the end.
    QByteArray bytes = "[Main]\r\n";
    bytes += "Sanasto=" + QByteArray(1024 * 1024, 'x') + "\r\n";
    while (bytes.size() < 5 * 1024 * 1024)
        bytes += "Muu=ei mitään tällaista\r\n";
    bytes += "Top=15\r\nLeft=30\r\nSanasto=/tmp/oma.sto\r\nExeDir=/tmp/\r\n";
    const QString file = path(QStringLiteral("jorva95.ini"));
    writeBytes(file, bytes);

    QElapsedTimer timer;
    timer.start();
    SettingsValues values;
    readSettingsFile(file, values);
    QCOMPARE(values.Top, 15.0f);
    QCOMPARE(values.Left, 30.0f);
    QCOMPARE(values.Sanasto, QStringLiteral("/tmp/oma.sto"));
    QCOMPARE(values.ExeDir, QStringLiteral("/tmp/"));
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
}

void TestHostileFiles::settingsNotAFileFails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("FIFO without a writer") << "fifo";
}

void TestHostileFiles::settingsNotAFileFails()
{
    QFETCH(QString, kind);
    const QString file = path(QStringLiteral("jorva95.ini"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(file));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    const FifoRescue rescue(kind == QLatin1String("fifo") ? QFile::encodeName(file) : QByteArray());
    SettingsValues values;
    values.Sanasto = QStringLiteral("ennallaan");
    QCOMPARE(codeOf([&] { readSettingsFile(file, values); }), FailureCode::PathFileAccess);
    QCOMPARE(values.Sanasto, QStringLiteral("ennallaan"));
    QVERIFY2(!rescue.rescued(), "the open waited for a writer");
}

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
