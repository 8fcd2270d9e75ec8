// Failure codes: how each way a file can fail reaches the user.

#include "Failure.h"
#include "FailureCodeOf.h"
#include "Settings.h"
#include "WordFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <unistd.h>

namespace {

void touch(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("kissa\r\n");
}

} // namespace

class TestFailure : public QObject {
    Q_OBJECT

private slots:
    void init();
    void messages_data();
    void messages();
    void fileFailures();
    void permissionDenied();
    void diskFull();
};

// Nothing here may print to the console (Qt warns, for instance, about an empty file name).
void TestFailure::init()
{
    // The setting lasts for one test function only, so it is made here, where QtTest comes before
    // each of them.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestFailure::messages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Code 53 has a text of its own that names the path. Code 76 gets the general text, which
    // gives only the number, though the test passes a path there too.
    QTest::newRow("missing file") << 53 << "Tiedostoa /home/pää/sanat.sto ei löydy.";
    QTest::newRow("other code") << 76 << "Tapahtui virhe. Virhekoodi on 76";
}

void TestFailure::messages()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    const Failure failure(code, QStringLiteral("/home/pää/sanat.sto"));
    QCOMPARE(failure.message(), text);
    QCOMPARE(failure.path(), QStringLiteral("/home/pää/sanat.sto"));
}

void TestFailure::fileFailures()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString missing = dir.filePath(QStringLiteral("puuttuu.sto"));
    const QString inMissingFolder = dir.filePath(QStringLiteral("kansio/sanat.sto"));
    touch(dir.filePath(QStringLiteral("tiedosto")));
    // A plain file stands where a folder is needed, so nothing can be created under this path;
    // saving reports it like a folder that does not exist.
    const QString underAFile = dir.filePath(QStringLiteral("tiedosto/sanat.sto"));
    SettingsValues values;

    // Reading gives the same code whether the file or its whole folder is absent. Saving tells
    // them apart below: a new file need not exist yet, but its folder must, hence PathNotFound.
    QCOMPARE(codeOf([&] { readWordListFile(missing); }), FailureCode::FileNotFound);
    QCOMPARE(codeOf([&] { readWordListFile(inMissingFolder); }), FailureCode::FileNotFound);
    QCOMPARE(codeOf([&] { readSettingsFile(missing, values); }), FailureCode::FileNotFound);
    QCOMPARE(codeOf([&] { readWordListFile(folder); }), FailureCode::PathFileAccess);
    QCOMPARE(codeOf([&] { saveWordListFile(inMissingFolder, {"a"}); }), FailureCode::PathNotFound);
    QCOMPARE(codeOf([&] { saveWordListFile(underAFile, {"a"}); }), FailureCode::PathNotFound);
    QCOMPARE(codeOf([&] { writeSettingsFile(inMissingFolder, values, u'.'); }),
             FailureCode::PathNotFound);
    QCOMPARE(codeOf([&] { saveWordListFile(folder, {"a"}); }), FailureCode::PathFileAccess);
    QCOMPARE(codeOf([&] { saveWordListFile(QString(), {"a"}); }), FailureCode::PathFileAccess);
    // The save aimed at the folder itself must fail without removing or replacing it.
    QVERIFY(QDir(folder).exists());
}

void TestFailure::permissionDenied()
{
    if (geteuid() == 0)
        QSKIP("permissions do not bind root");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sanat.sto"));
    touch(path);
    // The owner keeps the right to write but not to read, so the file is there and opening it for
    // reading is refused.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    QCOMPARE(codeOf([&] { readWordListFile(path); }), FailureCode::PermissionDenied);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QDir(dir.path()).mkdir(QStringLiteral("lukittu"));
    const QString locked = dir.filePath(QStringLiteral("lukittu"));
    // The folder can still be listed and entered, so its path is found, but no file can be created
    // in it. That must give PermissionDenied, not PathNotFound.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QCOMPARE(codeOf([&] { saveWordListFile(locked + QStringLiteral("/a.sto"), {"a"}); }),
             FailureCode::PermissionDenied);
    // Write permission is put back before QTemporaryDir removes the folder at the end of the test.
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestFailure::diskFull()
{
    // /dev/full fails every write with "no space left on device".
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly))
        QSKIP("no /dev/full here");
    // These few bytes only reach QFile's buffer, so the write itself can succeed; the device
    // refuses them at flush, which leaves the error in the file object for failureFromFile to turn
    // into a code.
    full.write("kissa\r\n");
    QVERIFY(!full.flush());
    QCOMPARE(failureFromFile(full, full.fileName(), false).code(), FailureCode::DiskFull);
}

QTEST_GUILESS_MAIN(TestFailure)
#include "tst_failure.moc"
