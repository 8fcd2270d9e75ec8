// The sound module's console filter: which messages it drops, from which threads, and that it
// ends with its last user.

#include "QuietBackEnd.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// Sends log messages of chosen type, category and thread through the installed filter and compares
// what still reaches a collecting message handler. init() installs that handler before a test
// makes its QuietBackEnd, sayOn() speaks and waits for its thread, and seen() reads the result.
// The messages come from several threads, so handler and reader share the list under this mutex.
QMutex g_mutex;
QStringList g_seen;

void collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    const QMutexLocker lock(&g_mutex);
    g_seen << text;
}

QStringList seen()
{
    const QMutexLocker lock(&g_mutex);
    return g_seen;
}

// Window is the calling thread, Sound announces itself to the filter, ClientLibrary differs from
// Worker only by its thread name.
enum class Where { Window, Sound, ClientLibrary, Worker };

// The test's own category object under this name, so messages carry the name without any audio
// running.
Q_LOGGING_CATEGORY(lcBackEnd, "qt.multimedia.pulseaudio.output")
Q_LOGGING_CATEGORY(lcOther, "jorvaste.other")

void say(QtMsgType type, const char* category, const QString& text)
{
    // Comparing with a QByteArray compares the characters, not the pointers. Any name but the
    // first two ends at lcOther.
    const QLoggingCategory& cat =
        category == QByteArray("default") ? *QLoggingCategory::defaultCategory()
        : category == QByteArray("qt.multimedia.pulseaudio.output") ? lcBackEnd()
                                                                    : lcOther();
    // Any type but a warning goes out as critical. The "%s" keeps a percent sign in the text from
    // being read as a format.
    if (type == QtWarningMsg)
        QMessageLogger(nullptr, 0, nullptr, cat.categoryName())
            .warning(cat, "%s", qPrintable(text));
    else
        QMessageLogger(nullptr, 0, nullptr, cat.categoryName())
            .critical(cat, "%s", qPrintable(text));
}

// Says text on a thread of the kind asked for, and waits for it.
void sayOn(Where where, QtMsgType type, const char* category, const QString& text)
{
    if (where == Where::Window) {
        say(type, category, text);
        return;
    }
    std::unique_ptr<QThread> thread(QThread::create([=] {
        // Called inside the new thread before it speaks, since the call takes no argument to say
        // which thread is meant.
        if (where == Where::Sound)
            QuietBackEnd::onSoundThread();
        say(type, category, text);
    }));
    // The server client library's main loop names its thread so.
    thread->setObjectName(where == Where::ClientLibrary ? QStringLiteral("threaded-ml")
                                                        : QStringLiteral("worker"));
    // Qt names the system thread from the object name at start, so the name must be set before
    // this.
    thread->start();
    // Keeps the texts in order and the category pointer valid, and a QThread must not be destroyed
    // while running.
    thread->wait();
}

} // namespace

Q_DECLARE_METATYPE(Where)
Q_DECLARE_METATYPE(QtMsgType)

class TestQuietBackEnd : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        g_seen.clear();
        m_previous = qInstallMessageHandler(collect);
    }
    // Runs after a failed check too, so the collector never outlasts its test.
    void cleanup() { qInstallMessageHandler(m_previous); }

    void dropsOnlyTheBackEndsMessages_data();
    void dropsOnlyTheBackEndsMessages();
    void endsWithItsLastUser();

private:
    QtMessageHandler m_previous = nullptr;
};

// A plain warning is judged by its thread, a warning in the back end's category is dropped on each
// thread tried, and a critical is shown in both rows that have one.
void TestQuietBackEnd::dropsOnlyTheBackEndsMessages_data()
{
    QTest::addColumn<Where>("where");
    QTest::addColumn<QtMsgType>("type");
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("shown");
    const QString plain = QStringLiteral("default");
    const QString backEnd = QStringLiteral("qt.multimedia.pulseaudio.output");
    const QString other = QStringLiteral("jorvaste.other");
    QTest::newRow("window, plain warning") << Where::Window << QtWarningMsg << plain << true;
    QTest::newRow("worker, plain warning") << Where::Worker << QtWarningMsg << plain << true;
    QTest::newRow("sound thread, plain warning") << Where::Sound << QtWarningMsg << plain << false;
    QTest::newRow("sound thread, critical") << Where::Sound << QtCriticalMsg << plain << true;
    QTest::newRow("sound thread, other category") << Where::Sound << QtWarningMsg << other << true;
    QTest::newRow("client library, plain warning")
        << Where::ClientLibrary << QtWarningMsg << plain << false;
    QTest::newRow("window, back end's category")
        << Where::Window << QtWarningMsg << backEnd << false;
    QTest::newRow("worker, back end's category")
        << Where::Worker << QtWarningMsg << backEnd << false;
    QTest::newRow("window, back end's critical")
        << Where::Window << QtCriticalMsg << backEnd << true;
}

void TestQuietBackEnd::dropsOnlyTheBackEndsMessages()
{
    QFETCH(Where, where);
    QFETCH(QtMsgType, type);
    QFETCH(QString, category);
    QFETCH(bool, shown);
    // Used only for its lifetime: it filters until the function returns, which is before cleanup()
    // restores the handler.
    const QuietBackEnd quiet;
    // The texts the back end says, which other code may say too.
    const QStringList texts{QStringLiteral("Failed to get server information: x"),
                            QStringLiteral("No audio device detected"),
                            QStringLiteral("Stream error: Connection terminated")};
    for (const QString& text : texts)
        sayOn(where, type, category.toLatin1().constData(), text);
    // A shown row expects all three texts in the order said, a dropped row an empty list.
    QCOMPARE(seen(), shown ? texts : QStringList());
}

void TestQuietBackEnd::endsWithItsLastUser()
{
    const QString text = QStringLiteral("PulseAudioService: pa_context_connect() failed");
    {
        // Made and ended on threads of their own, all at once, as players of the program and
        // of the sound module may be.
        const QuietBackEnd first;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back(QThread::create([] {
                // Each round makes and ends one user, 4 x 2000 = 8000 in all, while first stays
                // alive, so none of them is the last.
                for (int round = 0; round < 2000; ++round)
                    const QuietBackEnd user;
            }));
        for (auto& thread : threads)
            thread->start();
        for (auto& thread : threads)
            thread->wait();
        sayOn(Where::Sound, QtWarningMsg, "default", text);
        QCOMPARE(seen(), QStringList());
    }
    // qInstallMessageHandler() returns the handler it replaces, so getting collect back shows that
    // the filter is no longer installed.
    QVERIFY(qInstallMessageHandler(collect) == &collect);
    sayOn(Where::Sound, QtWarningMsg, "default", text);
    // Exactly one entry: the same text said inside the block was dropped, and this one came
    // through.
    QCOMPARE(seen(), QStringList{text});
}

QTEST_GUILESS_MAIN(TestQuietBackEnd)
#include "tst_quietbackend.moc"
