#include "StartUp.h"

#include "EventSlices.h"
#include "Failure.h"
#include "GameCaption.h"
#include "GameWindow.h"
#include "MessageBoxes.h"
#include "MessageTexts.h"
#include "OuterFrame.h"
#include "Paths.h"
#include "Platform.h"
#include "RunData.h"
#include "Screen.h"
#include "SettingsSteps.h"
#include "SplashWindow.h"
#include "WordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>

StartUp::StartUp(RunData& run, const Platform& platform, QObject* parent)
    : QObject(parent), m_run(run), m_platform(platform), m_end(run, platform)
{
}

StartUp::~StartUp() = default;

void StartUp::placeSplash()
{
    // Both windows' frames are asked for at once, before either is shown: the game window's
    // answer comes with the splash window's.
    m_platform.screen.askFrames({m_splash.get(), m_window.get()});
    const QMargins frame =
        m_platform.screen.frameBeforeShowing(*m_splash).value_or(frameEstimate(*m_splash));
    const Twips twips(m_platform.screen.logicalDpi());
    const QSize outer = outerSize(*m_splash, frame);
    const QPointF at = centredOnScreen(
        m_platform.screen, QSizeF(twips.twips(outer.width()), twips.twips(outer.height())));
    moveOuter(*m_splash, QPoint(twips.px(at.x()), twips.px(at.y())), frame);
}

void StartUp::placeGameWindow()
{
    m_frameAnswered = false;
    if (const std::optional<QMargins> frame = m_platform.screen.frameBeforeShowing(*m_window)) {
        m_window->setAssumedFrame(*frame);
        m_frameAnswered = true;
    }
    const QPointF at = centredOnScreen(m_platform.screen, m_window->outerSizeTwips());
    m_window->moveOuterTwips(at.x(), at.y());
}

void StartUp::showSplash()
{
    m_splash->show();
    m_splash->repaint();
    // Lets the window manager map the splash window so its text is there during the
    // reads; user input stays held back, and nothing of the program can be pressed yet.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (m_frameAnswered)
        return;
    // A window manager that could not be asked (or not yet, just started itself): once it
    // has framed the splash window, that frame tells the one the game window will get.
    // Without a frame the first centring stands.
    const QMargins frame = m_platform.screen.frameOnceShown(*m_splash);
    if (!frame.isNull()) {
        m_window->setAssumedFrame(frame);
        const QPointF at = centredOnScreen(m_platform.screen, m_window->outerSizeTwips());
        m_window->moveOuterTwips(at.x(), at.y());
    }
}

void StartUp::closeSplash()
{
    m_splash.reset();
}

void StartUp::showGameWindow()
{
    m_window->setExitStep([this] { m_end.exitStep(); });
    m_window->show();
    m_window->repaint();
}

void StartUp::setDefaultVocabularyItem()
{
    m_window->setStartUpDefaultItem(m_run.VocabularyPath);
}

void StartUp::settings(bool exist)
{
    // ProgramDir is taken afresh from the current directory inside the settings steps.
    if (exist)
        ReadSettings(m_run, *m_window, m_platform.screen);
    else
        CreateSettings(m_run, *m_window, m_platform.screen);
}

void StartUp::caption()
{
    m_window->setHostCaption(gameCaption(CaptionSource::StartUpPath, m_run.VocabularyPath));
}

void StartUp::load()
{
    try {
        LoadWordTable(m_run.VocabularyPath, m_run.table);
    } catch (const Failure& failure) {
        // Told to end while the vocabulary loaded: the load has stopped, the table is as it
        // was, and Main runs the exit step.
        if (failure.code() != FailureCode::ExitRequested)
            throw;
    }
}

bool StartUp::Main()
{
    StartUpStage stage = StartUpStage::Other;
    try {
        const Twips twips(m_platform.screen.logicalDpi());
        m_splash = std::make_unique<SplashWindow>(twips);
        m_window = std::make_unique<GameWindow>(m_run, m_platform);
        m_end.setWindow(m_window.get());
        placeSplash();
        placeGameWindow();
        showSplash();

        // A path that the settings file cannot hold is refused before any file is written.
        if (!storableInSettings(ProgramDir()))
            return fail(unstorableFolderText(QDir::currentPath()));
        const bool settingsExist = QFile::exists(SettingsFileName);
        stage = settingsExist ? StartUpStage::ReadingSettings : StartUpStage::CreatingSettings;
        settings(settingsExist);
        stage = StartUpStage::Other;
        caption();
        stage = StartUpStage::LoadingVocabulary;
        load();
        stage = StartUpStage::Other;
        setDefaultVocabularyItem();

        if (m_end.terminationRequested()) {
            // The exit step writes the settings as this start read or made them.
            m_end.exitStep();
            return false;
        }

        closeSplash();
        showGameWindow();
        // Clears the game, resets the score and draws the first word.
        m_window->startFirstGame();
    } catch (const Failure& failure) {
        return fail(
            startUpFailureText(stage, failure, startUpSettingsPath(), m_run.VocabularyPath));
    } catch (...) {
        return fail(Failure(FailureCode::InternalError).message());
    }

    m_end.started();
    return true;
}

bool StartUp::fail(const QString& text)
{
    // Told to end while the vocabulary was loading, nobody may be there to answer a message:
    // it goes to standard error then (RunEnd::report).
    m_end.report(m_splash.get(), text);
    m_failed = true;
    return false;
}
