#include "platform/forms/system_move.h"

#include <xcb/xcb.h>

#include <QWidget>
#include <cstdlib>

#include "platform/forms/x11_connection.h"

namespace forms {

namespace {

// EWMH's direction that cancels a move or resize under way.
constexpr std::uint32_t kMoveResizeCancel = 11;
constexpr std::uint32_t kSourceApplication = 1;

xcb_window_t nativeOf(QWidget& window) {
    return xcb_window_t(window.winId());
}

}  // namespace

bool leftButtonHeldNow(QWidget& window) {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection) return true;
    XcbReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, nativeOf(window)),
                                nullptr),
        &std::free);
    return !pointer || (pointer->mask & XCB_BUTTON_MASK_1) != 0;
}

void cancelWindowManagerMove(QWidget& window) {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection) return;
    XcbReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, nativeOf(window)),
                                nullptr),
        &std::free);
    const xcb_atom_t moveResize = atomNamed(connection, "_NET_WM_MOVERESIZE");
    if (moveResize == XCB_ATOM_NONE || !pointer) return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = nativeOf(window);
    event.type = moveResize;
    event.data.data32[2] = kMoveResizeCancel;
    event.data.data32[4] = kSourceApplication;
    xcb_send_event(connection, 0, pointer->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

}  // namespace forms
