#include "QtCuePlayer.h"

#include "SoundModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The keys of a properties text, read as the sound server's client library reads it: pairs
// key=value apart by blanks, a value quoted with ' or " (a backslash takes the next character
// as it is) or running to the next blank.
QList<QByteArray> propertyKeys(const QByteArray& text)
{
    QList<QByteArray> keys;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && isBlank(text[i]))
            ++i;
        const qsizetype keyStart = i;
        while (i < n && text[i] != '=' && !isBlank(text[i]))
            ++i;
        if (i >= n || text[i] != '=')
            continue; // a word without a value
        keys << text.mid(keyStart, i - keyStart);
        ++i;
        if (i < n && (text[i] == '\'' || text[i] == '"')) {
            const char quote = text[i++];
            while (i < n && text[i] != quote)
                i += text[i] == '\\' ? 2 : 1;
            ++i;
        } else {
            while (i < n && !isBlank(text[i]))
                ++i;
        }
    }
    return keys;
}

} // namespace

QtCuePlayer::QtCuePlayer(QObject* parent) : QObject(parent) {}

QtCuePlayer::QtCuePlayer(const QString& moduleDir, QObject* parent)
    : QObject(parent), m_moduleDir(moduleDir)
{
}

// The module stays loaded to the end of the process: the audio back end keeps threads and
// state of its own that must not lose their code.
QtCuePlayer::~QtCuePlayer()
{
    // Its thread still uses a player that is held up: it is never destroyed.
    if (!finish(FinishMs))
        static_cast<void>(m_player.release());
}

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

bool QtCuePlayer::finish(int waitMs)
{
    if (!m_player)
        return true;
    if (!m_player->finish(waitMs))
        return false;
    m_player.reset();
    return true;
}

bool QtCuePlayer::namesProperty(const QByteArray& text, const QByteArray& key)
{
    return propertyKeys(text).contains(key);
}

QByteArray
QtCuePlayer::withMissingProperties(const QByteArray& text,
                                   const std::vector<std::pair<QByteArray, QByteArray>>& properties)
{
    QByteArray result = text;
    for (const auto& [key, value] : properties) {
        if (namesProperty(text, key))
            continue;
        if (!result.isEmpty())
            result += ' ';
        result += key + "='" + value + '\'';
    }
    return result;
}

void QtCuePlayer::nameSoundStream()
{
    // Added to the connection's properties where the user's do not have them. The icon is the
    // one the package installs in the hicolor theme, named by the app id.
    const QByteArray user = qgetenv("PULSE_PROP");
    qputenv("PULSE_PROP", withMissingProperties(user, {{"application.icon_name", JORVASTE_APP_ID},
                                                       {"media.role", "game"}}));
    // Qt 6.4 gives the connection a name of its own ("QtPulseAudio:<pid>"), which only the
    // overriding variable replaces; a name the user chose in any of the variables stays.
    const QByteArray override = qgetenv("PULSE_PROP_OVERRIDE");
    if (namesProperty(user, "application.name") ||
        qEnvironmentVariableIsSet("PULSE_PROP_application.name") ||
        qEnvironmentVariableIsSet("PULSE_PROP_OVERRIDE_application.name"))
        return;
    qputenv("PULSE_PROP_OVERRIDE",
            withMissingProperties(override, {{"application.name", "Jorvaste 95"}}));
}
