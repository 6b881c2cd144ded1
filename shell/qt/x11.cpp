/*
 * Speaks to the X server through xcb, beside the toolkit. The frame is read and the client resized
 * over the connection Qt already holds, so both give up where Qt runs on another platform or has
 * no application yet. The probe for a server opens and closes a connection of its own, so it works
 * before any QApplication exists.
 */
#include "shell/qt/x11.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace shell::qt {

namespace {

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

bool XServerAnswers(const std::string& display) {
    if (display.empty()) return false;
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    // xcb_connect returns an object even when it fails; the failure shows only in its error state,
    // and the object has to be released either way.
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

std::optional<QSize> ScreenFrameExtents(const QWidget* window) {
    xcb_connection_t* connection = Connection();
    if (!connection) return std::nullopt;
    static constexpr char kName[] = "_NET_FRAME_EXTENTS";
    // The 1 asks for the atom only if it exists: where nobody has interned the name the answer is
    // XCB_NONE, and no frame can have been announced.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
    if (!atom) return std::nullopt;
    const xcb_atom_t name = atom->atom;
    std::free(atom);
    if (name == XCB_NONE) return std::nullopt;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->internalWinId()), name,
                                                XCB_ATOM_CARDINAL, 0, 4),
                               nullptr);
    if (!reply) return std::nullopt;
    std::optional<QSize> extents;
    // Four 32-bit values make 16 bytes. A property that is not set comes back with format 0 and
    // leaves the extents empty.
    if (reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* side = static_cast<const uint32_t*>(xcb_get_property_value(reply));  // left, right, top, bottom
        extents = QSize(static_cast<int>(side[0] + side[1]), static_cast<int>(side[2] + side[3]));
    }
    std::free(reply);
    return extents;
}

bool RequestClientSize(const QWidget* window, QSize size) {
    xcb_connection_t* connection = Connection();
    if (!connection) return false;
    // X11 refuses a width or height of 0, and a negative one would wrap to a huge unsigned number.
    const uint32_t values[] = {static_cast<uint32_t>(std::max(1, size.width())),
                               static_cast<uint32_t>(std::max(1, size.height()))};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window->internalWinId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    // xcb only queues the request; without the flush it could wait unsent.
    xcb_flush(connection);
    return true;
}

bool IsPropertyNote(const QByteArray& type, const void* message, const QWidget* window) {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client and is masked off before the type is
    // compared.
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    return notify->window == window->internalWinId();
}

}  // namespace shell::qt
