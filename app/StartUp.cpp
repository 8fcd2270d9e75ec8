#include "StartUp.h"

#include "Failure.h"
#include "FailureTexts.h"
#include "GameWindow.h"
#include "MessageBoxes.h"
#include "Paths.h"
#include "Platform.h"
#include "ProgramNames.h"
#include "RunData.h"
#include "Screen.h"
#include "SettingsSteps.h"
#include "SplashWindow.h"
#include "WindowFrame.h"
#include "WordFile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>

namespace {

// The first of texts that has no Windows-1252 form, or "" when all have one.
QString firstUnencodable(const QStringList& texts)
{
    for (const QString& text : texts) {
        try {
            encodeWindows1252(text);
        } catch (const Failure&) {
            return text;
        }
    }
    return {};
}

} // namespace

StartUp::StartUp(RunData& run, const Platform& platform, QObject* parent)
    : QObject(parent), m_run(run), m_platform(platform)
{
}

StartUp::~StartUp() = default;

int StartUp::Main()
{
    StartUpStage stage = StartUpStage::Other;
    try {
        const Twips twips(m_platform.screen.logicalDpi());

        m_splash = std::make_unique<SplashWindow>(twips);
        const QSize splashOuter = outerSize(*m_splash, frameEstimate(*m_splash));
        const QPointF splashAt =
            centredOnScreen(m_platform.screen, QSizeF(twips.twips(splashOuter.width()),
                                                      twips.twips(splashOuter.height())));
        m_splash->move(twips.px(splashAt.x()), twips.px(splashAt.y()));

        m_window = std::make_unique<GameWindow>(m_run, m_platform);
        const QPointF windowAt = centredOnScreen(m_platform.screen, m_window->outerSizeTwips());
        m_window->moveOuterTwips(windowAt.x(), windowAt.y());

        m_splash->show();
        m_splash->repaint();
        // Lets the window manager map the splash window so its text is there during the
        // reads; user input stays held back, and nothing of the program can be pressed yet.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Framed by now, the splash window tells the frame the game window will get: the
        // hidden game window is centred again on its true outer size, which the settings
        // keep. Without a frame (none yet, or no window manager) the first centring stands.
        if (const QMargins frame = frameMargins(*m_splash); !frame.isNull()) {
            m_window->setAssumedFrame(frame);
            const QPointF at = centredOnScreen(m_platform.screen, m_window->outerSizeTwips());
            m_window->moveOuterTwips(at.x(), at.y());
        }

        // ProgramDir is taken afresh from the current directory inside the settings steps.
        if (!QFile::exists(SettingsFileName)) {
            stage = StartUpStage::CreatingSettings;
            CreateSettings(m_run, *m_window, m_platform.screen);
        } else {
            stage = StartUpStage::ReadingSettings;
            ReadSettings(m_run, *m_window, m_platform.screen);
        }

        const bool defaultVocabulary = isDefaultVocabulary(m_run.VocabularyPath);
        m_window->setHostCaption(defaultVocabulary ? ProgramTitle
                                                   : lastPathComponent(m_run.VocabularyPath) +
                                                         QStringLiteral(" - ") + ProgramTitle);

        stage = StartUpStage::LoadingVocabulary;
        LoadWordTable(m_run.VocabularyPath, m_run.table);
        stage = StartUpStage::Other;

        if (defaultVocabulary) {
            m_window->setDefaultVocabularyItem(false, true);
        } else {
            m_window->setDefaultVocabularyItem(true, false);
            m_window->setDefaultVocabularyTicked(true);
        }

        m_splash.reset();
        m_window->setExitStep([this] { exitStep(); });
        m_window->show();
        m_window->repaint();
        m_window->startFirstGame();
    } catch (const Failure& failure) {
        reportStartUpFailure(
            startUpFailureText(stage, failure, startUpSettingsPath(), m_run.VocabularyPath));
        return 1;
    } catch (...) {
        reportStartUpFailure(Failure(FailureCode::InternalError).message());
        return 1;
    }

    m_started = true;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, &StartUp::commitSessionData);
        connect(app, &QCoreApplication::aboutToQuit, this, &StartUp::quitting);
    }
    if (m_exitRequested)
        QMetaObject::invokeMethod(this, &StartUp::requestExit, Qt::QueuedConnection);
    return 0;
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
    if (!m_exitRan)
        m_window->close();
}

void StartUp::commitSessionData()
{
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
    m_exitStatus = writeOnce();
    QCoreApplication::exit(m_exitStatus);
}

void StartUp::quitting()
{
    // The run ends without the window having closed: the settings still go to disk.
    if (m_exitRan)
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
        const QString unencodable =
            failed->code() == FailureCode::BadFileName
                ? firstUnencodable({exitSettingsPath(m_run), m_run.VocabularyPath})
                : QString();
        // The exit step holds the hourglass; the message wants an answer, so over it the
        // pointer is the ordinary one.
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        m_reportingFailure = true;
        m_platform.messages.inform(m_window.get(),
                                   exitFailureText(*failed, exitSettingsPath(m_run), unencodable));
        m_reportingFailure = false;
        QGuiApplication::restoreOverrideCursor();
    }
    return 1;
}
