// The program's file dialog leaves no state of its own in the user's configuration folder, and
// takes none from what other Qt programs left there: the game's New vocabulary dialog is opened
// and cancelled in the real program (dialogrun_probe), with a home folder of the test's own.

#include "FileBytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

constexpr int Patience = 60000;

// Every file under folder, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator all(folder, QDir::Files | QDir::Hidden | QDir::System,
                     QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString path = all.next();
        files.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return files;
}

} // namespace

class TestDialogState : public QObject {
    Q_OBJECT
private slots:
    void dialogLeavesTheConfigurationAlone_data();
    void dialogLeavesTheConfigurationAlone();
};

void TestDialogState::dialogLeavesTheConfigurationAlone_data()
{
    QTest::addColumn<QByteArray>("store");
    QTest::newRow("no store") << QByteArray();
    // As another Qt program leaves it: a list view and folders of its own.
    QTest::newRow("another program's store")
        << QByteArray("[FileDialog]\nhistory=file:///muu/kansio\nlastVisited=file:///muu/kansio\n"
                      "qtVersion=6.4.2\nsidebarWidth=300\nviewMode=List\n");
}

void TestDialogState::dialogLeavesTheConfigurationAlone()
{
    QFETCH(QByteArray, store);
    QTemporaryDir home;
    const QString config = home.filePath(".config");
    QVERIFY(QDir().mkpath(config));
    if (!store.isEmpty())
        writeFile(config + QStringLiteral("/QtProject.conf"), store);
    QTemporaryDir gameDir;
    writeFile(gameDir.filePath("jorva95.dic"), "kissa\r\nkoira\r\nhevonen\r\n");
    const QMap<QString, QByteArray> before = filesUnder(config);

    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    game.setProcessEnvironment(env);
    game.setWorkingDirectory(gameDir.path());
    game.start(QStringLiteral(JORVASTE_DIALOGRUN_PROBE));
    QVERIFY(game.waitForStarted(Patience));
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += game.readAllStandardOutput()).contains("closed\n"),
                             Patience);
    // Qt's own default view, not the one the other program chose.
    QVERIFY2(output.contains("view detail\n"), output.constData());
    ::kill(static_cast<pid_t>(game.processId()), SIGTERM);
    QVERIFY(game.waitForFinished(Patience));
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);

    // The configuration folder as it was, and no store of the dialog's anywhere in the home.
    QCOMPARE(filesUnder(config), before);
    const QStringList everything = filesUnder(home.path()).keys();
    QVERIFY2(everything.filter(QStringLiteral("QtProject")).size() == (store.isEmpty() ? 0 : 1),
             qPrintable(everything.join(u' ')));
}

QTEST_GUILESS_MAIN(TestDialogState)
#include "tst_dialogstate.moc"
