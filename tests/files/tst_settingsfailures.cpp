// The settings file when the disk says no: the exit's write into a read-only folder or file,
// onto a folder of that name, onto a full disk, and a settings file that may not be read.
// Each failure carries the code the user is shown, and the file that was there stays whole.
// As root the permission bits are made to bind (FileAccessAsUser.h).

#include "Failure.h"
#include "FailureCodeOf.h"
#include "FileAccessAsUser.h"
#include "FullDisk.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Makes writes and one read of the settings file fail on a real file system, then checks the code
// thrown and what was left behind. failedWrite turns each fault into a prepared folder, lists its
// entries, tries the write and compares the old bytes and the entries afterwards. initTestCase,
// which QTest runs first, finds out whether permission bits bind this process, and the cases that
// rely on them are skipped if they do not. The faults pass through the data table as int.
enum Fault { ReadOnlyFolder, ReadOnlyFile, FolderAsFile, DiskFull };

const QByteArray
    EarlierBytes("[Main]\r\nTop=100\r\nLeft=200\r\nSanasto=/a/b.sto\r\nExeDir=/a/\r\n");

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList entries(const QString& folder)
{
    // Hidden and system entries are listed too, so a leftover temporary file whose name starts
    // with a dot would also be noticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

class TestSettingsFailures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void failedWrite_data();
    void failedWrite();
    void unreadableFile();

private:
    bool m_asUser = false;
    QString m_whyNotAsUser;
};

void TestSettingsFailures::initTestCase()
{
    m_asUser = fileAccessAsUser(&m_whyNotAsUser);
    if (!m_asUser)
        qInfo("read-only cases will be skipped: %s", qPrintable(m_whyNotAsUser));
}

void TestSettingsFailures::failedWrite_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("code");
    QTest::newRow("read-only folder") << int(ReadOnlyFolder) << FailureCode::PermissionDenied;
    QTest::newRow("read-only file") << int(ReadOnlyFile) << FailureCode::PermissionDenied;
    QTest::newRow("folder named as the file") << int(FolderAsFile) << FailureCode::PathFileAccess;
    QTest::newRow("full disk") << int(DiskFull) << FailureCode::DiskFull;
}

void TestSettingsFailures::failedWrite()
{
    QFETCH(int, fault);
    QFETCH(int, code);
    if ((fault == ReadOnlyFolder || fault == ReadOnlyFile) && !m_asUser)
        QSKIP(qPrintable(QStringLiteral("permission bits do not bind this process: ") +
                         m_whyNotAsUser));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("asetukset"));
    const QString target = folder + QStringLiteral("/jorva95.ini");
    // The file whose bytes must survive. It is the target itself except for FolderAsFile, where
    // the target is a folder and the file lies inside it.
    QString earlier = target;
    std::unique_ptr<FullDisk> disk; // unmounted before dir goes
    // So that dir can be removed, whatever failed.
    const auto restore = qScopeGuard([&folder] {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    });
    switch (fault) {
    case ReadOnlyFolder:
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeBytes(target, EarlierBytes));
        // Without write permission no entry can be added to or replaced in the folder. The execute
        // bit stays, because without it the old file could not be reached for the comparison.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        break;
    case ReadOnlyFile:
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeBytes(target, EarlierBytes));
        // The folder stays writable, so on Unix a rename over the file would still succeed. The
        // refusal expected here means that the writer has to respect the permissions of the file
        // itself.
        QFile::setPermissions(target, QFileDevice::ReadOwner);
        break;
    case FolderAsFile:
        QVERIFY(QDir().mkpath(target));
        // A file inside keeps the folder from being empty, so an attempt to replace or remove it
        // cannot pass unnoticed.
        earlier = target + QStringLiteral("/muuta.txt");
        QVERIFY(writeBytes(earlier, EarlierBytes));
        break;
    case DiskFull:
        disk = std::make_unique<FullDisk>(folder);
        if (!disk->mounted())
            QSKIP(qPrintable(disk->whyNot()));
        // The old file must be written before fill() uses up the remaining space.
        QVERIFY(writeBytes(target, EarlierBytes));
        QVERIFY(disk->fill());
        break;
    }
    const QStringList before = entries(folder);

    // A longer file than the one there, as a real exit would write.
    const SettingsValues values{1440, 2880, dir.filePath(QStringLiteral("sanat.sto")),
                                dir.path() + u'/'};
    // Stays 0 if nothing is thrown, which matches no expected code and fails the comparison below.
    int failed = 0;
    try {
        writeSettingsFile(target, values, QLatin1Char('.'));
    } catch (const Failure& failure) {
        failed = failure.code();
        QCOMPARE(failure.path(), target);
        QCOMPARE(failure.message(),
                 QStringLiteral("Tapahtui virhe. Virhekoodi on ") + QString::number(code));
    }
    QCOMPARE(failed, code);
    QCOMPARE(bytesOf(earlier), EarlierBytes);
    QCOMPARE(entries(folder), before);
}

void TestSettingsFailures::unreadableFile()
{
    if (!m_asUser)
        QSKIP(qPrintable(QStringLiteral("permission bits do not bind this process: ") +
                         m_whyNotAsUser));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jorva95.ini"));
    QVERIFY(writeBytes(path, EarlierBytes));
    // Write permission alone, so that opening the file for reading is what fails.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    SettingsValues values;
    values.Sanasto = QStringLiteral("ennallaan");
    QCOMPARE(codeOf([&] { readSettingsFile(path, values); }), FailureCode::PermissionDenied);
    // A failed read must leave the caller's values as they were.
    QCOMPARE(values.Sanasto, QStringLiteral("ennallaan"));
}

QTEST_GUILESS_MAIN(TestSettingsFailures)
#include "tst_settingsfailures.moc"
