#include "AudioSinkCuePlayer.h"

#include "QuietBackEnd.h"
#include "SoundServer.h"
#include "WaveFile.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QMutex>
#include <QThread>

namespace {

// How long finish() waits in the destructor for a sound thread that is not held.
constexpr int FinishMs = 250;
// How long a cue waits for a sound server to answer before it is silent.
constexpr int ServerAnswerMs = 5000;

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
        // The back end (Qt 6.4's) connects to the sound server once per process, at its first
        // look: a server missing then stays missing for the rest of the run, while one that
        // goes away later is looked for again by the back end itself. So it is started only
        // once a server answers; until then every cue asks again, and one that has come up
        // since the last cue plays.
        if (!m_backEndStarted) {
            if (!soundServerAnswers(ServerAnswerMs))
                return Outcome::NoOutput;
            m_backEndStarted = true;
        }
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
    bool m_backEndStarted = false;
    // The cue sounding now, kept until the next one replaces it so its tail is never cut.
    QAudioSink* m_sink = nullptr;
    QBuffer* m_buffer = nullptr;
};

AudioSinkCuePlayer::AudioSinkCuePlayer(Observer observer)
    : m_quiet(std::make_unique<QuietBackEnd>()), m_requests(std::make_shared<Requests>()),
      m_thread(new QThread), m_output(new Output(m_requests, std::move(observer)))
{
    m_thread->setObjectName(QStringLiteral("jorvaste95 sound"));
    m_output->moveToThread(m_thread);
    m_thread->start();
    QMetaObject::invokeMethod(
        m_output, [] { QuietBackEnd::onSoundThread(); }, Qt::QueuedConnection);
}

AudioSinkCuePlayer::~AudioSinkCuePlayer()
{
    // A sound thread still held keeps the back end quiet to the end of the process.
    if (!finish(FinishMs))
        static_cast<void>(m_quiet.release());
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
        // The output is deleted on its own thread, the one that made its sink: that thread's
        // event loop ends, and the thread deletes it as it finishes.
        Output* const output = m_output;
        QMetaObject::invokeMethod(
            output,
            [output] {
                output->deleteLater();
                QThread::currentThread()->quit();
            },
            Qt::QueuedConnection);
    }
    // Held in the audio back end (a sound server that does not answer): the thread, the
    // output and the requests stay with it.
    if (!m_thread->wait(QDeadlineTimer(waitMs)))
        return false;
    m_output = nullptr;
    delete m_thread;
    m_thread = nullptr;
    m_quiet.reset();
    return true;
}
