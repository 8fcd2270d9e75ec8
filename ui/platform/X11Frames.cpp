#include "X11Frames.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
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

// The atoms the frames are asked and told by.
struct FrameAtoms {
    xcb_atom_t supportingCheck = XCB_ATOM_NONE;
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t request = XCB_ATOM_NONE;
    xcb_atom_t extents = XCB_ATOM_NONE;
};

// All four asked at once, so that the server is waited for once.
FrameAtoms frameAtoms(xcb_connection_t* c)
{
    const char* const names[] = {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED",
                                 "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};
    xcb_intern_atom_cookie_t cookies[4];
    for (int i = 0; i < 4; ++i)
        cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(qstrlen(names[i])), names[i]);
    xcb_atom_t atoms[4];
    for (int i = 0; i < 4; ++i) {
        const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr),
                                                      &std::free);
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return {atoms[0], atoms[1], atoms[2], atoms[3]};
}

// The 32-bit values of a property asked for with cookie.
QList<uint32_t> propertyValues(xcb_connection_t* c, xcb_get_property_cookie_t cookie)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr),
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

// What the display's window manager does about frames, asked afresh each time (one may start
// or go while the program runs).
struct FrameSupport {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    FrameAtoms atoms;
    bool windowManager = false; // one runs, and frames every window it is shown
    bool request = false;       // and answers _NET_REQUEST_FRAME_EXTENTS
};

// Both of the root window's properties asked at once: with the atoms, two waits for the server.
FrameSupport frameSupport()
{
    FrameSupport support;
    xcb_connection_t* c = x11Connection();
    if (!c)
        return support;
    support.connection = c;
    support.root = rootWindow(c);
    support.atoms = frameAtoms(c);
    const xcb_get_property_cookie_t check =
        xcb_get_property(c, 0, support.root, support.atoms.supportingCheck, XCB_ATOM_WINDOW, 0, 1);
    const xcb_get_property_cookie_t offered =
        xcb_get_property(c, 0, support.root, support.atoms.supported, XCB_ATOM_ATOM, 0, 4096);
    support.windowManager = !propertyValues(c, check).isEmpty();
    const QList<uint32_t> supported = propertyValues(c, offered);
    support.request = support.windowManager && supported.contains(support.atoms.request);
    return support;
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

void askX11Frames(const QList<QWidget*>& windows)
{
    const FrameSupport support = frameSupport();
    if (!support.request)
        return;
    for (QWidget* window : windows) {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = static_cast<xcb_window_t>(window->winId()); // its X window, not mapped yet
        event.type = support.atoms.request;
        xcb_send_event(support.connection, 0, support.root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(support.connection);
}

std::optional<QMargins> answeredX11Frame(const QWidget& window, int timeoutMs)
{
    const FrameSupport support = frameSupport();
    if (!support.connection)
        return std::nullopt;
    if (!support.windowManager)
        return QMargins(); // no window manager: no window gets a frame
    if (!support.request || !window.testAttribute(Qt::WA_WState_Created))
        return std::nullopt;

    xcb_connection_t* const c = support.connection;
    const auto xid = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t extents = support.atoms.extents;
    const auto read = [&]() -> std::optional<QMargins> {
        const QList<uint32_t> v =
            propertyValues(c, xcb_get_property(c, 0, xid, extents, XCB_ATOM_CARDINAL, 0, 4));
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
    while (!frame && deadline.isActive()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        frame = read();
    }
    QCoreApplication::instance()->removeNativeEventFilter(&watch);
    return frame;
}

bool x11WindowManagerRuns()
{
    return frameSupport().windowManager;
}
