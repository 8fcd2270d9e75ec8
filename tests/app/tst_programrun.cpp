#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "FileBytes.h"
#include "FullDisk.h"
#include "ProcessFiles.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Generous: the machine may be busy with other builds and tests.
constexpr int Patience = 60000;

// The built program, started in dir with the offscreen platform.
void start(QProcess& program, const QString& dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir);
    program.setProgram(QStringLiteral(JORVASTE95_BINARY));
    program.start();
}

void terminate(const QProcess& program)
{
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
}

// The bytes the process has read through read() and its kin, from any file.
qint64 bytesRead(const QProcess& program)
{
    const QByteArray read = procField(program.processId(), QStringLiteral("io"), "rchar");
    return read.isEmpty() ? -1 : read.toLongLong();
}

enum class LoadWatch { Caught, Missed, NotSeen };

// Watches, closely, for the load of the vocabulary at path: caught with the file open, missed
// (the program read all its bytes and closed it between two looks, as a busy machine may let
// a short load do), or not seen before the program ended or the patience ran out. A
// vocabulary must be a regular file, so the load cannot be held open from outside; a large
// one keeps it open long enough to be seen.
LoadWatch watchLoad(const QProcess& program, const QString& path)
{
    const qint64 size = QFileInfo(path).size();
    QDeadlineTimer deadline(Patience);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        if (holdsOpen(program.processId(), path))
            return LoadWatch::Caught;
        if (bytesRead(program) >= size)
            return LoadWatch::Missed;
        ::usleep(200);
    }
    return LoadWatch::NotSeen;
}

// Starts the program in dir and watches until its load of the vocabulary at path is seen
// open. A load missed is started again, so that the test surely meets it.
bool startAndCatchLoad(QProcess& program, const QString& dir, const QString& path)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        start(program, dir);
        if (!program.waitForStarted(Patience))
            return false;
        const LoadWatch watch = watchLoad(program, path);
        if (watch != LoadWatch::Missed)
            return watch == LoadWatch::Caught;
        program.kill();
        program.waitForFinished(Patience);
    }
    return false;
}

void sendSignal(const QProcess& program, int number)
{
    ::kill(static_cast<pid_t>(program.processId()), number);
}

// Far more fields than the table holds, all of them read: the load takes long enough that
// the test sees the file open.
QByteArray largeVocabulary(int lines = 2000000)
{
    return QByteArray("sana\r\n").repeated(lines);
}

// Removes the folder at path (bytes) and everything in it, which QTemporaryDir cannot do for
// a name that is not UTF-8.
void removeTree(const QByteArray& path)
{
    if (DIR* dir = ::opendir(path.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            const QByteArray child = path + '/' + name;
            struct stat info {};
            if (::lstat(child.constData(), &info) == 0 && S_ISDIR(info.st_mode))
                removeTree(child);
            else
                ::unlink(child.constData());
        }
        ::closedir(dir);
    }
    ::rmdir(path.constData());
}

// Whether the program catches SIGTERM, so that a signal from now on goes to its exit step.
bool handlesTermination(const QProcess& program)
{
    const qulonglong caught =
        procField(program.processId(), QStringLiteral("status"), "SigCgt").toULongLong(nullptr, 16);
    return caught & (1ULL << (SIGTERM - 1));
}

// Start folders made by their bytes (Qt's text of a name that is not UTF-8 names no folder).
QString makeFolder(const QTemporaryDir& top, const QByteArray& name)
{
    const QByteArray path = QFile::encodeName(top.path()) + '/' + name;
    return ::mkdir(path.constData(), 0700) == 0 ? QFile::decodeName(path) : QString();
}

// Lets the child see permission bits as an ordinary user's program does, when the tests run
// as root: the two capabilities that pass every permission check leave its bounding set, so
// the program started does not get them back.
void asOrdinaryUser()
{
    if (::geteuid() != 0)
        return;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0)
            ::_exit(98);
}

// A start folder holding the default vocabulary and settings whose "ExeDir=" names target.
void prepareStartFolder(const QString& dir, const QString& target)
{
    writeFile(QDir(dir).filePath(QStringLiteral("jorva95.dic")), "sana\r\n");
    writeFile(QDir(dir).filePath(QStringLiteral("jorva95.ini")),
              "Sanasto=" + dir.toUtf8() + "/jorva95.dic\r\nExeDir=" + target.toUtf8() + "/\r\n");
}

// The names in a folder, hidden ones too.
QStringList namesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

// Sends a storm of termination signals, one kind after another, a millisecond apart, until
// count are sent or the program has ended.
void signalStorm(QProcess& program, int count)
{
    const int kinds[] = {SIGTERM, SIGHUP, SIGINT};
    for (int i = 0; i < count && program.state() == QProcess::Running; ++i) {
        sendSignal(program, kinds[i % 3]);
        ::usleep(1000);
    }
}

// Whether bytes are settings as the program writes them: five lines, the first "[Main]".
bool wholeSettings(const QByteArray& bytes)
{
    return bytes.startsWith("[Main]\r\nTop=") && bytes.count("\r\n") == 5 && bytes.endsWith("\r\n");
}

} // namespace

class TestProgramRun : public QObject {
    Q_OBJECT
private slots:
    void terminationWritesSettings_data();
    void terminationWritesSettings();
    void terminationEndsTheLoadAtOnce();
    void startsTwiceInAnyFolder_data();
    void startsTwiceInAnyFolder();
    void missingVocabularyEndsWithFailure();
    void failedWriteAfterTerminationEnds_data();
    void failedWriteAfterTerminationEnds();
    void exitWriteFollowsOnlyOwnLinks_data();
    void exitWriteFollowsOnlyOwnLinks();
    void signalStormEndsWithStatusZero_data();
    void signalStormEndsWithStatusZero();
    void waylandKeepsThePosition();
};

void TestProgramRun::terminationWritesSettings_data()
{
    QTest::addColumn<bool>("duringLoad");

    QTest::newRow("in play") << false;
    // The load stops, and the exit step writes the settings.
    QTest::newRow("while the vocabulary loads") << true;
}

void TestProgramRun::terminationWritesSettings()
{
    QFETCH(bool, duringLoad);

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("jorva95.ini"));
    const QString dic = dir.filePath(QStringLiteral("jorva95.dic"));
    // The loader reads some gigabytes a second: this one is open for some tens of ms.
    writeFile(dic, largeVocabulary(20000000));

    // The load is caught open and the program stopped there; should the load have ended
    // between the two, the run is tried again, so the signal surely meets the load.
    QProcess program;
    QByteArray created;
    for (int attempt = 0;; ++attempt) {
        QVERIFY2(attempt < 5, "the load was never caught open");
        QFile::remove(ini);
        QVERIFY(startAndCatchLoad(program, dir.path(), dic));
        sendSignal(program, SIGSTOP);
        QTRY_VERIFY_WITH_TIMEOUT(isStopped(program.processId()), Patience);
        if (!duringLoad || holdsOpen(program.processId(), dic))
            break;
        program.kill();
        program.waitForFinished(Patience);
    }
    // The settings file is created before the vocabulary is read.
    created = readFile(ini);
    QVERIFY2(created.startsWith("[Main]\r\nTop="), created.constData());
    QVERIFY(created.endsWith("\r\nSanasto=" + dir.path().toUtf8() +
                             "/jorva95.dic\r\nExeDir=" + dir.path().toUtf8() + "/\r\n"));
    // Mark the file so that only a write at exit can restore it.
    writeFile(ini, "merkki");

    if (duringLoad) {
        // Taken when the program goes on, in the middle of the load: the load stops and the
        // run ends through the exit step.
        terminate(program);
        sendSignal(program, SIGCONT);
    } else {
        sendSignal(program, SIGCONT);
        // Once the file is closed start-up runs to the first word without letting events
        // run, so the signal meets the game in play.
        QTRY_VERIFY_WITH_TIMEOUT(!holdsOpen(program.processId(), dic), Patience);
        QCOMPARE(program.state(), QProcess::Running);
        QCOMPARE(readFile(ini), QByteArray("merkki"));
        terminate(program);
    }
    QVERIFY(program.waitForFinished(Patience));

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Written back: the same five lines, the position as the window stood (whole pixels, so a
    // centred half twip may have moved to the pixel's twips).
    const QByteArray written = readFile(ini);
    const QList<QByteArray> before = created.split('\n');
    const QList<QByteArray> after = written.split('\n');
    QCOMPARE(after.size(), 6);
    QCOMPARE(after.mid(3), before.mid(3));
    QCOMPARE(after.front(), QByteArray("[Main]\r"));
    for (int line : {1, 2}) {
        const QByteArray key = line == 1 ? "Top=" : "Left=";
        QVERIFY(after[line].startsWith(key));
        // Written with the locale's separator, a point or a comma.
        const double was = before[line].mid(key.size()).chopped(1).replace(',', '.').toDouble();
        const double now = after[line].mid(key.size()).chopped(1).replace(',', '.').toDouble();
        QVERIFY2(qAbs(now - was) < 15, written.constData());
    }
}

void TestProgramRun::terminationEndsTheLoadAtOnce()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("jorva95.ini"));
    const QString dic = dir.filePath(QStringLiteral("oma.sto"));
    // Far more fields than the table holds, so that the signal comes early in the load (some
    // tens of ms here; tst_slowmedium slows the reads to meet every part of a load).
    writeFile(dic, largeVocabulary(40000000));
    const QByteArray settings = "[Main]\r\nTop=300\r\nLeft=600\r\nSanasto=" + dic.toUtf8() +
                                "\r\nExeDir=" + dir.path().toUtf8() + "/\r\n";
    writeFile(ini, "; " + settings); // rewritten at exit without the first line
    QProcess program;
    QVERIFY(startAndCatchLoad(program, dir.path(), dic));
    QElapsedTimer clock;
    clock.start();
    terminate(program);
    QVERIFY(program.waitForFinished(Patience));
    const qint64 took = clock.elapsed();
    QVERIFY2(took < 1000, QByteArray::number(took).constData());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(readFile(ini), settings);
}

void TestProgramRun::startsTwiceInAnyFolder_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<bool>("vocabularyElsewhere"); // the settings name a list in another folder

    QTest::newRow("comma") << QByteArray("pelit,2026") << false;
    QTest::newRow("comma, vocabulary elsewhere") << QByteArray("pelit,2026") << true;
    QTest::newRow("Cyrillic") << QStringLiteral("jv-Иван").toUtf8() << false;
    QTest::newRow("Cyrillic, vocabulary elsewhere") << QStringLiteral("jv-Иван").toUtf8() << true;
    QTest::newRow("bytes that are not UTF-8") << QByteArray("jv-\xe4\xf6") << false;
}

void TestProgramRun::startsTwiceInAnyFolder()
{
    QFETCH(QByteArray, folder);
    QFETCH(bool, vocabularyElsewhere);

    QTemporaryDir top;
    const QString dir = makeFolder(top, folder);
    QVERIFY(!dir.isEmpty());
    // The start folder holds the default vocabulary, or the settings name one elsewhere, in a
    // folder named the same way under the start folder.
    QVERIFY(!makeFolder(top, folder + "/" + folder).isEmpty());
    const QByteArray dicBytes = QFile::encodeName(top.path()) + '/' + folder +
                                (vocabularyElsewhere ? "/" + folder + "/oma.sto" : "/jorva95.dic");
    {
        QFile file(QFile::decodeName(dicBytes));
        const int fd = ::open(dicBytes.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0);
        QVERIFY(file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        file.write(largeVocabulary());
    }
    const QByteArray iniBytes = QFile::encodeName(top.path()) + '/' + folder + "/jorva95.ini";
    const auto iniText = [&] {
        QFile file;
        const int fd = ::open(iniBytes.constData(), O_RDONLY);
        if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return QByteArray();
        return file.readAll();
    };
    if (vocabularyElsewhere) {
        // As New vocabulary with the default-vocabulary tick leaves it, with the folder's own
        // text (UTF-8 in the file) for a name beyond Windows-1252.
        const QString text = QStringLiteral("[Main]\r\nSanasto=%1\r\nExeDir=%2/\r\n")
                                 .arg(QFile::decodeName(dicBytes), dir);
        const QByteArray bytes =
            text.contains(QLatin1Char(','))
                ? QStringLiteral("[Main]\r\n\"Sanasto=%1\"\r\n\"ExeDir=%2/\"\r\n")
                      .arg(QFile::decodeName(dicBytes), dir)
                      .toUtf8()
                : text.toUtf8();
        const int fd = ::open(iniBytes.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    }

    for (int run = 1; run <= 2; ++run) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setProgram(QStringLiteral(JORVASTE95_BINARY));
        // Started in the folder by its bytes: a shell's cd, as a user's terminal does it.
        program.setArguments({});
        program.setChildProcessModifier([&] {
            const QByteArray path = QFile::encodeName(top.path()) + '/' + folder;
            if (::chdir(path.constData()) != 0)
                ::_exit(99);
        });
        program.start();
        QVERIFY(program.waitForStarted(Patience));
        // A start that fails reports it and ends with status 1 on the signal, whenever it
        // comes; one that reaches the game (or is in its load) ends with 0 and writes the
        // settings. The signal waits until the program catches it, and a moment more.
        QTRY_VERIFY_WITH_TIMEOUT(handlesTermination(program), Patience);
        QTest::qWait(300);
        terminate(program);
        QVERIFY(program.waitForFinished(Patience));
        QCOMPARE(program.exitCode(), 0);
        const QByteArray written = iniText();
        QVERIFY2(written.startsWith("[Main]\r\nTop="), written.constData());
        QCOMPARE(written.count("\r\n"), 5);
        // The vocabulary as the start read it (the default one is named in the start folder,
        // or "./" there for a name that is not UTF-8), whole, quoted where it holds a comma.
        const QString sanasto = vocabularyElsewhere ? QFile::decodeName(dicBytes)
                                : folder == QString::fromUtf8(folder).toUtf8()
                                    ? dir + QStringLiteral("/jorva95.dic")
                                    : QStringLiteral("./jorva95.dic");
        const QString line = QStringLiteral("Sanasto=") + sanasto;
        const QString text = QString::fromUtf8(written);
        QVERIFY2(text.contains(QStringLiteral("\r\n") + line + QStringLiteral("\r\n")) ||
                     text.contains(QStringLiteral("\r\n\"") + line + QStringLiteral("\"\r\n")),
                 written.constData());
    }
    removeTree(QFile::encodeName(top.path()) + '/' + folder);
}

void TestProgramRun::missingVocabularyEndsWithFailure()
{
    QTemporaryDir dir;
    QProcess program;
    start(program, dir.path());
    QVERIFY(program.waitForStarted(Patience));
    // The failure's message box waits for an answer that no one gives here; a termination
    // signal ends the run from the box, still as a failed start. The settings file is made
    // just before the failed load, and no event runs between the two but in the box, so
    // the signal cannot come too early.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("jorva95.ini"))), Patience);
    terminate(program);
    QVERIFY(program.waitForFinished(Patience));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
}

void TestProgramRun::failedWriteAfterTerminationEnds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::newRow("folder removed while the game runs") << "removed" << 76;
    QTest::newRow("read-only folder") << "read-only" << 70;
    QTest::newRow("full disk") << "full" << 61;
}

void TestProgramRun::failedWriteAfterTerminationEnds()
{
    QFETCH(QString, kind);
    QFETCH(int, code);

    QTemporaryDir top;
    const QString startDir = top.filePath(QStringLiteral("peli"));
    const QString target = top.filePath(QStringLiteral("asetukset"));
    QVERIFY(QDir().mkpath(startDir));
    std::unique_ptr<FullDisk> disk;
    if (kind == QLatin1String("full")) {
        disk = std::make_unique<FullDisk>(target);
        if (!disk->mounted())
            QSKIP(qPrintable(disk->whyNot()));
    } else {
        QVERIFY(QDir().mkpath(target));
    }
    const QString ini = QDir(target).filePath(QStringLiteral("jorva95.ini"));
    const QByteArray earlier = "[Main]\r\nTop=1\r\nLeft=2\r\nSanasto=oma.sto\r\nExeDir=x/\r\n";
    writeFile(ini, earlier);
    if (disk)
        QVERIFY(disk->fill());
    if (kind == QLatin1String("read-only"))
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QStringList names = namesIn(target);
    prepareStartFolder(startDir, target);

    QProcess program;
    program.setChildProcessModifier(asOrdinaryUser);
    start(program, startDir);
    QVERIFY(program.waitForStarted(Patience));
    QTRY_VERIFY_WITH_TIMEOUT(handlesTermination(program), Patience);
    QTest::qWait(300);
    if (kind == QLatin1String("removed"))
        QVERIFY(QDir(target).removeRecursively());

    QElapsedTimer clock;
    clock.start();
    terminate(program);
    // Nobody answers a message box: the failure goes to standard error and the run ends.
    QVERIFY(program.waitForFinished(Patience));
    const qint64 took = clock.elapsed();
    QVERIFY2(took < 1000, QByteArray::number(took).constData());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString said = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(said.contains(QStringLiteral("Asetuksia ei voitu tallentaa tiedostoon ") + target +
                           QStringLiteral("/jorva95.ini (")) &&
                 said.contains(QStringLiteral("virhekoodi %1).").arg(code)),
             qPrintable(said));
    // Nothing torn: the earlier file whole and no temporary file beside it.
    if (kind == QLatin1String("removed")) {
        QVERIFY(!QFileInfo::exists(target));
    } else {
        QCOMPARE(readFile(ini), earlier);
        QCOMPARE(namesIn(target), names);
    }
    QFile::setPermissions(target,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestProgramRun::exitWriteFollowsOnlyOwnLinks_data()
{
    QTest::addColumn<QString>("kind");
    // A shared folder that another user can write to holds the settings file the exit writes.
    QTest::newRow("another user's link") << "foreign";
    QTest::newRow("the player's own link") << "own";
    QTest::newRow("plain file") << "plain";
}

void TestProgramRun::exitWriteFollowsOnlyOwnLinks()
{
    QFETCH(QString, kind);

    QTemporaryDir top;
    const QString startDir = top.filePath(QStringLiteral("peli"));
    const QString shared = top.filePath(QStringLiteral("jaettu"));
    QVERIFY(QDir().mkpath(startDir));
    QVERIFY(QDir().mkpath(shared));
    const QString ini = QDir(shared).filePath(QStringLiteral("jorva95.ini"));
    // A file of the player's that a link may name.
    const QString victim = top.filePath(QStringLiteral("oma-tiedosto"));
    const QByteArray victimBytes = "export PATH\n";
    writeFile(victim, victimBytes);
    if (kind == QLatin1String("plain")) {
        writeFile(ini, "vanha");
    } else {
        QVERIFY(QFile::link(victim, ini));
        if (kind == QLatin1String("foreign")) {
            // Owned by another user, as one planted by that user is.
            if (::lchown(QFile::encodeName(ini).constData(), 65534, 65534) != 0)
                QSKIP("cannot give the link to another user (not root)");
        }
    }
    prepareStartFolder(startDir, shared);

    QProcess program;
    start(program, startDir);
    QVERIFY(program.waitForStarted(Patience));
    QTRY_VERIFY_WITH_TIMEOUT(handlesTermination(program), Patience);
    QTest::qWait(300);
    terminate(program);
    QVERIFY(program.waitForFinished(Patience));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QString said = QString::fromUtf8(program.readAllStandardError());

    if (kind == QLatin1String("foreign")) {
        // Refused and reported like a failed write, naming the path; the link's target stays.
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(said.contains(QStringLiteral("Asetuksia ei voitu tallentaa tiedostoon ") + ini) &&
                     said.contains(QStringLiteral("virhekoodi 71")),
                 qPrintable(said));
        QCOMPARE(readFile(victim), victimBytes);
        QVERIFY(QFileInfo(ini).isSymLink());
        QCOMPARE(namesIn(shared), QStringList{QStringLiteral("jorva95.ini")});
        return;
    }
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(!said.contains(QStringLiteral("Asetuksia")), qPrintable(said));
    if (kind == QLatin1String("own")) {
        // Followed, as a dotfiles manager's link must be: the named file holds the settings.
        QVERIFY(QFileInfo(ini).isSymLink());
        QVERIFY2(wholeSettings(readFile(victim)), readFile(victim).constData());
    } else {
        QVERIFY2(wholeSettings(readFile(ini)), readFile(ini).constData());
        QCOMPARE(readFile(victim), victimBytes);
    }
    QCOMPARE(namesIn(shared), QStringList{QStringLiteral("jorva95.ini")});
}

void TestProgramRun::signalStormEndsWithStatusZero_data()
{
    QTest::addColumn<QString>("during");
    QTest::addColumn<int>("count");
    QTest::newRow("start-up's load, 10 signals") << "load" << 10;
    QTest::newRow("start-up's load, 30 signals") << "load" << 30;
    QTest::newRow("the editor's Open") << "open" << 30;
    QTest::newRow("the editor's Save") << "save" << 30;
    QTest::newRow("idle play") << "idle" << 30;
}

void TestProgramRun::signalStormEndsWithStatusZero()
{
    QFETCH(QString, during);
    QFETCH(int, count);

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("jorva95.ini"));
    const QString dic = dir.filePath(QStringLiteral("jorva95.dic"));
    const QString list = dir.filePath(QStringLiteral("oma.sto"));
    writeFile(dic, during == QLatin1String("load") ? largeVocabulary(40000000) : "sana\r\n");
    // A sorted list of distinct words, long enough that reading or saving it takes a while.
    QByteArray words;
    if (during == QLatin1String("open") || during == QLatin1String("save")) {
        for (int i = 0; i < 600000; ++i) {
            QByteArray word(6, 'a');
            for (int n = i, at = 5; at >= 0; --at, n /= 26)
                word[at] = char('a' + n % 26);
            words += word + "\r\n";
        }
        writeFile(list, words);
    }

    QProcess program;
    if (during == QLatin1String("open") || during == QLatin1String("save")) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("JORVASTE_PROBE_LIST"), list);
        env.insert(QStringLiteral("JORVASTE_PROBE_SAVE"),
                   during == QLatin1String("save") ? QStringLiteral("1") : QStringLiteral("0"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(dir.path());
        program.setProgram(QStringLiteral(JORVASTE_EDITORRUN_PROBE));
        program.start();
        QVERIFY(program.waitForStarted(Patience));
        const QByteArray mark = during == QLatin1String("save") ? "saving" : "reading";
        QByteArray said;
        QDeadlineTimer deadline(Patience);
        while (!said.contains(mark) && !deadline.hasExpired() &&
               program.state() == QProcess::Running) {
            program.waitForReadyRead(100);
            said += program.readAllStandardOutput();
        }
        QVERIFY2(said.contains(mark), said.constData());
    } else if (during == QLatin1String("load")) {
        QVERIFY(startAndCatchLoad(program, dir.path(), dic));
    } else {
        start(program, dir.path());
        QVERIFY(program.waitForStarted(Patience));
        QTRY_VERIFY_WITH_TIMEOUT(handlesTermination(program), Patience);
        QTest::qWait(300);
    }

    signalStorm(program, count);
    QVERIFY(program.waitForFinished(Patience));
    // Every signal after the first only asks again for the end under way.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(wholeSettings(readFile(ini)), readFile(ini).constData());
    if (!words.isEmpty()) {
        // The list as it was, or saved whole over itself (the same words), and no temporary
        // file beside it.
        QCOMPARE(readFile(list), words);
        QStringList expected{QStringLiteral("jorva95.dic"), QStringLiteral("jorva95.ini"),
                             QStringLiteral("oma.sto")};
        QCOMPARE(namesIn(dir.path()), expected);
    }
}

void TestProgramRun::waylandKeepsThePosition()
{
    // A Wayland compositor tells no client where its window stands: the position the player
    // left the window at in an X11 session must come through a run there unchanged.
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    if (weston.isEmpty())
        QSKIP("weston is not installed (scripts/lib/setup.sh installs it)");
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/platforms/libqwayland-generic.so")))
        QSKIP("Qt's Wayland plugin is not installed (qt6-wayland, scripts/lib/setup.sh)");

    QTemporaryDir runtime; // the compositor's socket
    QVERIFY(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.remove(QStringLiteral("DISPLAY"));
    QProcess compositor;
    compositor.setProcessEnvironment(env);
    compositor.setProgram(weston);
    compositor.setArguments({QStringLiteral("--backend=headless-backend.so"),
                             QStringLiteral("--use-pixman"), QStringLiteral("--socket=jorvaste"),
                             QStringLiteral("--idle-time=0")});
    compositor.start();
    QVERIFY(compositor.waitForStarted(Patience));
    const auto stopCompositor = qScopeGuard([&] {
        compositor.terminate();
        if (!compositor.waitForFinished(5000))
            compositor.kill();
    });
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(runtime.filePath(QStringLiteral("jorvaste"))),
                             Patience);

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("jorva95.ini"));
    writeFile(dir.filePath(QStringLiteral("jorva95.dic")), "sana\r\n");
    const QByteArray tail = "Sanasto=" + dir.path().toUtf8() +
                            "/jorva95.dic\r\nExeDir=" + dir.path().toUtf8() + "/\r\n";
    writeFile(ini, "[Main]\r\nTop=1500\r\nLeft=3000\r\n" + tail);

    QProcess program;
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("jorvaste"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // A sanitized run unwinds fully, so that the leak suppressions see the Wayland plugin's
    // frames behind the client library's allocations (tests/sanitizer/lsan.supp).
    if (env.contains(QStringLiteral("ASAN_OPTIONS")))
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                       QStringLiteral(":fast_unwind_on_malloc=0"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    program.setProgram(QStringLiteral(JORVASTE95_BINARY));
    program.start();
    QVERIFY(program.waitForStarted(Patience));
    QTRY_VERIFY_WITH_TIMEOUT(handlesTermination(program), Patience);
    // Shown and mapped by the compositor before the run ends.
    QTest::qWait(1000);
    QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
    terminate(program);
    QVERIFY(program.waitForFinished(Patience));
    QCOMPARE(program.exitCode(), 0);
    const QByteArray written = readFile(ini);
    QCOMPARE(written, "[Main]\r\nTop=1500\r\nLeft=3000\r\n" + tail);
}

QTEST_GUILESS_MAIN(TestProgramRun)
#include "tst_programrun.moc"
