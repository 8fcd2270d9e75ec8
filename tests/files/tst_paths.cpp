// ProgramDir and the path helpers of the caption and the default-vocabulary item.

#include "Paths.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Checks three path helpers by comparing plain strings and the current directory. The slots
// lastComponent and defaultVocabulary run once for each row that the _data slot of the same name
// adds; their paths are only text, so no such file has to exist. programDirEndsInOneSlash instead
// moves the current directory, which the whole process shares, and therefore puts the old one back
// at its end.
class TestPaths : public QObject {
    Q_OBJECT

private slots:
    void programDirEndsInOneSlash();
    void lastComponent_data();
    void lastComponent();
    void defaultVocabulary_data();
    void defaultVocabulary();
};

void TestPaths::programDirEndsInOneSlash()
{
    const QString start = QDir::currentPath();
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    // Compared with a fresh currentPath() rather than dir.path(), because the two can be spelled
    // differently when the temporary folder is reached through a symbolic link.
    QCOMPARE(ProgramDir(), QDir::currentPath() + QLatin1Char('/'));
    // Recomputed at each call: it follows the current directory.
    QVERIFY(QDir::setCurrent(QStringLiteral("/")));
    // The root path already ends in a slash, so appending one without looking would give "//".
    QCOMPARE(ProgramDir(), QStringLiteral("/"));
    QVERIFY(QDir::setCurrent(start));
}

void TestPaths::lastComponent_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("last");
    QTest::newRow("full path") << "/home/pelaaja/eläimet.sto"
                               << "eläimet.sto";
    QTest::newRow("bare name") << "omasana.sto"
                               << "omasana.sto";
    QTest::newRow("folder") << "/home/pelaaja/"
                            << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPaths::lastComponent()
{
    QFETCH(QString, path);
    QFETCH(QString, last);
    QCOMPARE(lastPathComponent(path), last);
}

void TestPaths::defaultVocabulary_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("isDefault");
    QTest::newRow("in a folder") << "/home/pelaaja/jorva95.dic" << true;
    QTest::newRow("bare name") << "jorva95.dic" << true;
    QTest::newRow("the last 11 characters count") << "/x/omajorva95.dic" << true;
    QTest::newRow("other case") << "/home/pelaaja/JORVA95.DIC" << false;
    QTest::newRow("another list") << "/home/pelaaja/eläimet.sto" << false;
    QTest::newRow("empty") << "" << false;
}

void TestPaths::defaultVocabulary()
{
    QFETCH(QString, path);
    QFETCH(bool, isDefault);
    QCOMPARE(isDefaultVocabulary(path), isDefault);
}

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
