/*
 * Lists the X11 screens and windows that can be captured, each with a thumbnail, and turns a
 * chosen one into the text of a GStreamer ximagesrc element. list() makes ids of the form
 * "screen:0" or "window:123", and captureElement() parses the same forms, so the two must change
 * together. Windows are found and named by asking the X server directly over xcb, on the
 * connection Qt already has; the pictures come from QScreen. A failed X request gives an empty or
 * false answer, so a window that vanishes during a listing is skipped or merely lacks a picture.
 */
#include "platform/linux/x11_screen_sources.h"

#include <cstring>
#include <memory>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace tlv {
namespace {

QByteArray thumbnailOf(const QPixmap& picture, QSize size) {
    // A grab can fail, for instance when the window has just closed; the source is then listed
    // without a picture.
    if (picture.isNull()) return {};
    return pngThumbnail(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage());
}

// xcb allocates its replies with malloc, so they are released with free and not delete.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&free)>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    // The 1 means "only if it exists": an unknown name gives XCB_ATOM_NONE instead of creating the
    // atom on the server.
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(strlen(name)), name),
                              nullptr),
        &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property of a window as raw bytes (empty when it has none).
QByteArray property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    if (name == XCB_ATOM_NONE) return {};
    // The length is counted in units of four bytes, so at most 16384 bytes are read: 4096 window
    // ids, or a title cut off there. The 0 before the window keeps the property from being deleted
    // by the read.
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 4096),
                               nullptr),
        &free);
    if (!reply) return {};
    const int bytes = xcb_get_property_value_length(reply.get());
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), bytes);
}

// The atoms a window's title is read with, asked for once per listing.
struct TitleAtoms {
    xcb_atom_t name;
    xcb_atom_t utf8;
};

QString titleOf(xcb_connection_t* connection, xcb_window_t window, const TitleAtoms& atoms) {
    // The UTF-8 title is preferred; the older WM_NAME is read only when that is missing or empty.
    const QByteArray utf8 = property(connection, window, atoms.name, atoms.utf8);
    if (!utf8.isEmpty()) return QString::fromUtf8(utf8);
    return QString::fromLocal8Bit(property(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
}

bool viewable(xcb_connection_t* connection, xcb_window_t window) {
    const Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &free);
    // Viewable means that the window and all its ancestors are mapped, which leaves out minimized
    // windows that are unmapped. Input-only windows have no pixels to capture.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE &&
           reply->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
}

// The windows the window manager lists, or else the root window's children.
std::vector<xcb_window_t> topLevels(xcb_connection_t* connection, xcb_window_t root) {
    std::vector<xcb_window_t> out;
    const QByteArray managed =
        property(connection, root, atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    if (!managed.isEmpty()) {
        // The property is an array of 32-bit ids, so 12 bytes make three windows. The ids are
        // copied out because `managed` ends with this function.
        const auto* ids = reinterpret_cast<const xcb_window_t*>(managed.constData());
        out.assign(ids, ids + managed.size() / qsizetype(sizeof(xcb_window_t)));
        return out;
    }
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &free);
    if (!tree) return out;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    out.assign(children, children + xcb_query_tree_children_length(tree.get()));
    return out;
}

}  // namespace

void X11ScreenSources::list(CaptureKind kind, QSize thumbnail, const QObject* receiver,
                            std::function<void(std::vector<CaptureSource>)> done) {
    // Answered on the next turn of the event loop, as a listing that takes time would be.
    QTimer::singleShot(0, receiver, [kind, thumbnail, done = std::move(done)] {
        // `receiver` is the timer's context, so `done` isn't called once the receiver is gone.
        done(kind == CaptureKind::screens ? screens(thumbnail) : windows(thumbnail));
    });
}

std::vector<CaptureSource> X11ScreenSources::screens(QSize thumbnail) {
    std::vector<CaptureSource> out;
    const QList<QScreen*> all = QGuiApplication::screens();
    for (qsizetype i = 0; i < all.size(); ++i) {
        // Ids count from 0, as indexes into the screen list, while the label counts from 1: the
        // first screen is "screen:0" and reads "Screen 1". Window 0 makes grabWindow() take the
        // whole screen.
        out.push_back({QStringLiteral("screen:%1").arg(i), QStringLiteral("Screen %1").arg(i + 1),
                       thumbnailOf(all[i]->grabWindow(0), thumbnail)});
    }
    return out;
}

std::vector<CaptureSource> X11ScreenSources::windows(QSize thumbnail) {
    std::vector<CaptureSource> out;
    // The native interface is null when Qt runs on another platform plugin, such as Wayland, and
    // the list then stays empty.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!connection || !screen) return out;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Each atom costs a round trip to the server, so they are fetched before the loop and not for
    // every window.
    const TitleAtoms atoms{atom(connection, "_NET_WM_NAME"), atom(connection, "UTF8_STRING")};
    for (const xcb_window_t window : topLevels(connection, root)) {
        if (!viewable(connection, window)) continue;
        const QString title = titleOf(connection, window, atoms).trimmed();
        if (title.isEmpty()) continue;
        out.push_back({QStringLiteral("window:%1").arg(window), title,
                       thumbnailOf(screen->grabWindow(window), thumbnail)});
    }
    return out;
}

QString X11ScreenSources::captureElement(const QString& id) {
    bool ok = false;
    if (id.startsWith(QStringLiteral("window:"))) {
        // Both prefixes are seven characters long, so mid(7) leaves just the number. Only the
        // parsed number goes into the element text: "window:123" gives xid=123, and "window:abc"
        // or "window:0" gives an empty string.
        const unsigned long window = id.mid(7).toULong(&ok);
        return ok && window != 0 ? QStringLiteral("ximagesrc use-damage=false xid=%1").arg(window)
                                 : QString();
    }
    if (!id.startsWith(QStringLiteral("screen:"))) return {};
    const int index = id.mid(7).toInt(&ok);
    // The index is checked against the screens present now, since one may have been unplugged
    // after the listing: with two screens left, "screen:2" gives an empty string.
    const QList<QScreen*> all = QGuiApplication::screens();
    if (!ok || index < 0 || index >= all.size()) return {};
    // ximagesrc counts in the X screen's pixels; the end coordinates are inclusive.
    const QRect area = all[index]->geometry();
    const qreal ratio = all[index]->devicePixelRatio();
    // Qt's geometry is in device-independent units. A screen of 960 by 540 at the origin with
    // ratio 2 becomes 1920 by 1080 pixels, and as QRect's right() and bottom() are the last pixels
    // inside, endx is 1919 and endy 1079.
    const QRect pixels(QPoint(qRound(area.x() * ratio), qRound(area.y() * ratio)),
                       QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)));
    return QStringLiteral("ximagesrc use-damage=false startx=%1 starty=%2 endx=%3 endy=%4")
        .arg(pixels.left())
        .arg(pixels.top())
        .arg(pixels.right())
        .arg(pixels.bottom());
}

}  // namespace tlv
