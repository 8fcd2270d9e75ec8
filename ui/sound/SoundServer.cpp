#include "SoundServer.h"

#include <QDeadlineTimer>

#include <pulse/context.h>
#include <pulse/mainloop.h>

#include <memory>

namespace {

struct LoopDeleter {
    void operator()(pa_mainloop* loop) const { pa_mainloop_free(loop); }
};

struct ContextDeleter {
    void operator()(pa_context* context) const
    {
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
};

} // namespace

bool soundServerAnswers(int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    const std::unique_ptr<pa_mainloop, LoopDeleter> loop(pa_mainloop_new());
    if (!loop)
        return false;
    const std::unique_ptr<pa_context, ContextDeleter> context(
        pa_context_new(pa_mainloop_get_api(loop.get()), "Jorvaste 95"));
    if (!context)
        return false;
    // The flags the back end connects with, so that a server it would start is started here.
    if (pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
        return false;
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context.get());
        if (state == PA_CONTEXT_READY)
            return true;
        if (!PA_CONTEXT_IS_GOOD(state) || deadline.hasExpired())
            return false;
        // One turn of the loop, waiting no longer than the time that is left.
        const qint64 leftUs = std::max<qint64>(deadline.remainingTime(), 1) * 1000;
        if (pa_mainloop_prepare(loop.get(), static_cast<int>(leftUs)) < 0 ||
            pa_mainloop_poll(loop.get()) < 0 || pa_mainloop_dispatch(loop.get()) < 0)
            return false;
    }
}
