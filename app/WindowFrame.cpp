/*
 * Finds window frame sizes over Qt's own X connection. Before showing, frameExtents builds hidden
 * twins, checks what the window manager supports, sends one request per twin and then polls for
 * the answering properties. After showing, waitForFrame polls the real window instead. Both waits
 * use the same pattern: read once, then run a local event loop with a 2 ms timer that reads again
 * before checking the deadline.
 */
#include "WindowFrame.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// The caller owns an xcb reply, which is allocated with malloc, so it must go to free rather than
// delete.
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // The 0 asks the server to create an unknown name, so a name nobody has used still gives a
    // valid atom. Each call waits for a server round trip.
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(qstrlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a window's property, at most max of them.
QList<uint32_t> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                         uint32_t max)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, max), nullptr),
        &std::free);
    QList<uint32_t> values;
    // An absent property has format 0, and one of another type comes back without a value, so both
    // end as an empty list.
    if (!reply || reply->format != 32)
        return values;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes are 4 values.
    const int n = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < n; ++i)
        values << data[i];
    return values;
}

// A hidden window that the window manager decorates as it will decorate window.
std::unique_ptr<QWidget> twinOf(const QWidget& window)
{
    auto twin = std::make_unique<QWidget>(nullptr, window.windowFlags());
    twin->setWindowTitle(window.windowTitle());
    twin->setMinimumSize(window.minimumSize());
    twin->setMaximumSize(window.maximumSize());
    twin->resize(window.size());
    // Asking for the id forces the native window into existence; without it there would be nothing
    // to name in the request.
    twin->winId(); // its X window, never mapped
    return twin;
}

} // namespace

QList<std::optional<QMargins>> frameExtents(const QList<const QWidget*>& windows, int timeoutMs)
{
    // Entries start as nullopt, so each early return below reports "unknown" unless it has filled
    // them in.
    QList<std::optional<QMargins>> frames(windows.size());
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || windows.isEmpty())
        return frames;
    xcb_connection_t* c = x11->connection();

    std::vector<std::unique_ptr<QWidget>> twins;
    for (const QWidget* window : windows)
        twins.push_back(twinOf(*window));
    const auto xid = [&](qsizetype i) { return static_cast<xcb_window_t>(twins[i]->winId()); };
    // Any twin's geometry reply names the root window; the empty check above guarantees that twin
    // 0 exists.
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xid(0)), nullptr), &std::free);
    if (!geometry)
        return frames;
    const xcb_window_t root = geometry->root;

    const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    if (property(c, root, check, XCB_ATOM_WINDOW, 1).isEmpty()) {
        // No window manager: no window gets a frame.
        for (auto& frame : frames)
            frame = QMargins();
        return frames;
    }
    // Without this check, an unsupported request would cost the caller the whole timeout.
    if (!property(c, root, supported, XCB_ATOM_ATOM, 4096).contains(request))
        return frames;

    // All requests go out before any waiting, so the windows share one timeout.
    for (qsizetype i = 0; i < windows.size(); ++i) {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = xid(i);
        event.type = request;
        xcb_send_event(c, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(c);

    // The answer comes as a property on each twin; it is looked for every few milliseconds
    // while events run, so the screen is never held still.
    const auto readAll = [&] {
        bool all = true;
        for (qsizetype i = 0; i < windows.size(); ++i) {
            // Frames already known are kept, so later rounds query only the missing ones, and a
            // timeout loses no answer already read.
            if (frames[i])
                continue;
            const QList<uint32_t> v = property(c, xid(i), extents, XCB_ATOM_CARDINAL, 4);
            if (v.size() != 4) {
                all = false;
                continue;
            }
            // Device pixels, in the order left, right, top, bottom.
            const qreal ratio = twins[i]->devicePixelRatioF();
            const auto px = [ratio](uint32_t value) { return int(std::lround(value / ratio)); };
            // QMargins takes left, top, right, bottom, hence the swapped indices. At ratio 2, the
            // values 2, 2, 74, 2 become left 1, top 37, right 1, bottom 1.
            frames[i] = QMargins(px(v[0]), px(v[2]), px(v[1]), px(v[3]));
        }
        return all;
    };
    if (readAll())
        return frames;
    QEventLoop loop;
    QTimer poll;
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (readAll() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(2);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return frames;
}

bool x11WindowManagerRuns()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* c = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // A connection without screens gives a null pointer here and counts as no window manager.
    return screen &&
           !property(c, screen->root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1)
                .isEmpty();
}

QMargins waitForFrame(const QWidget& window, int timeoutMs)
{
    QMargins frame = frameMargins(window);
    if (!frame.isNull())
        return frame;
    QEventLoop loop;
    QTimer poll;
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        frame = frameMargins(window);
        // An empty frame cannot be told from one not yet put on, so a window that never gets a
        // frame uses the full timeout.
        if (!frame.isNull() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(2);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return frame;
}
