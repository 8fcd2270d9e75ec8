/*
 * Carries the window's position, the vocabulary path and the program folder between the settings
 * file and the run. Start-up goes through either CreateSettings() or ReadSettings(); the exit goes
 * through WriteSettings(), which stores what exitSettingsValues() gathers. Positions are kept in
 * twips, and pixels serve for questions to the screen. storedProgramDir() decides how the start
 * folder is spelt in these paths, and writablePath() adapts that spelling for writes only.
 */
#include "SettingsSteps.h"

#include "GameWindow.h"
#include "Paths.h"
#include "RunData.h"
#include "Screen.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

QChar systemDecimalPoint()
{
    const QString point = QLocale::system().decimalPoint();
    // The locale gives a string, but the settings writer is handed one character: the first, or a
    // full stop if there is none.
    return point.isEmpty() ? QChar('.') : point.front();
}

} // namespace

QRectF screenTwips(const Screen& screen)
{
    const Twips twips(screen.logicalDpi());
    const QRect px = screen.geometry();
    return QRectF(twips.twips(px.x()), twips.twips(px.y()), twips.twips(px.width()),
                  twips.twips(px.height()));
}

QPointF centredOnScreen(const Screen& screen, const QSizeF& outerSize)
{
    const QRectF area = screenTwips(screen);
    // On an area 28800 twips wide starting at 0, a window of 6000 gets its left edge at 11400. A
    // window larger than the area starts before the area's own edge.
    return QPointF(area.left() + (area.width() - outerSize.width()) / 2,
                   area.top() + (area.height() - outerSize.height()) / 2);
}

QString startUpSettingsPath()
{
    return ProgramDir() + SettingsFileName;
}

QString storedProgramDir()
{
    const QString dir = ProgramDir();
    // With a null buffer getcwd allocates the result itself, hence free as the deleter. It gives
    // the folder's raw bytes, which the text from ProgramDir() is checked against.
    const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    if (!cwd)
        return dir;
    QByteArray bytes(cwd.get());
    // The root folder already ends in a slash; a second one would make the comparison fail.
    if (!bytes.endsWith('/'))
        bytes += '/';
    // Turned back into bytes, a faithful text equals what getcwd gave; one with replaced bytes
    // does not, and the relative form is used.
    return QFile::encodeName(dir) == bytes ? dir : QStringLiteral("./");
}

namespace {

// The path to write a settings file at. One under "./" (a start folder without a faithful
// text) goes through /proc/self/cwd: the atomic write makes its path absolute by the current
// directory's text, which names no folder then, while the link names the folder itself.
QString writablePath(const QString& path)
{
    // "./jorva95.ini" becomes "/proc/self/cwd/jorva95.ini"; where that link does not exist the
    // path stays as it is.
    if (path.startsWith(QLatin1String("./")) && QFile::exists(QStringLiteral("/proc/self/cwd")))
        return QStringLiteral("/proc/self/cwd/") + path.mid(2);
    return path;
}

} // namespace

void CreateSettings(RunData& run, const GameWindow& window, const Screen& screen)
{
    const QString programDir = storedProgramDir();
    const QPointF centre = centredOnScreen(screen, window.outerSizeTwips());
    SettingsValues values;
    values.Top = static_cast<float>(centre.y());
    values.Left = static_cast<float>(centre.x());
    values.Sanasto = programDir + DefaultVocabularyName;
    values.ExeDir = programDir;
    // Comes before the run is touched: if the write throws, VocabularyPath and ExeDir keep their
    // earlier values.
    writeSettingsFile(writablePath(programDir + SettingsFileName), values, systemDecimalPoint());
    run.VocabularyPath = values.Sanasto;
    run.ExeDir = values.ExeDir;
}

void ReadSettings(RunData& run, GameWindow& window, const Screen& screen)
{
    SettingsValues values;
    // Filled with the present state first, so that a key missing from the file ends up setting
    // what was there already.
    values.Top = static_cast<float>(window.outerTopTwips());
    values.Left = static_cast<float>(window.outerLeftTwips());
    values.Sanasto = run.VocabularyPath;
    values.ExeDir = run.ExeDir;
    readSettingsFile(storedProgramDir() + SettingsFileName, values);
    run.VocabularyPath = values.Sanasto;
    run.ExeDir = values.ExeDir;
    values.Top = usablePosition(values.Top);
    values.Left = usablePosition(values.Left);

    // A monitor removed since the last run, or a hand-edited file, must not leave the window
    // where it cannot be grabbed.
    const Twips twips(screen.logicalDpi());
    const QSizeF size = window.outerSizeTwips();
    // This pixel rectangle serves only the check; the move below is given the twips from the file.
    const QRect outer(twips.px(values.Left), twips.px(values.Top), twips.px(size.width()),
                      twips.px(size.height()));
    if (screen.titleBarOnScreen(outer)) {
        window.moveOuterTwips(values.Left, values.Top);
    } else {
        const QPointF centre = centredOnScreen(screen, size);
        window.moveOuterTwips(centre.x(), centre.y());
    }
}

QString exitSettingsPath(const RunData& run)
{
    return run.ExeDir + SettingsFileName;
}

SettingsValues exitSettingsValues(const RunData& run, const GameWindow& window)
{
    SettingsValues values;
    values.Top = static_cast<float>(window.outerTopTwips());
    values.Left = static_cast<float>(window.outerLeftTwips());
    // Without the tick the path is built on the start folder, not on ExeDir, which may name
    // another one.
    values.Sanasto = window.defaultVocabularyTicked() ? run.VocabularyPath
                                                      : storedProgramDir() + DefaultVocabularyName;
    values.ExeDir = run.ExeDir;
    return values;
}

void WriteSettings(RunData& run, const GameWindow& window)
{
    const SettingsValues values = exitSettingsValues(run, window);
    // Set before the write, so it stays changed even if that throws. RunEnd::commitSessionData()
    // saves the path beforehand and puts it back after a successful write, because the run may go
    // on.
    run.VocabularyPath = values.Sanasto;
    writeSettingsFile(writablePath(exitSettingsPath(run)), values, systemDecimalPoint());
}
