#include "SettingsSteps.h"

#include "GameWindow.h"
#include "Paths.h"
#include "RunData.h"
#include "Screen.h"

#include <QLocale>

namespace {

QChar systemDecimalPoint()
{
    const QString point = QLocale::system().decimalPoint();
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
    return QPointF(area.left() + (area.width() - outerSize.width()) / 2,
                   area.top() + (area.height() - outerSize.height()) / 2);
}

QString startUpSettingsPath()
{
    return ProgramDir() + SettingsFileName;
}

void CreateSettings(RunData& run, const GameWindow& window, const Screen& screen)
{
    const QString programDir = ProgramDir();
    const QPointF centre = centredOnScreen(screen, window.outerSizeTwips());
    SettingsValues values;
    values.Top = static_cast<float>(centre.y());
    values.Left = static_cast<float>(centre.x());
    values.Sanasto = programDir + DefaultVocabularyName;
    values.ExeDir = programDir;
    writeSettingsFile(programDir + SettingsFileName, values, systemDecimalPoint());
    run.VocabularyPath = values.Sanasto;
    run.ExeDir = values.ExeDir;
}

void ReadSettings(RunData& run, GameWindow& window, const Screen& screen)
{
    SettingsValues values;
    values.Top = static_cast<float>(window.outerTopTwips());
    values.Left = static_cast<float>(window.outerLeftTwips());
    values.Sanasto = run.VocabularyPath;
    values.ExeDir = run.ExeDir;
    readSettingsFile(startUpSettingsPath(), values);
    run.VocabularyPath = values.Sanasto;
    run.ExeDir = values.ExeDir;
    values.Top = usablePosition(values.Top);
    values.Left = usablePosition(values.Left);

    // A monitor removed since the last run, or a hand-edited file, must not leave the window
    // where it cannot be grabbed.
    const Twips twips(screen.logicalDpi());
    const QSizeF size = window.outerSizeTwips();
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
    values.Sanasto = window.defaultVocabularyTicked() ? run.VocabularyPath
                                                      : ProgramDir() + DefaultVocabularyName;
    values.ExeDir = run.ExeDir;
    return values;
}

void WriteSettings(RunData& run, const GameWindow& window)
{
    const SettingsValues values = exitSettingsValues(run, window);
    run.VocabularyPath = values.Sanasto;
    writeSettingsFile(exitSettingsPath(run), values, systemDecimalPoint());
}
