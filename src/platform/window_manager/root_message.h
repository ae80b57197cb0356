#pragma once

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>

// Internal to the window manager library: how its pieces ask the window manager about a
// window.
namespace window_manager {

// The root window of `window`'s screen, where its window manager hears requests about it (none
// for a window that is gone).
xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window);

// EWMH's source of a request to the window manager that names a normal application.
inline constexpr std::uint32_t kSourceApplication = 1;

// A request about `window` to the window manager on `root` (EWMH's client message to the root).
inline void askWindowManagerAbout(xcb_connection_t* connection, xcb_window_t root,
                                  xcb_window_t window, xcb_atom_t request,
                                  const std::array<std::uint32_t, 5>& data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = request;
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

}  // namespace window_manager
