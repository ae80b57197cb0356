/*
 * Reads the name the running window manager gives itself from the X server. It reads the window
 * named by the root's _NET_SUPPORTING_WM_CHECK, confirms that window names itself the same way,
 * and only then reads its UTF-8 _NET_WM_NAME. Each read waits for the server's reply, and any
 * missing or malformed reply yields an empty name.
 */
#include "platform/window_manager/manager_name.h"

#include "platform/xcb/reply.h"
#include "platform/xcb/toolkit_connection.h"

namespace window_manager {

using platform::xcb::atomNamed;
using platform::xcb::replyTo;

namespace {

// The window the root's _NET_SUPPORTING_WM_CHECK names, where that window names itself too (a
// manager that ended leaves the root's property naming a window that is gone).
xcb_window_t supportingWindow(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t check = atomNamed(connection, "_NET_SUPPORTING_WM_CHECK");
    const auto reply =
        replyTo(connection, xcb_get_property(connection, 0, window, check, XCB_ATOM_WINDOW, 0, 1),
                xcb_get_property_reply);
    // One 32-bit window id is 4 bytes, so a missing property, another format or a longer value all
    // count as no window.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) {
        return XCB_WINDOW_NONE;
    }
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace

std::string runningWindowManagerName(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_window_t announced = supportingWindow(connection, root);
    if (announced == XCB_WINDOW_NONE || supportingWindow(connection, announced) != announced) {
        return {};
    }
    const auto name =
        replyTo(connection,
                xcb_get_property(connection, 0, announced, atomNamed(connection, "_NET_WM_NAME"),
                                 atomNamed(connection, "UTF8_STRING"), 0, 256),
                xcb_get_property_reply);
    if (!name || name->format != 8) return {};
    // At most 256 32-bit units (1024 bytes) are asked for, so a longer name comes back cut short.
    // The value need not end in NUL, so its length is passed too.
    return {static_cast<const char*>(xcb_get_property_value(name.get())),
            std::size_t(xcb_get_property_value_length(name.get()))};
}

}  // namespace window_manager
