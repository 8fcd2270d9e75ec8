#include "X11Frames.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QList>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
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
    if (!reply || reply->format != 32)
        return values;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    const int n = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < n; ++i)
        values << data[i];
    return values;
}

xcb_window_t rootWindow(xcb_connection_t* c)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

bool windowManagerOn(xcb_connection_t* c, xcb_window_t root)
{
    return !property(c, root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1).isEmpty();
}

bool requestOffered(xcb_connection_t* c, xcb_window_t root)
{
    return property(c, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096)
        .contains(atom(c, "_NET_REQUEST_FRAME_EXTENTS"));
}

// Ends a wait as soon as a property of the window changes, the answer among them.
class PropertyWatch : public QAbstractNativeEventFilter {
public:
    PropertyWatch(xcb_window_t window, xcb_atom_t name, QEventLoop& loop)
        : m_window(window), m_name(name), m_loop(loop)
    {
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->window == m_window && change->atom == m_name)
            QMetaObject::invokeMethod(&m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        return false;
    }

private:
    xcb_window_t m_window;
    xcb_atom_t m_name;
    QEventLoop& m_loop;
};

} // namespace

void askX11Frame(QWidget& window)
{
    xcb_connection_t* c = x11Connection();
    if (!c)
        return;
    const xcb_window_t root = rootWindow(c);
    if (!windowManagerOn(c, root) || !requestOffered(c, root))
        return;
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window.winId()); // its X window, not mapped yet
    event.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

std::optional<QMargins> answeredX11Frame(const QWidget& window, int timeoutMs)
{
    xcb_connection_t* c = x11Connection();
    if (!c)
        return std::nullopt;
    const xcb_window_t root = rootWindow(c);
    if (!windowManagerOn(c, root))
        return QMargins(); // no window manager: no window gets a frame
    if (!requestOffered(c, root) || !window.testAttribute(Qt::WA_WState_Created))
        return std::nullopt;

    const auto xid = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    const auto read = [&]() -> std::optional<QMargins> {
        const QList<uint32_t> v = property(c, xid, extents, XCB_ATOM_CARDINAL, 4);
        if (v.size() != 4)
            return std::nullopt;
        // Device pixels, in the order left, right, top, bottom.
        const qreal ratio = window.devicePixelRatioF();
        const auto px = [ratio](uint32_t value) { return int(std::lround(value / ratio)); };
        return QMargins(px(v[0]), px(v[2]), px(v[1]), px(v[3]));
    };
    std::optional<QMargins> frame = read();
    if (frame)
        return frame;

    // The answer sets the property: the wait ends on its change, or at the deadline.
    QEventLoop loop;
    PropertyWatch watch(xid, extents, loop);
    QCoreApplication::instance()->installNativeEventFilter(&watch);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    const QDeadlineTimer until(timeoutMs);
    while (!frame && !until.hasExpired()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        frame = read();
    }
    QCoreApplication::instance()->removeNativeEventFilter(&watch);
    return frame;
}

bool x11WindowManagerRuns()
{
    xcb_connection_t* c = x11Connection();
    return c && windowManagerOn(c, rootWindow(c));
}
