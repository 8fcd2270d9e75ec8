#include "StartUp.h"

#include "EventSlices.h"
#include "Failure.h"
#include "GameCaption.h"
#include "GameWindow.h"
#include "MessageBoxes.h"
#include "MessageTexts.h"
#include "Paths.h"
#include "Platform.h"
#include "RunData.h"
#include "Screen.h"
#include "SettingsSteps.h"
#include "SplashWindow.h"
#include "WindowFrame.h"
#include "WordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>

StartUp::StartUp(RunData& run, const Platform& platform, QObject* parent)
    : QObject(parent), m_run(run), m_platform(platform)
{
    // Connected from the start: the session may end while the vocabulary still loads.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, &StartUp::commitSessionData);
        connect(app, &QCoreApplication::aboutToQuit, this, &StartUp::quitting);
    }
}

StartUp::~StartUp()
{
    // The run this object drove is over, and with it any exit it asked the loops for.
    clearLoopExit();
}

void StartUp::placeWindows()
{
    const Twips twips(m_platform.screen.logicalDpi());
    // Asked of the window manager before either window is shown, so that both are centred on
    // their true outer size at once.
    const QList<std::optional<QMargins>> frames = frameExtents({m_splash.get(), m_window.get()});

    const QSize splashOuter =
        m_splash->size().grownBy(frames[0].value_or(frameEstimate(*m_splash)));
    const QPointF splashAt =
        centredOnScreen(m_platform.screen, QSizeF(twips.twips(splashOuter.width()),
                                                  twips.twips(splashOuter.height())));
    m_splash->move(twips.px(splashAt.x()), twips.px(splashAt.y()));

    if (frames[1])
        m_window->setAssumedFrame(*frames[1]);
    const QPointF windowAt = centredOnScreen(m_platform.screen, m_window->outerSizeTwips());
    m_window->moveOuterTwips(windowAt.x(), windowAt.y());

    m_splash->show();
    m_splash->repaint();
    // Lets the window manager map the splash window so its text is there during the
    // reads; user input stays held back, and nothing of the program can be pressed yet.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A window manager that could not be asked (or not yet, just started itself): once it
    // has framed the splash window, that frame tells the one the game window will get.
    // Elsewhere the splash window's frame is what it is now. Without a frame the first
    // centring stands.
    if (!frames[1]) {
        const QMargins frame =
            x11WindowManagerRuns() ? waitForFrame(*m_splash, 500) : frameMargins(*m_splash);
        if (!frame.isNull()) {
            m_window->setAssumedFrame(frame);
            const QPointF at = centredOnScreen(m_platform.screen, m_window->outerSizeTwips());
            m_window->moveOuterTwips(at.x(), at.y());
        }
    }
}

void StartUp::setDefaultVocabularyItem()
{
    m_window->setStartUpDefaultItem(m_run.VocabularyPath);
}

bool StartUp::Main()
{
    StartUpStage stage = StartUpStage::Other;
    try {
        const Twips twips(m_platform.screen.logicalDpi());
        m_splash = std::make_unique<SplashWindow>(twips);
        m_window = std::make_unique<GameWindow>(m_run, m_platform);
        placeWindows();

        // ProgramDir is taken afresh from the current directory inside the settings steps.
        // A path that the settings file cannot hold is refused before any file is written.
        if (!storableInSettings(ProgramDir()))
            return fail(unstorableFolderText(QDir::currentPath()));
        if (!QFile::exists(SettingsFileName)) {
            stage = StartUpStage::CreatingSettings;
            CreateSettings(m_run, *m_window, m_platform.screen);
        } else {
            stage = StartUpStage::ReadingSettings;
            ReadSettings(m_run, *m_window, m_platform.screen);
        }

        m_window->setHostCaption(gameCaption(CaptionSource::StartUpPath, m_run.VocabularyPath));

        stage = StartUpStage::LoadingVocabulary;
        try {
            LoadWordTable(m_run.VocabularyPath, m_run.table);
        } catch (const Failure& failure) {
            if (failure.code() != FailureCode::ExitRequested)
                throw;
        }
        stage = StartUpStage::Other;
        setDefaultVocabularyItem();

        if (m_exitRequested) {
            // Told to end while the vocabulary loaded: the load has stopped, the table is as
            // it was, and the exit step writes the settings as this start read or made them.
            exitStep();
            return false;
        }

        m_splash.reset();
        m_window->setExitStep([this] { exitStep(); });
        m_window->show();
        m_window->repaint();
        m_window->startFirstGame();
    } catch (const Failure& failure) {
        return fail(
            startUpFailureText(stage, failure, startUpSettingsPath(), m_run.VocabularyPath));
    } catch (...) {
        return fail(Failure(FailureCode::InternalError).message());
    }

    m_started = true;
    return true;
}

bool StartUp::fail(const QString& text)
{
    reportStartUpFailure(text);
    m_exitStatus = 1;
    return false;
}

void StartUp::reportStartUpFailure(const QString& text)
{
    // Told to end while the vocabulary was loading: a message would only hold up the end
    // that was asked for; the run ends as failed.
    if (m_exitRequested)
        return;
    m_reportingFailure = true;
    m_platform.messages.inform(m_splash.get(), text);
    m_reportingFailure = false;
}

void StartUp::requestExit()
{
    // A load or a save under way stops at its next slice of events.
    requestLoopExit();
    if (m_reportingFailure) {
        // Told to end while a failure is on the screen: the message box gives way and the
        // run ends as failed.
        QCoreApplication::exit(1);
        return;
    }
    if (!m_started) {
        m_exitRequested = true;
        return;
    }
    // Queued, so that a loop that let the request in unwinds first and the exit step runs
    // after it, from the event loop.
    QMetaObject::invokeMethod(this, &StartUp::closeForExit, Qt::QueuedConnection);
}

void StartUp::closeForExit()
{
    if (!m_exitRan)
        m_window->close();
}

void StartUp::commitSessionData()
{
    if (!m_started) {
        requestExit();
        return;
    }
    if (m_exitRan)
        return;
    // The run may go on (the user can cancel the logout): the vocabulary in play stays what
    // it was, even though the file may name the default one.
    const QString inPlay = m_run.VocabularyPath;
    const QString path = exitSettingsPath(m_run);
    const SettingsValues values = exitSettingsValues(m_run, *m_window);
    m_committed.reset();
    if (writeSettings(false) == 0)
        m_committed.emplace(path, values);
    m_run.VocabularyPath = inPlay;
}

void StartUp::exitStep()
{
    if (m_exitRan)
        return;
    m_exitRan = true;
    // The run ends: a loop still under way (the window closed while it loaded) stops too.
    requestLoopExit();
    m_exitStatus = writeOnce();
    QCoreApplication::exit(m_exitStatus);
}

void StartUp::quitting()
{
    // The run ends without the window having closed: the settings still go to disk. Before
    // the first word the exit step of start-up has that part.
    if (m_exitRan || !m_started)
        return;
    m_exitRan = true;
    m_exitStatus = writeOnce();
}

int StartUp::writeOnce()
{
    if (m_committed && m_committed->first == exitSettingsPath(m_run)) {
        const SettingsValues now = exitSettingsValues(m_run, *m_window);
        const SettingsValues& then = m_committed->second;
        if (now.Top == then.Top && now.Left == then.Left && now.Sanasto == then.Sanasto &&
            now.ExeDir == then.ExeDir)
            return 0;
    }
    return writeSettings(true);
}

int StartUp::writeSettings(bool report)
{
    std::optional<Failure> failed;
    try {
        WriteSettings(m_run, *m_window);
        return 0;
    } catch (const Failure& failure) {
        failed = failure;
    } catch (...) {
        failed = Failure(FailureCode::InternalError, exitSettingsPath(m_run));
    }
    if (report) {
        const QString text = exitFailureText(*failed, exitSettingsPath(m_run));
        // The exit step holds the hourglass; the message wants an answer, so over it the
        // pointer is the ordinary one.
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        m_reportingFailure = true;
        m_platform.messages.inform(m_window.get(), text);
        m_reportingFailure = false;
        QGuiApplication::restoreOverrideCursor();
    }
    return 1;
}
