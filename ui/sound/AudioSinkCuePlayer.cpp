#include "AudioSinkCuePlayer.h"

#include "WaveFile.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QMutex>
#include <QThread>

#include <atomic>

namespace {

// The audio back end speaks on the console while it looks for a sound server, and again each
// time it tries to reach one that is gone; a desktop without sound is as silent as a missing
// file. Whatever is said on the sound thread is dropped, and so is what the back end's own
// thread says of the sound server; everything else goes on to the handler that was there.
thread_local bool t_onSoundThread = false;
std::atomic<QtMessageHandler> g_forward{nullptr};
// Installing and removing happen on the thread that makes and ends the players.
int g_filterUsers = 0;
bool g_filterInstalled = false;

void quietAudioBackEnd(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (t_onSoundThread || text.startsWith(QLatin1String("PulseAudioService")) ||
        text.startsWith(QLatin1String("Stream error")) ||
        text.startsWith(QLatin1String("Failed to get")) ||
        text.startsWith(QLatin1String("No audio device")))
        return;
    if (const QtMessageHandler forward = g_forward.load())
        forward(type, context, text);
    else
        qt_message_output(type, context, text);
}

void installFilter()
{
    if (g_filterUsers++ > 0 || g_filterInstalled)
        return;
    g_forward.store(qInstallMessageHandler(quietAudioBackEnd));
    g_filterInstalled = true;
}

void removeFilter()
{
    if (--g_filterUsers > 0)
        return;
    const QtMessageHandler current = qInstallMessageHandler(g_forward.load());
    if (current == quietAudioBackEnd) {
        g_filterInstalled = false;
        return;
    }
    // A handler installed after ours calls ours in turn: both stay as they are.
    qInstallMessageHandler(current);
}

// How long finish() waits in the destructor for a sound thread that is not held.
constexpr int FinishMs = 250;

} // namespace

// The cue waiting for the sound thread: only the newest counts.
struct AudioSinkCuePlayer::Requests {
    QMutex mutex;
    QString path;
    QElapsedTimer since;
    bool wakePosted = false;
};

// Lives on the sound thread, and owns the output there.
class AudioSinkCuePlayer::Output : public QObject {
public:
    Output(std::shared_ptr<Requests> requests, Observer observer)
        : m_requests(std::move(requests)), m_observer(std::move(observer))
    {
    }
    ~Output() override { stop(); }

    void takeRequest()
    {
        QString path;
        qint64 waited = 0;
        {
            const QMutexLocker lock(&m_requests->mutex);
            path = m_requests->path;
            waited = m_requests->since.elapsed();
            m_requests->wakePosted = false;
        }
        // A new cue cuts off the one still sounding, also when the new one turns out silent.
        stop();
        const Outcome outcome = waited > StaleMs ? Outcome::TooLate : start(path);
        if (m_observer)
            m_observer(path, outcome);
    }

    void stop()
    {
        if (m_sink) {
            m_sink->stop();
            delete m_sink;
            m_sink = nullptr;
        }
        delete m_buffer;
        m_buffer = nullptr;
    }

private:
    Outcome start(const QString& path)
    {
        std::optional<WaveFile> wave = WaveFile::read(path);
        if (!wave)
            return Outcome::Silent;
        // The first look connects to the sound server; the back end tries again by itself
        // while there is none, so a later cue finds one that has come up.
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return Outcome::NoOutput;
        if (!device.isFormatSupported(wave->format))
            return Outcome::Silent;
        m_buffer = new QBuffer;
        m_buffer->setData(wave->samples);
        m_buffer->open(QIODevice::ReadOnly);
        m_sink = new QAudioSink(device, wave->format);
        // The samples are pulled from the buffer by this thread's event loop.
        m_sink->start(m_buffer);
        return Outcome::Playing;
    }

    std::shared_ptr<Requests> m_requests;
    Observer m_observer;
    // The cue sounding now, kept until the next one replaces it so its tail is never cut.
    QAudioSink* m_sink = nullptr;
    QBuffer* m_buffer = nullptr;
};

AudioSinkCuePlayer::AudioSinkCuePlayer(Observer observer)
    : m_requests(std::make_shared<Requests>()), m_thread(new QThread),
      m_output(new Output(m_requests, std::move(observer)))
{
    installFilter();
    m_thread->setObjectName(QStringLiteral("jorvaste95 sound"));
    m_output->moveToThread(m_thread);
    m_thread->start();
    QMetaObject::invokeMethod(
        m_output, [] { t_onSoundThread = true; }, Qt::QueuedConnection);
}

AudioSinkCuePlayer::~AudioSinkCuePlayer()
{
    finish(FinishMs);
}

void AudioSinkCuePlayer::play(const QString& path)
{
    if (m_stopPosted)
        return;
    {
        const QMutexLocker lock(&m_requests->mutex);
        m_requests->path = path;
        m_requests->since.start();
        if (m_requests->wakePosted)
            return;
        m_requests->wakePosted = true;
    }
    Output* const output = m_output;
    QMetaObject::invokeMethod(
        output, [output] { output->takeRequest(); }, Qt::QueuedConnection);
}

bool AudioSinkCuePlayer::finish(int waitMs)
{
    if (!m_thread)
        return true;
    if (!m_stopPosted) {
        m_stopPosted = true;
        // The output goes on the thread that made it, then that thread's event loop ends.
        Output* const output = m_output;
        QMetaObject::invokeMethod(
            output,
            [output] {
                output->stop();
                QThread::currentThread()->quit();
            },
            Qt::QueuedConnection);
    }
    // Held in the audio back end (a sound server that does not answer): the thread, the
    // output and the requests stay with it.
    if (!m_thread->wait(QDeadlineTimer(waitMs)))
        return false;
    delete m_output;
    m_output = nullptr;
    delete m_thread;
    m_thread = nullptr;
    removeFilter();
    return true;
}
