/*
 * Checks which sound file belongs to each cue and that the path handed to a player is the one
 * SoundCues reports. A recording player collects paths instead of making sound. The last test
 * changes the current directory to show that the folder is settled when SoundCues is built.
 */
#include "Paths.h"
#include "SoundCue.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {
class RecordingPlayer : public CuePlayer {
public:
    void play(const QString& path) override { played << path; }
    QStringList played;
};
} // namespace

class tst_SoundCues : public QObject {
    Q_OBJECT
private slots:
    void table_data();
    void table();
    void pathsDoNotFollowTheCurrentDirectory();
};

void tst_SoundCues::table_data()
{
    QTest::addColumn<SoundCue>("cue");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("file");
    QTest::newRow("hit") << SoundCue::CueHit << 1 << "jrvasnd1.wav";
    QTest::newRow("miss") << SoundCue::CueMiss << 2 << "jrvasnd2.wav";
    QTest::newRow("win") << SoundCue::CueWin << 3 << "jrvasnd3.wav";
    QTest::newRow("loss") << SoundCue::CueLoss << 4 << "jrvasnd4.wav";
    QTest::newRow("new word") << SoundCue::CueNewWord << 5 << "jrvasnd5.wav";
}

void tst_SoundCues::table()
{
    QFETCH(SoundCue, cue);
    QFETCH(int, number);
    QFETCH(QString, file);
    QCOMPARE(static_cast<int>(cue), number);
    const SoundCues cues(QStringLiteral("/peli/"));
    // The folder already ends in a slash, and the file name follows it directly.
    QCOMPARE(cues.CuePath(cue), QStringLiteral("/peli/") + file);
    RecordingPlayer player;
    cues.PlayCue(cue, player);
    QCOMPARE(player.played, QStringList{QStringLiteral("/peli/") + file});
}

void tst_SoundCues::pathsDoNotFollowTheCurrentDirectory()
{
    QTemporaryDir start;
    QTemporaryDir later;
    const QString original = QDir::currentPath();
    QVERIFY(QDir::setCurrent(start.path()));
    // ProgramDir() is read while start is the current directory. A relative folder kept here would
    // point into later after the next change.
    const SoundCues cues(ProgramDir());
    QVERIFY(QDir::setCurrent(later.path()));
    QCOMPARE(cues.CuePath(SoundCue::CueWin), start.path() + QStringLiteral("/jrvasnd3.wav"));
    // Leave the temporary folder before both are removed at the end of this function.
    QDir::setCurrent(original);
}

QTEST_APPLESS_MAIN(tst_SoundCues)
#include "tst_soundcues.moc"
