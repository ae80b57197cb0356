/*
 * Asks the X server directly whether the left button is down, and sends the window manager an EWMH
 * cancel for a drag move that could outlast the release. Both use the toolkit's X connection; off
 * X11 the held check answers true and the cancel sends nothing.
 */
#include "platform/window_manager/system_move.h"

#include <xcb/xcb.h>

#include <QWidget>

#include "platform/window_manager/root_message.h"
#include "platform/xcb/toolkit_connection.h"

namespace window_manager {

using platform::xcb::atomNamed;
using platform::xcb::queryPointer;
using platform::xcb::toolkitXConnection;

namespace {

// EWMH's direction that cancels a move or resize under way.
constexpr std::uint32_t kMoveResizeCancel = 11;

xcb_window_t nativeOf(QWidget& window) {
    return xcb_window_t(window.winId());
}

}  // namespace

bool leftButtonHeldNow(QWidget& window) {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection) return true;
    const auto pointer = queryPointer(connection, nativeOf(window));
    // A failed pointer query also counts as held, as it does off X11.
    return !pointer || (pointer->mask & XCB_BUTTON_MASK_1) != 0;
}

void cancelWindowManagerMove(QWidget& window) {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection) return;
    const auto pointer = queryPointer(connection, nativeOf(window));
    if (!pointer) return;
    const xcb_atom_t moveResize = atomNamed(connection, "_NET_WM_MOVERESIZE");
    // No message is sent when the atom cannot be found.
    if (moveResize == XCB_ATOM_NONE) return;
    askWindowManagerAbout(connection, pointer->root, nativeOf(window), moveResize,
                          {0, 0, kMoveResizeCancel, 0, kSourceApplication});
    // Flushed at once so the cancel reaches the manager without waiting for the toolkit's next
    // flush.
    xcb_flush(connection);
}

}  // namespace window_manager
