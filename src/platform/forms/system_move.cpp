#include "platform/forms/system_move.h"

#include <xcb/xcb.h>

#include <QWidget>
#include <cstdlib>

#include "platform/forms/x11_connection.h"

namespace forms {

namespace {

// EWMH's direction that cancels a move or resize under way.
constexpr std::uint32_t kMoveResizeCancel = 11;

xcb_window_t nativeOf(QWidget& window) {
    return xcb_window_t(window.winId());
}

// Where the pointer is and which buttons are down, on the screen of `window`; none off X11 or
// without an answer.
XcbReply<xcb_query_pointer_reply_t> pointerOn(xcb_connection_t* connection, QWidget& window) {
    return {connection ? xcb_query_pointer_reply(
                             connection, xcb_query_pointer(connection, nativeOf(window)), nullptr)
                       : nullptr,
            &std::free};
}

}  // namespace

bool leftButtonHeldNow(QWidget& window) {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection) return true;
    const auto pointer = pointerOn(connection, window);
    return !pointer || (pointer->mask & XCB_BUTTON_MASK_1) != 0;
}

void cancelWindowManagerMove(QWidget& window) {
    xcb_connection_t* connection = toolkitXConnection();
    const auto pointer = pointerOn(connection, window);
    if (!pointer) return;
    const xcb_atom_t moveResize = atomNamed(connection, "_NET_WM_MOVERESIZE");
    if (moveResize == XCB_ATOM_NONE) return;
    askWindowManagerAbout(connection, pointer->root, nativeOf(window), moveResize,
                          {0, 0, kMoveResizeCancel, 0, kSourceApplication});
    xcb_flush(connection);
}

}  // namespace forms
