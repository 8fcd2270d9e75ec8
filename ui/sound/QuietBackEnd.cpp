#include "QuietBackEnd.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <pthread.h>

namespace {

thread_local bool t_onSoundThread = false;
// The handler that was installed before ours, which gets every message we let through. Read on
// any thread that logs.
std::atomic<QtMessageHandler> g_forward{nullptr};
// The players that use the filter, and whether ours is the installed handler.
QMutex g_usersMutex;
int g_users = 0;
bool g_installed = false;

// The server client library runs its main loop on a thread of its own, named by the library.
bool onClientLibraryThread()
{
    char name[16] = {};
    return pthread_getname_np(pthread_self(), name, sizeof name) == 0 &&
           std::strcmp(name, "threaded-ml") == 0;
}

bool backEndSays(QtMsgType type, const QMessageLogContext& context)
{
    if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg)
        return false;
    if (context.category && std::strcmp(context.category, "default") != 0)
        return false;
    return t_onSoundThread || onClientLibraryThread();
}

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (backEndSays(type, context))
        return;
    if (const QtMessageHandler forward = g_forward.load())
        forward(type, context, text);
    else // the moment between installing and keeping the one before: Qt's own line
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

QuietBackEnd::QuietBackEnd()
{
    static std::once_flag rules;
    std::call_once(rules, [] {
        QLoggingCategory::setFilterRules(
            QStringLiteral("qt.multimedia.pulseaudio.*.warning=false"));
    });
    const QMutexLocker lock(&g_usersMutex);
    if (g_users++ > 0 || g_installed)
        return;
    g_forward.store(qInstallMessageHandler(quietHandler));
    g_installed = true;
}

QuietBackEnd::~QuietBackEnd()
{
    const QMutexLocker lock(&g_usersMutex);
    if (--g_users > 0)
        return;
    const QtMessageHandler current = qInstallMessageHandler(g_forward.load());
    if (current == quietHandler) {
        g_installed = false;
        return;
    }
    // A handler installed after ours calls ours in turn: both stay as they are.
    qInstallMessageHandler(current);
}

void QuietBackEnd::onSoundThread()
{
    t_onSoundThread = true;
}
