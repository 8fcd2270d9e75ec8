#include "QtCuePlayer.h"

#include "SoundModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

QtCuePlayer::QtCuePlayer(QObject* parent) : QObject(parent) {}

QtCuePlayer::QtCuePlayer(const QString& moduleDir, QObject* parent)
    : QObject(parent), m_moduleDir(moduleDir)
{
}

// The module stays loaded to the end of the process: the audio back end keeps threads and
// state of its own that must not lose their code.
QtCuePlayer::~QtCuePlayer() = default;

QString QtCuePlayer::moduleFileName()
{
    return QStringLiteral(JORVASTE_SOUND_MODULE_FILE);
}

void QtCuePlayer::load()
{
    m_triedToLoad = true;
    const QString dir =
        m_moduleDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_moduleDir;
    QLibrary module(dir + QLatin1Char('/') + moduleFileName());
    auto create = reinterpret_cast<CreateCuePlayerFunction>(module.resolve(CreateCuePlayerSymbol));
    if (create)
        m_player.reset(create());
}

void QtCuePlayer::play(const QString& path)
{
    // Until the first cue that has a file there is nothing to play, and nothing sounding that
    // a cue would cut off.
    if (!m_player && !m_triedToLoad) {
        if (!QFileInfo::exists(path))
            return;
        load();
    }
    if (m_player)
        m_player->play(path);
}
