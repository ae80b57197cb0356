#include "platform/window_manager/window_stacking.h"

#include <xcb/xcb.h>

#include "platform/window_manager/window_states.h"
#include "platform/xcb/toolkit_connection.h"

namespace window_manager {

using platform::xcb::toolkitXConnection;

bool nativeStackingAvailable() {
    return toolkitXConnection() != nullptr;
}

void setNativeStaysOnTop(QWidget& window, bool above) {
    // _NET_WM_STATE_STAYS_ON_TOP is the older name some window managers still read; the toolkit
    // sets both as well.
    setWindowManagerStates(window, {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STAYS_ON_TOP"}, above);
}

void setNativeOwner(QWidget& window, quintptr owner) {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection) return;
    // Qt's own connection, so the hint follows the toolkit's map of the window.
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (owner == 0) {
        xcb_delete_property(connection, id, XCB_ATOM_WM_TRANSIENT_FOR);
    } else {
        const auto ownerId = static_cast<xcb_window_t>(owner);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &ownerId);
    }
    xcb_flush(connection);
}

}  // namespace window_manager
